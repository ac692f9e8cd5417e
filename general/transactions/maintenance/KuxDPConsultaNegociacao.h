#pragma once
// The negotiations of receivables of an office in a period: client, amount,
// new instalments with their first and last dates, the new receivable and
// its account. A row opens its negotiation on the work area.
#include <platform/process_grid.h>

#include <QDate>

class TnKuxDPConsultaNegociacao : public platform::TnDMPowerParamGrid {
  Q_OBJECT
 public:
  explicit TnKuxDPConsultaNegociacao(QObject* parent = nullptr);

  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  QStringList PegarRelatorios() const override { return {QStringLiteral("nKuxRRConsultaNegociacao")}; }
  void Executar() override;
  void nDBGridDblClick() override { AbrirNegociacao(); }
  QString ImprimirResultado() override;

  // The current row's negotiation on the work area's negotiation page.
  void AbrirNegociacao();

 private:
  int FEscrit = 0;
  QDate FDataInicial, FDataFinal;
};

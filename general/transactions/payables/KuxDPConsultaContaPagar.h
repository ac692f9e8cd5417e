#pragma once
// The payable instalments due in a period, by office and supplier: every
// instalment, or only the first of each payable.
#include <platform/process_grid.h>

#include <QDate>

class TnKuxDPConsultaContaPagar : public platform::TnDMPowerParamGrid {
  Q_OBJECT
 public:
  explicit TnKuxDPConsultaContaPagar(QObject* parent = nullptr);

  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void ValidarDado() override;
  void Executar() override;
  QStringList PegarRelatorios() const override { return {QStringLiteral("nKuxRRConsultaContaPagar")}; }
  QString ImprimirResultado() override;

 private:
  int FDemonstrar = 2;
  QString FCodigoEscrit, FFornecedor;
  QDate FDataIni, FDataFim;
};

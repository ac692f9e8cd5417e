#pragma once
// One invoice's receivable instalments with the CSLL, PIS and COFINS withheld
// on each, as they were stored when the instalments were made.
#include <platform/decimal.h>
#include <platform/process_grid.h>

class TZuliDPExibirParcelaNotaFiscal : public platform::TnDMPowerParamGrid {
  Q_OBJECT
 public:
  explicit TZuliDPExibirParcelaNotaFiscal(QObject* parent = nullptr);

  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void Executar() override;
  std::pair<int, int> PegarTamanhoForm() const override { return {1000, 500}; }
  QString GetFormClass() const override { return QStringLiteral("TZuliFPExibirParcelaNotaFiscal"); }
  // The columns summed in the footer.
  static QStringList CamposSomados();

  // The footer: the sum of a column over the rows shown.
  platform::Decimal Soma(const QString& campo) const;
};

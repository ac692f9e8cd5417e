#pragma once
// What the zeroings of the balances (accounting and managerial) and their
// cancellations share: one office, hidden but in the first product, and the
// base date of the zeroing.
#include <platform/process.h>

#include <QDate>

class TnKuxDPZeramento : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  explicit TnKuxDPZeramento(QObject* parent = nullptr);

  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  QString PegarVerificaSelecao() const override;

 protected:
  // The base date's hint, as each zeroing words it.
  virtual QString DicaDataBase() const { return QStringLiteral("Informe a data do zeramento"); }
  // The date typed, or the refusal that names its parameter; then the office.
  void LerEscritorioEData();

  int FCodigoEscrit = 0;
  QDate FDataBase;
};

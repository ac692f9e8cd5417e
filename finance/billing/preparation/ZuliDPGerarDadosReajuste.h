#pragma once
// The fixed services whose adjustment falls due inside a window of dates, in
// the published dataset "cdsDados". Hidden: the fixed-service adjustment
// fills its parameters, runs it and reads the rows.
#include <platform/dataset.h>
#include <platform/process.h>

#include <QDate>

class TZuliDPGerarDadosReajuste : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  TZuliDPGerarDadosReajuste();

  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void Executar() override;

  // `meses` after `base`; a day the month lacks becomes its last day (31/08 + 6 = 29/02).
  static QDate DataDoReajuste(const QDate& base, int meses);

  // Descending by office, client and service; without fields when nothing is due.
  platform::Dataset cdsDados;
};

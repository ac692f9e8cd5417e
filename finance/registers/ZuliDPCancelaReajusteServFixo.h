#pragma once
// Takes back, for each fixed-service period, its latest adjustment when that
// adjustment's date lies in the chosen period: the four columns come back from
// the history row, which goes. One transaction for the whole run.
#include <platform/decimal.h>
#include <platform/process.h>

#include <QDate>

class TZuliDPCancelaReajusteServFixo : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  TZuliDPCancelaReajusteServFixo();

  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void ValidarDado() override;
  void Executar() override;
};

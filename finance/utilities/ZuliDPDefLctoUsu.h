#pragma once
// The window in which users without dirLctoFatur may post billing, set for
// the chosen offices.
#include <platform/process.h>

class TZuliDPDefLctoUsu : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void Executar() override;
};

#pragma once
// The company manager's system options: the one OPCAOSISTEMA row, shown as
// parameters and written back by the run. The finance menu opens it modally
// and relies only on its name and on a confirmed result.
#include <platform/process.h>

class THiroDMOpcaoSistema : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void Executar() override;
};

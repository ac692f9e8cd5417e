#pragma once
// A developer's check of single VHSys gateway operations with the test
// account of the "VHSysTeste/…" settings (enciphered, none built in); offered
// only where the file "habilitar.vhsys" lies in the working directory.
#include <platform/process.h>

class TZuliDPTesteVHSys : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  TZuliDPTesteVHSys();
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void Executar() override;
  std::pair<int, int> PegarTamanhoForm() const override { return {400, 150}; }
};

#pragma once
// Writes the tax rows of the invoices of a period that have none (imported
// invoices come without them), from the invoice header and the office's tax
// configuration; makes sure an ISS tax exists and that the chosen offices
// levying ISS have it configured. One transaction: all or nothing.
#include <platform/process.h>

class TZuliDPGerarImpostoNFImportadas : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  TZuliDPGerarImpostoNFImportadas();

  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void ValidarDado() override;
  void Executar() override;
};

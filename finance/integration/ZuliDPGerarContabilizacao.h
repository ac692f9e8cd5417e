#pragma once
// "Gerar Contabilização": regenerates an office's accounting entries of
// origin "FN" for a period, into an export file, the accounting module's
// LCTOCTB, or the module's generated entries. Other parts create it by name
// and read the apportionment errors it leaves in nCdsErroRateio; a billing
// run names its invoices in pNotasNS ("series|number;...") and posts them in
// one pass.
#include <platform/dataset.h>
#include <platform/process.h>

class TZuliDPGerarContabilizacao : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  explicit TZuliDPGerarContabilizacao(QObject* parent = nullptr);

  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void npqPowerParamParamChange(platform::TnpqParamItem& item) override;
  void ValidarDado() override;
  void Executar() override;

  // Client, service and code: 0 the service has no cost-centre split, 1 its
  // percentages do not add up to 100.
  platform::Dataset nCdsErroRateio;
  // What the last run wrote: pairs, and rows of an earlier integration it replaced.
  int Gravados() const { return FGravados; }
  int Excluidos() const { return FExcluidos; }

 private:
  void AjustarDestino();
  int FGravados = 0;
  int FExcluidos = 0;
};

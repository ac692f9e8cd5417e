#pragma once
// Runs a provider's object-model canceller (TnCanceladorNfse) where the
// invoice cancellation expects a cancellation call object. The factory builds
// it, registered as "TZuliDPCancelarNfseObj", around the canceller the
// office's system names.
#include <memory>

#include "ZuliCancelarNfseAbrasfGenerico.h"
#include "ZuliNfseClasses.h"

class TZuliDPCancelarNfseObj : public TZuliCancelarNfseAbrasfGenerico {
 public:
  TZuliDPCancelarNfseObj(int codigoEscrit, QString pathLog, platform::TnXMLDocument* xmlDocAux,
                         std::unique_ptr<zuli::nfse::TnCanceladorNfse> cancelador);
  ~TZuliDPCancelarNfseObj() override;

  // The provider's object reads its own configuration.
  void CarregarCfgNfse() override {}
  // An NFS-e without number is answered, not raised; an RPS number that is
  // not a whole number raises platform::Error.
  platform::TRetornoWS Cancelar(const platform::TNFSeGerada& nfse) override;

  zuli::nfse::TnCanceladorNfse* Cancelador() const { return FCancelador.get(); }

  // The IBGE code of the office's own municipality; empty when not found.
  static QString CodigoMunicipioEscritorio(int codigoEscrit);

 private:
  std::unique_ptr<zuli::nfse::TnCanceladorNfse> FCancelador;
};

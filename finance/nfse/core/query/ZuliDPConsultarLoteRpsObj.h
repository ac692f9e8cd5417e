#pragma once
// The batch query of a provider's query object: the request from the batch's
// protocol and the office, the NFS-e it answers written into the invoice
// complements, the messages and the provider's raw answer kept as a file.
#include <memory>

#include "ZuliDPConsultarLoteRPS.h"
#include "ZuliNfseClasses.h"

class TZuliDPConsultarLoteRpsObj : public TZuliDPConsultarLoteRPS, public zuli::nfse::IAdaptadorConsultador {
  Q_OBJECT
 public:
  void Consultar() override;
  // The adapter owns the query object; the factory hands it over.
  void DefinirConsultador(std::unique_ptr<zuli::nfse::TnConsultadorNfse> consultador) override {
    FConsultador = std::move(consultador);
  }
  zuli::nfse::TnConsultadorNfse* Consultador() const override { return FConsultador.get(); }

 private:
  QString NomeArquivoResposta(const zuli::nfse::TnConsultadorNfseResponse& resposta) const;
  std::unique_ptr<zuli::nfse::TnConsultadorNfse> FConsultador;
};

#pragma once
// Curitiba's cancellation (system 13): InfPedidoCancelamento signed where it
// stands in the sent SOAP 1.2 message, so that the namespaces in scope when
// it is signed are those it has on the wire.
#include <platform/nfse.h>

#include "ZuliCancelarNfseAbrasfGenerico.h"

namespace zuli::nfse::soap {

class TCanceladorNFSePR0094 : public TZuliCancelarNfseAbrasfGenerico {
 public:
  using TZuliCancelarNfseAbrasfGenerico::TZuliCancelarNfseAbrasfGenerico;

  void CarregarCfgNfse() override;
  platform::TRetornoWS Cancelar(const platform::TNFSeGerada& nfse) override;

  // The whole envelope, signed; a blank NFS-e number raises ENumeroNFSe.
  QString MontarRequisicao(const platform::TNFSeGerada& nfse);
  platform::TRetornoWS MontarRetornoWSCancelarNFSe(const QString& xml) const;

  void Configurar(const QString& url, const QString& soapAction);

  QString FCodigoCancelamento = QStringLiteral("1");
};

}  // namespace zuli::nfse::soap

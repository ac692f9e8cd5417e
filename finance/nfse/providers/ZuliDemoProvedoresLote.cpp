// Test-environment NFS-e configuration of DBSeller (system 59): the send and
// the two query steps each with its address, action and answer element, and
// the namespace of the municipality's service for the installation to fill.
// Digifred and Belo Horizonte have theirs among the municipal services'.
#include <platform/demo.h>

#include "../../config/ZuliDemoCfgNfse.h"

using namespace platform;

namespace {

int GravarModelos() {
  const QString b = QStringLiteral("https://homologacao.nfse.local/dbseller");
  return zuli::GravarModelosCfgNfse({
      {818, QStringLiteral("Homologação - DBSeller (sistema 59)"),
       zuli::ChavesCfgNfse({"URLEnvio=" + b, "SoapActionEnvio=" + b + "/RecepcionarLoteRps",
                            "ElementoRespostaEnvio=RecepcionarLoteRpsResponse", "URLConsultaSituacaoLote=" + b,
                            "SoapActionConsultaSituacaoLote=" + b + "/ConsultarSituacaoLoteRps",
                            "ElementoRetornoConsultaSituacaoLote=ConsultarSituacaoLoteRpsResponse",
                            "URLConsultaLote=" + b, "SoapActionConsultaLote=" + b + "/ConsultarLoteRps",
                            "ElementoRetornoConsultaLote=ConsultarLoteRpsResponse", "NamespaceServico="})},
  });
}

const DemoStep passo{164, QStringLiteral("Configuração de NFS-e de homologação do DBSeller"), GravarModelos};

}  // namespace

// Test-environment NFS-e configurations of the systems that issue each RPS as
// it is sent, with the keys their providers read, for a user to attach to an
// office; the namespaces stay for the installation to fill.
#include <platform/demo.h>

#include "../../config/ZuliDemoCfgNfse.h"

using namespace platform;

namespace {

int GravarModelos() {
  return zuli::GravarModelosCfgNfse({
      {824, "Homologação - IssWeb (sistema 44)",
       zuli::ChavesCfgNfse({"URLEnvio=https://homologacao.nfse.local/issweb",
                            "URLConsultaLote=https://homologacao.nfse.local/issweb", "SoapActionEnvio=gerarNfse",
                            "SoapActionConsultaLote=consultarNfsePorRps", "ElementoRespostaEnvio=return",
                            "ElementoRetornoConsultaLote=return", "Usuario=", "NamespaceServico="})},
      {825, "Homologação - Goiânia-GO (sistema 56)",
       zuli::ChavesCfgNfse({"URLEnvio=https://homologacao.nfse.local/goiania",
                            "URLConsulta=https://homologacao.nfse.local/goiania",
                            "NamespaceServico=", "NamespaceSchema="})},
  });
}

const DemoStep passo{168, QStringLiteral("Configurações de NFS-e de homologação de IssWeb e Goiânia"), GravarModelos};

}  // namespace

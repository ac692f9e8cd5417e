// Test-environment NFS-e configuration of Itajaí-SC (system 12), with the
// addresses its send and query read; the schema namespace stays for the
// installation to fill. GeisWeb (system 28) sends nothing and needs none.
#include <platform/demo.h>

#include "../../config/ZuliDemoCfgNfse.h"

namespace {

int GravarModelos() {
  return zuli::GravarModelosCfgNfse({
      {830, "Homologação - Itajaí-SC (sistema 12)",
       "URLEnvio=https://homologacao.nfse.local/itajai\r\nURLConsulta=https://homologacao.nfse.local/itajai\r\n"
       "NamespaceSchema="},
  });
}

const platform::DemoStep passo{172, QStringLiteral("Configuração de NFS-e de homologação de Itajaí-SC"), GravarModelos};

}  // namespace

// Test-environment NFS-e configurations of Curitiba, SimplISS, PR0350 and
// Aracaju, each with the keys its provider reads, for a user to attach to an
// office; the login, pass code and schema host stay for the installation.
#include <platform/demo.h>

#include "../../../config/ZuliDemoCfgNfse.h"

using namespace platform;

namespace {

int GravarModelos() {
  return zuli::GravarModelosCfgNfse({
      {836, "Homologação - Curitiba-PR (sistema 13)", "Url=https://homologacao.nfse.local/curitiba"},
      {837, "Homologação - SimplISS (sistemas 38 e 80)",
       "URLEnvio=https://homologacao.nfse.local/simpliss\r\nURLConsulta=https://homologacao.nfse.local/simpliss"
       "\r\nLogin="},
      {838, "Homologação - PR0350 (sistema 74)",
       "URLEnvio=https://homologacao.nfse.local/pr0350\r\nURLConsulta=https://homologacao.nfse.local/pr0350"
       "\r\nNamespaceSchema="},
      {839, "Homologação - Aracaju-SE (sistema 106)",
       "URLEnvio=https://homologacao.nfse.local/aracaju\r\nURLConsulta=https://homologacao.nfse.local/aracaju"},
  });
}

const DemoStep passo{176,
                     QStringLiteral("Configurações de NFS-e de homologação de Curitiba, SimplISS, PR0350 e Aracaju"),
                     GravarModelos};

}  // namespace

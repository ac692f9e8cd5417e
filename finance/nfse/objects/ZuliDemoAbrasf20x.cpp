// Test-environment NFS-e configurations of the ABRASF 2.0x providers, each
// with the keys its provider reads, for a user to attach to an office and see
// which addresses and codes the municipality's service asks.
#include <platform/demo.h>

#include "../../config/ZuliDemoCfgNfse.h"

using namespace platform;

namespace {

int GravarModelos() {
  return zuli::GravarModelosCfgNfse({
      {741, "Homologação - Abase (sistema 76)", "Url=https://homologacao.nfse.local/abase"},
      {742, "Homologação - Aracaju versão 2 (sistema 122)", "URLEnvio=https://homologacao.nfse.local/aracaju"},
      {743, "Homologação - SimplISS versão 2 (sistema 148)",
       "URLEnvio=https://homologacao.nfse.local/simpliss\r\nURLCancelamento=https://homologacao.nfse.local/simpliss"},
      {744, "Homologação - PublicSoft (sistema 152)",
       "Url=https://homologacao.nfse.local/publicsoft\r\nCodigoPrefeitura=0000"},
      {745, "Homologação - ADM (sistema 36)", "Url=https://homologacao.nfse.local/adm\r\nCPF=00000000000"},
      {746, "Homologação - Joinville-SC (sistema 11)", "Url=https://homologacao.nfse.local/joinville"},
  });
}

const DemoStep passo{74, QStringLiteral("Configurações de NFS-e de homologação dos provedores ABRASF 2.0x"),
                     GravarModelos};

}  // namespace

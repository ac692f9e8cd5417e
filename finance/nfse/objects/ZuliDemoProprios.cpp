// Test-environment NFS-e configurations of the providers with documents of
// their own, each with the keys its provider reads (the office's secrets as
// placeholders to replace), for a user to attach to an office.
#include <platform/demo.h>

#include "../../config/ZuliDemoCfgNfse.h"

using namespace platform;

namespace {

int GravarModelos() {
  return zuli::GravarModelosCfgNfse({
      {751, "Homologação - Memory (sistema 102)",
       "Url=https://homologacao.nfse.local/memory?wsdl\r\nhashValidador=informe-o-hash-da-prefeitura"},
      {752, "Homologação - RLZ (sistema 134)", "Url=https://homologacao.nfse.local/rlz\r\nChave=informe-a-chave"},
      {753, "Homologação - EddyData (sistema 154)",
       "Url=https://homologacao.nfse.local/eddydata\r\ntoken=informe-o-token"},
      {754, "Homologação - SIGISS (sistemas 40 e 160)", ""},
  });
}

const DemoStep passo{110, QStringLiteral("Configurações de NFS-e de homologação de Memory, RLZ, EddyData e SIGISS"),
                     GravarModelos};

}  // namespace

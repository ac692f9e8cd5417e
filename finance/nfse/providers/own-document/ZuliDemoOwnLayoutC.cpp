// Test-environment NFS-e configurations of SP0032, Equiplano, Caxias do Sul and
// Conam, with the keys their providers read, for a user to attach to an office;
// logins, codes, namespaces and accepted tax situations stay for the installation to fill.
#include <platform/demo.h>

#include "../../../config/ZuliDemoCfgNfse.h"

using namespace platform;

namespace {

int GravarModelos() {
  return zuli::GravarModelosCfgNfse({
      {854, "Homologação - SP0032 (sistema 30)", "URLEnvio=https://homologacao.nfse.local/sp0032\r\nLogin="},
      {855, "Homologação - Equiplano (sistema 79)", "NamespaceServico=\r\nNamespaceSchema="},
      {856, "Homologação - Caxias do Sul-RS (sistemas 69 e 98)",
       "URLEnvio=https://homologacao.nfse.local/caxias\r\nURLConsulta=https://homologacao.nfse.local/caxias"
       "\r\nNamespaceServico="},
      {857, "Homologação - Conam (sistema 47)",
       "URLEnvio=https://homologacao.nfse.local/conam\r\nCodigoUsuario=\r\nCodigoContribuinte="
       "\r\nSituacoesTributariasConam="},
  });
}

const DemoStep passo{
    188, QStringLiteral("Configurações de NFS-e de homologação de SP0032, Equiplano, Caxias do Sul e Conam"),
    GravarModelos};

}  // namespace

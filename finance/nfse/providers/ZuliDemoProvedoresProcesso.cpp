// Test-environment NFS-e configurations of the process providers of the plain
// ABRASF 1.00 batch, each with the keys its provider reads, for a user to
// attach to an office; the service namespace stays for the installation to fill.
#include <platform/demo.h>

#include "../../config/ZuliDemoCfgNfse.h"

using namespace platform;

namespace {

int GravarModelos() {
  return zuli::GravarModelosCfgNfse({
      {791, "Homologação - RS0399 (sistema 51)",
       "URLEnvio=https://homologacao.nfse.local/rs0399\r\nURLConsulta=https://homologacao.nfse.local/rs0399\r\n"
       "NamespaceServico="},
      {792, "Homologação - Foz do Iguaçu-PR (sistema 16)",
       "URLEnvio=https://homologacao.nfse.local/foz\r\nURLConsulta=https://homologacao.nfse.local/foz"},
      {793, "Homologação - Natal-RN (sistema 15)",
       "URLEnvio=https://homologacao.nfse.local/natal/axis2\r\nURLConsulta=https://homologacao.nfse.local/natal/axis2"},
      {794, "Homologação - MG0420 (sistema 42)",
       "URLEnvio=https://homologacao.nfse.local/mg0420\r\nURLConsulta=https://homologacao.nfse.local/mg0420"},
  });
}

// The providers in their own wrappings, with the addresses and namespace they read.
int GravarModelosProprios() {
  return zuli::GravarModelosCfgNfse({
      {795, "Homologação - Pronim (sistemas 29 e 34)",
       "URLEnvio=https://homologacao.nfse.local/pronim\r\nURLConsulta=https://homologacao.nfse.local/pronim"},
      {796, "Homologação - PE0111 (sistema 31)",
       "URLEnvio=https://homologacao.nfse.local/pe0111\r\nURLConsultaSituacao=https://homologacao.nfse.local/pe0111"
       "\r\nURLConsultaLote=https://homologacao.nfse.local/pe0111\r\nNamespaceServico="},
  });
}

const DemoStep passo{
    119, QStringLiteral("Configurações de NFS-e de homologação dos provedores ABRASF 1.00 de processo"), GravarModelos};
const DemoStep passoProprios{137, QStringLiteral("Configurações de NFS-e de homologação de Pronim e PE0111"),
                             GravarModelosProprios};

}  // namespace

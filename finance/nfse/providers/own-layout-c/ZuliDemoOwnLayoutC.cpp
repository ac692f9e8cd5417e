// Test-environment NFS-e configurations of SP0032, Equiplano and GovDigital,
// with the keys their providers read, for a user to attach to an office; the
// login, the password and Equiplano's namespaces stay for the installation to fill.
#include <platform/demo.h>

#include "../../../config/ZuliDemoCfgNfse.h"

using namespace platform;

namespace {

int GravarModelos() {
  return zuli::GravarModelosCfgNfse({
      {854, "Homologação - SP0032 (sistema 30)", "URLEnvio=https://homologacao.nfse.local/sp0032\r\nLogin="},
      {855, "Homologação - Equiplano (sistema 79)", "NamespaceServico=\r\nNamespaceSchema="},
  });
}

const DemoStep passo{188, QStringLiteral("Configurações de NFS-e de homologação de SP0032 e Equiplano"), GravarModelos};

}  // namespace

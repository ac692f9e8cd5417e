// Test-environment NFS-e configuration of RO0017, whose port reads its
// namespace from the configuration, for a user to attach to an office (the
// other systems of the whole-range batch have theirs among the municipal
// services' models).
#include <platform/demo.h>

#include "../../../config/ZuliDemoCfgNfse.h"

using namespace platform;

namespace {

int GravarModelos() {
  const QString b = QStringLiteral("https://homologacao.nfse.local/ro0017");
  return zuli::GravarModelosCfgNfse({
      {812, QStringLiteral("Homologação - RO0017 (sistema 37)"),
       zuli::ChavesCfgNfse({"URLEnvio=" + b, "URLConsulta=" + b, "NamespaceServico=http://nfse.abrasf.org.br"})},
  });
}

const DemoStep passo{160, QStringLiteral("Configuração de NFS-e de homologação de RO0017"), GravarModelos};

}  // namespace

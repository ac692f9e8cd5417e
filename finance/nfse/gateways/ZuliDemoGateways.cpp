// The demo's NFS-e configuration models of the two gateways, with the keys
// their providers read and placeholders for the office's account: a new user
// sees what to fill in before linking one to an office. None is linked, so
// the demo never sends its data to an outside service.
#include <platform/demo.h>

#include "../../config/ZuliDemoCfgNfse.h"

using namespace platform;

namespace {

int GravarModelos() {
  return zuli::GravarModelosCfgNfse({
      {781, "Modelo - VHSys (sistema 156)",
       zuli::ChavesCfgNfse({"UsuarioPrefeitura=informe-o-usuario-da-prefeitura", "Token=informe-o-token"})},
      {782, "Modelo - TecnoSpeed (sistema 159)",
       zuli::ChavesCfgNfse({"TokenApi=informe-o-token-da-api", "UsuarioPrefeitura=informe-o-usuario-da-prefeitura",
                            "Token=informe-o-token"})},
  });
}

const DemoStep passo{113, QStringLiteral("Configurações de NFS-e dos gateways VHSys e TecnoSpeed"), GravarModelos};

}  // namespace

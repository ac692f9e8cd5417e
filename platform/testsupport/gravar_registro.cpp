#include "gravar_registro.h"

#include <platform/error.h>

namespace platform::test {

Gravacao Gravar(TnDMClientDataSet& dm, AposRecusa apos, const std::function<void(Dataset&)>& preencher) {
  Dataset& ds = dm.nClientDataSet;
  try {
    if (preencher) preencher(ds);
    ds.post();
  } catch (const Error& e) {
    if (apos == AposRecusa::Cancelar) ds.cancel();
    const auto* campo = dynamic_cast<const EnField*>(&e);
    return {campo ? campo->campo() : QString(), e.mensagem()};
  }
  return dm.ApplyUpdates(0) == 0 ? Gravacao{} : Gravacao{{}, QStringLiteral("não gravado")};
}

}  // namespace platform::test

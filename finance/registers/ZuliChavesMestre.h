#pragma once
// A detail tab's new row takes its master's key: the contract's office and
// client, or the finance person's code as the client.
#include <platform/register.h>

#include <initializer_list>
#include <utility>

namespace zuli {

// Each pair is {detail column, master column}; a master column it lacks is skipped.
inline void CopiarChavesDoMestre(platform::TnDMClientDataSet& detalhe,
                                 std::initializer_list<std::pair<const char*, const char*>> campos) {
  platform::TnDMClientDataSet* mestre = detalhe.DmMaster();
  if (!mestre || !mestre->nClientDataSet.active() || mestre->nClientDataSet.isEmpty()) return;
  for (const auto& [meu, dele] : campos)
    if (const platform::Field* f = mestre->nClientDataSet.findField(QString::fromLatin1(dele)))
      detalhe.nClientDataSet[meu].setValue(f->value());
}

}  // namespace zuli

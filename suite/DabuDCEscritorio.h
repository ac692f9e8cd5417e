#pragma once
// Offices to pick from; NOME is the office's own name.
#include <platform/lookup.h>

class TDabuDCEscritorio : public platform::TnDMLookup {
  Q_OBJECT
 public:
  const platform::RegisterDef& Definicao() const override;
};

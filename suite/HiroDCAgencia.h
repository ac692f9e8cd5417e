#pragma once
// Agencies to pick from (NumeroAgencia with its bank).
#include <platform/lookup.h>

class THiroDCAgencia : public platform::TnDMLookup {
  Q_OBJECT
 public:
  const platform::RegisterDef& Definicao() const override;
};

#pragma once
// Taxes to pick from (CodigoImposto, DescrImposto).
#include <platform/lookup.h>

class THiroDCImposto : public platform::TnDMLookup {
  Q_OBJECT
 public:
  const platform::RegisterDef& Definicao() const override;
};

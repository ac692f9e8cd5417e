#pragma once
// Municipalities to pick from, by state and code within the state.
#include <platform/lookup.h>

class THiroDCMunicipio : public platform::TnDMLookup {
  Q_OBJECT
 public:
  const platform::RegisterDef& Definicao() const override;
};

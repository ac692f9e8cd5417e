#pragma once
// Addresses to pick from, with their street, district and municipality names.
#include <platform/lookup.h>

class TDabuDCEndereco : public platform::TnDMLookup {
  Q_OBJECT
 public:
  const platform::RegisterDef& Definicao() const override;
};

#pragma once
// Banks to pick from (CodigoBanco, NomeBanco).
#include <platform/lookup.h>

class THiroDCBanco : public platform::TnDMLookup {
  Q_OBJECT
 public:
  const platform::RegisterDef& Definicao() const override;
};

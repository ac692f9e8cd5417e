#pragma once
// Municipal service codes to pick from; links name it without the leading T
// and match its CODIGO.
#include <platform/lookup.h>

class THiroDCServicoMunicipal : public platform::TnDMLookup {
  Q_OBJECT
 public:
  const platform::RegisterDef& Definicao() const override;
};

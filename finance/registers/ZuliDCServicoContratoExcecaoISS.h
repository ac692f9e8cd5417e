#pragma once
// The clients' ISS exceptions, to choose one from.
#include <platform/lookup.h>

class TZuliDCServicoContratoExcecaoISS : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCServicoContratoExcecaoISS(QObject* parent = nullptr) : TnDMLookup(parent) {}
  const platform::RegisterDef& Definicao() const override;
};

#pragma once
// The ISS exceptions, to choose one from.
#include <platform/lookup.h>

class TZuliDCExcecaoISS : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCExcecaoISS(QObject* parent = nullptr) : TnDMLookup(parent) {}
  const platform::RegisterDef& Definicao() const override;
};

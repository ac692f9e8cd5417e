#pragma once
// The quantities to ignore, to choose one from.
#include <platform/lookup.h>

class TZuliDCCliServDescons : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCCliServDescons(QObject* parent = nullptr) : TnDMLookup(parent) {}
  const platform::RegisterDef& Definicao() const override;
};

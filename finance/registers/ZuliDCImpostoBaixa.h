#pragma once
// The tax payments, to choose one from.
#include <platform/lookup.h>

class TZuliDCImpostoBaixa : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCImpostoBaixa(QObject* parent = nullptr) : TnDMLookup(parent) {}
  const platform::RegisterDef& Definicao() const override;
};

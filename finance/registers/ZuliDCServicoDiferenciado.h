#pragma once
// The differentiated prices, to choose one from.
#include <platform/lookup.h>

class TZuliDCServicoDiferenciado : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCServicoDiferenciado(QObject* parent = nullptr) : TnDMLookup(parent) {}
  const platform::RegisterDef& Definicao() const override;
};

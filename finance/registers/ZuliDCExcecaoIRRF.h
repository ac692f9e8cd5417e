#pragma once
// The IRRF exceptions, to choose one from.
#include <platform/lookup.h>

class TZuliDCExcecaoIRRF : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCExcecaoIRRF(QObject* parent = nullptr) : TnDMLookup(parent) {}
  const platform::RegisterDef& Definicao() const override;
};

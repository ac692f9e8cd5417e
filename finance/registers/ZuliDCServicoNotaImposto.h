#pragma once
// The invoices' tax rows, to choose one from.
#include <platform/lookup.h>

class TZuliDCServicoNotaImposto : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCServicoNotaImposto(QObject* parent = nullptr) : TnDMLookup(parent) {}
  const platform::RegisterDef& Definicao() const override;
};

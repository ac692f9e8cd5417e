#pragma once
// The blocked services, to choose one from.
#include <platform/lookup.h>

class TZuliDCClienteServicoEscrit : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCClienteServicoEscrit(QObject* parent = nullptr) : TnDMLookup(parent) {}
  const platform::RegisterDef& Definicao() const override;
};

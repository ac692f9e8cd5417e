#pragma once
// The contracts with their client's names, to choose one from.
#include <platform/lookup.h>

class TZuliDCServicoContrato : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCServicoContrato(QObject* parent = nullptr) : TnDMLookup(parent) {}
  const platform::RegisterDef& Definicao() const override;
};

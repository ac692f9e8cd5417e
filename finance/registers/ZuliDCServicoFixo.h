#pragma once
// The fixed services' periods, to choose one from.
#include <platform/lookup.h>

class TZuliDCServicoFixo : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCServicoFixo(QObject* parent = nullptr) : TnDMLookup(parent) {}
  const platform::RegisterDef& Definicao() const override;
};

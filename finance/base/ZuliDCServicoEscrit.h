#pragma once
// Picks an office service by code or description.
#include <platform/lookup.h>

class TZuliDCServicoEscrit : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCServicoEscrit(QObject* parent = nullptr);

  const platform::RegisterDef& Definicao() const override;
};

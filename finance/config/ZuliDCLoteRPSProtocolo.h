#pragma once
// The protocols of the RPS batches the municipality accepted.
#include <platform/lookup.h>

class TZuliDCLoteRPSProtocolo : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCLoteRPSProtocolo(QObject* parent = nullptr) : TnDMLookup(parent) {}

  const platform::RegisterDef& Definicao() const override;
};

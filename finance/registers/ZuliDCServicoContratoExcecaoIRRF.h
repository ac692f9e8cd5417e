#pragma once
// The clients' IRRF exceptions, to choose one from.
#include <platform/lookup.h>

class TZuliDCServicoContratoExcecaoIRRF : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCServicoContratoExcecaoIRRF(QObject* parent = nullptr) : TnDMLookup(parent) {}
  const platform::RegisterDef& Definicao() const override;
};

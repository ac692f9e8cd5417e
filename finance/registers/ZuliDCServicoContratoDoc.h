#pragma once
// The contracts' documents by name, without their content.
#include <platform/lookup.h>

class TZuliDCServicoContratoDoc : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCServicoContratoDoc(QObject* parent = nullptr) : TnDMLookup(parent) {}
  const platform::RegisterDef& Definicao() const override;
};

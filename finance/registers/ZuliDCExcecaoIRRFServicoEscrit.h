#pragma once
// The IRRF exceptions' services, to choose one from.
#include <platform/lookup.h>

class TZuliDCExcecaoIRRFServicoEscrit : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCExcecaoIRRFServicoEscrit(QObject* parent = nullptr) : TnDMLookup(parent) {}
  const platform::RegisterDef& Definicao() const override;
};

#pragma once
// The contracts' cost-centre splits, to choose one from.
#include <platform/lookup.h>

class TZuliDCSERVICOCONTRATOCUSTO : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCSERVICOCONTRATOCUSTO(QObject* parent = nullptr) : TnDMLookup(parent) {}
  const platform::RegisterDef& Definicao() const override;
};

#pragma once
// The tax assessments, to choose one from.
#include <platform/lookup.h>

class TZuliDCImpostoControle : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCImpostoControle(QObject* parent = nullptr) : TnDMLookup(parent) {}
  const platform::RegisterDef& Definicao() const override;
};

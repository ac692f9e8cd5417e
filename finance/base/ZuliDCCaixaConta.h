/*
 * Declares a lookup whose only behaviour of its own is the definition it returns.
 */
#pragma once
// Picks a cash account.
#include <platform/lookup.h>

class TZuliDCCaixaConta : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCCaixaConta(QObject* parent = nullptr) : TnDMLookup(parent) {}
  const platform::RegisterDef& Definicao() const override;
};

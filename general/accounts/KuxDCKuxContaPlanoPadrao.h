#pragma once
#include <platform/lookup.h>

// The standard plan only: the accounts of no office.
class TnKuxDCKuxContaPlanoPadrao : public platform::TnDMLookup {
  Q_OBJECT
 public:
  using TnDMLookup::TnDMLookup;

  const platform::RegisterDef& Definicao() const override;

 protected:
  void nClientDataSetAfterOpen() override;
};

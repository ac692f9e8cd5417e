#pragma once
#include <platform/lookup.h>

// The cost centres, ordered by code, with the composite column.
class TnKuxDCKUXCENTROCUSTO : public platform::TnDMLookup {
  Q_OBJECT
 public:
  using TnDMLookup::TnDMLookup;

  const platform::RegisterDef& Definicao() const override;

 protected:
  void nClientDataSetAfterOpen() override;
};

#pragma once
#include <platform/lookup.h>

// The persons' bank accounts an account of modality 4 links to, by holder and account.
class TnKuxDCPESSOACONTABANC : public platform::TnDMLookup {
  Q_OBJECT
 public:
  using TnDMLookup::TnDMLookup;

  const platform::RegisterDef& Definicao() const override;
};

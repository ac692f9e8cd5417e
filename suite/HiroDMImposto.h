#pragma once
// Taxes with their variation, group and assessment period.
#include <platform/register.h>

class THiroDMImposto : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  const platform::RegisterDef& Definicao() const override;
};

#pragma once
// Bank agencies, numbered once across banks.
#include <platform/register.h>

class THiroDMAgencia : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  const platform::RegisterDef& Definicao() const override;
};

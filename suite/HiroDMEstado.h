#pragma once
// The company manager's states, each with its country and IBGE code.
#include <platform/register.h>

class THiroDMEstado : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  const platform::RegisterDef& Definicao() const override;
};

#pragma once
// Countries by their BACEN code (1058 = Brasil).
#include <platform/register.h>

class THiroDMPais : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  const platform::RegisterDef& Definicao() const override;
};

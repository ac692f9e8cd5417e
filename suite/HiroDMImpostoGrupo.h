#pragma once
// Groups that taxes are filed under ("3.01" and the like).
#include <platform/register.h>

class THiroDMImpostoGrupo : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  const platform::RegisterDef& Definicao() const override;
};

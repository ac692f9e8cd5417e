#pragma once
// A municipality's own service codes, which the office services and the
// contracts name on the NFS-e.
#include <platform/register.h>

class THiroDMServicoMunicipal : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  const platform::RegisterDef& Definicao() const override;
};

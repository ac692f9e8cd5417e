#pragma once
// Each RPS's id at the outside NFS-e gateway, per batch.
#include <platform/register.h>

class TZuliDMLOTERPSAPITERCEIROS : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMLOTERPSAPITERCEIROS(QObject* parent = nullptr);

  const platform::RegisterDef& Definicao() const override;
};

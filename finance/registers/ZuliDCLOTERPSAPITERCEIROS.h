#pragma once
// Each RPS's id at the outside NFS-e gateway, per batch.
#include <platform/lookup.h>

class TZuliDCLOTERPSAPITERCEIROS : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCLOTERPSAPITERCEIROS(QObject* parent = nullptr);

  const platform::RegisterDef& Definicao() const override;
};

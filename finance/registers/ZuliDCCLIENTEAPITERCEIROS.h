#pragma once
// The client's id at the outside NFS-e gateway.
#include <platform/lookup.h>

class TZuliDCCLIENTEAPITERCEIROS : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCCLIENTEAPITERCEIROS(QObject* parent = nullptr);

  const platform::RegisterDef& Definicao() const override;
};

#pragma once
// The client's id at the outside NFS-e gateway.
#include <platform/register.h>

class TZuliDMCLIENTEAPITERCEIROS : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMCLIENTEAPITERCEIROS(QObject* parent = nullptr);

  const platform::RegisterDef& Definicao() const override;
};

#pragma once
// The office's company id at the outside NFS-e gateway.
#include <platform/register.h>

class TZuliDMESCRITORIOAPITERCEIROS : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMESCRITORIOAPITERCEIROS(QObject* parent = nullptr);

  const platform::RegisterDef& Definicao() const override;
};

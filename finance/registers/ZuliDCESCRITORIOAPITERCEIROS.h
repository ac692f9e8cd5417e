#pragma once
// The office's company id at the outside NFS-e gateway.
#include <platform/lookup.h>

class TZuliDCESCRITORIOAPITERCEIROS : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCESCRITORIOAPITERCEIROS(QObject* parent = nullptr);

  const platform::RegisterDef& Definicao() const override;
};

#pragma once
// Each RPS's id at the outside NFS-e gateway, per batch.
#include <platform/register.h>

class TZuliDMLOTERPSAPITERCEIROS : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMLOTERPSAPITERCEIROS(QObject* parent = nullptr);

  // The table as declared once; its lookup shows the same columns.
  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override;
};

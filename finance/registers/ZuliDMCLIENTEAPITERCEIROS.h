#pragma once
// The client's id at the outside NFS-e gateway.
#include <platform/register.h>

class TZuliDMCLIENTEAPITERCEIROS : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMCLIENTEAPITERCEIROS(QObject* parent = nullptr);

  // The table as declared once; its lookup shows the same columns.
  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override;
};

#pragma once
// The office's company id at the outside NFS-e gateway.
#include <platform/register.h>

class TZuliDMESCRITORIOAPITERCEIROS : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMESCRITORIOAPITERCEIROS(QObject* parent = nullptr);

  // The table as declared once; its lookup shows the same columns.
  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override;
};

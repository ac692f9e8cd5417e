#pragma once
// Accounting entries of a receivable, kept by the general module's accounting.
#include <platform/register.h>

class TZuliDMCONTARECEBERCTB : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMCONTARECEBERCTB(QObject* parent = nullptr);

  const platform::RegisterDef& Definicao() const override;
};

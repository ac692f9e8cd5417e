#pragma once
// Accounting entries of an invoice, kept by the general module's accounting.
#include <platform/register.h>

class TZuliDMSERVICONOTACTB : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMSERVICONOTACTB(QObject* parent = nullptr);

  const platform::RegisterDef& Definicao() const override;
};

#pragma once
// Establishments of a company: federal number, address and holiday table.
#include <platform/register.h>

class THiroDMEstab : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  const platform::RegisterDef& Definicao() const override;

 protected:
  void nClientDataSetBeforePost() override;
};

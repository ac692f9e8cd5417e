#pragma once
// Holidays of a table; a yearly one repeats its day and month.
#include <platform/register.h>

class THiroDMFeriado : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  const platform::RegisterDef& Definicao() const override;
};

#pragma once
// Quotations of a currency by date.
#include <platform/register.h>

class THiroDMCotacao : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  const platform::RegisterDef& Definicao() const override;
};

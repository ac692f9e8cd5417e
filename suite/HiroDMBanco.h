#pragma once
// Banks by their clearing code; agencies are a detail.
#include <platform/register.h>

class THiroDMBanco : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit THiroDMBanco(QObject* parent = nullptr);
  const platform::RegisterDef& Definicao() const override;
};

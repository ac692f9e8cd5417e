#pragma once
// Holiday tables that establishments point at; the days are a detail.
#include <platform/register.h>

class THiroDMTabFeriado : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit THiroDMTabFeriado(QObject* parent = nullptr);
  const platform::RegisterDef& Definicao() const override;
};

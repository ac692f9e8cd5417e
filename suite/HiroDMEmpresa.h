#pragma once
// The company manager's companies; their establishments are a detail.
#include <platform/register.h>

class THiroDMEmpresa : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit THiroDMEmpresa(QObject* parent = nullptr);
  const platform::RegisterDef& Definicao() const override;
};

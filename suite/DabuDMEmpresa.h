#pragma once
// The offices (ESCRITORIO), each tied to a company's establishment.
#include <platform/register.h>

class TDabuDMEmpresa : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  const platform::RegisterDef& Definicao() const override;
  void ValidarDado() override;

 protected:
  void nDataSetProviderAfterUpdateRecord(const platform::Delta& delta) override;
};

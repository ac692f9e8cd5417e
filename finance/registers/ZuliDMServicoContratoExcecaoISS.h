#pragma once
// The ISS exceptions a client carries in an office; a tab of its contract.
#include <platform/register.h>

class TZuliDMServicoContratoExcecaoISS : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMServicoContratoExcecaoISS(QObject* parent = nullptr) : TnDMClientDataSet(parent) {}

  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override;

 protected:
  void nClientDataSetNewRecord() override;
};

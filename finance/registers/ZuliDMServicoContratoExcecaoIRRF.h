#pragma once
// The IRRF exceptions a client carries in an office; a tab of its contract.
#include <platform/register.h>

class TZuliDMServicoContratoExcecaoIRRF : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMServicoContratoExcecaoIRRF(QObject* parent = nullptr) : TnDMClientDataSet(parent) {}

  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override;

 protected:
  void nClientDataSetNewRecord() override;
};

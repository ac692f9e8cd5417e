#pragma once
// The INSS exceptions a client carries in an office; a tab of its contract.
#include <platform/register.h>

class TZuliDMServicoContratoExcecaoINSS : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMServicoContratoExcecaoINSS(QObject* parent = nullptr) : TnDMClientDataSet(parent) {}

  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override;

 protected:
  void nClientDataSetNewRecord() override;
};

#pragma once
// A finance person's addresses (PESSOAENDERECO), a detail of the persons
// register; the one marked PADRAO is the address every reader joins.
#include <platform/register.h>

class TDabuDMPessoaEndereco : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  const platform::RegisterDef& Definicao() const override;

 protected:
  void nClientDataSetBeforePost() override;
};

#pragma once
// Persons of the fiscal records (PESSOA), by federal number and sequence.
#include <platform/register.h>

class THiroDMPessoa : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  const platform::RegisterDef& Definicao() const override;

 protected:
  void nClientDataSetBeforePost() override;
};

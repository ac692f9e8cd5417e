#pragma once
// The company manager's municipalities, with the NFS-e system each one uses.
#include <platform/register.h>

class THiroDMMunicipio : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  const platform::RegisterDef& Definicao() const override;

 protected:
  void nClientDataSetBeforePost() override;
};

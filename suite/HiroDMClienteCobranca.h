#pragma once
// A client's billing address (CLIENTECOBRANCA), a detail of the client:
// bank slips and billing reports print it in place of the client's own.
#include <platform/register.h>

class THiroDMClienteCobranca : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  const platform::RegisterDef& Definicao() const override;
  void ValidarDado() override;
};

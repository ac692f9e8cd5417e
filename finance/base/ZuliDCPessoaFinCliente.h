#pragma once
// Picks a finance person's client data by code; shows the withholding-limit
// flags the register leaves out.
#include <platform/lookup.h>

class TZuliDCPessoaFinCliente : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCPessoaFinCliente(QObject* parent = nullptr);

  const platform::RegisterDef& Definicao() const override;
};

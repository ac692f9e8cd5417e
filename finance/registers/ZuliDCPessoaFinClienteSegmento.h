/*
 * Declares the lookup class; its definition is supplied by overriding Definicao().
 */
#pragma once
// Picks a client's segment row.
#include <platform/lookup.h>

class TZuliDCPessoaFinClienteSegmento : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCPessoaFinClienteSegmento(QObject* parent = nullptr);

  const platform::RegisterDef& Definicao() const override;
};

#pragma once
// Each office's window for the billing entries of users without the right to
// post outside it; empty dates where the office has none.
#include <platform/lookup.h>

class TZuliDCRelacaoLimiteUsuario : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCRelacaoLimiteUsuario(QObject* parent = nullptr) : TnDMLookup(parent) {}
  const platform::RegisterDef& Definicao() const override;
};

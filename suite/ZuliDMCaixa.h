#pragma once
// Stand-in for the module's cash-entry register (CAIXA), which another team
// owns: a cash entry of an office receives (1) or pays (2) money, for a
// client or none. It shows its items as its detail and drives them through
// their public operations, reached by name.
#include <platform/register.h>

class TZuliDMCaixa : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMCaixa(QObject* parent = nullptr);
  const platform::RegisterDef& Definicao() const override;

  // Called by the items each time they open on this register's row: their
  // values, title and accounts follow the cash entry.
  Q_INVOKABLE void ConduzirItens(QObject* itens);

 protected:
  void ConfigurarAutoValor(platform::Field* campo) override;
};

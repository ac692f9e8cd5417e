#pragma once
// Raises by a percentage the register's service prices or the clients'
// differentiated prices, each keeping its price before in its own row, and
// optionally the unbilled variable services priced from the same source.
#include "ZuliReajusteServicos.h"

class TZuliDPReajusteServDiferenciado : public TZuliReajusteServicosBase {
  Q_OBJECT
 public:
  TZuliDPReajusteServDiferenciado() : TZuliReajusteServicosBase(false) {}

 protected:
  void Trabalhar(QStringList& linhas) override;
  QString Pergunta() const override;
  QString MensagemErro() const override { return QStringLiteral("Ocorreram erros no reajuste!"); }
  bool TemTrabalho() const override;

 private:
  platform::Decimal Novo(const platform::Decimal& v, int escala) const;
  void ReajustarServicosVariaveis();
};

#pragma once
// Puts back the price each register or differentiated price held before its
// last adjustment, and optionally the unbilled variable services' unit
// prices from a date. A price never adjusted is left as it is.
#include "ZuliReajusteServicos.h"

class TZuliDPCancelaReajServDif : public TZuliReajusteServicosBase {
  Q_OBJECT
 public:
  TZuliDPCancelaReajServDif() : TZuliReajusteServicosBase(true) {}

 protected:
  void Trabalhar(QStringList& linhas) override;
  QString Pergunta() const override;
  QString MensagemErro() const override { return QStringLiteral("Ocorreram erros no cancelamento dos reajustes."); }
};

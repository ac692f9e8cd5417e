#pragma once
// The INSS exceptions a client carries in an office; a tab of its contract.
#include "ZuliExcecaoImposto.h"

class TZuliDMServicoContratoExcecaoINSS : public TZuliDMContratoExcecao {
  Q_OBJECT
 public:
  explicit TZuliDMServicoContratoExcecaoINSS(QObject* parent = nullptr)
      : TZuliDMContratoExcecao(zuli::ExcecaoINSS, parent) {}
};

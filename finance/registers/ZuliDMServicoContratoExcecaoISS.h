#pragma once
// The ISS exceptions a client carries in an office; a tab of its contract.
#include "ZuliExcecaoImposto.h"

class TZuliDMServicoContratoExcecaoISS : public TZuliDMContratoExcecao {
  Q_OBJECT
 public:
  explicit TZuliDMServicoContratoExcecaoISS(QObject* parent = nullptr)
      : TZuliDMContratoExcecao(zuli::ExcecaoISS, parent) {}
};

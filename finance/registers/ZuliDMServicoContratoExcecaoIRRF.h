#pragma once
// The IRRF exceptions a client carries in an office; a tab of its contract.
#include "ZuliExcecaoImposto.h"

class TZuliDMServicoContratoExcecaoIRRF : public TZuliDMContratoExcecao {
  Q_OBJECT
 public:
  explicit TZuliDMServicoContratoExcecaoIRRF(QObject* parent = nullptr)
      : TZuliDMContratoExcecao(zuli::ExcecaoIRRF, parent) {}
};

#pragma once
// The clients' IRRF exceptions, to choose one from.
#include "ZuliExcecaoImposto.h"

class TZuliDCServicoContratoExcecaoIRRF : public TZuliDCExcecaoFamilia {
  Q_OBJECT
 public:
  explicit TZuliDCServicoContratoExcecaoIRRF(QObject* parent = nullptr)
      : TZuliDCExcecaoFamilia(zuli::TabelaContratoExcecao(zuli::ExcecaoIRRF),
                              QStringLiteral("TZuliDMServicoContratoExcecaoIRRF"), parent) {}
};

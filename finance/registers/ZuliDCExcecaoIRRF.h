#pragma once
// The IRRF exceptions, to choose one from.
#include "ZuliExcecaoImposto.h"

class TZuliDCExcecaoIRRF : public TZuliDCExcecaoFamilia {
  Q_OBJECT
 public:
  explicit TZuliDCExcecaoIRRF(QObject* parent = nullptr)
      : TZuliDCExcecaoFamilia(zuli::TabelaExcecao(zuli::ExcecaoIRRF), QStringLiteral("TZuliDMExcecaoIRRF"), parent) {}
};

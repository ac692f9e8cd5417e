#pragma once
// The ISS exceptions, to choose one from.
#include "ZuliExcecaoImposto.h"

class TZuliDCExcecaoISS : public TZuliDCExcecaoFamilia {
  Q_OBJECT
 public:
  explicit TZuliDCExcecaoISS(QObject* parent = nullptr)
      : TZuliDCExcecaoFamilia(zuli::TabelaExcecao(zuli::ExcecaoISS), QStringLiteral("TZuliDMExcecaoISS"), parent) {}
};

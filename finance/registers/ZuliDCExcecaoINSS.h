#pragma once
// The INSS exceptions, to choose one from.
#include "ZuliExcecaoImposto.h"

class TZuliDCExcecaoINSS : public TZuliDCExcecaoFamilia {
  Q_OBJECT
 public:
  explicit TZuliDCExcecaoINSS(QObject* parent = nullptr)
      : TZuliDCExcecaoFamilia(zuli::TabelaExcecao(zuli::ExcecaoINSS), QStringLiteral("TZuliDMExcecaoINSS"), parent) {}
};

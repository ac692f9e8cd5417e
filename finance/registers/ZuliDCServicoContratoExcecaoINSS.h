#pragma once
// The clients' INSS exceptions, to choose one from.
#include "ZuliExcecaoImposto.h"

class TZuliDCServicoContratoExcecaoINSS : public TZuliDCExcecaoFamilia {
  Q_OBJECT
 public:
  explicit TZuliDCServicoContratoExcecaoINSS(QObject* parent = nullptr)
      : TZuliDCExcecaoFamilia(zuli::TabelaContratoExcecao(zuli::ExcecaoINSS),
                              QStringLiteral("TZuliDMServicoContratoExcecaoINSS"), parent) {}
};

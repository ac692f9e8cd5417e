#pragma once
// The clients' ISS exceptions, to choose one from.
#include "ZuliExcecaoImposto.h"

class TZuliDCServicoContratoExcecaoISS : public TZuliDCExcecaoFamilia {
  Q_OBJECT
 public:
  explicit TZuliDCServicoContratoExcecaoISS(QObject* parent = nullptr)
      : TZuliDCExcecaoFamilia(zuli::TabelaContratoExcecao(zuli::ExcecaoISS),
                              QStringLiteral("TZuliDMServicoContratoExcecaoISS"), parent) {}
};

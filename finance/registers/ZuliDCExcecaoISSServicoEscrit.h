#pragma once
// The ISS exceptions' services, to choose one from.
#include "ZuliExcecaoImposto.h"

class TZuliDCExcecaoISSServicoEscrit : public TZuliDCExcecaoFamilia {
  Q_OBJECT
 public:
  explicit TZuliDCExcecaoISSServicoEscrit(QObject* parent = nullptr)
      : TZuliDCExcecaoFamilia(zuli::TabelaServicosExcecao(zuli::ExcecaoISS),
                              QStringLiteral("TZuliDMExcecaoISSServicoEscrit"), parent) {}
};

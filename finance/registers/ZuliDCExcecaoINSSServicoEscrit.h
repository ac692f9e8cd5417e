#pragma once
// The INSS exceptions' services, to choose one from.
#include "ZuliExcecaoImposto.h"

class TZuliDCExcecaoINSSServicoEscrit : public TZuliDCExcecaoFamilia {
  Q_OBJECT
 public:
  explicit TZuliDCExcecaoINSSServicoEscrit(QObject* parent = nullptr)
      : TZuliDCExcecaoFamilia(zuli::TabelaServicosExcecao(zuli::ExcecaoINSS),
                              QStringLiteral("TZuliDMExcecaoINSSServicoEscrit"), parent) {}
};

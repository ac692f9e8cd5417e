#pragma once
// The IRRF exceptions' services, to choose one from.
#include "ZuliExcecaoImposto.h"

class TZuliDCExcecaoIRRFServicoEscrit : public TZuliDCExcecaoFamilia {
  Q_OBJECT
 public:
  explicit TZuliDCExcecaoIRRFServicoEscrit(QObject* parent = nullptr)
      : TZuliDCExcecaoFamilia(zuli::TabelaServicosExcecao(zuli::ExcecaoIRRF),
                              QStringLiteral("TZuliDMExcecaoIRRFServicoEscrit"), parent) {}
};

#pragma once
// The services of an IRRF exception with their base rule: added to the IRRF
// base, subtracted from it or left out.
#include "ZuliExcecaoImposto.h"

class TZuliDMExcecaoIRRFServicoEscrit : public TZuliDMExcecaoServicos {
  Q_OBJECT
 public:
  explicit TZuliDMExcecaoIRRFServicoEscrit(QObject* parent = nullptr)
      : TZuliDMExcecaoServicos(zuli::ExcecaoIRRF, parent) {}
};

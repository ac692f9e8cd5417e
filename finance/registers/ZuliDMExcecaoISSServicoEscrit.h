#pragma once
// The services of an ISS exception with their base rule: added to the ISS
// base, subtracted from it or left out.
#include "ZuliExcecaoImposto.h"

class TZuliDMExcecaoISSServicoEscrit : public TZuliDMExcecaoServicos {
  Q_OBJECT
 public:
  explicit TZuliDMExcecaoISSServicoEscrit(QObject* parent = nullptr)
      : TZuliDMExcecaoServicos(zuli::ExcecaoISS, parent) {}
};

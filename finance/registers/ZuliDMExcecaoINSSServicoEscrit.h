#pragma once
// The services of an INSS exception with their base rule: added to the INSS
// base, subtracted from it or left out.
#include "ZuliExcecaoImposto.h"

class TZuliDMExcecaoINSSServicoEscrit : public TZuliDMExcecaoServicos {
  Q_OBJECT
 public:
  explicit TZuliDMExcecaoINSSServicoEscrit(QObject* parent = nullptr)
      : TZuliDMExcecaoServicos(zuli::ExcecaoINSS, parent) {}
};

#pragma once
// INSS exceptions: another tax code and rate for the clients that carry the
// exception, and per office service how its value enters the INSS base.
#include "ZuliDMExcecaoImposto.h"

class TZuliDMExcecaoINSS : public TZuliDMExcecaoImposto {
  Q_OBJECT
 public:
  explicit TZuliDMExcecaoINSS(QObject* parent = nullptr) : TZuliDMExcecaoImposto(zuli::ExcecaoINSS, parent) {}
};

#pragma once
// IRRF exceptions: another tax code and rate for the clients that carry the
// exception, and per office service how its value enters the IRRF base.
#include "ZuliDMExcecaoImposto.h"

class TZuliDMExcecaoIRRF : public TZuliDMExcecaoImposto {
  Q_OBJECT
 public:
  explicit TZuliDMExcecaoIRRF(QObject* parent = nullptr) : TZuliDMExcecaoImposto(zuli::ExcecaoIRRF, parent) {}
};

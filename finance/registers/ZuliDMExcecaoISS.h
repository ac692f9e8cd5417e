#pragma once
// ISS exceptions: another tax code and rate for the clients that carry the
// exception, and per office service how its value enters the ISS base.
#include "ZuliDMExcecaoImposto.h"

class TZuliDMExcecaoISS : public TZuliDMExcecaoImposto {
  Q_OBJECT
 public:
  explicit TZuliDMExcecaoISS(QObject* parent = nullptr) : TZuliDMExcecaoImposto(zuli::ExcecaoISS, parent) {}

  void ConfigurarCampo(platform::Field* campo) override;
  void ValidarDado() override;
};

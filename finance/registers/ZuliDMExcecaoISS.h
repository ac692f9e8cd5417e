#pragma once
// ISS exceptions: another tax code and rate for the clients that carry the
// exception, and per office service how its value enters the ISS base.
#include "ZuliDMExcecaoImposto.h"

class TZuliDMExcecaoISS : public TZuliDMExcecaoImposto {
  Q_OBJECT
 public:
  explicit TZuliDMExcecaoISS(QObject* parent = nullptr) : TZuliDMExcecaoImposto(parent) {}

  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override;
  void ConfigurarCampo(platform::Field* campo) override;
  void ValidarDado() override;

 protected:
  QString GrupoImposto() const override { return QStringLiteral("3.01"); }
  QString Sigla() const override { return QStringLiteral("ISS"); }
};

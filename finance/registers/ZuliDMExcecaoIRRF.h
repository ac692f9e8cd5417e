#pragma once
// IRRF exceptions: another tax code and rate for the clients that carry the
// exception, and per office service how its value enters the IRRF base.
#include "ZuliDMExcecaoImposto.h"

class TZuliDMExcecaoIRRF : public TZuliDMExcecaoImposto {
  Q_OBJECT
 public:
  explicit TZuliDMExcecaoIRRF(QObject* parent = nullptr) : TZuliDMExcecaoImposto(parent) {}

  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override;

 protected:
  QString GrupoImposto() const override { return QStringLiteral("1.02"); }
  QString Sigla() const override { return QStringLiteral("IRRF"); }
};

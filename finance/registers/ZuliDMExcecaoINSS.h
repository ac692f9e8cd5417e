#pragma once
// INSS exceptions: another tax code and rate for the clients that carry the
// exception, and per office service how its value enters the INSS base.
#include "ZuliDMExcecaoImposto.h"

class TZuliDMExcecaoINSS : public TZuliDMExcecaoImposto {
  Q_OBJECT
 public:
  explicit TZuliDMExcecaoINSS(QObject* parent = nullptr) : TZuliDMExcecaoImposto(parent) {}

  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override;

 protected:
  QString GrupoImposto() const override { return QStringLiteral("4.02"); }
  QString Sigla() const override { return QStringLiteral("INSS"); }
};

#pragma once
// TnControleImposto: binds a register's tax-code and variation fields to the
// tax groups it accepts ("3.01" ISS, "1.02" IRRF, "4.02" INSS) and tells
// whether the code typed belongs to one of them.
#include <platform/dataset.h>

#include <QString>
#include <QStringList>

namespace platform {

class TnControleImposto {
public:
  void AddImpostoGrupo(const QString& grupo) { FGrupos << grupo; }
  const QStringList& Grupos() const { return FGrupos; }
  void SetCodigoImposto(Field* campo) { FCodigo = campo; }
  void SetVariacaoImposto(Field* campo) { FVariacao = campo; }
  Field* CodigoImposto() const { return FCodigo; }
  Field* VariacaoImposto() const { return FVariacao; }
  // Prepares the two controls on a screen; headless there is nothing to do.
  void CriarControleImposto() {}
  // True when the code and variation name a tax of one of the groups (any
  // group when none was added); an empty code is not judged here.
  bool ValidarImpostoGrupo() const;

private:
  QStringList FGrupos;
  Field* FCodigo = nullptr;
  Field* FVariacao = nullptr;
};

}  // namespace platform

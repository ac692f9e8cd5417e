#pragma once
// TnControleImposto: binds a register's tax-code and variation fields to the
// tax groups it accepts ("3.01" ISS, "1.02" IRRF, "4.02" INSS) and tells
// whether the code typed belongs to one of them.
#include <platform/dataset.h>

#include <QString>
#include <QStringList>

class TnControleImposto {
 public:
  void AddImpostoGrupo(const QString& grupo) { FGrupos << grupo; }
  const QStringList& Grupos() const { return FGrupos; }
  void SetCodigoImposto(platform::Field* campo) { FCodigo = campo; }
  void SetVariacaoImposto(platform::Field* campo) { FVariacao = campo; }
  platform::Field* CodigoImposto() const { return FCodigo; }
  platform::Field* VariacaoImposto() const { return FVariacao; }
  // Prepares the two controls on a screen; headless there is nothing to do.
  void CriarControleImposto() {}
  // True when the code and variation name a tax of one of the groups (any
  // group when none was added); an empty code is not judged here.
  bool ValidarImpostoGrupo() const;

 private:
  QStringList FGrupos;
  platform::Field* FCodigo = nullptr;
  platform::Field* FVariacao = nullptr;
};

#pragma once
// TnDMRegraBaseCalculo: the small formula language of the accounting rules.
// A formula is a sum, difference, product or quotient of registered
// variables, numbers (decimal comma or point) and parenthesised formulas:
// "VALOR*0,5", "(VALOR+JURO)-DESCONTO". Names are matched without regard to
// case; values are exact decimals.
#include <platform/decimal.h>

#include <QHash>
#include <QString>
#include <QStringList>

namespace platform {

class TnDMRegraBaseCalculo {
 public:
  void Registrar(const QString& variavel);
  // The general financial module's variables: a document's value and its
  // interest, fine, discount and fee, and MOV, the side of a transaction's
  // line (1 debit, -1 credit).
  void RegistrarKUX();
  QStringList Variaveis() const;

  // True when the formula is made only of registered names, numbers, the
  // four operations and balanced parentheses.
  bool ValidarFormulaKUX(const QString& formula) const;
  // The formula's value to two decimals over the given variables (absent
  // ones are 0); throws platform::Error for a formula ValidarFormulaKUX
  // refuses or a division by zero.
  Decimal Calcular(const QString& formula, const QHash<QString, Decimal>& valores) const;

 private:
  QStringList FVariaveis;  // upper case
};

}  // namespace platform

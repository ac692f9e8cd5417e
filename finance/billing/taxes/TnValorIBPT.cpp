/*
 * Computes the tax of each sphere and words the result; MontarMensagem reads the amounts
 * CalcularImpostos stored, so that must run after every change of value or percentage.
 */
#include "TnValorIBPT.h"

#include <QStringList>

using namespace platform;

void TnValorIBPT::CalcularImpostos() {
  for (size_t i = 0; i < FImposto.size(); ++i)
    FImposto[i] = Nutil::RoundValor(Dividir(FValor * FPercentual[i], Decimal(100)), 2);
}

QString TnValorIBPT::MontarMensagem() const {
  const auto valor = [this](Esfera e) { return QStringLiteral("R$ ") + FormatarDecimal(FImposto[e]); };
  QString federal = valor(Federal) + QStringLiteral(" Federal");
  // The imported share is named only when its rounded amount is not zero; the other three spheres
  // appear even at zero.
  if (!FImposto[Importado].isZero()) federal += QStringLiteral(", ") + valor(Importado) + QStringLiteral(" Importado");
  QString texto = QStringLiteral("Trib. aprox. ") + federal + QStringLiteral(", ") + valor(Estadual) +
                  QStringLiteral(" Estadual e ") + valor(Municipal) + QStringLiteral(" Municipal.");
  QStringList fonte;
  if (!FFonte.trimmed().isEmpty()) fonte << FFonte.trimmed();
  if (!FChave.trimmed().isEmpty()) fonte << FChave.trimmed();
  if (!fonte.isEmpty()) texto += QStringLiteral(" Fonte: ") + fonte.join(QLatin1Char(' ')) + QLatin1Char('.');
  return texto;
}

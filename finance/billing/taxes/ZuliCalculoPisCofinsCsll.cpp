/*
 * Works out the period's tax for each contribution, tests the three together against the limit,
 * and only then takes off what was already withheld.
 */
#include "ZuliCalculoPisCofinsCsll.h"

using namespace platform;

Decimal TZuliCalculoPisCofinsCsll::ValorImposto(const Decimal& base, const Decimal& aliquota) {
  return (base * aliquota).divide(Decimal::fromString(QStringLiteral("100")), 2, Rounding::HalfAwayFromZero);
}

void TZuliCalculoPisCofinsCsll::CalcularImpostosRetidos() {
  Decimal periodo[3];
  Decimal soma;
  for (int i = 0; i < 3; ++i) {
    FRetidos[i] = Decimal::fromString(QStringLiteral("0.00"));
    const Entrada& e = FEntradas[i];
    if (!e.aplica || e.aliquota.isZero()) continue;
    periodo[i] = ValorImposto(e.baseAnterior + e.base, e.aliquota);
    soma += periodo[i];
  }
  // The limit itself still withholds nothing: with a limit of 10.00, a sum of 10.00 leaves the
  // zeros set above.
  if (soma <= Limite) return;
  for (int i = 0; i < 3; ++i) {
    const Decimal devido = periodo[i] - FEntradas[i].jaRetido;
    if (devido > Decimal()) FRetidos[i] = devido;
  }
}

int TZuliCalculoPisCofinsCsll::GetCodigoRecolhimento(Imposto i) const {
  return FEntradas[i].codigoRecolhimento != 0 ? FEntradas[i].codigoRecolhimento : CodigoRecolhimentoPisCofinsCsll;
}

// Chosen by the collection code, not by the variation, so an own code with variation 0 returns 0.
int TZuliCalculoPisCofinsCsll::GetVariacaoImposto(Imposto i) const {
  return FEntradas[i].codigoRecolhimento != 0 ? FEntradas[i].variacaoImposto : VariacaoImpostoPisCofinsCsll;
}

// The withheld PIS, COFINS and CSLL calculator: the limit over the period,
// cents, what earlier documents withheld.
#include "ZuliCalculoPisCofinsCsll.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

Decimal D(const char* t) { return Decimal::fromString(QString::fromLatin1(t)); }

TEST(CalculoPisCofinsCsll, TableOfCases) {
  using C = TZuliCalculoPisCofinsCsll;
  const struct {
    const char* caso;
    const char* base;
    const char* baseAnterior;
    const char* jaPis;
    const char* jaCofins;
    const char* jaCsll;
    bool aplicaCsll;
    const char* limite;
    const char* pis;
    const char* cofins;
    const char* csll;
  } casos[] = {
      // 1000 x (0.65 + 3 + 1) % = 46.50 > 10
      {"acima do limite", "1000.00", "0", "0", "0", "0", true, "10.00", "6.50", "30.00", "10.00"},
      // 200 x 4.65 % = 9.30: not above 10
      {"abaixo do limite", "200.00", "0", "0", "0", "0", true, "10.00", "0.00", "0.00", "0.00"},
      // 215.06 x 4.65 % = 10.00 exactly: still not above
      {"no limite", "215.06", "0", "0", "0", "0", true, "10.00", "0.00", "0.00", "0.00"},
      // with the period's earlier 200: 400 x 4.65 % = 18.60, nothing withheld before
      {"período soma", "200.00", "200.00", "0", "0", "0", true, "10.00", "2.60", "12.00", "4.00"},
      // the same, earlier documents withheld part
      {"já retido", "200.00", "200.00", "1.30", "6.00", "2.00", true, "10.00", "1.30", "6.00", "2.00"},
      // cents: 333.33 x 0.65 % = 2.166645 -> 2.17; x 3 % = 9.9999 -> 10.00; x 1 % = 3.3333 -> 3.33
      {"centavos", "333.33", "0", "0", "0", "0", true, "10.00", "2.17", "10.00", "3.33"},
      // CSLL not in the contract: out of the sum too
      {"sem CSLL", "230.00", "0", "0", "0", "0", false, "10.00", "0.00", "0.00", "0.00"},
      {"sem CSLL acima", "300.00", "0", "0", "0", "0", false, "10.00", "1.95", "9.00", "0.00"},
      // more withheld before than due: never negative
      {"retido a mais", "100.00", "0", "5.00", "0", "0", true, "0", "0.00", "3.00", "1.00"},
      {"base zero", "0", "0", "0", "0", "0", true, "10.00", "0.00", "0.00", "0.00"},
  };
  for (const auto& c : casos) {
    C calc;
    calc.Limite = D(c.limite);
    const char* aliquotas[] = {"0.65", "3.00", "1.00"};
    const char* ja[] = {c.jaPis, c.jaCofins, c.jaCsll};
    for (int i = 0; i < 3; ++i) {
      auto& e = calc[static_cast<C::Imposto>(i)];
      e.base = D(c.base);
      e.baseAnterior = D(c.baseAnterior);
      e.aliquota = D(aliquotas[i]);
      e.aplica = i != C::Csll || c.aplicaCsll;
      e.jaRetido = D(ja[i]);
    }
    calc.CalcularImpostosRetidos();
    EXPECT_EQ(calc.ValorRetidoPis(), D(c.pis)) << c.caso;
    EXPECT_EQ(calc.ValorRetidoCofins(), D(c.cofins)) << c.caso;
    EXPECT_EQ(calc.ValorRetidoCsll(), D(c.csll)) << c.caso;
  }
}

TEST(CalculoPisCofinsCsll, OwnCodesOrTheCombinedOne) {
  TZuliCalculoPisCofinsCsll c;
  c.CodigoRecolhimentoPisCofinsCsll = 5952;
  c[TZuliCalculoPisCofinsCsll::Pis].codigoRecolhimento = 5979;
  c[TZuliCalculoPisCofinsCsll::Pis].variacaoImposto = 1;
  EXPECT_EQ(c.GetCodigoRecolhimento(TZuliCalculoPisCofinsCsll::Pis), 5979);
  EXPECT_EQ(c.GetVariacaoImposto(TZuliCalculoPisCofinsCsll::Pis), 1);
  EXPECT_EQ(c.GetCodigoRecolhimento(TZuliCalculoPisCofinsCsll::Cofins), 5952);
}

}  // namespace

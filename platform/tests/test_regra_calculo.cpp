#include <gtest/gtest.h>
#include <platform/error.h>
#include <platform/regra_calculo.h>

using platform::Decimal;
using platform::TnDMRegraBaseCalculo;

namespace {

struct Caso {
  const char* formula;
  bool valida;
  const char* valor;  // with VALOR 100, JURO 2,50, DESCONTO 1
};

class RegraCalculo : public ::testing::TestWithParam<Caso> {};

TEST_P(RegraCalculo, ChecksAndComputes) {
  TnDMRegraBaseCalculo regra;
  regra.RegistrarKUX();
  const Caso& c = GetParam();
  EXPECT_EQ(regra.ValidarFormulaKUX(QString::fromUtf8(c.formula)), c.valida) << c.formula;
  const QHash<QString, Decimal> valores{
      {"VALOR", Decimal(100)}, {"juro", Decimal::fromString("2.50")}, {"DESCONTO", Decimal(1)}};
  if (c.valida)
    EXPECT_EQ(regra.Calcular(QString::fromUtf8(c.formula), valores), Decimal::fromString(c.valor)) << c.formula;
  else
    EXPECT_THROW(regra.Calcular(QString::fromUtf8(c.formula), valores), platform::Error);
}

INSTANTIATE_TEST_SUITE_P(
    Formulas, RegraCalculo,
    ::testing::Values(Caso{"VALOR*0,5", true, "50"}, Caso{"VALOR * 0.5 ", true, "50"},
                      Caso{"valor+juro-desconto", true, "101.5"}, Caso{"(VALOR+JURO)*2", true, "205"},
                      Caso{"-DESCONTO", true, "-1"}, Caso{"VALOR/3", true, "33.33"}, Caso{"MULTA", true, "0"},
                      Caso{"", false, ""}, Caso{"   ", false, ""}, Caso{"VALOR*", false, ""}, Caso{"(VALOR", false, ""},
                      Caso{"VALOR)", false, ""}, Caso{"PRECO*2", false, ""}, Caso{"VALOR 2", false, ""},
                      Caso{"1,2,3", false, ""}, Caso{"VALOR;drop", false, ""}, Caso{"5,", false, ""}));

TEST(RegraCalculoDivisao, ByZeroRefused) {
  TnDMRegraBaseCalculo regra;
  regra.RegistrarKUX();
  EXPECT_TRUE(regra.ValidarFormulaKUX("VALOR/DESCONTO"));
  EXPECT_THROW(regra.Calcular("VALOR/DESCONTO", {{"VALOR", Decimal(1)}}), platform::Error);
  // Deep nesting is refused, not a stack overflow.
  EXPECT_FALSE(regra.ValidarFormulaKUX(QString(5000, '(') + "1" + QString(5000, ')')));
}

}  // namespace

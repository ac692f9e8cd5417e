// What printed documents write for their reader, against texts worked by hand.
#include <platform/impresso.h>

#include <gtest/gtest.h>
#include <qtprint.h>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }
// Amounts are parsed from text, so no binary double stands between the table and the function;
// 700.005 has to arrive as half a centavo over, not slightly under.
platform::Decimal D(const char* s) { return platform::Decimal::fromString(U(s)); }

}  // namespace

TEST(Impresso, AmountInWords) {
  // The rows pin the joining rules. "e" comes before the last group when it is below 100 or a
  // round hundred (1500, 2020), but not in 1234, "mil duzentos e trinta e quatro". "de reais"
  // appears only when nothing follows the millions or billions. 700.005 rounds up to one centavo.
  const struct {
    const char *valor, *extenso;
  } casos[] = {
      {"0", "zero real"},
      {"0.01", "um centavo"},
      {"0.5", "cinquenta centavos"},
      {"1", "um real"},
      {"1.01", "um real e um centavo"},
      {"2.50", "dois reais e cinquenta centavos"},
      {"100", "cem reais"},
      {"101", "cento e um reais"},
      {"115", "cento e quinze reais"},
      {"480.00", "quatrocentos e oitenta reais"},
      {"1000", "mil reais"},
      {"1500", "mil e quinhentos reais"},
      {"2020", "dois mil e vinte reais"},
      {"1234.56", "mil duzentos e trinta e quatro reais e cinquenta e seis centavos"},
      {"1000000", "um milhão de reais"},
      {"1000001", "um milhão e um reais"},
      {"2500000", "dois milhões e quinhentos mil reais"},
      {"21001000", "vinte e um milhões e mil reais"},
      {"1000000000", "um bilhão de reais"},
      {"700.005", "setecentos reais e um centavo"},
      {"-5", "menos cinco reais"},
  };
  for (const auto& c : casos) EXPECT_EQ(platform::ValorPorExtenso(D(c.valor)), U(c.extenso)) << c.valor;
}

TEST(Impresso, StreetKindOnce) {
  // The kind is recognised as a whole first word, ignoring case and a final dot: "AV." matches "AV
  // BEIRA MAR", while RUANDA merely begins with RUA and still gets it. A street that already has
  // its kind keeps its own spelling, and an empty side leaves no stray space.
  const struct {
    const char *tipo, *rua, *esperado;
  } casos[] = {
      {"RUA", "FELIPE SCHMIDT", "RUA FELIPE SCHMIDT"},
      {"RUA", "RUA FELIPE SCHMIDT", "RUA FELIPE SCHMIDT"},
      {"Rua", "rua das Flores", "rua das Flores"},
      {"AV.", "AV BEIRA MAR", "AV BEIRA MAR"},
      {"AV", "AV. BEIRA MAR", "AV. BEIRA MAR"},
      {"RUA", "RUANDA", "RUA RUANDA"},
      {"", "BEIRA MAR", "BEIRA MAR"},
      {"RUA", "", "RUA"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(platform::LogradouroComTipo(U(c.tipo), U(c.rua)), U(c.esperado)) << c.tipo << " | " << c.rua;
}

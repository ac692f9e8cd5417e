/*
 * Exercises decimal parsing, arithmetic, rounding, masks and variant conversion through text: D()
 * parses a canonical literal, an operation runs, and the result is compared as a value or as text.
 * The two comparisons differ, because equality ignores trailing zeros while toString shows the
 * scale, so only a text check notices a changed scale. Refusals surface as Error, except in
 * tryParseBr, which returns an empty result and may fill in a reason. The tests share no state
 * beyond the stateless D() helper.
 */
#include <platform/decimal.h>
#include <platform/error.h>

#include <gtest/gtest.h>
#include <qtprint.h>

using platform::Decimal;
using platform::Error;
using platform::Rounding;

// Goes through the strict canonical parser, so a mistyped literal in a test throws Error instead
// of turning into zero.
static Decimal D(const char* s) { return Decimal::fromString(QString::fromUtf8(s)); }

TEST(Decimal, CanonicalTextRoundTripsAndKeepsScale) {
  for (const char* s : {"0", "2.50", "-0.05", "12345678901234567.89", "-99999999999999999999.999999",
                        "0.000000000000000000000000000000000001"})
    EXPECT_EQ(D(s).toString(), QString::fromUtf8(s)) << s;
  // Accepted but not canonical: output puts a 0 before a bare point and drops a plus sign, so
  // these two inputs do not come back as written.
  EXPECT_EQ(D(".5").toString(), "0.5");
  EXPECT_EQ(D("+7").toString(), "7");
}

TEST(Decimal, FromStringRefusesGarbage) {
  // The comma and the space are refused here even though parseBr accepts a decimal comma and outer
  // blanks. The last two entries are well formed and fail on limits instead: one decimal past the
  // finest scale of 36, and an integer too large to hold.
  for (const char* s :
       {"", "-", ".", "1,5", "1.2.3", "1e5", "abc", "12a", "1 000",
        "1.0000000000000000000000000000000000001" /* 37 decimals */, "999999999999999999999999999999999999999999"})
    EXPECT_THROW(D(s), Error) << s;
}

TEST(Decimal, ExactArithmetic) {
  EXPECT_EQ(D("0.1") * D("0.2"), D("0.02"));
  // The value check above would also pass for 0.020. This one fixes the scale of a product as the
  // sum of the scales: 1 + 1 decimals, so 1 * 2 = 2 reads as 0.02.
  EXPECT_EQ((D("0.1") * D("0.2")).toString(), "0.02");
  EXPECT_EQ(D("0.1") + D("0.2"), D("0.3"));
  EXPECT_EQ(D("12345678901234567.89") * 1, D("12345678901234567.89"));
  EXPECT_EQ((D("12345678901234567.89") * 1).toString(), "12345678901234567.89");
  // The operands have different scales, so 2 is first widened to 2.000: 1005 - 2000 = -995 at
  // three decimals.
  EXPECT_EQ((D("1.005") - D("2")).toString(), "-0.995");
  EXPECT_EQ(D("2.50"), D("2.5"));
  EXPECT_LT(D("-2.5"), D("-2.49"));
  // Both mantissas are 1, so comparing them without aligning scales would call these equal. At six
  // decimals it is 1 against 10.
  EXPECT_LT(D("0.000001"), D("0.00001"));
  EXPECT_GT(D("100"), D("99.999999"));
  // 18 integer digits times a 6-decimal rate stays exact
  EXPECT_EQ((D("999999999999999999.99") * D("1.000001")).toString(), "1000000999999999999.98999999");
}

TEST(Decimal, OverflowRaises) {
  const Decimal big = Decimal::fromScaled(Decimal::Mantissa(1) << 125, 0);
  // 2^125 * 8 is 2^128, which must raise rather than wrap round to zero.
  EXPECT_THROW(big * 8, Error);
  // Each product is 2^127 and their sum 2^128. The check passes whether the multiplication or the
  // addition raises.
  EXPECT_THROW(big * 4 + big * 4, Error);
  // The scale has its own limit: 37 is refused even with a mantissa of 1.
  EXPECT_THROW(Decimal::fromScaled(1, 37), Error);
  EXPECT_THROW(D("1e1"), Error);
  // aligning scales that would overflow falls back to the values without trailing zeros
  const Decimal wide = Decimal::fromScaled(Decimal::Mantissa(10) * 1000000000000000000LL, 18);  // 10.000...
  // The mantissa 10^19 at scale 18 stands for 10, so the sum must be 11.
  EXPECT_EQ(wide + D("1"), D("11"));
}

TEST(Decimal, RoundingModes) {
  struct Row {
    const char* v;
    // A negative count rounds to the left of the point: 1250 at -2 is 12.5 hundreds, the half goes
    // away from zero to 13, and the text is 1300.
    int places;
    // Ceiling and Floor follow the number line, not the magnitude: -2.349 goes up to -2.34 under
    // Ceiling, and -2.341 goes down to -2.35 under Floor.
    Rounding mode;
    const char* expected;
  } rows[] = {
      {"2.345", 2, Rounding::HalfAwayFromZero, "2.35"},
      {"-2.345", 2, Rounding::HalfAwayFromZero, "-2.35"},
      {"2.344999", 2, Rounding::HalfAwayFromZero, "2.34"},
      {"0.5", 0, Rounding::HalfAwayFromZero, "1"},
      {"-0.5", 0, Rounding::HalfAwayFromZero, "-1"},
      {"2.341", 2, Rounding::Ceiling, "2.35"},
      {"-2.349", 2, Rounding::Ceiling, "-2.34"},
      {"2.349", 2, Rounding::Floor, "2.34"},
      {"-2.341", 2, Rounding::Floor, "-2.35"},
      {"-2.349", 2, Rounding::TowardZero, "-2.34"},
      {"2.5", 2, Rounding::HalfAwayFromZero, "2.50"},  // widened to the places asked
      {"1250", -2, Rounding::HalfAwayFromZero, "1300"},
  };
  for (const auto& r : rows) EXPECT_EQ(D(r.v).round(r.places, r.mode).toString(), r.expected) << r.v << " " << r.places;
}

TEST(Decimal, RoundDivideAndFormatValues) {
  using namespace platform;
  // RoundValor takes no mode; these rows show that it rounds halves away from zero on both sides.
  EXPECT_EQ(Nutil::RoundValor(D("2.345"), 2).toString(), "2.35");
  EXPECT_EQ(Nutil::RoundValor(D("-2.345"), 2).toString(), "-2.35");
  EXPECT_EQ(Nutil::RoundValor(D("2.3449"), 2).toString(), "2.34");
  // Dividir gives zero for a zero divisor, unlike Decimal::divide, which raises. Otherwise the
  // quotient is rounded at twelve decimals, so 2/3 ends in 7.
  EXPECT_EQ(Dividir(D("10"), D("0")), Decimal());
  EXPECT_EQ(Dividir(D("10"), D("3")).toString(), "3.333333333333");
  EXPECT_EQ(Dividir(D("2"), D("3")).toString(), "0.666666666667");
  EXPECT_EQ(Dividir(D("-2"), D("3")).toString(), "-0.666666666667");

  // With a step of 0.05, 1.23 is 24.6 steps. Mode 2 goes up to 25 steps (1.25), mode 3 down to 24
  // (1.20), and mode 1 leaves the value alone. An exact multiple such as 1.25 stays put in both
  // directions.
  const Decimal step = D("0.05");
  EXPECT_EQ(Zulisfuncoes_u::FormataValor(D("1.23"), 1, step), D("1.23"));
  EXPECT_EQ(Zulisfuncoes_u::FormataValor(D("1.23"), 2, step), D("1.25"));
  EXPECT_EQ(Zulisfuncoes_u::FormataValor(D("1.23"), 3, step), D("1.20"));
  EXPECT_EQ(Zulisfuncoes_u::FormataValor(D("1.25"), 2, step), D("1.25"));
  EXPECT_EQ(Zulisfuncoes_u::FormataValor(D("1.25"), 3, step), D("1.25"));
  EXPECT_EQ(Zulisfuncoes_u::FormataValor(D("1.23"), 2, Decimal()), D("1.23"));  // no step, no change
}

TEST(Decimal, DivideRoundsOnEveryDigit) {
  EXPECT_THROW(D("1").divide(Decimal(), 2, Rounding::HalfAwayFromZero), Error);
  // dividend with more decimals than asked: the discarded digits decide
  EXPECT_EQ(D("0.12345").divide(D("1"), 2, Rounding::HalfAwayFromZero).toString(), "0.12");
  EXPECT_EQ(D("0.125001").divide(D("1"), 2, Rounding::HalfAwayFromZero).toString(), "0.13");
  // Only the sixth decimal is non-zero, yet it must push Ceiling up to 0.13. Cutting the dividend
  // to fewer decimals before rounding would give 0.12.
  EXPECT_EQ(D("0.120001").divide(D("1"), 2, Rounding::Ceiling).toString(), "0.13");
  // The divisor has more decimals than the dividend and the result: 1 / 0.0003 is 3333.33...,
  // rounded to 3333.
  EXPECT_EQ(D("1").divide(D("0.0003"), 0, Rounding::HalfAwayFromZero).toString(), "3333");
  // The exact quotient is -3.5, so the sign must be taken into account when the half moves away
  // from zero.
  EXPECT_EQ(D("7").divide(D("-2"), 0, Rounding::HalfAwayFromZero).toString(), "-4");
}

// With a comma present, the comma marks the decimals and points may only split the integer part
// into groups of three. Without one, several points are thousands marks, while a single point can
// be a decimal point, as in 1234.56.
TEST(Decimal, ParseBrazilian) {
  struct Row {
    const char* text;
    const char* expected;
  } rows[] = {
      {"1.234,56", "1234.56"},  {"1234,56", "1234.56"}, {"-0,5", "-0.5"}, {",5", "0.5"},
      {"1.234.567", "1234567"}, {"1234.56", "1234.56"}, {" 12 ", "12"},   {"-1.000.000,00", "-1000000.00"},
  };
  for (const auto& r : rows) EXPECT_EQ(Decimal::parseBr(QString::fromUtf8(r.text)).toString(), r.expected) << r.text;
  for (const char* bad : {"", "abc", "1,2,3", "12.34,5.6", "1.23,45", "12,3a", "R$ 5", "1..2"}) {
    // Starts non-empty to prove that tryParseBr clears it. An empty reason after a refusal means
    // plain garbage, as opposed to an ambiguous number.
    QString reason = "stale";
    EXPECT_FALSE(Decimal::tryParseBr(QString::fromUtf8(bad), &reason)) << bad;
    EXPECT_TRUE(reason.isEmpty()) << bad;
  }
  try {
    Decimal::parseBr("xyz");
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.mensagem(), QString::fromUtf8("\"xyz\" não é um valor válido."));
  }
}

// One point and three digits after it, no comma: thousands to a Brazilian, a
// decimal point to canonical text. Refused with both readings; a leading zero,
// a fourth integer digit or any other count of decimals leaves one reading.
TEST(Decimal, AmbiguousSinglePointIsRefusedWithBothReadings) {
  struct Row {
    const char* text;
    // The quoted text is trimmed but keeps its plus sign, while both readings drop it. The decimal
    // reading also loses trailing zeros, so 1.500 is offered as 1,5 and +999.000 as 999.
    const char* message;
  } refused[] = {
      {"1.500",
       "\"1.500\" é ambíguo, pode ser 1.500,00 (ponto de milhar) ou 1,5 (ponto decimal); use a vírgula para os "
       "decimais."},
      {" -12.345 ",
       "\"-12.345\" é ambíguo, pode ser -12.345,00 (ponto de milhar) ou -12,345 (ponto decimal); use a vírgula para os "
       "decimais."},
      {"+999.000",
       "\"+999.000\" é ambíguo, pode ser 999.000,00 (ponto de milhar) ou 999 (ponto decimal); use a vírgula para os "
       "decimais."},
  };
  for (const auto& r : refused) {
    QString reason;
    EXPECT_FALSE(Decimal::tryParseBr(QString::fromUtf8(r.text), &reason)) << r.text;
    EXPECT_EQ(reason, QString::fromUtf8(r.message));
    try {
      Decimal::parseBr(QString::fromUtf8(r.text));
      // Does not leave the test, so the remaining rows still run.
      ADD_FAILURE() << r.text;
    } catch (const Error& e) {
      EXPECT_EQ(e.mensagem(), QString::fromUtf8(r.message));
    }
  }
  // The text .500 has no digit before its point, which rules out a thousands mark, so it reads as
  // 0.500.
  struct Ok {
    const char* text;
    const char* expected;
  } accepted[] = {
      {"1.500,00", "1500.00"},  {"1500", "1500"},         {"1.234,56", "1234.56"}, {"1234,56", "1234.56"},
      {"1234.56", "1234.56"},   {"1.234.567", "1234567"}, {"0,5", "0.5"},          {"0.500", "0.500"},
      {"1234.567", "1234.567"}, {"1.5", "1.5"},           {"12.50", "12.50"},      {"1.5000", "1.5000"},
      {".500", "0.500"},
  };
  for (const auto& r : accepted)
    EXPECT_EQ(Decimal::parseBr(QString::fromUtf8(r.text)).toString(), r.expected) << r.text;
}

// What "#,##0" prints reads back as itself, or is refused when it has a single
// point; with decimals in the mask it always reads back.
TEST(Decimal, GroupedOutputReadsBackAsPrinted) {
  for (const char* v : {"7", "999", "1000", "-1500", "999999", "1000000", "-1234567", "123456789012"}) {
    const QString text = platform::FormatarDecimal(D(v), "#,##0");
    const auto back = Decimal::tryParseBr(text);
    const bool onePoint = text.count(u'.') == 1;
    // Checks both directions: 1000 prints as 1.000 and must be refused, while 1000000 prints as
    // 1.000.000 and must be read.
    EXPECT_EQ(!back, onePoint) << v << " " << qPrintable(text);
    if (back) EXPECT_EQ(*back, D(v)) << v;
    EXPECT_EQ(Decimal::parseBr(platform::FormatarDecimal(D(v), "#,##0.00")), D(v)) << v;
  }
}

TEST(Decimal, FormatarDecimalByMask) {
  struct Row {
    const char* v;
    // Masks use a comma for grouping and a point for decimals, and the output swaps them.
    // Semicolons separate sections for positive, negative and zero; a negative section carries its
    // own marks, so -5 under (#,##0.00) prints no minus.
    const char* mask;
    // A 0 in the mask forces a digit and a # shows one only if needed, hence 007 and ,5. Digits
    // fill the mask from the right: 1234567891 under eleven zeros lacks one digit, so it starts
    // with 012.
    const char* expected;
  } rows[] = {
      {"1234.56", "#,##0.00", "1.234,56"},
      {"-1234.56", "#,##0.00", "-1.234,56"},
      {"0", "#,##0.00", "0,00"},
      {"-0.001", "#,##0.00", "0,00"},  // shown as zero, so no sign
      {"1234567890123456789.125", "#,##0.00", "1.234.567.890.123.456.789,13"},
      {"1234.5", "0.00", "1234,50"},
      {"2.345", "0.00", "2,35"},
      {"1234.56", "#,##0.00D;#,##0.00C", "1.234,56D"},
      {"-1234.56", "#,##0.00D;#,##0.00C", "1.234,56C"},
      {"0", "#,##0.00;(#,##0.00);zero", "zero"},
      {"-5", "#,##0.00;(#,##0.00)", "(5,00)"},
      {"12.5", "0.0#", "12,5"},
      {"12.567", "0.0#", "12,57"},
      {"0.5", "#.##", ",5"},
      {"7", "000", "007"},
      {"1234.5", "R$ #,##0.00", "R$ 1.234,50"},
      {"50", "0\"%\"", "50%"},
      // literals between the digits stay where the mask puts them
      {"1234", "00-00", "12-34"},
      {"5", "00-00", "00-05"},
      {"123456", "00-00", "1234-56"},  // digits beyond the mask go at its left
      {"12345678901", "000\".\"000\".\"000\"-\"00", "123.456.789-01"},
      {"1234567891", "000\".\"000\".\"000\"-\"00", "012.345.678-91"},
      {"12345678000195", "00\".\"000\".\"000\"/\"0000\"-\"00", "12.345.678/0001-95"},
      {"-1234", "00-00", "-12-34"},
      {"1234.5", "Nº 0-000.00 un", "Nº 1-234,50 un"},
      {"1234.56", "#,##0.0\" \"0", "1.234,5 6"},
  };
  for (const auto& r : rows)
    EXPECT_EQ(platform::FormatarDecimal(D(r.v), QString::fromUtf8(r.mask)), QString::fromUtf8(r.expected))
        << r.v << " " << r.mask;
  EXPECT_EQ(platform::FormatarDecimal(D("1234.5")), "1.234,50");
}

TEST(Decimal, FromVariant) {
  // An invalid variant, a null string and an empty string count as zero here, although fromString
  // refuses empty text.
  EXPECT_EQ(Decimal::fromVariant(QVariant()), Decimal());
  EXPECT_EQ(Decimal::fromVariant(QVariant(QMetaType::fromType<QString>())), Decimal());
  EXPECT_EQ(Decimal::fromVariant(QString()), Decimal());
  EXPECT_EQ(Decimal::fromVariant(42), Decimal(42));
  EXPECT_EQ(Decimal::fromVariant(qlonglong(-9000000000LL)), Decimal(-9000000000LL));
  EXPECT_EQ(Decimal::fromVariant(QString("-1234.56")), D("-1234.56"));
  EXPECT_EQ(Decimal::fromVariant(QByteArray("0.10")).toString(), "0.10");
  EXPECT_EQ(Decimal::fromVariant(D("3.14").toVariant()), D("3.14"));
  // shortest text, not the binary expansion, at any magnitude
  EXPECT_EQ(Decimal::fromVariant(0.1), D("0.1"));
  EXPECT_EQ(Decimal::fromVariant(1.2345678901234567e19).toString(), "12345678901234567000");
  EXPECT_EQ(Decimal::fromVariant(-3e25).toString(), "-30000000000000000000000000");
  // Scale 36 is the finest unit: 1.5e-37 is 0.15 units and rounds to zero, while 2.5e-36 is 2.5
  // units and rounds to 3. Too large a double raises instead.
  EXPECT_EQ(Decimal::fromVariant(1.5e-37), Decimal());  // below the finest scale
  EXPECT_EQ(Decimal::fromVariant(2.5e-36).toString(), "0.000000000000000000000000000000000003");
  EXPECT_THROW(Decimal::fromVariant(1e39), Error);
  EXPECT_THROW(Decimal::fromVariant(QString("1,5x")), Error);
}

TEST(Decimal, VariantConvertsAndCompares) {
  const QVariant a = D("2.50").toVariant();
  EXPECT_EQ(a.toString(), "2.50");
  // Variants must compare by value, so 2.50 equals 2.5 despite the different scales.
  EXPECT_TRUE(a == D("2.5").toVariant());
  EXPECT_FALSE(a == D("2.51").toVariant());
  QVariant t = QString("7.25");
  ASSERT_TRUE(t.convert(QMetaType::fromType<Decimal>()));
  EXPECT_EQ(t.value<Decimal>(), D("7.25"));
  // A text that is not canonical raises instead of giving 0.
  const QVariant br = QString("1,5");
  // canConvert looks only at the two types, so it says yes even for text whose conversion then
  // raises.
  EXPECT_TRUE(br.canConvert<Decimal>());
  EXPECT_THROW(br.value<Decimal>(), Error);
  QVariant bad = QString("x");
  EXPECT_THROW(bad.convert(QMetaType::fromType<Decimal>()), Error);
}

TEST(Decimal, ToInt64AndNormalized) {
  // Drops the fraction towards zero; rounding down would give -13.
  EXPECT_EQ(D("-12.99").toInt64(), -12);
  EXPECT_EQ(D("12.500").normalized().toString(), "12.5");
  EXPECT_EQ(D("0.000").normalized().toString(), "0");
  EXPECT_THROW(D("99999999999999999999").toInt64(), Error);
}

TEST(Decimal, UnsignedSizesConvert) {
  const std::size_t n = 3;
  EXPECT_EQ(Decimal(n) * D("0.5"), D("1.5"));
  // This is 2^64 - 1. Passing through a signed 64-bit integer would turn it into -1.
  EXPECT_EQ(Decimal(18446744073709551615ULL).toString(), "18446744073709551615");
}

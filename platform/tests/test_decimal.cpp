#include <platform/decimal.h>
#include <platform/error.h>

#include <gtest/gtest.h>
#include <qtprint.h>

using platform::Decimal;
using platform::Error;
using platform::Rounding;

static Decimal D(const char* s) { return Decimal::fromString(QString::fromUtf8(s)); }

TEST(Decimal, CanonicalTextRoundTripsAndKeepsScale) {
  for (const char* s : {"0", "2.50", "-0.05", "12345678901234567.89", "-99999999999999999999.999999",
                        "0.000000000000000000000000000000000001"})
    EXPECT_EQ(D(s).toString(), QString::fromUtf8(s)) << s;
  EXPECT_EQ(D(".5").toString(), "0.5");
  EXPECT_EQ(D("+7").toString(), "7");
}

TEST(Decimal, FromStringRefusesGarbage) {
  for (const char* s : {"", "-", ".", "1,5", "1.2.3", "1e5", "abc", "12a", "1 000",
                        "1.0000000000000000000000000000000000001" /* 37 decimals */,
                        "999999999999999999999999999999999999999999"})
    EXPECT_THROW(D(s), Error) << s;
}

TEST(Decimal, ExactArithmetic) {
  EXPECT_EQ(D("0.1") * D("0.2"), D("0.02"));
  EXPECT_EQ((D("0.1") * D("0.2")).toString(), "0.02");
  EXPECT_EQ(D("0.1") + D("0.2"), D("0.3"));
  EXPECT_EQ(D("12345678901234567.89") * 1, D("12345678901234567.89"));
  EXPECT_EQ((D("12345678901234567.89") * 1).toString(), "12345678901234567.89");
  EXPECT_EQ((D("1.005") - D("2")).toString(), "-0.995");
  EXPECT_EQ(D("2.50"), D("2.5"));
  EXPECT_LT(D("-2.5"), D("-2.49"));
  EXPECT_LT(D("0.000001"), D("0.00001"));
  EXPECT_GT(D("100"), D("99.999999"));
  // 18 integer digits times a 6-decimal rate stays exact
  EXPECT_EQ((D("999999999999999999.99") * D("1.000001")).toString(), "1000000999999999999.98999999");
}

TEST(Decimal, OverflowRaises) {
  const Decimal big = Decimal::fromScaled(Decimal::Mantissa(1) << 125, 0);
  EXPECT_THROW(big * 8, Error);
  EXPECT_THROW(big * 4 + big * 4, Error);
  EXPECT_THROW(Decimal::fromScaled(1, 37), Error);
  EXPECT_THROW(D("1e1"), Error);
  // aligning scales that would overflow falls back to the values without trailing zeros
  const Decimal wide = Decimal::fromScaled(Decimal::Mantissa(10) * 1000000000000000000LL, 18);  // 10.000...
  EXPECT_EQ(wide + D("1"), D("11"));
}

TEST(Decimal, RoundingModes) {
  struct Row {
    const char* v;
    int places;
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
  for (const auto& r : rows)
    EXPECT_EQ(D(r.v).round(r.places, r.mode).toString(), r.expected) << r.v << " " << r.places;
}

TEST(Decimal, RoundValorDividirFormataValor) {
  using namespace platform;
  EXPECT_EQ(Nutil::RoundValor(D("2.345"), 2).toString(), "2.35");
  EXPECT_EQ(Nutil::RoundValor(D("-2.345"), 2).toString(), "-2.35");
  EXPECT_EQ(Nutil::RoundValor(D("2.3449"), 2).toString(), "2.34");
  EXPECT_EQ(Dividir(D("10"), D("0")), Decimal());
  EXPECT_EQ(Dividir(D("10"), D("3")).toString(), "3.333333333333");
  EXPECT_EQ(Dividir(D("2"), D("3")).toString(), "0.666666666667");
  EXPECT_EQ(Dividir(D("-2"), D("3")).toString(), "-0.666666666667");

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
  EXPECT_EQ(D("0.120001").divide(D("1"), 2, Rounding::Ceiling).toString(), "0.13");
  EXPECT_EQ(D("1").divide(D("0.0003"), 0, Rounding::HalfAwayFromZero).toString(), "3333");
  EXPECT_EQ(D("7").divide(D("-2"), 0, Rounding::HalfAwayFromZero).toString(), "-4");
}

TEST(Decimal, ParseBrazilian) {
  struct Row {
    const char* text;
    const char* expected;
  } rows[] = {
      {"1.234,56", "1234.56"}, {"1234,56", "1234.56"},   {"-0,5", "-0.5"},
      {",5", "0.5"},           {"1.234.567", "1234567"}, {"1234.56", "1234.56"},
      {" 12 ", "12"},          {"-1.000.000,00", "-1000000.00"},
  };
  for (const auto& r : rows)
    EXPECT_EQ(Decimal::parseBr(QString::fromUtf8(r.text)).toString(), r.expected) << r.text;
  for (const char* bad : {"", "abc", "1,2,3", "12.34,5.6", "1.23,45", "12,3a", "R$ 5", "1..2"})
    EXPECT_FALSE(Decimal::tryParseBr(QString::fromUtf8(bad))) << bad;
  try {
    Decimal::parseBr("xyz");
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.mensagem(), QString::fromUtf8("\"xyz\" não é um valor válido."));
  }
}

TEST(Decimal, FormatarDecimalByMask) {
  struct Row {
    const char* v;
    const char* mask;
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
  };
  for (const auto& r : rows)
    EXPECT_EQ(platform::FormatarDecimal(D(r.v), QString::fromUtf8(r.mask)), QString::fromUtf8(r.expected))
        << r.v << " " << r.mask;
  EXPECT_EQ(platform::FormatarDecimal(D("1234.5")), "1.234,50");
}

TEST(Decimal, FromVariant) {
  EXPECT_EQ(Decimal::fromVariant(QVariant()), Decimal());
  EXPECT_EQ(Decimal::fromVariant(QVariant(QMetaType::fromType<QString>())), Decimal());
  EXPECT_EQ(Decimal::fromVariant(QString()), Decimal());
  EXPECT_EQ(Decimal::fromVariant(42), Decimal(42));
  EXPECT_EQ(Decimal::fromVariant(qlonglong(-9000000000LL)), Decimal(-9000000000LL));
  EXPECT_EQ(Decimal::fromVariant(QString("-1234.56")), D("-1234.56"));
  EXPECT_EQ(Decimal::fromVariant(QByteArray("0.10")).toString(), "0.10");
  EXPECT_EQ(Decimal::fromVariant(D("3.14").toVariant()), D("3.14"));
  EXPECT_EQ(Decimal::fromVariant(0.1), D("0.1"));  // shortest text, not the binary expansion
  EXPECT_THROW(Decimal::fromVariant(QString("1,5x")), Error);
}

TEST(Decimal, VariantConvertsAndCompares) {
  const QVariant a = D("2.50").toVariant();
  EXPECT_EQ(a.toString(), "2.50");
  EXPECT_TRUE(a == D("2.5").toVariant());
  EXPECT_FALSE(a == D("2.51").toVariant());
  QVariant t = QString("7.25");
  ASSERT_TRUE(t.convert(QMetaType::fromType<Decimal>()));
  EXPECT_EQ(t.value<Decimal>(), D("7.25"));
  QVariant bad = QString("x");
  EXPECT_FALSE(bad.convert(QMetaType::fromType<Decimal>()));
}

TEST(Decimal, ToInt64AndNormalized) {
  EXPECT_EQ(D("-12.99").toInt64(), -12);
  EXPECT_EQ(D("12.500").normalized().toString(), "12.5");
  EXPECT_EQ(D("0.000").normalized().toString(), "0");
  EXPECT_THROW(D("99999999999999999999").toInt64(), Error);
}

TEST(Decimal, UnsignedSizesConvert) {
  const std::size_t n = 3;
  EXPECT_EQ(Decimal(n) * D("0.5"), D("1.5"));
  EXPECT_EQ(Decimal(18446744073709551615ULL).toString(), "18446744073709551615");
}

#pragma once
// Exact decimal for every money value, rate and quantity. There is no
// constructor from double and no operation rounds unless its name says so.
#include <QDebug>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <compare>
#include <optional>

namespace platform {

enum class Rounding {
  HalfAwayFromZero,  // 2.345 -> 2.35, -2.345 -> -2.35
  Ceiling,           // towards +infinity
  Floor,             // towards -infinity
  TowardZero,        // truncation
};

class Decimal {
 public:
  using Mantissa = __int128;
  static constexpr int MaxScale = 36;

  constexpr Decimal() = default;
  Decimal(int v) : FMantissa(v) {}
  Decimal(long v) : FMantissa(v) {}
  Decimal(long long v) : FMantissa(v) {}
  Decimal(unsigned v) : FMantissa(v) {}
  Decimal(unsigned long v) : FMantissa(v) {}
  Decimal(unsigned long long v) : FMantissa(v) {}
  Decimal(double) = delete;
  Decimal(float) = delete;

  // mantissa * 10^-scale; throws platform::Error when scale is out of 0..MaxScale.
  static Decimal fromScaled(Mantissa mantissa, int scale);
  // Canonical text: optional sign, digits, optional '.' and digits ("-1234.56").
  // Throws platform::Error with a Portuguese message when the text is not a number.
  static Decimal fromString(const QString& text);
  static std::optional<Decimal> tryParse(const QString& text);
  // Brazilian text typed by a user or read from a file: "1.234,56", "1234,56",
  // "-0,5", "1.234.567"; a text with only '.' and at most one of them ("1234.56")
  // is read as canonical. One point followed by exactly three digits and no comma
  // ("1.500") is refused as ambiguous (thousands or decimals): parseBr throws, and
  // tryParseBr puts in `reason`, a message that shows both readings. For other
  // refused texts `reason` is left empty and the caller says what it expected.
  static Decimal parseBr(const QString& text);
  static std::optional<Decimal> tryParseBr(const QString& text, QString* reason = nullptr);
  // From a database or dataset value: Decimal, integers, canonical text
  // (QSql::HighPrecision numerics). Null or empty gives 0. A double is taken
  // through its shortest decimal text. QVariant's own conversion from QString
  // (value<Decimal>()) reads canonical text and throws on anything else.
  static Decimal fromVariant(const QVariant& v);

  QVariant toVariant() const { return QVariant::fromValue(*this); }
  // Canonical text keeping the scale ("2.50" stays "2.50").
  QString toString() const;

  Mantissa mantissa() const { return FMantissa; }
  int scale() const { return FScale; }
  bool isZero() const { return FMantissa == 0; }
  int sign() const { return FMantissa > 0 ? 1 : (FMantissa < 0 ? -1 : 0); }
  Decimal abs() const { return FMantissa < 0 ? -*this : *this; }
  // Same value with trailing fractional zeros removed.
  Decimal normalized() const;
  // Integer part (truncated towards zero); throws when it does not fit.
  qint64 toInt64() const;

  Decimal round(int places, Rounding mode) const;
  // Quotient to `places` decimals; throws platform::Error on a zero divisor.
  Decimal divide(const Decimal& divisor, int places, Rounding mode) const;

  // Exact; throw platform::Error on overflow. The result keeps the finer scale
  // (the sum of the scales for a product) and drops trailing zeros only when it
  // would not fit otherwise.
  Decimal operator-() const;
  Decimal operator+(const Decimal& o) const;
  Decimal operator-(const Decimal& o) const;
  Decimal operator*(const Decimal& o) const;
  Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
  Decimal& operator-=(const Decimal& o) { return *this = *this - o; }
  Decimal& operator*=(const Decimal& o) { return *this = *this * o; }

  std::strong_ordering operator<=>(const Decimal& o) const;
  bool operator==(const Decimal& o) const { return (*this <=> o) == 0; }

 private:
  Mantissa FMantissa = 0;
  int FScale = 0;
};

// Canonical text in logs: "Decimal(1234.56)".
QDebug operator<<(QDebug dbg, const Decimal& v);

// Display by a Delphi-style mask, in the Brazilian way whatever the machine's
// locale: "#,##0.00" gives "1.234,56"; "0.00" gives "1234,56"; a section after
// ';' is used for negative values ("#,##0.00D;#,##0.00C"). Rounds half away
// from zero to the mask's decimals. Literals between the digits stay where the
// mask puts them: "00-00" gives "12-34".
QString FormatarDecimal(const Decimal& v, const QString& mascara = QStringLiteral("#,##0.00"));

// The rule for an amount read from outside (a statement, a return, an
// answer, a table, a peer's JSON) against the column it goes to,
// NUMERIC(precisao, escala): "" when it fits, else why not (the value and
// the digits the column holds), for the reader to refuse naming its line and
// field. A value with more decimals than `escala` does not fit either.
QString ForaDaColuna(const Decimal& v, int precisao, int escala);

// Quotient with 12 decimals (half away from zero); 0 when the divisor is 0.
Decimal Dividir(const Decimal& dividendo, const Decimal& divisor);

namespace Nutil {
// Rounding of money values: half away from zero.
Decimal RoundValor(const Decimal& v, int places);
}  // namespace Nutil

namespace Zulisfuncoes_u {
// Rounds to a multiple of `passo`: mode 1 leaves the value, 2 up, 3 down.
Decimal FormataValor(const Decimal& v, int modo, const Decimal& passo);
}  // namespace Zulisfuncoes_u

}  // namespace platform

Q_DECLARE_METATYPE(platform::Decimal)

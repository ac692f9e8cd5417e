/*
 * Does exact decimal arithmetic on a signed 128-bit mantissa and a scale, where 1.50 is mantissa
 * 150 with scale 2. Text and QVariant input ends in tryParse or fromScaled, which keep the scale
 * between 0 and MaxScale, so it can index the table of powers of ten. Addition and subtraction
 * first bring both operands to one scale, while round and divide work on unsigned magnitudes and
 * share one rounding decision. Results that do not fit throw Error instead of wrapping. The last
 * part turns values into masked text with a decimal comma and registers the Qt converters during
 * static initialization.
 */
#include <platform/decimal.h>
#include <platform/error.h>

#include <QMetaType>
#include <QStringList>

#include <array>
#include <charconv>
#include <cmath>

namespace platform {

using U128 = unsigned __int128;
using Mantissa = Decimal::Mantissa;

// 10^38 is the largest power of ten an unsigned 128-bit value holds.
static constexpr int MaxPow10 = 38;

static constexpr std::array<U128, MaxPow10 + 1> makePow10() {
  std::array<U128, MaxPow10 + 1> t{};
  t[0] = 1;
  for (int i = 1; i <= MaxPow10; ++i) t[i] = t[i - 1] * 10;
  return t;
}
// Indexed by a digit count from 0 to MaxPow10. A count that may be larger has to be tested before
// the lookup, as scaleUp, round and divide do.
static constexpr auto Pow10 = makePow10();

// Shifting an all-ones unsigned value right by one gives 2^127 - 1. The minimum lies one further
// from zero, so its magnitude needs the unsigned type.
static constexpr Mantissa MantissaMax = Mantissa(~U128(0) >> 1);
static constexpr Mantissa MantissaMin = -MantissaMax - 1;

// Being noreturn, it can end a branch of a function that returns a value, with no dummy return
// after it.
[[noreturn]] static void estouro() {
  throw Error(QStringLiteral("Estouro de capacidade em operação com valor decimal."));
}

[[noreturn]] static void textoInvalido(const QString& text) {
  throw Error(QStringLiteral("Valor numérico inválido: \"%1\".").arg(text));
}

// Negating in unsigned arithmetic also works for MantissaMin, whose positive counterpart does not
// exist as a Mantissa: the result is 2^127.
static U128 magnitude(Mantissa m) {
  return m < 0 ? U128(0) - U128(m) : U128(m);
}

// Signed mantissa from a magnitude; false when it does not fit.
static bool fromMagnitude(U128 mag, bool negative, Mantissa& out) {
  if (negative) {
    // The negative side holds one more value than the positive one. That value is assigned
    // directly, because casting 2^127 to Mantissa and negating it would overflow.
    if (mag > U128(MantissaMax) + 1) return false;
    out = mag == U128(MantissaMax) + 1 ? MantissaMin : -Mantissa(mag);
  } else {
    if (mag > U128(MantissaMax)) return false;
    out = Mantissa(mag);
  }
  return true;
}

// Multiplies by 10^digits, with digits zero or more. When it returns false the content of out is
// not a usable result.
static bool scaleUp(Mantissa m, int digits, Mantissa& out) {
  if (digits == 0) {
    out = m;
    return true;
  }
  // Past the end of the table only zero can still be scaled, since any other mantissa would
  // overflow.
  if (digits > MaxPow10) {
    out = 0;
    return m == 0;
  }
  return !__builtin_mul_overflow(m, Mantissa(Pow10[digits]), &out);
}

// Decides whether a truncated magnitude moves one unit away from zero.
// `dropped` out of `unit` is the discarded part; `sticky` marks more below it.
static bool arredondaParaFora(U128 dropped, U128 unit, bool sticky, bool negative, Rounding mode) {
  // Works on magnitudes already cut toward zero. Ceiling therefore moves only positive values and
  // Floor only negative ones: 1.2 goes up to 2 under Ceiling, while -1.2 is already right at -1.
  const bool inexact = dropped != 0 || sticky;
  switch (mode) {
    // The dropped part is smaller than the unit, so the subtraction does not wrap. With 5 dropped
    // out of 10 the test is 5 >= 5 and the value moves away from zero. The sticky part cannot
    // change this answer.
    case Rounding::HalfAwayFromZero: return dropped >= unit - dropped;  // 2*dropped >= unit
    case Rounding::Ceiling: return inexact && !negative;
    case Rounding::Floor: return inexact && negative;
    case Rounding::TowardZero: return false;
  }
  return false;
}

// Checked way to build a value from its parts. The scale is stored as given, so trailing zeros
// stay: (150, 2) is not reduced to (15, 1).
Decimal Decimal::fromScaled(Mantissa mantissa, int scale) {
  if (scale < 0 || scale > MaxScale)
    throw Error(QStringLiteral("Escala decimal fora da faixa: %1.").arg(scale));
  Decimal d;
  d.FMantissa = mantissa;
  d.FScale = scale;
  return d;
}

// Accepts an optional sign, ASCII digits and at most one point, so ".5" and "5." pass while
// exponents, commas and inner spaces give nullopt. "-1.50" becomes mantissa -150 with scale 2.
std::optional<Decimal> Decimal::tryParse(const QString& input) {
  const QString text = input.trimmed();
  int i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
    negative = text[i] == u'-';
    ++i;
  }
  U128 mag = 0;
  int digits = 0;
  int scale = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'.') {
      if (point) return std::nullopt;
      point = true;
      continue;
    }
    if (c < u'0' || c > u'9') return std::nullopt;
    const unsigned digit = c.unicode() - u'0';
    // Tests that mag * 10 + digit still fits before computing it, since unsigned overflow would
    // wrap silently into a wrong number.
    if (mag > (~U128(0) - digit) / 10) return std::nullopt;
    mag = mag * 10 + digit;
    ++digits;
    if (point) ++scale;
  }
  // The digit count refuses an empty text, a lone sign and a lone point, which the loop lets
  // through.
  if (digits == 0 || scale > MaxScale) return std::nullopt;
  Mantissa m;
  if (!fromMagnitude(mag, negative, m)) return std::nullopt;
  return fromScaled(m, scale);
}

Decimal Decimal::fromString(const QString& text) {
  if (auto d = tryParse(text)) return *d;
  textoInvalido(text);
}

// A run of digits grouped by '.' in threes ("1.234.567"); the first group has 1 to 3.
static bool gruposValidos(const QString& integerPart) {
  const QStringList groups = integerPart.split(u'.');
  for (int g = 0; g < groups.size(); ++g) {
    const QString& s = groups[g];
    if (g == 0 ? (s.isEmpty() || s.size() > 3) : s.size() != 3) return false;
    // isDigit also accepts digits of other scripts; tryParse, which gets the text afterwards,
    // takes only '0' to '9'.
    for (QChar c : s)
      if (!c.isDigit()) return false;
  }
  return true;
}

// Reads a comma as the decimal mark and points as group marks, rewriting "1.234,56" to "1234.56"
// for tryParse. The sign is set aside first so that it does not count toward the length of the
// first group.
std::optional<Decimal> Decimal::tryParseBr(const QString& input) {
  QString text = input.trimmed();
  QString sign;
  if (text.startsWith(u'-') || text.startsWith(u'+')) {
    sign = text.left(1);
    text = text.mid(1);
  }
  const qsizetype comma = text.indexOf(u',');
  if (comma < 0) {
    const qsizetype dots = text.count(u'.');
    // Without a comma a single point is the decimal one: "1.234" is read as 1.234, not as 1234.
    // Only two or more points are taken as grouping, so "1.234.567" is 1234567.
    if (dots <= 1) return tryParse(sign + text);
    if (!gruposValidos(text)) return std::nullopt;
    return tryParse(sign + QString(text).remove(u'.'));
  }
  if (text.indexOf(u',', comma + 1) >= 0) return std::nullopt;
  QString integerPart = text.left(comma);
  const QString fraction = text.mid(comma + 1);
  // A point after the comma is refused, so "1,234.56" is not read under either convention.
  if (fraction.contains(u'.')) return std::nullopt;
  if (integerPart.contains(u'.')) {
    if (!gruposValidos(integerPart)) return std::nullopt;
    integerPart.remove(u'.');
  }
  if (integerPart.isEmpty() && fraction.isEmpty()) return std::nullopt;
  return tryParse(sign + integerPart + u'.' + fraction);
}

Decimal Decimal::parseBr(const QString& text) {
  if (auto d = tryParseBr(text)) return *d;
  throw Error(QStringLiteral("\"%1\" não é um valor válido.").arg(text.trimmed()));
}

// A double's shortest decimal text, which may come in exponent form.
static Decimal fromDouble(double v) {
  if (!std::isfinite(v)) throw Error(QStringLiteral("Valor numérico inválido."));
  char buf[512];
  // Fixed format writes no exponent, which tryParse would refuse. Without a precision it gives the
  // shortest text that reads back as the same double, so 0.1 gives "0.1".
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  if (r.ec != std::errc()) estouro();
  QString text = QString::fromLatin1(buf, r.ptr - buf);
  auto d = Decimal::tryParse(text);
  // A double too large for the mantissa gets here as well; its second text is refused too and
  // fromString throws.
  if (!d) {
    // Too many digits for the scale: round the tiny tail away (below 10^-36).
    const Decimal rounded = Decimal::fromString(QString::number(v, 'f', Decimal::MaxScale));
    // The fixed count of decimals pads the text with zeros, which are removed here.
    return rounded.normalized();
  }
  return *d;
}

// Null, invalid and blank input give a default Decimal instead of an error, so a caller that must
// tell "no value" from a number has to test the variant first.
Decimal Decimal::fromVariant(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return Decimal();
  if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>();
  switch (v.metaType().id()) {
    case QMetaType::Bool: return Decimal(v.toBool() ? 1 : 0);
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong: return Decimal(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULong:
    // Goes through the 128-bit mantissa so that values above the signed 64-bit range stay
    // positive.
    case QMetaType::ULongLong: return fromScaled(Mantissa(v.toULongLong()), 0);
    case QMetaType::Double:
    // A float is widened to double first, so 0.1f arrives as 0.10000000149011612.
    case QMetaType::Float: return fromDouble(v.toDouble());
    case QMetaType::QByteArray:
    case QMetaType::QString: {
      const QString text = v.toString().trimmed();
      if (text.isEmpty()) return Decimal();
      // Text follows the rules of tryParse, with a point as decimal mark: "1,5" throws here.
      return fromString(text);
    }
    default: break;
  }
  throw Error(QStringLiteral("Valor do tipo %1 não pode ser lido como número.")
                  .arg(QString::fromLatin1(v.typeName())));
}

// Keeps the scale visible, so 1.50 and 1.5 give different texts. The loop runs at least once to
// write "0" for zero.
QString Decimal::toString() const {
  const U128 mag = magnitude(FMantissa);
  QString digits;
  U128 x = mag;
  do {
    digits.prepend(QChar(u'0' + int(x % 10)));
    x /= 10;
  } while (x != 0);
  if (FScale > 0) {
    // Pads so that one digit remains before the point: mantissa 5 with scale 2 goes from "5" to
    // "005" and then to "0.05".
    if (digits.size() <= FScale) digits.prepend(QString(FScale - digits.size() + 1, u'0'));
    digits.insert(digits.size() - FScale, u'.');
  }
  if (FMantissa < 0) digits.prepend(u'-');
  return digits;
}

// Changes the representation, not the value: 1.500 becomes 1.5. It stops at scale 0, so 100 keeps
// its zeros.
Decimal Decimal::normalized() const {
  Decimal d = *this;
  if (d.FMantissa == 0) {
    d.FScale = 0;
    return d;
  }
  while (d.FScale > 0 && d.FMantissa % 10 == 0) {
    d.FMantissa /= 10;
    --d.FScale;
  }
  return d;
}

// Drops the fraction toward zero, 1.9 to 1 and -1.9 to -1, and throws when the whole part exceeds
// 64 bits.
qint64 Decimal::toInt64() const {
  const Mantissa whole = FMantissa / Mantissa(Pow10[FScale]);
  if (whole > std::numeric_limits<qint64>::max() || whole < std::numeric_limits<qint64>::min()) estouro();
  return qint64(whole);
}

// For 2.345 to 2 places, one digit is dropped: 234 remains with 5 out of 10, giving 2.35. Negative
// places round left of the point, so 1250 to -2 places gives 1300 with scale 0.
Decimal Decimal::round(int places, Rounding mode) const {
  if (places > MaxScale || places < -MaxPow10)
    throw Error(QStringLiteral("Número de casas decimais fora da faixa: %1.").arg(places));
  if (places >= FScale) {
    Decimal d = *this;
    Mantissa m;
    // Padding with zeros may not fit the mantissa. The value is then returned with its old scale,
    // so callers cannot count on the result having exactly `places` decimals.
    if (scaleUp(FMantissa, places - FScale, m)) {
      d.FMantissa = m;
      d.FScale = places;
    }
    return d;
  }
  const int drop = FScale - places;
  const bool negative = FMantissa < 0;
  const U128 mag = magnitude(FMantissa);
  U128 q, dropped, unit;
  bool sticky = false;
  if (drop > MaxPow10) {
    q = 0;
    dropped = 0;
    unit = 1;
    sticky = mag != 0;  // far below half of the unit
  } else {
    unit = Pow10[drop];
    q = mag / unit;
    dropped = mag % unit;
  }
  if (arredondaParaFora(dropped, unit, sticky, negative, mode)) ++q;
  Mantissa m;
  if (!fromMagnitude(q, negative, m)) estouro();
  Decimal d;
  if (places >= 0) {
    d.FMantissa = m;
    d.FScale = places;
  } else {
    if (!scaleUp(m, -places, d.FMantissa)) estouro();
    d.FScale = 0;
  }
  return d;
}

// Works on magnitudes and puts the sign back at the end. For 2 / 3 to 2 places, two steps give
// quotient 66 and remainder 2; 2 >= 3 - 2 rounds it up to 0.67.
Decimal Decimal::divide(const Decimal& divisor, int places, Rounding mode) const {
  if (divisor.isZero()) throw Error(QStringLiteral("Divisão por zero."));
  if (places < 0 || places > MaxScale)
    throw Error(QStringLiteral("Número de casas decimais fora da faixa: %1.").arg(places));
  // Trailing zeros of the divisor would only enlarge it and bring the limit below closer: 3.000 is
  // divided as 3.
  const Decimal b = divisor.normalized();
  const bool negative = (FMantissa < 0) != (b.FMantissa < 0);
  const U128 ua = magnitude(FMantissa);
  const U128 ub = magnitude(b.FMantissa);
  // Long division digit by digit keeps r * 10 inside 128 bits.
  if (ub > (~U128(0)) / 10) estouro();
  // Quotient digits to the finer of `places` and the dividend's own scale, so
  // that the final rounding sees every digit (the remainder is the sticky part).
  const int fine = std::max(places, FScale - b.FScale);
  const int extra = fine - (FScale - b.FScale);  // digits to produce beyond integer division
  U128 q = ua / ub;
  U128 r = ua % ub;
  for (int i = 0; i < extra; ++i) {
    if (q > (~U128(0)) / 10) estouro();
    r *= 10;
    q = q * 10 + r / ub;
    r %= ub;
  }
  U128 dropped, unit;
  bool sticky;
  // With no surplus digits the remainder itself is the dropped part, measured against the divisor.
  if (fine == places) {
    dropped = r;
    unit = ub;
    sticky = false;
  } else {
    const int drop = fine - places;
    if (drop > MaxPow10) {
      dropped = 0;
      unit = 1;
      sticky = q != 0 || r != 0;
      q = 0;
    } else {
      unit = Pow10[drop];
      dropped = q % unit;
      q /= unit;
      // Keeps a remainder visible when the surplus digits are all zero: 3.01 / 3 to 0 places has
      // quotient 100 and remainder 1, and Ceiling must give 2.
      sticky = r != 0;
    }
  }
  if (arredondaParaFora(dropped, unit, sticky, negative, mode)) ++q;
  Mantissa m;
  if (!fromMagnitude(q, negative, m)) estouro();
  return fromScaled(m, places);
}

Decimal Decimal::operator-() const {
  if (FMantissa == MantissaMin) estouro();
  Decimal d = *this;
  d.FMantissa = -FMantissa;
  return d;
}

// Brings both to one scale; on overflow tries again without trailing zeros.
static bool alinhar(Decimal a, Decimal b, Mantissa& ma, Mantissa& mb, int& scale) {
  // For 1.5 and 2.25 the common scale is 2 and the mantissas become 150 and 225. The operands are
  // copies, so dropping zeros for the second attempt leaves the caller's values alone.
  for (int attempt = 0; attempt < 2; ++attempt) {
    scale = std::max(a.scale(), b.scale());
    if (scaleUp(a.mantissa(), scale - a.scale(), ma) && scaleUp(b.mantissa(), scale - b.scale(), mb))
      return true;
    a = a.normalized();
    b = b.normalized();
  }
  return false;
}

// The result takes the larger scale, so 1.50 + 1.5 is 3.00, unless alignment had to drop trailing
// zeros first.
Decimal Decimal::operator+(const Decimal& o) const {
  Mantissa a, b, sum;
  int scale;
  if (!alinhar(*this, o, a, b, scale) || __builtin_add_overflow(a, b, &sum)) estouro();
  return fromScaled(sum, scale);
}

Decimal Decimal::operator-(const Decimal& o) const {
  Mantissa a, b, diff;
  int scale;
  if (!alinhar(*this, o, a, b, scale) || __builtin_sub_overflow(a, b, &diff)) estouro();
  return fromScaled(diff, scale);
}

Decimal Decimal::operator*(const Decimal& o) const {
  Mantissa p;
  Decimal a = *this, b = o;
  // Scales add up: 1.5 * 0.20 is 15 * 20 = 300 with scale 3. Zeros are stripped from the factors
  // only when the product or its scale does not fit.
  if (__builtin_mul_overflow(a.FMantissa, b.FMantissa, &p) || a.FScale + b.FScale > MaxScale) {
    a = a.normalized();
    b = b.normalized();
    if (__builtin_mul_overflow(a.FMantissa, b.FMantissa, &p)) estouro();
  }
  Decimal d;
  d.FMantissa = p;
  d.FScale = a.FScale + b.FScale;
  // The product can end in zeros its factors lacked, as 0.2 * 0.5 = 0.10, so it gets one more
  // reduction. Digits that still do not fit raise an error; nothing is rounded here.
  if (d.FScale > MaxScale) {
    d = d.normalized();
    if (d.FScale > MaxScale) estouro();
  }
  return d;
}

// Orders by value, not representation, so 1.5 and 1.50 are equal.
std::strong_ordering Decimal::operator<=>(const Decimal& o) const {
  const int sa = sign(), sb = o.sign();
  if (sa != sb) return sa <=> sb;
  if (sa == 0) return std::strong_ordering::equal;
  // Same sign: compare integer parts, then fractions brought to MaxScale digits.
  const U128 ma = magnitude(FMantissa), mb = magnitude(o.FMantissa);
  // Comparing whole parts apart from fractions avoids scaling a full mantissa, which could
  // overflow. Each fraction stays below 10^MaxScale.
  const U128 ia = ma / Pow10[FScale], ib = mb / Pow10[o.FScale];
  std::strong_ordering byMagnitude = ia <=> ib;
  if (byMagnitude == 0) {
    const U128 fa = (ma % Pow10[FScale]) * Pow10[MaxScale - FScale];
    const U128 fb = (mb % Pow10[o.FScale]) * Pow10[MaxScale - o.FScale];
    byMagnitude = fa <=> fb;
  }
  if (sa > 0) return byMagnitude;
  // For negative values the larger magnitude is the smaller number, so the order is reversed.
  return 0 <=> byMagnitude;
}

QDebug operator<<(QDebug dbg, const Decimal& v) {
  QDebugStateSaver saver(dbg);
  dbg.nospace() << "Decimal(" << qUtf8Printable(v.toString()) << ')';
  return dbg;
}

// ---- display by mask -------------------------------------------------------

namespace {

// One parsed mask section. A '0' sets a minimum of digits and a '#' only allows them; decimals
// beyond maxDecimais are rounded off.
struct Secao {
  QString prefixo;
  QString sufixo;
  int minInteiros = 0;
  int minDecimais = 0;
  int maxDecimais = 0;
  bool agrupar = false;
  bool temDigitos = false;
};

}  // namespace

// Splits at ';' outside quotes.
static QStringList secoesDaMascara(const QString& mascara) {
  QStringList out;
  QString cur;
  QChar quote;
  for (QChar c : mascara) {
    if (!quote.isNull()) {
      // Quotes stay in the section text, because lerSecao needs them to recognise the literals
      // again.
      if (c == quote) quote = QChar();
      cur += c;
    } else if (c == u'"' || c == u'\'') {
      quote = c;
      cur += c;
    } else if (c == u';') {
      out << cur;
      cur.clear();
    } else {
      cur += c;
    }
  }
  // The last section is added even when empty, so the list has at least one element and its first
  // can be read unchecked.
  out << cur;
  return out;
}

// The mask "R$ "#,##0.00 gives the prefix R$ with its space, grouping, one minimum integer digit
// and exactly two decimals.
static Secao lerSecao(const QString& s) {
  Secao sec;
  bool depoisDoPonto = false;
  bool comecou = false;  // a placeholder was seen
  QString literais;      // literals seen since the last placeholder
  QChar quote;
  int posDecimal = 0;
  for (QChar c : s) {
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
      else literais += c;
      continue;
    }
    if (c == u'"' || c == u'\'') {
      quote = c;
      continue;
    }
    if (c == u'0' || c == u'#') {
      if (!comecou) {
        sec.prefixo = literais;
        comecou = true;
      }
      // Literals between two placeholders are discarded; only those before the first and after the
      // last survive.
      literais.clear();
      sec.temDigitos = true;
      if (depoisDoPonto) {
        ++posDecimal;
        sec.maxDecimais = posDecimal;
        // A '0' also makes the '#' places before it mandatory: "0.#0" shows two decimals at least.
        if (c == u'0') sec.minDecimais = posDecimal;
      } else if (c == u'0') {
        ++sec.minInteiros;
      }
    } else if (c == u'.' && !depoisDoPonto) {
      if (!comecou) {
        sec.prefixo = literais;
        comecou = true;
      }
      literais.clear();
      depoisDoPonto = true;
    } else if (c == u',' && !depoisDoPonto) {
      // The comma only switches grouping on; its position in the mask has no effect.
      sec.agrupar = true;
    } else {
      literais += c;
    }
  }
  if (comecou) sec.sufixo = literais;
  else sec.prefixo = literais;
  return sec;
}

// Expects a value without sign, since the caller decides how a negative is shown. A section
// without digit places is plain text and hides the number.
static QString aplicarSecao(const Secao& sec, const Decimal& abs) {
  if (!sec.temDigitos) return sec.prefixo;
  // Rounding comes before the split so that a carry reaches the integer part: 9.996 with two
  // decimals shows 10,00.
  const Decimal r = abs.round(sec.maxDecimais, Rounding::HalfAwayFromZero);
  QString text = r.toString();
  QString inteiro = text, fracao;
  if (const qsizetype p = text.indexOf(u'.'); p >= 0) {
    inteiro = text.left(p);
    fracao = text.mid(p + 1);
  }
  if (inteiro == u"0" && sec.minInteiros == 0) inteiro.clear();
  while (inteiro.size() < sec.minInteiros) inteiro.prepend(u'0');
  // Inserts from the right so that earlier positions stay valid: "1234567" becomes "1234.567" and
  // then "1.234.567".
  if (sec.agrupar)
    for (qsizetype i = inteiro.size() - 3; i > 0; i -= 3) inteiro.insert(i, u'.');
  while (fracao.size() > sec.minDecimais && fracao.endsWith(u'0')) fracao.chop(1);
  QString out = sec.prefixo + inteiro;
  if (!fracao.isEmpty()) out += u',' + fracao;
  return out + sec.sufixo;
}

// Sections are positive;negative;zero. A missing or empty one falls back to the first, and an
// empty mask gives the shortest text with a comma.
QString FormatarDecimal(const Decimal& v, const QString& mascara) {
  if (mascara.isEmpty()) return v.normalized().toString().replace(u'.', u',');
  const QStringList secoes = secoesDaMascara(mascara);
  const Secao positiva = lerSecao(secoes[0]);
  const Decimal abs = v.abs();
  // The sign follows the value as shown: -0,001 under "0.00" is zero.
  const bool zero = abs.round(positiva.maxDecimais, Rounding::HalfAwayFromZero).isZero();
  if (zero) {
    if (secoes.size() >= 3 && !secoes[2].isEmpty()) return aplicarSecao(lerSecao(secoes[2]), abs);
    return aplicarSecao(positiva, abs);
  }
  if (v.sign() < 0) {
    // A negative section carries its own marks, so no minus is added: -5 under "0.00;(0.00)" is
    // (5,00).
    if (secoes.size() >= 2 && !secoes[1].isEmpty()) return aplicarSecao(lerSecao(secoes[1]), abs);
    return u'-' + aplicarSecao(positiva, abs);
  }
  return aplicarSecao(positiva, abs);
}

// Unlike divide, a zero divisor gives a default Decimal and no error. Quotients are kept to 12
// decimals.
Decimal Dividir(const Decimal& dividendo, const Decimal& divisor) {
  if (divisor.isZero()) return Decimal();
  return dividendo.divide(divisor, 12, Rounding::HalfAwayFromZero);
}

namespace Nutil {
Decimal RoundValor(const Decimal& v, int places) {
  return v.round(places, Rounding::HalfAwayFromZero);
}
}  // namespace Nutil

namespace Zulisfuncoes_u {
// Moves v to a multiple of passo: with 10.03 and 0.05, modo 2 gives 10.05 and modo 3 gives 10.00.
// Another modo or a passo not above zero returns v unchanged.
Decimal FormataValor(const Decimal& v, int modo, const Decimal& passo) {
  if (passo.sign() <= 0 || (modo != 2 && modo != 3)) return v;
  const Rounding r = modo == 2 ? Rounding::Ceiling : Rounding::Floor;
  return v.divide(passo, 0, r) * passo;
}
}  // namespace Zulisfuncoes_u

// QVariant shows and reads a Decimal as its canonical text.
static const bool DecimalConvertersRegistered = [] {
  QMetaType::registerConverter<Decimal, QString>(&Decimal::toString);
  // Text that is not a number fails the conversion instead of throwing through Qt.
  QMetaType::registerConverterFunction(
      [](const void* from, void* to) {
        const auto d = Decimal::tryParse(*static_cast<const QString*>(from));
        // The target is written only on success; the returned flag tells Qt whether the conversion
        // worked.
        if (d) *static_cast<Decimal*>(to) = *d;
        return d.has_value();
      },
      QMetaType::fromType<QString>(), QMetaType::fromType<Decimal>());
  return true;
}();

}  // namespace platform

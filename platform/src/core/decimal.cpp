#include <platform/decimal.h>
#include <platform/error.h>

#include <QMetaType>
#include <QStringList>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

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
static constexpr auto Pow10 = makePow10();

static constexpr Mantissa MantissaMax = Mantissa(~U128(0) >> 1);
static constexpr Mantissa MantissaMin = -MantissaMax - 1;

[[noreturn]] static void estouro() {
  throw Error(QStringLiteral("Estouro de capacidade em operação com valor decimal."));
}

[[noreturn]] static void textoInvalido(const QString& text) {
  throw Error(QStringLiteral("Valor numérico inválido: \"%1\".").arg(text));
}

static U128 magnitude(Mantissa m) { return m < 0 ? U128(0) - U128(m) : U128(m); }

// Signed mantissa from a magnitude; false when it does not fit.
static bool fromMagnitude(U128 mag, bool negative, Mantissa& out) {
  if (negative) {
    if (mag > U128(MantissaMax) + 1) return false;
    out = mag == U128(MantissaMax) + 1 ? MantissaMin : -Mantissa(mag);
  } else {
    if (mag > U128(MantissaMax)) return false;
    out = Mantissa(mag);
  }
  return true;
}

static bool scaleUp(Mantissa m, int digits, Mantissa& out) {
  if (digits == 0) {
    out = m;
    return true;
  }
  if (digits > MaxPow10) {
    out = 0;
    return m == 0;
  }
  return !__builtin_mul_overflow(m, Mantissa(Pow10[digits]), &out);
}

// A magnitude of up to 256 bits (64-bit limbs, lowest first): wide enough for
// an aligned sum or a full product, so that only the final result can overflow.
namespace {
struct Largo {
  std::array<quint64, 4> l{};

  static Largo de(U128 v) {
    Largo x;
    x.l[0] = quint64(v);
    x.l[1] = quint64(v >> 64);
    return x;
  }
  bool cabe(U128& out) const {
    if (l[2] || l[3]) return false;
    out = U128(l[1]) << 64 | l[0];
    return true;
  }
  bool zero() const { return !(l[0] | l[1] | l[2] | l[3]); }
  // Divides by 10 in place; returns the remainder.
  unsigned dividirPor10() {
    U128 resto = 0;
    for (int i = 3; i >= 0; --i) {
      const U128 cur = resto << 64 | l[i];
      l[i] = quint64(cur / 10);
      resto = cur % 10;
    }
    return unsigned(resto);
  }
};
}  // namespace

static Largo multiplicar(U128 a, U128 b) {
  const quint64 x[2] = {quint64(a), quint64(a >> 64)};
  const quint64 y[2] = {quint64(b), quint64(b >> 64)};
  Largo r;
  for (int i = 0; i < 2; ++i) {
    U128 vai = 0;
    for (int j = 0; j < 2; ++j) {
      const U128 t = U128(x[i]) * y[j] + r.l[i + j] + vai;  // at most 2^128 - 1
      r.l[i + j] = quint64(t);
      vai = t >> 64;
    }
    r.l[i + 2] = quint64(vai);
  }
  return r;
}

static std::strong_ordering comparar(const Largo& a, const Largo& b) {
  for (int i = 3; i >= 0; --i)
    if (a.l[i] != b.l[i]) return a.l[i] <=> b.l[i];
  return std::strong_ordering::equal;
}

static Largo somar(const Largo& a, const Largo& b) {
  Largo r;
  U128 vai = 0;
  for (int i = 0; i < 4; ++i) {
    const U128 t = U128(a.l[i]) + b.l[i] + vai;
    r.l[i] = quint64(t);
    vai = t >> 64;
  }
  return r;
}

// a - b with a >= b.
static Largo subtrair(const Largo& a, const Largo& b) {
  Largo r;
  quint64 emprestimo = 0;
  for (int i = 0; i < 4; ++i) {
    const quint64 t = a.l[i] - b.l[i] - emprestimo;
    emprestimo = (a.l[i] < b.l[i] || (a.l[i] == b.l[i] && emprestimo)) ? 1 : 0;
    r.l[i] = t;
  }
  return r;
}

// The exact result at `scale`, kept there when it fits; otherwise trailing
// zeros are dropped until it does, and it overflows only when none is left.
static Decimal ajustar(Largo mag, bool negative, int scale) {
  for (;;) {
    U128 m;
    Mantissa out;
    if (scale <= Decimal::MaxScale && mag.cabe(m) && fromMagnitude(m, negative, out))
      return Decimal::fromScaled(out, scale);
    if (scale == 0) estouro();
    Largo q = mag;
    if (q.dividirPor10() != 0) estouro();
    mag = q;
    --scale;
  }
}

// Decides whether a truncated magnitude moves one unit away from zero.
// `dropped` out of `unit` is the discarded part; `sticky` marks more below it.
static bool arredondaParaFora(U128 dropped, U128 unit, bool sticky, bool negative, Rounding mode) {
  const bool inexact = dropped != 0 || sticky;
  switch (mode) {
    case Rounding::HalfAwayFromZero:
      return dropped >= unit - dropped;  // 2*dropped >= unit
    case Rounding::Ceiling:
      return inexact && !negative;
    case Rounding::Floor:
      return inexact && negative;
    case Rounding::TowardZero:
      return false;
  }
  return false;
}

Decimal Decimal::fromScaled(Mantissa mantissa, int scale) {
  if (scale < 0 || scale > MaxScale) throw Error(QStringLiteral("Escala decimal fora da faixa: %1.").arg(scale));
  Decimal d;
  d.FMantissa = mantissa;
  d.FScale = scale;
  return d;
}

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
    if (mag > (~U128(0) - digit) / 10) return std::nullopt;
    mag = mag * 10 + digit;
    ++digits;
    if (point) ++scale;
  }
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
    for (QChar c : s)
      if (!c.isDigit()) return false;
  }
  return true;
}

// "1.500": one point, one to three digits before it (no leading zero) and
// exactly three after, no comma. Typed in Brazil that is a thousands separator;
// read as canonical text it is a decimal point. Neither reading can be assumed.
static bool pontoAmbiguo(const QString& semSinal) {
  const qsizetype ponto = semSinal.indexOf(u'.');
  if (ponto < 1 || ponto > 3 || semSinal.size() != ponto + 4 || semSinal[0] == u'0') return false;
  for (qsizetype i = 0; i < semSinal.size(); ++i)
    if (i != ponto && !semSinal[i].isDigit()) return false;
  return true;
}

static QString mensagemAmbiguo(const QString& texto, const QString& sinal, const QString& semSinal) {
  const Decimal milhar = *Decimal::tryParse(sinal + QString(semSinal).remove(u'.'));
  const Decimal decimal = *Decimal::tryParse(sinal + semSinal);
  return QStringLiteral(
             "\"%1\" é ambíguo, pode ser %2 (ponto de milhar) ou %3 (ponto decimal); use a vírgula para os decimais.")
      .arg(texto, FormatarDecimal(milhar, QStringLiteral("#,##0.00")), FormatarDecimal(decimal, QString()));
}

std::optional<Decimal> Decimal::tryParseBr(const QString& input, QString* reason) {
  if (reason) reason->clear();
  QString text = input.trimmed();
  QString sign;
  if (text.startsWith(u'-') || text.startsWith(u'+')) {
    sign = text.left(1);
    text = text.mid(1);
  }
  const qsizetype comma = text.indexOf(u',');
  if (comma < 0) {
    const qsizetype dots = text.count(u'.');
    if (dots == 1 && pontoAmbiguo(text)) {
      if (reason) *reason = mensagemAmbiguo(input.trimmed(), sign, text);
      return std::nullopt;
    }
    if (dots <= 1) return tryParse(sign + text);
    if (!gruposValidos(text)) return std::nullopt;
    return tryParse(sign + QString(text).remove(u'.'));
  }
  if (text.indexOf(u',', comma + 1) >= 0) return std::nullopt;
  QString integerPart = text.left(comma);
  const QString fraction = text.mid(comma + 1);
  if (fraction.contains(u'.')) return std::nullopt;
  if (integerPart.contains(u'.')) {
    if (!gruposValidos(integerPart)) return std::nullopt;
    integerPart.remove(u'.');
  }
  if (integerPart.isEmpty() && fraction.isEmpty()) return std::nullopt;
  return tryParse(sign + integerPart + u'.' + fraction);
}

Decimal Decimal::parseBr(const QString& text) {
  QString reason;
  if (auto d = tryParseBr(text, &reason)) return *d;
  if (!reason.isEmpty()) throw Error(reason);
  throw Error(QStringLiteral("\"%1\" não é um valor válido.").arg(text.trimmed()));
}

// A double's shortest decimal text ("1.2345678901234567e+19"), so that 0.1 is
// 0.1 and 1.2345678901234567e19 is not its binary expansion
// 12345678901234567168. Digits below 10^-36 are rounded half away from zero.
static Decimal fromDouble(double v) {
  if (!std::isfinite(v)) throw Error(QStringLiteral("Valor numérico inválido."));
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  if (r.ec != std::errc()) estouro();
  const std::string_view text(buf, r.ptr - buf);
  const bool negative = text.front() == '-';
  const std::size_t e = text.find('e');
  U128 digits = 0;
  int count = 0;
  for (char c : text.substr(negative ? 1 : 0, e - (negative ? 1 : 0)))
    if (c != '.') {
      digits = digits * 10 + unsigned(c - '0');
      ++count;
    }
  int exponent = 0;
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);
  int scale = count - 1 - exponent;  // value = digits * 10^-scale
  if (scale < 0) {
    if (-scale > MaxPow10) estouro();
    const Largo m = multiplicar(digits, Pow10[-scale]);
    return ajustar(m, negative, 0);
  }
  if (scale > Decimal::MaxScale) {
    const int drop = scale - Decimal::MaxScale;
    if (drop > MaxPow10) {
      digits = 0;
    } else {
      const U128 unit = Pow10[drop];
      const U128 dropped = digits % unit;
      digits /= unit;
      if (arredondaParaFora(dropped, unit, false, negative, Rounding::HalfAwayFromZero)) ++digits;
    }
    scale = Decimal::MaxScale;
  }
  Mantissa m = 0;
  fromMagnitude(digits, negative, m);  // at most 17 digits
  return Decimal::fromScaled(m, scale).normalized();
}

Decimal Decimal::fromVariant(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return Decimal();
  if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>();
  switch (v.metaType().id()) {
    case QMetaType::Bool:
      return Decimal(v.toBool() ? 1 : 0);
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
      return Decimal(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
      return fromScaled(Mantissa(v.toULongLong()), 0);
    case QMetaType::Double:
    case QMetaType::Float:
      return fromDouble(v.toDouble());
    case QMetaType::QByteArray:
    case QMetaType::QString: {
      const QString text = v.toString().trimmed();
      if (text.isEmpty()) return Decimal();
      return fromString(text);
    }
    default:
      break;
  }
  throw Error(QStringLiteral("Valor do tipo %1 não pode ser lido como número.").arg(QString::fromLatin1(v.typeName())));
}

QString Decimal::toString() const {
  const U128 mag = magnitude(FMantissa);
  QString digits;
  U128 x = mag;
  do {
    digits.prepend(QChar(u'0' + int(x % 10)));
    x /= 10;
  } while (x != 0);
  if (FScale > 0) {
    if (digits.size() <= FScale) digits.prepend(QString(FScale - digits.size() + 1, u'0'));
    digits.insert(digits.size() - FScale, u'.');
  }
  if (FMantissa < 0) digits.prepend(u'-');
  return digits;
}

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

qint64 Decimal::toInt64() const {
  const Mantissa whole = FMantissa / Mantissa(Pow10[FScale]);
  if (whole > std::numeric_limits<qint64>::max() || whole < std::numeric_limits<qint64>::min()) estouro();
  return qint64(whole);
}

Decimal Decimal::round(int places, Rounding mode) const {
  if (places > MaxScale || places < -MaxPow10)
    throw Error(QStringLiteral("Número de casas decimais fora da faixa: %1.").arg(places));
  if (places >= FScale) {
    Decimal d = *this;
    Mantissa m;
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

Decimal Decimal::divide(const Decimal& divisor, int places, Rounding mode) const {
  if (divisor.isZero()) throw Error(QStringLiteral("Divisão por zero."));
  if (places < 0 || places > MaxScale)
    throw Error(QStringLiteral("Número de casas decimais fora da faixa: %1.").arg(places));
  const Decimal b = divisor.normalized();
  const bool negative = (FMantissa < 0) != (b.FMantissa < 0);
  const U128 ua = magnitude(FMantissa);
  const U128 ub = magnitude(b.FMantissa);
  // Quotient digits to the finer of `places` and the dividend's own scale, so
  // that the final rounding sees every digit (the remainder is the sticky part).
  const int fine = std::max(places, FScale - b.FScale);
  const int extra = fine - (FScale - b.FScale);  // digits to produce beyond integer division
  U128 q = ua / ub;
  U128 r = ua % ub;
  // Long division digit by digit. When r * 10 could pass 128 bits the digit is
  // found by ten additions of r, each below 2 * ub <= 2^128.
  const bool largo = ub > (~U128(0)) / 10;
  for (int i = 0; i < extra; ++i) {
    unsigned digit = 0;
    if (!largo) {
      r *= 10;
      digit = unsigned(r / ub);
      r %= ub;
    } else {
      U128 acc = 0;
      for (int k = 0; k < 10; ++k) {
        acc += r;
        if (acc >= ub) {
          acc -= ub;
          ++digit;
        }
      }
      r = acc;
    }
    if (q > ((~U128(0)) - digit) / 10) estouro();
    q = q * 10 + digit;
  }
  U128 dropped, unit;
  bool sticky;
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
      sticky = r != 0;
    }
  }
  if (arredondaParaFora(dropped, unit, sticky, negative, mode)) {
    if (q == ~U128(0)) estouro();
    ++q;
  }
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

// a + b, or a - b, at the finer of the two scales.
static Decimal somarAlinhado(const Decimal& a, const Decimal& b, bool subtraindo) {
  const int scale = std::max(a.scale(), b.scale());
  const Largo ma = multiplicar(magnitude(a.mantissa()), Pow10[scale - a.scale()]);
  const Largo mb = multiplicar(magnitude(b.mantissa()), Pow10[scale - b.scale()]);
  const bool na = a.mantissa() < 0;
  const bool nb = (b.mantissa() < 0) != subtraindo;
  if (na == nb) return ajustar(somar(ma, mb), na, scale);
  if (comparar(ma, mb) >= 0) return ajustar(subtrair(ma, mb), na, scale);
  return ajustar(subtrair(mb, ma), nb, scale);
}

Decimal Decimal::operator+(const Decimal& o) const { return somarAlinhado(*this, o, false); }

Decimal Decimal::operator-(const Decimal& o) const { return somarAlinhado(*this, o, true); }

Decimal Decimal::operator*(const Decimal& o) const {
  const bool negative = (FMantissa < 0) != (o.FMantissa < 0) && FMantissa != 0 && o.FMantissa != 0;
  return ajustar(multiplicar(magnitude(FMantissa), magnitude(o.FMantissa)), negative, FScale + o.FScale);
}

std::strong_ordering Decimal::operator<=>(const Decimal& o) const {
  const int sa = sign(), sb = o.sign();
  if (sa != sb) return sa <=> sb;
  if (sa == 0) return std::strong_ordering::equal;
  // Same sign: compare integer parts, then fractions brought to MaxScale digits.
  const U128 ma = magnitude(FMantissa), mb = magnitude(o.FMantissa);
  const U128 ia = ma / Pow10[FScale], ib = mb / Pow10[o.FScale];
  std::strong_ordering byMagnitude = ia <=> ib;
  if (byMagnitude == 0) {
    const U128 fa = (ma % Pow10[FScale]) * Pow10[MaxScale - FScale];
    const U128 fb = (mb % Pow10[o.FScale]) * Pow10[MaxScale - o.FScale];
    byMagnitude = fa <=> fb;
  }
  if (sa > 0) return byMagnitude;
  return 0 <=> byMagnitude;
}

QDebug operator<<(QDebug dbg, const Decimal& v) {
  QDebugStateSaver saver(dbg);
  dbg.nospace() << "Decimal(" << qUtf8Printable(v.toString()) << ')';
  return dbg;
}

// ---- display by mask -------------------------------------------------------

namespace {

// A digit placeholder ('0' or '#') or a run of literal text.
struct Item {
  QChar marca;
  QString literal;
};

struct Secao {
  QString prefixo;       // literals before the first placeholder
  QString sufixo;        // literals after the last one
  QList<Item> inteiros;  // from the first placeholder to the point, literals between digits kept
  QList<Item> decimais;  // after the point up to the last placeholder
  int minInteiros = 0;   // digits from the leftmost '0' of the integer part to the point
  int minDecimais = 0;
  int maxDecimais = 0;
  bool agrupar = false;
  bool temDigitos = false;
};

void juntarLiteral(QList<Item>& itens, const QString& literal) {
  if (literal.isEmpty()) return;
  if (!itens.isEmpty() && itens.back().marca.isNull())
    itens.back().literal += literal;
  else
    itens.push_back({QChar(), literal});
}

}  // namespace

// Splits at ';' outside quotes.
static QStringList secoesDaMascara(const QString& mascara) {
  QStringList out;
  QString cur;
  QChar quote;
  for (QChar c : mascara) {
    if (!quote.isNull()) {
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
  out << cur;
  return out;
}

static Secao lerSecao(const QString& s) {
  Secao sec;
  bool depoisDoPonto = false;
  bool comecou = false;  // a placeholder or the point was seen
  QString literais;      // literals seen since the last placeholder
  QChar quote;
  for (QChar c : s) {
    if (!quote.isNull()) {
      if (c == quote)
        quote = QChar();
      else
        literais += c;
      continue;
    }
    if (c == u'"' || c == u'\'') {
      quote = c;
      continue;
    }
    const bool marca = c == u'0' || c == u'#';
    if (marca || (c == u'.' && !depoisDoPonto)) {
      QList<Item>& itens = depoisDoPonto ? sec.decimais : sec.inteiros;
      if (comecou)
        juntarLiteral(itens, literais);
      else
        sec.prefixo = literais;
      comecou = true;
      literais.clear();
      if (!marca) {
        depoisDoPonto = true;
        continue;
      }
      sec.temDigitos = true;
      itens.push_back({c, {}});
      if (depoisDoPonto) {
        sec.maxDecimais =
            int(std::count_if(itens.begin(), itens.end(), [](const Item& i) { return !i.marca.isNull(); }));
        if (c == u'0') sec.minDecimais = sec.maxDecimais;
      }
    } else if (c == u',' && !depoisDoPonto) {
      sec.agrupar = true;
    } else {
      literais += c;
    }
  }
  if (comecou)
    sec.sufixo = literais;
  else
    sec.prefixo = literais;
  bool zeroVisto = false;
  for (const Item& i : sec.inteiros) {
    zeroVisto = zeroVisto || i.marca == u'0';
    if (zeroVisto && !i.marca.isNull()) ++sec.minInteiros;
  }
  return sec;
}

// Digits fill the integer placeholders from the right; the leftmost takes any
// digits beyond them. Literals are printed where the mask puts them.
// `v` is shown without its sign, which the caller places: rounding half away
// from zero is symmetric, and the most negative value has no absolute one.
static QString aplicarSecao(const Secao& sec, const Decimal& v) {
  if (!sec.temDigitos) return sec.prefixo;
  const Decimal r = v.round(sec.maxDecimais, Rounding::HalfAwayFromZero);
  QString text = r.toString();
  if (text.startsWith(u'-')) text.remove(0, 1);
  QString inteiro = text, fracao;
  if (const qsizetype p = text.indexOf(u'.'); p >= 0) {
    inteiro = text.left(p);
    fracao = text.mid(p + 1);
  }
  if (inteiro == u"0" && sec.minInteiros == 0) inteiro.clear();
  const qsizetype digitos = std::max<qsizetype>(inteiro.size(), sec.minInteiros);
  qsizetype primeira = -1;  // the leftmost placeholder
  for (qsizetype i = 0; i < sec.inteiros.size() && primeira < 0; ++i)
    if (!sec.inteiros[i].marca.isNull()) primeira = i;
  QString parteInteira;
  qsizetype pos = 0;  // digit position from the right
  auto poeDigito = [&] {
    if (sec.agrupar && pos > 0 && pos % 3 == 0) parteInteira.prepend(u'.');
    parteInteira.prepend(pos < inteiro.size() ? inteiro[inteiro.size() - 1 - pos] : QChar(u'0'));
    ++pos;
  };
  for (qsizetype i = sec.inteiros.size() - 1; i >= 0; --i) {
    const Item& item = sec.inteiros[i];
    if (item.marca.isNull()) {
      parteInteira.prepend(item.literal);
    } else if (i == primeira) {
      while (pos < digitos) poeDigito();
    } else if (pos < digitos) {
      poeDigito();
    }
  }
  while (fracao.size() > sec.minDecimais && fracao.endsWith(u'0')) fracao.chop(1);
  // a value too wide to take the mask's decimals still shows them
  if (fracao.size() < sec.minDecimais) fracao += QString(sec.minDecimais - fracao.size(), u'0');
  QString parteDecimal;
  qsizetype j = 0;
  for (const Item& item : sec.decimais) {
    if (item.marca.isNull())
      parteDecimal += item.literal;
    else if (j < fracao.size())
      parteDecimal += fracao[j++];
  }
  QString out = sec.prefixo + parteInteira;
  if (!fracao.isEmpty())
    out += u',' + parteDecimal;
  else
    out += parteDecimal;
  return out + sec.sufixo;
}

namespace {

// A mask read into its sections; absent ones stay empty.
struct Mascara {
  QString texto;
  Secao positiva, negativa, zero;
  bool temNegativa = false, temZero = false;
};

// Reports format thousands of values with one or two masks: each is read
// once per thread, not once per value.
const Mascara& mascaraLida(const QString& texto) {
  thread_local std::array<Mascara, 4> lidas;
  thread_local size_t proxima = 0;
  for (const Mascara& m : lidas)
    if (!m.texto.isEmpty() && m.texto == texto) return m;
  Mascara& m = lidas[proxima];
  proxima = (proxima + 1) % lidas.size();
  const QStringList secoes = secoesDaMascara(texto);
  m.positiva = lerSecao(secoes[0]);
  m.temNegativa = secoes.size() >= 2 && !secoes[1].isEmpty();
  m.negativa = m.temNegativa ? lerSecao(secoes[1]) : Secao();
  m.temZero = secoes.size() >= 3 && !secoes[2].isEmpty();
  m.zero = m.temZero ? lerSecao(secoes[2]) : Secao();
  m.texto = texto;
  return m;
}

}  // namespace

QString FormatarDecimal(const Decimal& v, const QString& mascara) {
  if (mascara.isEmpty()) return v.normalized().toString().replace(u'.', u',');
  const Mascara& m = mascaraLida(mascara);
  // The sign follows the value as shown: -0,001 under "0.00" is zero.
  const bool zero = v.round(m.positiva.maxDecimais, Rounding::HalfAwayFromZero).isZero();
  if (zero) return aplicarSecao(m.temZero ? m.zero : m.positiva, v);
  if (v.sign() < 0) {
    if (m.temNegativa) return aplicarSecao(m.negativa, v);
    return u'-' + aplicarSecao(m.positiva, v);
  }
  return aplicarSecao(m.positiva, v);
}

Decimal Dividir(const Decimal& dividendo, const Decimal& divisor) {
  if (divisor.isZero()) return Decimal();
  return dividendo.divide(divisor, 12, Rounding::HalfAwayFromZero);
}

namespace Nutil {
Decimal RoundValor(const Decimal& v, int places) { return v.round(places, Rounding::HalfAwayFromZero); }
}  // namespace Nutil

namespace Zulisfuncoes_u {
Decimal FormataValor(const Decimal& v, int modo, const Decimal& passo) {
  if (passo.sign() <= 0 || (modo != 2 && modo != 3)) return v;
  const Rounding r = modo == 2 ? Rounding::Ceiling : Rounding::Floor;
  return v.divide(passo, 0, r) * passo;
}
}  // namespace Zulisfuncoes_u

// QVariant shows and reads a Decimal as its canonical text.
static const bool DecimalConvertersRegistered = [] {
  QMetaType::registerConverter<Decimal, QString>(&Decimal::toString);
  // Text that is not a number raises: value<Decimal>() ignores a failed
  // conversion and would give 0. Qt calls the converter outside any lock.
  QMetaType::registerConverter<QString, Decimal>(&Decimal::fromString);
  return true;
}();

QString ForaDaColuna(const Decimal& v, int precisao, int escala) {
  const Decimal n = v.normalized().abs();
  QString inteiros = n.toString().section(QLatin1Char('.'), 0, 0);
  if (inteiros == QLatin1String("0")) inteiros.clear();
  if (inteiros.size() <= precisao - escala && n.scale() <= escala) return {};
  return QStringLiteral("o valor %1 não cabe na coluna, que guarda até %2 dígito(s) antes da vírgula e %3 depois.")
      .arg(v.toString().replace(QLatin1Char('.'), QLatin1Char(',')))
      .arg(precisao - escala)
      .arg(escala);
}

}  // namespace platform

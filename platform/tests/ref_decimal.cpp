// Decimal against GMP's exact integers and rationals: seeded random operands
// across magnitudes, scales and rounding modes, plus the cases found by hand
// near the 128-bit limit. Any difference fails.
#include <platform/decimal.h>
#include <platform/error.h>

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>

using platform::Decimal;
using platform::Error;
using platform::Rounding;
using Mantissa = Decimal::Mantissa;

namespace {

constexpr int Casos = 4000;
constexpr Rounding Modos[] = {Rounding::HalfAwayFromZero, Rounding::Ceiling, Rounding::Floor, Rounding::TowardZero};

mpz_class pow10(int k) {
  mpz_class r;
  mpz_ui_pow_ui(r.get_mpz_t(), 10, unsigned(k));
  return r;
}

mpz_class deMantissa(Mantissa m) {
  mpz_class hi(static_cast<long>(static_cast<long long>(m >> 64)));
  mpz_class lo(static_cast<unsigned long>(static_cast<unsigned long long>(m)));
  return (hi << 64) + lo;
}

const mpz_class Maximo = (mpz_class(1) << 127) - 1;
const mpz_class Minimo = -(mpz_class(1) << 127);

bool cabe(const mpz_class& m) { return m >= Minimo && m <= Maximo; }

Mantissa paraMantissa(const mpz_class& m) {
  const mpz_class lo = m & ((mpz_class(1) << 64) - 1);
  const mpz_class hi = (m - lo) >> 64;
  return Mantissa(static_cast<long long>(hi.get_si())) * (Mantissa(1) << 64) +
         Mantissa(static_cast<unsigned long long>(lo.get_ui()));
}

mpq_class valor(const Decimal& d) {
  mpq_class q(deMantissa(d.mantissa()), pow10(d.scale()));
  q.canonicalize();
  return q;
}

std::string texto(const mpz_class& m, int scale) { return "(" + m.get_str() + ", " + std::to_string(scale) + ")"; }

std::string texto(const Decimal& d) { return texto(deMantissa(d.mantissa()), d.scale()); }

// The representation an exact result must have: its own scale when it fits
// there, else that scale with trailing zeros dropped until it fits.
struct Esperado {
  mpz_class mantissa;
  int scale;
};

std::optional<Esperado> representar(const mpq_class& exato, int scale) {
  mpq_class escalado = exato * mpq_class(pow10(scale));
  escalado.canonicalize();
  if (escalado.get_den() != 1) return std::nullopt;
  mpz_class m = escalado.get_num();
  for (;;) {
    if (scale <= Decimal::MaxScale && cabe(m)) return Esperado{m, scale};
    if (scale == 0 || m % 10 != 0) return std::nullopt;
    m /= 10;
    --scale;
  }
}

// num / den (den > 0) rounded to an integer by `modo`.
mpz_class arredondar(const mpz_class& num, const mpz_class& den, Rounding modo) {
  mpz_class q;
  switch (modo) {
    case Rounding::Floor:
      mpz_fdiv_q(q.get_mpz_t(), num.get_mpz_t(), den.get_mpz_t());
      return q;
    case Rounding::Ceiling:
      mpz_cdiv_q(q.get_mpz_t(), num.get_mpz_t(), den.get_mpz_t());
      return q;
    case Rounding::TowardZero:
      mpz_tdiv_q(q.get_mpz_t(), num.get_mpz_t(), den.get_mpz_t());
      return q;
    case Rounding::HalfAwayFromZero: {
      mpz_class r;
      mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), num.get_mpz_t(), den.get_mpz_t());
      if (2 * abs(r) >= den) q += sgn(num);
      return q;
    }
  }
  return q;
}

mpz_class arredondar(const mpq_class& q, Rounding modo) { return arredondar(q.get_num(), q.get_den(), modo); }

class Gerador {
 public:
  explicit Gerador(unsigned semente) : FRng(semente) {}

  int entre(int a, int b) { return std::uniform_int_distribution<int>(a, b)(FRng); }

  // A mantissa of `digitos` digits (the first not zero), of either sign.
  mpz_class digitos(int n) {
    mpz_class m = entre(1, 9);
    for (int i = 1; i < n; ++i) m = m * 10 + entre(0, 9);
    return entre(0, 1) ? -m : m;
  }

  Decimal decimal() {
    for (;;) {
      mpz_class m;
      int scale = 0;
      switch (entre(0, 5)) {
        case 0:  // money, NUMERIC(18,2) to (18,6)
          scale = entre(2, 6);
          m = digitos(entre(1, 18));
          break;
        case 1:  // rates and quotients of 12 places
          scale = 12;
          m = digitos(entre(1, 15));
          break;
        case 2:  // anything representable
          scale = entre(0, Decimal::MaxScale);
          m = digitos(entre(1, 39));
          break;
        case 3: {  // trailing zeros, for the drop-and-retry paths
          const int zeros = entre(1, 30);
          scale = entre(zeros, Decimal::MaxScale);
          m = digitos(entre(1, 39 - zeros)) * pow10(zeros);
          break;
        }
        case 4: {  // at the edge of 128 bits
          m = (entre(0, 1) ? Maximo : Minimo) / pow10(entre(0, 3)) - entre(-3, 3);
          scale = entre(0, Decimal::MaxScale);
          break;
        }
        default:  // small values and zero
          scale = entre(0, 4);
          m = entre(0, 3) ? digitos(entre(1, 3)) : mpz_class(0);
      }
      if (cabe(m)) return Decimal::fromScaled(paraMantissa(m), scale);
    }
  }

  // Operands whose product is likely to fit.
  Decimal pequeno() {
    const int n = entre(1, 19);
    return Decimal::fromScaled(paraMantissa(digitos(n)), entre(0, std::min(18, Decimal::MaxScale)));
  }

  Rounding modo() { return Modos[entre(0, 3)]; }

  double real() {
    switch (entre(0, 2)) {
      case 0: {  // any bit pattern that is a finite double
        for (;;) {
          const unsigned long long bits = FRng();
          double d;
          std::memcpy(&d, &bits, sizeof d);
          if (std::isfinite(d)) return d;
        }
      }
      case 1:
        return std::ldexp(std::uniform_real_distribution<double>(-1, 1)(FRng), entre(-140, 140));
      default:
        return double(entre(-999999999, 999999999)) / std::pow(10.0, entre(0, 6));
    }
  }

 private:
  std::mt19937_64 FRng;
};

// Expects `r` to be what `esperado` says, or to raise when it is empty.
template <typename F>
void conferir(F&& operacao, const std::optional<Esperado>& esperado, const std::string& caso) {
  std::optional<Decimal> r;
  std::string erro;
  try {
    r = operacao();
  } catch (const Error& e) {
    erro = e.mensagem().toStdString();
  }
  if (!esperado) {
    EXPECT_FALSE(r) << caso << " gave " << texto(*r) << ", expected overflow";
    return;
  }
  ASSERT_TRUE(r) << caso << " raised \"" << erro << "\", expected " << texto(esperado->mantissa, esperado->scale);
  EXPECT_EQ(texto(*r), texto(esperado->mantissa, esperado->scale)) << caso;
}

std::string nome(const Decimal& a) { return a.toString().toStdString(); }

void conferirSoma(const Decimal& a, const Decimal& b) {
  const int scale = std::max(a.scale(), b.scale());
  conferir([&] { return a + b; }, representar(valor(a) + valor(b), scale), nome(a) + " + " + nome(b));
  conferir([&] { return a - b; }, representar(valor(a) - valor(b), scale), nome(a) + " - " + nome(b));
}

void conferirProduto(const Decimal& a, const Decimal& b) {
  conferir([&] { return a * b; }, representar(valor(a) * valor(b), a.scale() + b.scale()), nome(a) + " * " + nome(b));
}

void conferirDivisao(const Decimal& a, const Decimal& b, int casas, Rounding modo) {
  if (b.isZero()) return;
  const mpz_class n = arredondar(valor(a) / valor(b) * mpq_class(pow10(casas)), modo);
  const std::optional<Esperado> esperado = cabe(n) ? std::optional(Esperado{n, casas}) : std::nullopt;
  conferir([&] { return a.divide(b, casas, modo); }, esperado,
           nome(a) + " / " + nome(b) + " to " + std::to_string(casas) + " mode " + std::to_string(int(modo)));
}

void conferirArredondamento(const Decimal& a, int casas, Rounding modo) {
  std::optional<Esperado> esperado;
  if (casas >= a.scale()) {
    const mpz_class m = deMantissa(a.mantissa()) * pow10(casas - a.scale());
    esperado = cabe(m) ? Esperado{m, casas} : Esperado{deMantissa(a.mantissa()), a.scale()};
  } else {
    const mpz_class n = arredondar(
        valor(a) * mpq_class(casas >= 0 ? pow10(casas) : mpz_class(1), casas >= 0 ? 1 : pow10(-casas)), modo);
    const mpz_class m = casas >= 0 ? n : n * pow10(-casas);
    if (cabe(m)) esperado = Esperado{m, std::max(casas, 0)};
  }
  conferir([&] { return a.round(casas, modo); }, esperado,
           nome(a) + " round " + std::to_string(casas) + " mode " + std::to_string(int(modo)));
}

// Shortest decimal text of `d` found by trying each precision with strtod.
std::string menorTexto(double d) {
  char buf[64];
  for (int p = 1; p <= 17; ++p) {
    std::snprintf(buf, sizeof buf, "%.*e", p - 1, d);
    if (std::strtod(buf, nullptr) == d) break;
  }
  return buf;
}

// "d.ddde±x" as an exact rational.
mpq_class racional(const std::string& s) {
  const std::size_t e = s.find('e');
  std::string digitos;
  for (char c : s.substr(0, e))
    if (c != '.') digitos += c;
  const std::size_t ponto = s.find('.');
  const int decimais = ponto == std::string::npos || ponto > e ? 0 : int(e - ponto - 1);
  const int expoente = std::atoi(s.c_str() + e + 1) - decimais;
  mpq_class q{mpz_class(digitos)};
  if (expoente >= 0)
    q *= mpq_class(pow10(expoente));
  else
    q /= mpq_class(pow10(-expoente));
  q.canonicalize();
  return q;
}

}  // namespace

TEST(DecimalReferencia, SumsAndDifferences) {
  Gerador g(20240101);
  for (int i = 0; i < Casos; ++i) conferirSoma(g.decimal(), g.decimal());
}

TEST(DecimalReferencia, Products) {
  Gerador g(20240102);
  for (int i = 0; i < Casos; ++i) {
    conferirProduto(g.decimal(), g.decimal());
    conferirProduto(g.pequeno(), g.decimal());
    conferirProduto(g.pequeno(), g.pequeno());
  }
}

TEST(DecimalReferencia, QuotientsInEveryMode) {
  Gerador g(20240103);
  for (int i = 0; i < Casos; ++i) {
    const int casas = g.entre(0, 3) ? std::array{0, 2, 6, 12}[g.entre(0, 3)] : g.entre(0, Decimal::MaxScale);
    conferirDivisao(g.decimal(), g.decimal(), casas, g.modo());
    conferirDivisao(g.decimal(), g.pequeno(), casas, g.modo());
  }
}

TEST(DecimalReferencia, RoundingInEveryMode) {
  Gerador g(20240104);
  for (int i = 0; i < Casos; ++i) conferirArredondamento(g.decimal(), g.entre(-5, Decimal::MaxScale), g.modo());
}

TEST(DecimalReferencia, OrderingAndText) {
  Gerador g(20240105);
  for (int i = 0; i < Casos; ++i) {
    const Decimal a = g.decimal(), b = g.decimal();
    const int ref = cmp(valor(a), valor(b));
    const auto ord = a <=> b;
    EXPECT_EQ(ord < 0 ? -1 : (ord > 0 ? 1 : 0), ref < 0 ? -1 : (ref > 0 ? 1 : 0)) << nome(a) << " <=> " << nome(b);
    // Canonical text keeps the scale; Brazilian display with as many decimals
    // as the value has reads back as the same value.
    EXPECT_EQ(texto(Decimal::fromString(a.toString())), texto(a));
    const QString mascara = a.scale() ? "#,##0." + QString(a.scale(), u'0') : QString("0");
    EXPECT_EQ(texto(Decimal::parseBr(platform::FormatarDecimal(a, mascara))), texto(a))
        << nome(a) << " " << qPrintable(platform::FormatarDecimal(a, mascara));
    // Fewer decimals in the mask: the display rounds half away from zero.
    const mpz_class n = arredondar(valor(a) * 100, Rounding::HalfAwayFromZero);
    if (cabe(n)) EXPECT_EQ(texto(Decimal::parseBr(platform::FormatarDecimal(a, "#,##0.00"))), texto(n, 2)) << nome(a);
  }
}

TEST(DecimalReferencia, DoublesThroughTheirShortestText) {
  Gerador g(20240106);
  for (int i = 0; i < Casos; ++i) {
    const double d = g.real();
    const std::string curto = menorTexto(d);
    // the shortest text, rounded half away from zero to the finest scale
    const mpz_class n = arredondar(racional(curto) * mpq_class(pow10(Decimal::MaxScale)), Rounding::HalfAwayFromZero);
    std::optional<Esperado> esperado = representar(mpq_class(n, pow10(Decimal::MaxScale)), Decimal::MaxScale);
    if (esperado) {
      // fromVariant gives it without trailing zeros
      while (esperado->scale > 0 && esperado->mantissa % 10 == 0) {
        esperado->mantissa /= 10;
        --esperado->scale;
      }
      if (esperado->mantissa == 0) esperado->scale = 0;
    }
    conferir([&] { return Decimal::fromVariant(d); }, esperado, curto);
  }
}

// The cases that showed the faults: a quotient that wrapped past 128 bits into a
// tiny wrong value, divisors too wide for r * 10, and sums and products whose
// intermediate passes 128 bits while the result fits.
TEST(DecimalReferencia, CasesNearTheLimit) {
  const Mantissa max = ~(Mantissa(1) << 127);
  const Decimal q = Decimal::fromScaled(Mantissa(~(unsigned __int128)0 / 10), 0);  // 2^128 / 10, 38 digits
  const Decimal tres = 3;
  for (Rounding modo : Modos)
    for (int resto : {2, 1}) {
      // (3q + 2) / 3 = q + 0.666...: the digit after q is 6, and q * 10 + 6 is 2^128
      conferirDivisao(q * tres + Decimal(resto), tres, 1, modo);
      conferirDivisao(-(q * tres + Decimal(resto)), tres, 1, modo);
      conferirDivisao(Decimal::fromScaled(paraMantissa(deMantissa((q * tres).mantissa()) + resto), 4), tres, 5, modo);
    }
  EXPECT_THROW((q * tres + Decimal(2)).divide(tres, 1, Rounding::HalfAwayFromZero), Error);

  // a 32-digit dividend whose quotient would also run into 2^128
  const Decimal a32 = Decimal::fromString("11342745564031282115445820247725.6");
  for (Rounding modo : Modos)
    for (int casas : {5, 6, 7}) conferirDivisao(a32, Decimal::fromString("0.000003"), casas, modo);

  // divisors of 38 digits: r * 10 passes 128 bits
  const Decimal largo = Decimal::fromScaled(max - 6, 36);
  for (Rounding modo : Modos)
    for (const char* a : {"100", "-1", "170.141183460469231731687303715884105720", "0.000001"}) {
      conferirDivisao(Decimal::fromString(a), largo, 12, modo);
      conferirDivisao(Decimal::fromString(a), -largo, 36, modo);
    }

  // sums: aligned they pass 128 bits, without trailing zeros they fit
  const Decimal noventa =
      Decimal::fromScaled(Mantissa(9) * Mantissa(1000000000000000000LL) * Mantissa(10000000000000000000ULL), 36);
  conferirSoma(noventa, noventa);
  conferirSoma(noventa, -noventa);
  conferirSoma(Decimal::fromScaled(max, 0), Decimal::fromScaled(-max, 0));
  conferirSoma(Decimal::fromScaled(max, 0), Decimal(1));
  conferirSoma(Decimal::fromScaled(max - 7, 0), Decimal::fromString("0.5"));
  // cancelling: the wider operand only fits at its own scale
  conferirSoma(Decimal::fromString("17014118346046923173168730371588410573"), Decimal::fromScaled(-(max - 2), 1));
  // products: the full product passes 128 bits, the result does not
  conferirProduto(noventa, noventa);
  conferirProduto(Decimal::fromScaled(Mantissa(1) << 100, 30), Decimal::fromScaled(Mantissa(1) << 100, 30));
  conferirProduto(Decimal::fromScaled(max, 0), Decimal(-1));
  conferirProduto(Decimal::fromScaled(-max - 1, 0), Decimal(-1));
  conferirProduto(Decimal::fromScaled(-max - 1, 0), Decimal(1));
  conferirProduto(Decimal::fromString("1.00000000000000000000"),
                  Decimal::fromString("0.0000000000000000000000000000000001"));
}

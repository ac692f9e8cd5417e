// Texts a printed document writes: an amount in words, a street with its kind.
#include <platform/impresso.h>

#include <QStringList>

namespace platform {

namespace {

// The index is the number itself, 0 to 19; the empty entry for 0 keeps the rest aligned.
const char* const kUnidades[] = {"",         "um",     "dois",      "três",      "quatro",  "cinco",   "seis",
                                 "sete",     "oito",   "nove",      "dez",       "onze",    "doze",    "treze",
                                 "quatorze", "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};
// Indexed by the tens digit. The first two are empty because numbers below 20 come whole from
// kUnidades.
const char* const kDezenas[] = {"",          "",         "vinte",   "trinta",  "quarenta",
                                "cinquenta", "sessenta", "setenta", "oitenta", "noventa"};
// "cento" serves 101 to 199; exactly 100 is "cem", which Centena handles first.
const char* const kCentenas[] = {"",           "cento",      "duzentos",   "trezentos",  "quatrocentos",
                                 "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};
// Each group of three digits above the units: singular, plural.
const char* const kGrupos[][2] = {{"", ""},
                                  {"mil", "mil"},
                                  {"milhão", "milhões"},
                                  {"bilhão", "bilhões"},
                                  {"trilhão", "trilhões"},
                                  {"quatrilhão", "quatrilhões"},
                                  {"quintilhão", "quintilhões"}};

// 1 to 999.
QString Centena(int n) {
  if (n == 100) return QStringLiteral("cem");
  QStringList partes;
  if (n >= 100) partes << QString::fromUtf8(kCentenas[n / 100]);
  const int resto = n % 100;
  // From 20 up, tens and units are separate words: 345 gives "trezentos e quarenta e cinco". Below
  // 20 one word covers both.
  if (resto >= 20) {
    partes << QString::fromUtf8(kDezenas[resto / 10]);
    if (resto % 10) partes << QString::fromUtf8(kUnidades[resto % 10]);
  } else if (resto > 0) {
    partes << QString::fromUtf8(kUnidades[resto]);
  }
  return partes.join(QStringLiteral(" e "));
}

// A whole number in words, "mil" without "um"; empty for zero.
QString Inteiro(quint64 n) {
  QList<int> grupos;  // from the units up
  // 1234567 becomes 567, 234, 1. Zero gives no groups and so an empty text, which ValorPorExtenso
  // does not ask for.
  for (; n > 0; n /= 1000) grupos << static_cast<int>(n % 1000);
  QStringList partes;
  QList<int> valores;
  for (int g = static_cast<int>(grupos.size()) - 1; g >= 0; --g) {
    const int v = grupos[g];
    // Empty groups write nothing, so 1000005 is "um milhão e cinco", without "mil".
    if (v == 0) continue;
    QString texto;
    if (g == 1)
      texto = v == 1 ? QStringLiteral("mil") : Centena(v) + QStringLiteral(" mil");
    else if (g == 0)
      texto = Centena(v);
    else
      texto = Centena(v) + u' ' + QString::fromUtf8(kGrupos[g][v == 1 ? 0 : 1]);
    partes << texto;
    valores << v;
  }
  QString out;
  for (int i = 0; i < partes.size(); ++i) {
    if (i > 0) {
      // "mil e quinhentos", "mil e vinte", but "mil duzentos e trinta".
      const bool ultimo = i == partes.size() - 1;
      // The rule looks at the last group written, whichever it is: 2500000 gives "dois milhões e
      // quinhentos mil".
      out += ultimo && (valores[i] < 100 || valores[i] % 100 == 0) ? QStringLiteral(" e ") : QStringLiteral(" ");
    }
    out += partes[i];
  }
  return out;
}

}  // namespace

QString ValorPorExtenso(const Decimal& valor) {
  // Rounding comes first so that a carry reaches the whole part: 1.999 becomes 2.00 and reads
  // "dois reais", with no cents.
  const Decimal v = valor.round(2, Rounding::HalfAwayFromZero);
  const Decimal absoluto = v.abs();
  const qint64 inteiro = absoluto.toInt64();
  // What remains after the whole part, times 100: 1234.56 gives 56. It stays within 0 to 99, the
  // range Centena can index.
  const int centavos = static_cast<int>(((absoluto - Decimal(inteiro)) * Decimal(100)).toInt64());
  QString reais;
  if (inteiro > 0) {
    reais = Inteiro(static_cast<quint64>(inteiro));
    // "um milhão de reais": a round million or more takes "de".
    const bool de = inteiro >= 1000000 && inteiro % 1000000 == 0;
    // 2000000 gives "dois milhões de reais", but 2500000 takes plain "reais".
    reais += inteiro == 1 ? QStringLiteral(" real") : (de ? QStringLiteral(" de reais") : QStringLiteral(" reais"));
  }
  QString cents;
  if (centavos > 0)
    cents = Centena(centavos) + (centavos == 1 ? QStringLiteral(" centavo") : QStringLiteral(" centavos"));
  QString out;
  if (reais.isEmpty() && cents.isEmpty())
    out = QStringLiteral("zero real");
  else if (reais.isEmpty())
    out = cents;
  else if (cents.isEmpty())
    out = reais;
  else
    out = reais + QStringLiteral(" e ") + cents;
  // The words were built from the absolute value, so the sign is added here.
  return v.sign() < 0 ? QStringLiteral("menos ") + out : out;
}

QString LogradouroComTipo(const QString& tipo, const QString& rua) {
  const QString t = tipo.simplified(), r = rua.simplified();
  if (t.isEmpty()) return r;
  if (r.isEmpty()) return t;
  // The type is also tried without its dots, so "AV." is recognized in "Av Brasil" and not written
  // twice.
  const QString semPonto = QString(t).remove(u'.');
  // The type must be the whole street or be followed by a space or a dot. "R" is thus not found in
  // "Rosas", which becomes "R Rosas", while "Rua" with "Rua das Flores" returns the street
  // unchanged.
  for (const QString& k : {t, semPonto})
    if (r.compare(k, Qt::CaseInsensitive) == 0 || r.startsWith(k + u' ', Qt::CaseInsensitive) ||
        r.startsWith(k + u'.', Qt::CaseInsensitive))
      return r;
  return t + u' ' + r;
}

}  // namespace platform

#include "mutacao.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <cstdio>

namespace platform::test {

namespace {

// What readers trip on: quotes, separators of fields and lines, a NUL, half
// of a UTF-8 sequence, a byte-order mark in the middle.
const QByteArray insercoes[] = {
    QByteArray("\""),           QByteArray(";"),    QByteArray(","),    QByteArray("\0", 1), QByteArray("\n"),
    QByteArray("\r"),           QByteArray("\"\""), QByteArray("\xC3"), QByteArray("<"),     QByteArray("&"),
    QByteArray("\xEF\xBB\xBF"),
};

void mudar(QByteArray& b, QRandomGenerator& g) {
  const auto pos = [&](qsizetype n) { return n > 0 ? qsizetype(g.bounded(quint32(n))) : 0; };
  switch (g.bounded(4)) {
    case 0:  // cut short
      b.truncate(pos(b.size()));
      break;
    case 1:  // a byte flipped
      if (!b.isEmpty()) b[pos(b.size())] ^= char(1 + g.bounded(255));
      break;
    case 2:
      b.insert(pos(b.size() + 1), insercoes[g.bounded(quint32(std::size(insercoes)))]);
      break;
    default: {  // a line doubled
      const qsizetype inicio = b.isEmpty() ? 0 : b.lastIndexOf('\n', pos(b.size())) + 1;
      qsizetype fim = b.indexOf('\n', inicio);
      fim = fim < 0 ? b.size() : fim + 1;
      b.insert(fim, b.mid(inicio, fim - inicio));
      break;
    }
  }
}

// The copy as a trace shows it: printable ASCII as is, the rest escaped.
std::string legivel(const QByteArray& b) {
  std::string s;
  for (const char c : b.left(400)) {
    if (c >= 0x20 && c < 0x7F && c != '\\')
      s += c;
    else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", unsigned(uchar(c)));
      s += hex;
    }
  }
  if (b.size() > 400) s += "...";
  return s;
}

// Failures the running test has recorded so far.
int falhas() {
  const ::testing::TestResult* r = ::testing::UnitTest::GetInstance()->current_test_info()->result();
  int n = 0;
  for (int i = 0; i < r->total_part_count(); ++i) n += r->GetTestPartResult(i).failed();
  return n;
}

}  // namespace

QByteArray Mutacao(const QByteArray& valido, quint32 semente, int numero) {
  QByteArray b = valido;
  if (numero == 0) return b;
  QRandomGenerator g(semente ^ (quint32(numero) * 2654435761u));
  for (quint32 i = 0, n = 1 + g.bounded(3); i < n; ++i) mudar(b, g);
  return b;
}

int LerMutacoes(const QByteArray& valido, const LimitesMutacao& limites,
                const std::function<void(const QByteArray& copia)>& ler) {
  QElapsedTimer relogio;
  relogio.start();
  const int antes = falhas();
  int n = 0;
  for (; n < limites.maximo && relogio.elapsed() < limites.limiteMs; ++n) {
    const QByteArray copia = Mutacao(valido, limites.semente, n);
    SCOPED_TRACE(::testing::Message() << "cópia " << n << " (semente " << limites.semente << "): " << legivel(copia));
    ler(copia);
    if (falhas() > antes) return n + 1;
  }
  return n;
}

}  // namespace platform::test

#include "testclock.h"

#include <platform/linha_progresso.h>

#include <QFile>
#include <QTextStream>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

using namespace platform;

namespace {

// Ten steps as the billing run gives them: each step also moves the partial
// bar, so the frame says the same total line several times.
void dezEtapas(TnFraProgresso& p, TestClock& relogio, int msPorEtapa) {
  p.ConfigurarProgressoTotal(0, 10, QStringLiteral("Gerando notas fiscais"));
  for (int i = 0; i < 10; ++i) {
    p.IncProgressoTotal();
    p.ConfigurarProgressoParcial(4);
    for (int j = 0; j < 4; ++j) {
      p.IncProgressoParcial();
      p.SetTextoTotal(QStringLiteral("Gerando notas fiscais"));
    }
    relogio.advance(msPorEtapa);
  }
}

std::string linhas(const QList<int>& etapas) {
  QString l;
  for (int e : etapas) l += QStringLiteral("Gerando notas fiscais %1/10\n").arg(e);
  return l.toStdString();
}

TEST(LinhaProgresso, ToAFileEachChangeAtMostOnceASecondAndAlwaysTheLast) {
  const struct {
    int msPorEtapa;
    QList<int> etapas;
  } casos[] = {
      {0, {1, 10}},  // all within the first second: the first line and the last
      {400, {1, 4, 7, 10}},
      {1000, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.msPorEtapa);
    TestClock relogio;
    ClockGuard guarda(relogio);
    QString texto;
    QTextStream saida(&texto);
    TnFraProgresso progresso;
    {
      TnLinhaProgresso linha(saida);
      EXPECT_FALSE(linha.terminal());
      linha.Acompanhar(progresso);
      dezEtapas(progresso, relogio, c.msPorEtapa);
    }
    progresso.IncProgressoTotal(QStringLiteral("depois"));  // no longer followed
    saida.flush();
    EXPECT_EQ(texto.toStdString(), linhas(c.etapas));
  }
}

// Another text written while a line is pending: the pending one still ends the output.
TEST(LinhaProgresso, TerminarWritesThePendingLineOnce) {
  TestClock relogio;
  ClockGuard guarda(relogio);
  QString texto;
  QTextStream saida(&texto);
  TnLinhaProgresso linha(saida);
  linha.Mostrar("500 de 1200 linha(s) processada(s)…");
  relogio.advance(300);
  linha.Mostrar("1000 de 1200 linha(s) processada(s)…");
  linha.Apagar();  // nothing to clear in a file
  saida << "Linha 1001: recusada\n";
  linha.Mostrar("1200 de 1200 linha(s) processada(s)…");
  linha.Terminar();
  linha.Terminar();
  saida.flush();
  EXPECT_EQ(texto,
            "500 de 1200 linha(s) processada(s)…\n"
            "Linha 1001: recusada\n"
            "1200 de 1200 linha(s) processada(s)…\n");
}

// Everything the pseudo-terminal's other end has received so far.
QByteArray lerPty(int mestre) {
  QByteArray lido;
  char buf[4096];
  for (ssize_t n; (n = ::read(mestre, buf, sizeof buf)) > 0;) lido.append(buf, n);
  return lido;
}

TEST(LinhaProgresso, OnATerminalOneLineRedrawnInPlace) {
  int mestre = -1, escravo = -1;
  ASSERT_EQ(::openpty(&mestre, &escravo, nullptr, nullptr, nullptr), 0);
  termios modo{};
  ASSERT_EQ(::tcgetattr(escravo, &modo), 0);
  ::cfmakeraw(&modo);  // the bytes as written, no CR added before LF
  ASSERT_EQ(::tcsetattr(escravo, TCSANOW, &modo), 0);
  ::fcntl(mestre, F_SETFL, ::fcntl(mestre, F_GETFL) | O_NONBLOCK);
  {
    QFile terminal;
    ASSERT_TRUE(terminal.open(escravo, QIODevice::WriteOnly, QFileDevice::DontCloseHandle));
    QTextStream saida(&terminal);
    TestClock relogio;
    ClockGuard guarda(relogio);
    TnFraProgresso progresso;
    TnLinhaProgresso linha(saida);
    ASSERT_TRUE(linha.terminal());
    linha.Acompanhar(progresso);
    dezEtapas(progresso, relogio, 0);
    linha.Apagar();
    saida << "Linha 7: recusada\n";
    saida.flush();
    linha.Terminar();
  }
  QByteArray esperado;
  for (int i = 1; i <= 10; ++i) esperado += "\rGerando notas fiscais " + QByteArray::number(i) + "/10\x1b[K";
  esperado += "\r\x1b[KLinha 7: recusada\n";
  esperado += "\rGerando notas fiscais 10/10\x1b[K\n";
  EXPECT_EQ(lerPty(mestre), esperado);
  ::close(escravo);
  ::close(mestre);
}

}  // namespace

// Every system code of the NFS-e factory: the demo office put on it, a send
// killed while the service holds its answer, then the same command line
// again. Every request of the program goes through a loopback proxy of its
// own that kills the program at the first connection of the killed run and
// drops every later one, so a service that is asked can never tell: the run
// after the kill asks where the system's client can ask, never sends the
// batch again on the answer the command line carried for other questions,
// and names the lot and the answer that would send it.
#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "contador_conexoes.h"
#include "programa_sem_tela.h"

#include <QMap>
#include <atomic>
#include <mutex>
#include <csignal>
#include <thread>
#include <vector>

namespace {

using Resultado = platform::test::Saida;

// A connection counter that, armed, kills the program it serves at the first
// connection.
class ProxyQueMata {
 public:
  explicit ProxyQueMata(const platform::test::ProgramaSemTela& programa)
      : FContador([this, &programa] {
          if (FArmado.exchange(false)) {
            // Said before the kill: the test's thread reads it as soon as the program is gone.
            FMatou = true;
            ::kill(static_cast<pid_t>(programa.pid()), SIGKILL);
          }
        }) {}
  int porta() const { return FContador.porta(); }
  int conexoes() const { return FContador.conexoes(); }
  void armar() {
    FMatou = false;
    FArmado = true;
  }
  // Whether the armed run was killed; disarms.
  bool matou() {
    FArmado = false;
    return FMatou.load();
  }

 private:
  std::atomic<bool> FArmado{false}, FMatou{false};
  platform::test::ContadorDeConexoes FContador;  // last: its thread stops before the flags go
};

// One program, its proxy and its demo database, for one thread of the table.
struct Bancada {
  platform::test::ProgramaSemTela programa{ZULI_EXE, LIBS_DIR, {{SISTEMAS_TESTE_LIB, "libZzSistemasTeste.so"}}};
  ProxyQueMata proxy{programa};

  bool preparar(std::string& erro) {
    if (!programa.valido()) {
      erro = programa.erro().toStdString();
      return false;
    }
    programa.instalarCertificadoNfse();
    const QString url = QStringLiteral("http://127.0.0.1:%1").arg(proxy.porta());
    for (const char* nome : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
      programa.ambiente(QString::fromLatin1(nome), url);
    for (const char* nome : {"no_proxy", "NO_PROXY"}) programa.ambiente(QString::fromLatin1(nome), QString());
    const Resultado demo = rodar({"--demo"});
    erro = demo.texto();
    return demo.rc == 0;
  }
  Resultado rodar(const QStringList& args) const { return programa.rodar(QStringLiteral("envio.fdb"), args); }
  // The office's sends without an answer and its kept protocols.
  struct Contagem {
    int envios = -1, protocolos = -1;
  };
  Contagem contagem() const {
    const QString t = rodar({"--run", "TZuliDPSistemaNfseTeste", "pSistema=-2"}).out;
    const auto valor = [&t](const char* tabela) {
      const auto m = QRegularExpression(QStringLiteral("%1=(-?\\d+)").arg(QLatin1String(tabela))).match(t);
      return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    return {valor("LOTERPSENVIO"), valor("LOTERPSPROTOCOLO")};
  }
  Resultado enviar(int sistema, int lote, const QStringList& respostas) const {
    const QString pasta = programa.caminho(QStringLiteral("s%1").arg(sistema));
    QDir().mkpath(pasta);
    QStringList args{"--run",
                     "TZuliDPGerarArqRPSBase",
                     "pCodigoEscrit=1",
                     "pSerieNF=1",
                     "pNumNotaInicio=1",
                     "pNumNotaFinal=2",
                     QStringLiteral("pLote=%1").arg(lote),
                     "pPath=" + pasta,
                     "pEnviarLoteWebService=1",
                     "--office",
                     "1"};
    for (const QString& r : respostas) args << "--answer" << r;
    return rodar(args);
  }
};

struct Sistema {
  int codigo;
  int consulta;  // the kind of the factory's query column: 0 none, 1 a process, 2 an object
};

QList<Sistema> Sistemas(const Bancada& b) {
  QList<Sistema> r;
  const QRegularExpression linha("SISTEMA=(\\d+) CONSULTA=(\\d+)");
  for (auto it = linha.globalMatch(b.rodar({"--run", "TZuliDPSistemaNfseTeste", "pSistema=0"}).out); it.hasNext();) {
    const auto m = it.next();
    r << Sistema{m.captured(1).toInt(), m.captured(2).toInt()};
  }
  return r;
}

// The demo's configuration model of each system that has one ("Modelo - …
// (sistemas 29 e 34)"): it holds the service's addresses, so the system sends.
QMap<int, int> Modelos(const Bancada& b) {
  QMap<int, int> r;
  const QRegularExpression linha("MODELO=(\\d+):(\\d+)");
  for (auto it = linha.globalMatch(b.rodar({"--run", "TZuliDPSistemaNfseTeste", "pSistema=-1"}).out); it.hasNext();) {
    const auto m = it.next();
    r.insert(m.captured(2).toInt(), m.captured(1).toInt());
  }
  return r;
}

// Ginfes and GissOnline ask by RPS through their own service, and so do the
// process providers whose client has the by-RPS operation.
bool ProcessoPerguntaPorRps(const Sistema& s) {
  static const QList<int> porRps{3, 6, 7, 58, 12, 15, 16, 19, 25, 29, 34, 41, 42, 62, 66, 95, 96, 106};
  return porRps.contains(s.codigo);
}
// An object-model query asks too, where it knows how to name the RPS.
bool PerguntaPorRps(const Sistema& s) { return s.consulta == 2 || ProcessoPerguntaPorRps(s); }

TEST(EnvioInterrompido, OMesmoComandoDepoisDeUmEnvioMortoNuncaReenviaSemARespostaNomeada) {
  constexpr int kBancadas = 4;
  std::vector<std::unique_ptr<Bancada>> bancadas;
  for (int i = 0; i < kBancadas; ++i) {
    bancadas.push_back(std::make_unique<Bancada>());
    std::string erro;
    ASSERT_TRUE(bancadas.back()->preparar(erro)) << erro;
  }
  const QList<Sistema> sistemas = Sistemas(*bancadas.front());
  ASSERT_GT(sistemas.size(), 20);
  const QMap<int, int> modelos = Modelos(*bancadas.front());
  std::mutex trava;
  QList<int> mortos;
  std::vector<std::thread> linhas;
  for (int i = 0; i < kBancadas; ++i)
    linhas.emplace_back([&, i] {
      Bancada& b = *bancadas[i];
      for (qsizetype k = i; k < sistemas.size(); k += kBancadas) {
        const Sistema s = sistemas[k];
        SCOPED_TRACE(s.codigo);
        // What the row before left recorded is no business of this one.
        b.rodar({"--run", "TZuliDPSistemaNfseTeste", "pSistema=-3"});
        // The office's own configuration, or the system's model where the demo has one.
        const Resultado sobre =
            b.rodar({"--run", "TZuliDPSistemaNfseTeste", QStringLiteral("pSistema=%1").arg(s.codigo),
                     QStringLiteral("pCfgNfse=%1").arg(modelos.value(s.codigo, 1))});
        if (sobre.rc != 0) {
          ADD_FAILURE() << sobre.texto();
          continue;
        }
        const int lote = 400 + s.codigo;
        const QStringList respostas{"Sim"};
        b.proxy.armar();
        const Resultado morto = b.enviar(s.codigo, lote, respostas);
        if (!b.proxy.matou()) {
          // The demo's configuration of this system sends nothing: no send
          // was cut, and none is left recorded.
          EXPECT_EQ(b.contagem().envios, 0) << morto.texto();
          continue;
        }
        {
          std::lock_guard<std::mutex> g(trava);
          mortos << s.codigo;
        }
        EXPECT_EQ(morto.rc, -1) << morto.texto();
        const Bancada::Contagem depoisDaMorte = b.contagem();
        if (depoisDaMorte.envios != 1) {
          ADD_FAILURE() << "no record of the killed send\n" << morto.texto();
          continue;
        }

        const int antes = b.proxy.conexoes();
        const Resultado de_novo = b.enviar(s.codigo, lote, respostas);
        const int perguntas = b.proxy.conexoes() - antes;
        const QString texto = de_novo.tudo();
        EXPECT_EQ(de_novo.rc, 1) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("O lote RPS nº %1 não foi enviado de novo").arg(lote)))
            << texto.toStdString();
        EXPECT_TRUE(texto.contains("--answer reenviar=Sim")) << texto.toStdString();
        const Bancada::Contagem depois = b.contagem();
        EXPECT_EQ(depois.envios, 1) << texto.toStdString();
        EXPECT_EQ(depois.protocolos, depoisDaMorte.protocolos);
        const bool semConsulta = texto.contains("não tem, nesta instalação, a consulta");
        if (s.consulta == 0) {
          // Nothing to ask: straight to the question, and nothing leaves.
          EXPECT_TRUE(semConsulta) << texto.toStdString();
          EXPECT_EQ(perguntas, 0) << texto.toStdString();
        }
        if (PerguntaPorRps(s)) EXPECT_FALSE(semConsulta) << texto.toStdString();
        // Asked, whatever the dropped connection then left it knowing.
        if (ProcessoPerguntaPorRps(s)) EXPECT_GT(perguntas, 0) << texto.toStdString();

        // The answer that names the question sends it again.
        const int antesDoSim = b.proxy.conexoes();
        const Resultado sim = b.enviar(s.codigo, lote, {"Sim", "reenviar=Sim"});
        EXPECT_TRUE(sim.tudo().contains(QStringLiteral("O lote RPS nº %1 é enviado de novo").arg(lote))) << sim.texto();
        EXPECT_GT(b.proxy.conexoes(), antesDoSim) << sim.texto();
      }
    });
  for (auto& l : linhas) l.join();
  // The table means something: most systems send from the demo's configuration.
  QStringList lista;
  for (const int m : mortos) lista << QString::number(m);
  EXPECT_GT(mortos.size(), 10) << lista.join(' ').toStdString();
  ::testing::Test::RecordProperty("interrompidos", lista.join(' ').toStdString());
}

}  // namespace

// Every system code of the NFS-e factory: the demo office put on it and its
// batch generated only, through the program's --run. One rule of exit status
// for all: 0 when a batch was written, 1 with the reason when nothing was.
// A generate-only run sends nothing: every request of the program goes
// through a loopback proxy that counts the connections it is asked for.
#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "nfse_pki.h"
#include "programa_sem_tela.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

// Accepts on 127.0.0.1 and closes at once: whatever the program would send,
// to whichever host, is one connection counted here.
class ContadorDeConexoes {
 public:
  ContadorDeConexoes() {
    FSocket = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (FSocket < 0 || bind(FSocket, reinterpret_cast<sockaddr*>(&a), n) != 0 || listen(FSocket, 16) != 0 ||
        getsockname(FSocket, reinterpret_cast<sockaddr*>(&a), &n) != 0)
      return;
    FPorta = ntohs(a.sin_port);
    FLinha = std::thread([this] {
      for (;;) {
        const int c = accept(FSocket, nullptr, nullptr);
        if (c < 0 || FParar) break;
        ++FConexoes;
        close(c);
      }
    });
  }
  ~ContadorDeConexoes() {
    FParar = true;
    shutdown(FSocket, SHUT_RDWR);
    close(FSocket);
    if (FLinha.joinable()) FLinha.join();
  }
  int porta() const { return FPorta; }
  int conexoes() const { return FConexoes.load(); }

 private:
  int FSocket = -1;
  int FPorta = 0;
  std::atomic<bool> FParar{false};
  std::atomic<int> FConexoes{0};
  std::thread FLinha;
};

using Resultado = platform::test::Saida;

class Sistemas : public ::testing::Test {
 protected:
  // Runs in parallel, each on a database of its own.
  static constexpr int kBancos = 4;

  static void SetUpTestSuite() {
    FPrograma =
        new platform::test::ProgramaSemTela(ZULI_EXE, LIBS_DIR, {{SISTEMAS_TESTE_LIB, "libZzSistemasTeste.so"}});
    ASSERT_TRUE(FPrograma->valido()) << FPrograma->erro().toStdString();
    FPrograma->instalarCertificadoNfse();
    FContador = new ContadorDeConexoes;
    ASSERT_GT(FContador->porta(), 0);
    const QString proxy = QStringLiteral("http://127.0.0.1:%1").arg(FContador->porta());
    for (const char* nome : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
      FPrograma->ambiente(QString::fromLatin1(nome), proxy);
    for (const char* nome : {"no_proxy", "NO_PROXY"}) FPrograma->ambiente(QString::fromLatin1(nome), QString());
    const Resultado demo = rodar(0, {"--demo"});
    ASSERT_EQ(demo.rc, 0) << demo.texto();
    for (int b = 1; b < kBancos; ++b)
      ASSERT_TRUE(QFile::copy(FPrograma->caminho(Banco(0)), FPrograma->caminho(Banco(b))));
  }
  static void TearDownTestSuite() {
    delete FPrograma;
    delete FContador;
  }
  static QString Banco(int b) { return QStringLiteral("sistemas%1.fdb").arg(b); }
  static Resultado rodar(int banco, const QStringList& args) { return FPrograma->rodar(Banco(banco), args); }
  static QList<int> Codigos() {
    QList<int> r;
    const QRegularExpression linha("SISTEMA=(\\d+)");
    for (auto it = linha.globalMatch(rodar(0, {"--run", "TZuliDPSistemaNfseTeste", "pSistema=0"}).out); it.hasNext();)
      r << it.next().captured(1).toInt();
    return r;
  }
  // {configuration, system} of each of the demo's configuration models.
  static QList<QPair<int, int>> Modelos() {
    QList<QPair<int, int>> r;
    const QRegularExpression linha("MODELO=(\\d+):(\\d+)");
    for (auto it = linha.globalMatch(rodar(0, {"--run", "TZuliDPSistemaNfseTeste", "pSistema=-1"}).out);
         it.hasNext();) {
      const auto m = it.next();
      r << QPair{m.captured(1).toInt(), m.captured(2).toInt()};
    }
    return r;
  }
  struct Geracao {
    Resultado r;
    QString pasta;
    int arquivos = 0;
  };
  static Geracao Gerar(int banco, int sistema, int inicio, int fim, int lote, int cfg = 1, bool enviar = false) {
    Geracao g;
    const Resultado s = rodar(banco, {"--run", "TZuliDPSistemaNfseTeste", QStringLiteral("pSistema=%1").arg(sistema),
                                      QStringLiteral("pCfgNfse=%1").arg(cfg)});
    EXPECT_EQ(s.rc, 0) << s.texto();
    g.pasta = FPrograma->caminho(QStringLiteral("s%1_%2").arg(sistema).arg(lote));
    QDir().mkpath(g.pasta);
    g.r = rodar(banco, {"--run", "TZuliDPGerarArqRPSBase", "pCodigoEscrit=1", "pSerieNF=1",
                        QStringLiteral("pNumNotaInicio=%1").arg(inicio), QStringLiteral("pNumNotaFinal=%1").arg(fim),
                        QStringLiteral("pLote=%1").arg(lote), "pPath=" + g.pasta,
                        enviar ? "pEnviarLoteWebService=1" : "pEnviarLoteWebService=0", "--office", "1"});
    for (QDirIterator it(g.pasta, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next()) ++g.arquivos;
    // The provider itself stays off the exchange: the platform's refusal of a
    // request in a generate-only run is never what ends it.
    if (!enviar)
      EXPECT_FALSE(g.r.tudo().contains(QStringLiteral("Geração sem envio: o pedido"))) << sistema << "\n"
                                                                                       << g.r.texto();
    return g;
  }
  static inline platform::test::ProgramaSemTela* FPrograma = nullptr;
  static inline ContadorDeConexoes* FContador = nullptr;
};

TEST_F(Sistemas, CadaSistemaSai1QuandoNadaEhGeradoE0ComOLote) {
  // Counted from here: the other test ends with a run that sends.
  const int antes = FContador->conexoes();
  const QList<int> codigos = Codigos();
  ASSERT_GT(codigos.size(), 20);
  std::vector<std::thread> linhas;
  for (int b = 0; b < kBancos; ++b)
    linhas.emplace_back([b, &codigos] {
      for (qsizetype i = b; i < codigos.size(); i += kBancos) {
        const int s = codigos[i];
        // A range without invoices: the same line and exit 1 for every system.
        const Geracao vazio = Gerar(b, s, 900, 901, 500 + s);
        EXPECT_EQ(vazio.r.rc, 1) << s << "\n" << vazio.r.texto();
        EXPECT_TRUE(vazio.r.out.contains("[Erro] Não existem notas fiscais com o número dentro da faixa informada."))
            << s << "\n"
            << vazio.r.texto();
        // The demo's invoices: a batch written and exit 0, or exit 1 with the error the user must act on.
        const Geracao demo = Gerar(b, s, 1, 2, 300 + s);
        const bool erro = demo.r.out.contains("[Erro]");
        EXPECT_EQ(demo.r.rc, erro ? 1 : 0) << s << "\n" << demo.r.texto();
        if (demo.r.rc == 0) EXPECT_GT(demo.arquivos, 0) << s << "\n" << demo.r.texto();
        // The closing line of a query names the folder as the texts have it.
        EXPECT_FALSE(demo.r.out.contains(QRegularExpression("consulte o arquivo: [^\\n]*/\\n"))) << s;
      }
    });
  for (auto& l : linhas) l.join();
  EXPECT_EQ(FContador->conexoes() - antes, 0) << "a generate-only run reached a service";
}

// Each system the demo has a configuration model for generates its batch
// on that model as the demo leaves it, with no hand edit, and sends nothing:
// a model holds its service's addresses, so its provider would reach them.
// Florianópolis's models (206, 810 and 876, systems 18 and 108) ask each
// invoice item's municipal code as "activity|CNAE id" and each contract's
// numeric CFPS, where the demo's items hold the list item 17.19 that every
// other system's batch takes and its contracts the municipality's service
// codes: the same columns cannot serve both, and the demo office is not on
// Florianópolis's system. They still send nothing.
const QList<int> kCodigoDeFlorianopolis{206, 810, 876};

TEST_F(Sistemas, CadaModeloDaDemonstracaoGeraSeuLote) {
  const int antes = FContador->conexoes();
  const QList<QPair<int, int>> modelos = Modelos();
  ASSERT_GE(modelos.size(), 10);
  std::vector<std::thread> linhas;
  for (int b = 0; b < kBancos; ++b)
    linhas.emplace_back([b, &modelos] {
      for (qsizetype i = b; i < modelos.size(); i += kBancos) {
        const auto [cfg, s] = modelos[i];
        const Geracao g = Gerar(b, s, 1, 2, 700 + static_cast<int>(i), cfg);
        if (kCodigoDeFlorianopolis.contains(cfg)) {
          EXPECT_TRUE(g.r.out.contains("Código da Atividade Federal|Identificador CNAE")) << cfg << "\n" << g.r.texto();
          continue;
        }
        EXPECT_EQ(g.r.rc, 0) << "sistema " << s << ", configuração " << cfg << "\n" << g.r.texto();
        EXPECT_GT(g.arquivos, 0) << s;
      }
    });
  for (auto& l : linhas) l.join();
  EXPECT_EQ(FContador->conexoes() - antes, 0) << "a generate-only run reached a service";
  // The same model told to send does reach the proxy: the count above is no
  // proxy the program passes by.
  const auto sp0032 = std::find_if(modelos.begin(), modelos.end(), [](const auto& m) { return m.second == 30; });
  ASSERT_NE(sp0032, modelos.end());
  Gerar(0, 30, 1, 2, 690, sp0032->first, true);
  EXPECT_GT(FContador->conexoes() - antes, 0);
}

}  // namespace

// The whole road through the program's --run: the batch front end builds,
// signs and sends the demo office's batch on the configured chain, keeps its
// protocol and queries it (situation, then the batch) down to the invoices
// marked; a refusal, a SOAP fault or an answer that does not parse ends with
// a clear line naming the log, and nothing marked.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <gtest/gtest.h>

#include "programa_sem_tela.h"
#include <csignal>
#include <functional>
#include <map>
#include <mutex>
#include <regex>
#include <thread>

#include "loopback_peer.h"
#include "nfse_pki.h"

namespace {

using Resultado = platform::test::Saida;

std::string Escapar(const std::string& xml) { return QString::fromStdString(xml).toHtmlEscaped().toStdString(); }

std::string Envelope(const std::string& corpo) {
  return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" + corpo +
         "</soap:Body></soap:Envelope>";
}

std::string Saida(const std::string& xml) {
  return Envelope("<Resposta><outputXML>" + Escapar(xml) + "</outputXML></Resposta>");
}

const std::string Ns = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";

std::string Protocolo(int lote) {
  return Saida("<EnviarLoteRpsResposta xmlns=\"" + Ns + "\"><NumeroLote>" + std::to_string(lote) +
               "</NumeroLote><DataRecebimento>2026-12-02T10:00:00</DataRecebimento>"
               "<Protocolo>PROT-CAMINHO</Protocolo></EnviarLoteRpsResposta>");
}

std::string Situacao(int s) {
  return Saida("<ConsultarSituacaoLoteRpsResposta xmlns=\"" + Ns + "\"><NumeroLote>1</NumeroLote><Situacao>" +
               std::to_string(s) + "</Situacao></ConsultarSituacaoLoteRpsResposta>");
}

// The NFS-e 700<n> of the invoice n of series 1.
std::string CompNfse(int n) {
  const std::string t = std::to_string(n);
  return "<CompNfse><Nfse><InfNfse><Numero>700" + t + "</Numero><CodigoVerificacao>VER" + t +
         "</CodigoVerificacao><DataEmissao>2026-12-02T11:0" + std::to_string(n % 10) +
         ":00</DataEmissao><IdentificacaoRps><Numero>" + t +
         "</Numero><Serie>1</Serie><Tipo>1</Tipo></IdentificacaoRps></InfNfse></Nfse></CompNfse>";
}

// The demo office's invoices 1 and 2 of series 1, or those named.
std::string Nfses(std::initializer_list<int> notas = {1, 2}) {
  std::string comps;
  for (const int n : notas) comps += CompNfse(n);
  return Saida("<ConsultarLoteRpsResposta xmlns=\"" + Ns + "\"><ListaNfse>" + comps +
               "</ListaNfse></ConsultarLoteRpsResposta>");
}

// The RPS a ConsultarNfseRpsEnvio asks for, escaped in its envelope or not.
int RpsPedido(const std::string& corpo) {
  static const std::regex numero(R"(IdentificacaoRps(?:>|&gt;)\s*(?:<|&lt;)Numero(?:>|&gt;)(\d+))");
  std::smatch m;
  return std::regex_search(corpo, m, numero) ? std::stoi(m[1]) : -1;
}

class Caminho : public ::testing::Test {
 protected:
  struct Resposta {
    int status = 200;
    std::string corpo;
  };

  static void SetUpTestSuite() {
    FPrograma = new platform::test::ProgramaSemTela(ZULI_EXE, LIBS_DIR, {{CAMINHO_TESTE_LIB, "libZzCaminhoTeste.so"}});
    ASSERT_TRUE(FPrograma->valido()) << FPrograma->erro().toStdString();
    FPeer = new platform::test::LoopbackPeer;
    FPeer->srv->Post("/ws", [](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> g(FTrava);
      std::string acao = req.get_header_value("SOAPAction");
      acao.erase(std::remove(acao.begin(), acao.end(), '"'), acao.end());
      ++FChamadas[acao];
      FCorpos[acao].push_back(req.body);
      if (acao == "urn:Envio" && FMatarNoEnvio) {
        // The sender dies while the service holds its answer.
        FMatarNoEnvio = false;
        ::kill(static_cast<pid_t>(FPrograma->pid()), SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
      }
      const auto dinamica = FDinamicas.find(acao);
      const Resposta r = dinamica != FDinamicas.end() ? dinamica->second(req.body) : FRespostas[acao];
      res.status = r.status;
      res.set_content(r.corpo, "text/xml; charset=utf-8");
    });
    FPeer->iniciar();
    // The office's certificate signs the batch.
    const QString certificados = FPrograma->caminho("certificados");
    QDir().mkpath(certificados);
    ASSERT_TRUE(QFile::copy(nfse_teste::pki().clientePfx(), certificados + "/cliente.p12"));
    QSettings s(FPrograma->caminho("zuli.ini"), QSettings::IniFormat);
    s.setValue("NfseCertificadosPasta", certificados);
    s.setValue("NfseSenhaCertificado_cliente.p12", nfse_teste::kSenhaPfx);
    s.sync();
    const Resultado demo = rodar({"--demo"});
    ASSERT_EQ(demo.rc, 0) << demo.out.toStdString() << demo.err.toStdString();
  }
  static void TearDownTestSuite() {
    delete FPeer;
    delete FPrograma;
  }
  // Each test on a copy of the suite's demo database: what one marks or
  // counts, the next never meets.
  void SetUp() override {
    QFile::remove(FPrograma->caminho(kCopia));
    ASSERT_TRUE(QFile::copy(FPrograma->caminho(kModelo), FPrograma->caminho(kCopia)));
    FBanco = kCopia;
  }
  void TearDown() override { FBanco = kModelo; }

  static Resultado rodar(const QStringList& args) {
    FPrograma->ambiente("ZULI_TESTE_URL_CAMINHO", FPeer->url("/ws", false));
    return FPrograma->rodar(FBanco, args);
  }
  static Resultado enviar(const QString& pasta, int lote, int inicio = 1, int fim = 2, QStringList extra = {}) {
    QDir().mkpath(pasta);
    return rodar(QStringList{"--run", "TZuliDPGerarArqRPSBase", "pCodigoEscrit=1", "pSerieNF=1",
                             QStringLiteral("pNumNotaInicio=%1").arg(inicio),
                             QStringLiteral("pNumNotaFinal=%1").arg(fim), QStringLiteral("pLote=%1").arg(lote),
                             "pPath=" + pasta, "pObservacao=Lote de teste", "--office", "1"} +
                 extra);
  }
  // "LOTERPSPROTOCOLO=n" and "LOTERPSENVIO=n" of the office.
  static QString contagem() { return rodar({"--run", "TZuliDPContagemCaminhoTeste", "--office", "1"}).out; }
  static int protocolos() {
    const QString t = contagem();
    const int i = t.indexOf("LOTERPSPROTOCOLO=");
    return i < 0 ? -1 : t.mid(i + 17).section(QRegularExpression("\\D"), 0, 0).toInt();
  }
  static QString complementos() {
    return rodar({"--export", "TZuliDMSERVICONOTACOMPLEM", "--where", "CODIGOESCRIT=1"}).out;
  }
  static void responder(const std::string& acao, Resposta r) {
    std::lock_guard<std::mutex> g(FTrava);
    FRespostas[acao] = std::move(r);
    FDinamicas.erase(acao);
    FChamadas.clear();
    FCorpos.clear();
  }
  static void responder(const std::string& acao, std::function<Resposta(const std::string&)> f) {
    std::lock_guard<std::mutex> g(FTrava);
    FDinamicas[acao] = std::move(f);
    FChamadas.clear();
    FCorpos.clear();
  }
  static int chamadas(const std::string& acao) {
    std::lock_guard<std::mutex> g(FTrava);
    return FChamadas[acao];
  }

  // The demo database the suite made, and the test's copy of it.
  static inline const QString kModelo = QStringLiteral("caminho.fdb");
  static inline const QString kCopia = QStringLiteral("caminho_caso.fdb");
  static inline QString FBanco = kModelo;
  static inline platform::test::ProgramaSemTela* FPrograma = nullptr;
  static inline platform::test::LoopbackPeer* FPeer = nullptr;
  static inline std::mutex FTrava;
  static inline std::map<std::string, Resposta> FRespostas;
  static inline std::map<std::string, int> FChamadas;
  static inline std::map<std::string, std::vector<std::string>> FCorpos;
  static inline std::map<std::string, std::function<Resposta(const std::string&)>> FDinamicas;
  static inline bool FMatarNoEnvio = false;
};

TEST_F(Caminho, FalhasDaConsultaTerminamComUmaLinhaClaraENadaMarcado) {
  struct Caso {
    const char* nome;
    Resposta situacao, lote;
    QString linha, log;
  };
  const std::string fault = Envelope(
      "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Servico indisponivel</faultstring></soap:Fault>");
  const std::vector<Caso> casos{
      {"recusa",
       {200, Situacao(4)},
       {200, Saida("<ConsultarLoteRpsResposta xmlns=\"" + Ns +
                   "\"><ListaMensagemRetorno><MensagemRetorno><Codigo>E55</Codigo><Mensagem>Lote com erro</Mensagem>"
                   "</MensagemRetorno></ListaMensagemRetorno></ConsultarLoteRpsResposta>")},
       "Código: E55 - Mensagem: Lote com erro",
       "Consultar_Lote_%1_response.xml"},
      {"falha SOAP", {500, fault}, {200, Nfses()}, "Servico indisponivel", "Consultar_Situacao_Lote_%1_response.xml"},
      {"ilegível",
       {200, Situacao(4)},
       {200, Saida("não é XML <")},
       "não contém o elemento ConsultarLoteRpsResposta",
       "Consultar_Lote_%1_response.xml"},
  };
  int lote = 3;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    responder("urn:Envio", {200, Protocolo(lote)});
    responder("urn:ConsultaSituacaoLote", c.situacao);
    responder("urn:ConsultaLote", c.lote);
    const QString pasta = FPrograma->caminho(QStringLiteral("falha%1").arg(lote));
    const Resultado r = enviar(pasta, lote);
    const QString texto = r.out + r.err;
    EXPECT_EQ(r.rc, 1) << texto.toStdString();
    EXPECT_EQ(chamadas("urn:Envio"), 1) << texto.toStdString();
    EXPECT_TRUE(texto.contains(c.linha)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QDir(pasta).filePath(c.log.arg(lote)))) << texto.toStdString();
    EXPECT_FALSE(complementos().contains("7001"));
    ++lote;
  }
}

TEST_F(Caminho, OLoteEnviadoEConsultadoMarcaAsNotas) {
  responder("urn:Envio", {200, Protocolo(7)});
  responder("urn:ConsultaSituacaoLote", {200, Situacao(4)});
  responder("urn:ConsultaLote", {200, Nfses()});
  const QString pasta = FPrograma->caminho("caminho");
  const Resultado r = enviar(pasta, 7);
  const QString texto = r.out + r.err;
  EXPECT_EQ(r.rc, 0) << texto.toStdString();
  EXPECT_EQ(chamadas("urn:ConsultaSituacaoLote"), 1);
  EXPECT_EQ(chamadas("urn:ConsultaLote"), 1);
  EXPECT_TRUE(texto.contains("A consulta do lote confirmou a geração de 2 NFSe a partir do lote informado."))
      << texto.toStdString();
  EXPECT_TRUE(texto.contains(QDir(pasta).filePath("NFSe_geradas_Lote_7.xml"))) << texto.toStdString();
  EXPECT_FALSE(texto.contains("[Aviso]")) << texto.toStdString();
  const QString marcadas = complementos();
  for (const char* esperado : {"7001", "7002", "VER2"})
    EXPECT_TRUE(marcadas.contains(esperado)) << esperado << "\n" << marcadas.toStdString();
}

// A query that issues one RPS of five: the four left are named and the run fails.
TEST_F(Caminho, UmaRespostaParcialNomeiaOsRpsSemNfseEFalha) {
  responder("urn:Envio", {200, Protocolo(20)});
  responder("urn:ConsultaSituacaoLote", {200, Situacao(4)});
  responder("urn:ConsultaLote", {200, Nfses({11})});
  const Resultado r = enviar(FPrograma->caminho("parcial"), 20, 11, 15);
  const QString texto = r.out + r.err;
  EXPECT_EQ(r.rc, 1) << texto.toStdString();
  EXPECT_TRUE(texto.contains("[Erro] Lote 20: 4 RPS ficaram sem NFSe:")) << texto.toStdString();
  for (const int n : {12, 13, 14, 15})
    EXPECT_TRUE(texto.contains(QStringLiteral("RPS Nº %1; Série 1").arg(n))) << n << texto.toStdString();
  EXPECT_FALSE(texto.contains("RPS Nº 11; Série 1\n")) << texto.toStdString();
  EXPECT_TRUE(complementos().contains("70011"));

  // A new lot over the invoice that has its NFS-e is refused, naming it, and nothing leaves.
  responder("urn:Envio", {200, Protocolo(25)});
  const Resultado outro = enviar(FPrograma->caminho("parcial2"), 25, 11, 15);
  EXPECT_EQ(outro.rc, 1) << outro.texto();
  EXPECT_TRUE(outro.tudo().contains("1 nota(s) do intervalo já têm NFSe")) << outro.texto();
  EXPECT_TRUE(outro.tudo().contains("RPS Nº 11; Série 1: NFSe 70011")) << outro.texto();
  EXPECT_EQ(chamadas("urn:Envio"), 0);
}

// The sender killed while the service holds its answer, then the same command
// again: the service is asked for the RPS first, and the batch goes a second
// time only when the service never had it.
TEST_F(Caminho, UmEnvioInterrompidoNaoEhRepetidoSemPerguntarAPrefeitura) {
  struct Caso {
    const char* nome;
    int lote, inicio, fim;
    bool guardou;
  };
  for (const Caso& c : {Caso{"guardado", 30, 21, 22, true}, Caso{"perdido", 35, 31, 32, false}}) {
    SCOPED_TRACE(c.nome);
    const int protocolosAntes = protocolos();
    responder("urn:Envio", {200, Protocolo(c.lote)});
    responder("urn:ConsultaSituacaoLote", {200, Situacao(4)});
    responder("urn:ConsultaLote", {200, c.inicio == 21 ? Nfses({21, 22}) : Nfses({31, 32})});
    const bool guardou = c.guardou;
    responder("urn:ConsultaNfseRps", [guardou](const std::string& corpo) {
      const int rps = RpsPedido(corpo);
      if (guardou)
        return Resposta{200, Saida("<ConsultarNfseRpsResposta xmlns=\"" + Ns + "\">" + CompNfse(rps) +
                                   "</ConsultarNfseRpsResposta>")};
      return Resposta{200, Saida("<ConsultarNfseRpsResposta xmlns=\"" + Ns +
                                 "\"><ListaMensagemRetorno><MensagemRetorno><Codigo>E92</Codigo><Mensagem>RPS " +
                                 std::to_string(rps) +
                                 " nao encontrado</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
                                 "</ConsultarNfseRpsResposta>")};
    });
    {
      std::lock_guard<std::mutex> g(FTrava);
      FMatarNoEnvio = true;
    }
    const QString pasta = FPrograma->caminho(QStringLiteral("interrompido%1").arg(c.lote));
    const Resultado morto = enviar(pasta, c.lote, c.inicio, c.fim);
    EXPECT_EQ(morto.rc, -1) << morto.texto();
    EXPECT_EQ(chamadas("urn:Envio"), 1);
    EXPECT_TRUE(contagem().contains("LOTERPSENVIO=1")) << contagem().toStdString();

    const Resultado r = enviar(pasta, c.lote, c.inicio, c.fim);
    const QString texto = r.tudo();
    EXPECT_EQ(r.rc, 0) << texto.toStdString();
    EXPECT_EQ(chamadas("urn:ConsultaNfseRps"), 2) << texto.toStdString();
    EXPECT_EQ(chamadas("urn:Envio"), c.guardou ? 1 : 2) << texto.toStdString();
    if (!c.guardou) {
      // Sent again under the same lot number.
      std::lock_guard<std::mutex> g(FTrava);
      const std::string& segundo = FCorpos["urn:Envio"].back();
      EXPECT_TRUE(segundo.find("35</NumeroLote>") != std::string::npos ||
                  segundo.find("35&lt;/NumeroLote") != std::string::npos)
          << segundo;
    }
    EXPECT_TRUE(texto.contains(c.guardou ? "A prefeitura já havia recebido o lote RPS nº 30 e gerado 2 NFSe"
                                         : "A prefeitura não recebeu o lote RPS nº 35"))
        << texto.toStdString();
    const QString marcadas = complementos();
    for (const int n : {c.inicio, c.fim})
      EXPECT_TRUE(marcadas.contains(QStringLiteral("700%1").arg(n))) << n << marcadas.toStdString();
    const QString conta = contagem();
    EXPECT_TRUE(conta.contains("LOTERPSENVIO=0")) << conta.toStdString();
    // One protocol, of the send the service answered; none of the killed one.
    EXPECT_EQ(protocolos(), protocolosAntes + (c.guardou ? 0 : 1)) << conta.toStdString();
  }
}

// A service that has the NFS-e of some RPS of the killed send: the batch was
// received, the RPS left without NFS-e are named, and nothing is sent again.
TEST_F(Caminho, UmEnvioInterrompidoEmParteEmitidoNomeiaOsRpsSemNfse) {
  responder("urn:Envio", {200, Protocolo(70)});
  responder("urn:ConsultaNfseRps", [](const std::string& corpo) {
    const int rps = RpsPedido(corpo);
    if (rps == 71)
      return Resposta{200, Saida("<ConsultarNfseRpsResposta xmlns=\"" + Ns + "\">" + CompNfse(rps) +
                                 "</ConsultarNfseRpsResposta>")};
    return Resposta{200, Saida("<ConsultarNfseRpsResposta xmlns=\"" + Ns +
                               "\"><ListaMensagemRetorno><MensagemRetorno><Codigo>E92</Codigo><Mensagem>RPS nao "
                               "encontrado</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
                               "</ConsultarNfseRpsResposta>")};
  });
  {
    std::lock_guard<std::mutex> g(FTrava);
    FMatarNoEnvio = true;
  }
  const QString pasta = FPrograma->caminho("parcial_interrompido");
  enviar(pasta, 70, 71, 73);
  const Resultado r = enviar(pasta, 70, 71, 73, {"--answer", "Sim"});
  EXPECT_EQ(r.rc, 1) << r.texto();
  EXPECT_EQ(chamadas("urn:Envio"), 1);
  EXPECT_TRUE(
      r.tudo().contains("A prefeitura tem NFSe para 1 RPS do lote e não tem para 2: RPS Nº 72; Série 1, "
                        "RPS Nº 73; Série 1."))
      << r.texto();
  EXPECT_TRUE(complementos().contains("70071"));
}

// A service that cannot tell: nothing is sent without the user's answer.
TEST_F(Caminho, UmEnvioDeDestinoIncertoSoEhRepetidoComARespostaDoUsuario) {
  responder("urn:Envio", {200, Protocolo(40)});
  responder("urn:ConsultaSituacaoLote", {200, Situacao(4)});
  responder("urn:ConsultaLote", {200, Nfses({41, 42})});
  responder("urn:ConsultaNfseRps", {500, Envelope("<soap:Fault><faultcode>soap:Server</faultcode>"
                                                  "<faultstring>Servico indisponivel</faultstring></soap:Fault>")});
  {
    std::lock_guard<std::mutex> g(FTrava);
    FMatarNoEnvio = true;
  }
  const QString pasta = FPrograma->caminho("incerto");
  enviar(pasta, 40, 41, 42);
  const Resultado r = enviar(pasta, 40, 41, 42);
  EXPECT_EQ(r.rc, 1) << r.texto();
  EXPECT_TRUE(r.tudo().contains("O lote RPS nº 40 não foi enviado de novo")) << r.texto();
  EXPECT_EQ(chamadas("urn:Envio"), 1);
  EXPECT_TRUE(contagem().contains("LOTERPSENVIO=1"));

  // A positional answer, meant for other questions, never sends it again.
  const Resultado posicional = enviar(pasta, 40, 41, 42, {"--answer", "Sim"});
  EXPECT_EQ(posicional.rc, 1) << posicional.texto();
  EXPECT_TRUE(posicional.tudo().contains("--answer reenviar=Sim|Não")) << posicional.texto();
  EXPECT_EQ(chamadas("urn:Envio"), 1);

  const Resultado sim = enviar(pasta, 40, 41, 42, {"--answer", "Sim", "--answer", "reenviar=Sim"});
  EXPECT_EQ(sim.rc, 0) << sim.texto();
  EXPECT_EQ(chamadas("urn:Envio"), 2);
  EXPECT_TRUE(complementos().contains("70041"));
  EXPECT_TRUE(contagem().contains("LOTERPSENVIO=0"));
}

// The service takes the batch and gives its protocol, then the disk refuses
// the run's copy of the answer: the protocol and the record of the send stay,
// the run says so, and the same command again sends nothing.
TEST_F(Caminho, UmaRespostaCujaCopiaNaoSeGravaGuardaOProtocoloENadaEhReenviado) {
  responder("urn:Envio", {200, Protocolo(60)});
  // Still in process: nothing marked, so the rerun meets the lot, not its invoices.
  responder("urn:ConsultaSituacaoLote", {200, Situacao(2)});
  responder("urn:ConsultaLote", {200, Nfses({61, 62})});
  const QString pasta = FPrograma->caminho("copia_recusada");
  // Where the answer's copy goes stands a folder: no file takes its name.
  ASSERT_TRUE(QDir().mkpath(QDir(pasta).filePath("Envio_Lote_60_response.xml")));
  const int protocolosAntes = protocolos();
  const Resultado r = enviar(pasta, 60, 61, 62);
  EXPECT_EQ(r.rc, 1) << r.texto();
  EXPECT_EQ(chamadas("urn:Envio"), 1);
  EXPECT_TRUE(r.tudo().contains("A prefeitura recebeu o lote RPS nº 60 e seu protocolo foi guardado")) << r.texto();
  EXPECT_TRUE(r.tudo().contains("Envio_Lote_60_response.xml")) << r.texto();
  EXPECT_EQ(protocolos(), protocolosAntes + 1);
  EXPECT_TRUE(contagem().contains("LOTERPSENVIO=1")) << contagem().toStdString();

  const Resultado de_novo = enviar(pasta, 60, 61, 62);
  EXPECT_EQ(de_novo.rc, 1) << de_novo.texto();
  EXPECT_EQ(chamadas("urn:Envio"), 1);
  EXPECT_TRUE(de_novo.tudo().contains("O lote RPS nº 60 já foi recebido pela prefeitura (protocolo PROT-CAMINHO)"))
      << de_novo.texto();
  EXPECT_TRUE(de_novo.tudo().contains("TZuliDPConsultarLoteRPSBase pNumeroLoteRPS=60")) << de_novo.texto();
  EXPECT_EQ(protocolos(), protocolosAntes + 1);
}

// A lot whose protocol was kept, run again: the way on is the lot query.
TEST_F(Caminho, UmLoteJaProtocoladoApontaAConsultaDoLote) {
  responder("urn:Envio", {200, Protocolo(65)});
  responder("urn:ConsultaSituacaoLote", {200, Situacao(4)});
  responder("urn:ConsultaLote", {200, Nfses({66})});
  const QString pasta = FPrograma->caminho("protocolado2");
  enviar(pasta, 65, 66, 67);
  ASSERT_EQ(chamadas("urn:Envio"), 1);
  const Resultado r = enviar(pasta, 65, 67, 67);
  EXPECT_EQ(r.rc, 1) << r.texto();
  EXPECT_EQ(chamadas("urn:Envio"), 1);
  EXPECT_TRUE(r.tudo().contains("O número de Lote RPS informado não está disponível.")) << r.texto();
  EXPECT_TRUE(r.tudo().contains("O lote RPS nº 65 já tem o protocolo PROT-CAMINHO")) << r.texto();
  EXPECT_TRUE(r.tudo().contains("TZuliDPConsultarLoteRPSBase pNumeroLoteRPS=65")) << r.texto();
}

// A send the service answered with its protocol, then a query that never
// answers: the lot was received, and no later run takes it for unanswered.
TEST_F(Caminho, UmLoteComProtocoloNaoFicaComoEnvioSemResposta) {
  responder("urn:Envio", {200, Protocolo(50)});
  responder("urn:ConsultaSituacaoLote", [](const std::string&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    return Resposta{200, Situacao(4)};
  });
  FPrograma->configurar("HttpTempoLimiteMs", 500);
  const Resultado r = enviar(FPrograma->caminho("protocolado"), 50, 51, 52);
  FPrograma->configurar("HttpTempoLimiteMs", 60000);
  EXPECT_EQ(r.rc, 1) << r.texto();
  EXPECT_TRUE(r.tudo().contains("não respondeu no tempo limite")) << r.texto();
  EXPECT_TRUE(contagem().contains("LOTERPSENVIO=0")) << r.texto();
}

}  // namespace

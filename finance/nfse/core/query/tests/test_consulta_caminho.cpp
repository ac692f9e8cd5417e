// The whole road through the program's --run: the batch front end builds,
// signs and sends the demo office's batch on the configured chain, keeps its
// protocol and queries it (situation, then the batch) down to the invoices
// marked; a refusal, a SOAP fault or an answer that does not parse ends with
// a clear line naming the log, and nothing marked.
#include <QDir>
#include <QScopeGuard>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

#include "programa_sem_tela.h"
#include <map>
#include <mutex>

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

// The demo office's invoices 1 and 2 of series 1.
std::string Nfses() {
  std::string comps;
  for (int n = 1; n <= 2; ++n) {
    const std::string t = std::to_string(n);
    comps += "<CompNfse><Nfse><InfNfse><Numero>700" + t + "</Numero><CodigoVerificacao>VER" + t +
             "</CodigoVerificacao><DataEmissao>2026-12-02T11:0" + t + ":00</DataEmissao><IdentificacaoRps><Numero>" +
             t + "</Numero><Serie>1</Serie><Tipo>1</Tipo></IdentificacaoRps></InfNfse></Nfse></CompNfse>";
  }
  return Saida("<ConsultarLoteRpsResposta xmlns=\"" + Ns + "\"><ListaNfse>" + comps +
               "</ListaNfse></ConsultarLoteRpsResposta>");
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
      const Resposta r = FRespostas[acao];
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

  static Resultado rodar(const QStringList& args) {
    FPrograma->ambiente("ZULI_TESTE_URL_CAMINHO", FPeer->url("/ws", false));
    return FPrograma->rodar(FBanco, args);
  }
  static Resultado enviar(const QString& pasta, int lote) {
    QDir().mkpath(pasta);
    return rodar({"--run", "TZuliDPGerarArqRPSBase", "pCodigoEscrit=1", "pSerieNF=1", "pNumNotaInicio=1",
                  "pNumNotaFinal=2", QStringLiteral("pLote=%1").arg(lote), "pPath=" + pasta,
                  "pObservacao=Lote de teste", "--office", "1"});
  }
  static QString complementos() {
    return rodar({"--export", "TZuliDMSERVICONOTACOMPLEM", "--where", "CODIGOESCRIT=1"}).out;
  }
  static void responder(const std::string& acao, Resposta r) {
    std::lock_guard<std::mutex> g(FTrava);
    FRespostas[acao] = std::move(r);
    FChamadas.clear();
  }
  static int chamadas(const std::string& acao) {
    std::lock_guard<std::mutex> g(FTrava);
    return FChamadas[acao];
  }

  // The demo database the suite made; a test that marks invoices works on a copy of its own.
  static inline QString FBanco = QStringLiteral("caminho.fdb");
  static inline platform::test::ProgramaSemTela* FPrograma = nullptr;
  static inline platform::test::LoopbackPeer* FPeer = nullptr;
  static inline std::mutex FTrava;
  static inline std::map<std::string, Resposta> FRespostas;
  static inline std::map<std::string, int> FChamadas;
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
  const QString copia = QStringLiteral("caminho_marcado.fdb");
  QFile::remove(FPrograma->caminho(copia));
  ASSERT_TRUE(QFile::copy(FPrograma->caminho(FBanco), FPrograma->caminho(copia)));
  FBanco = copia;
  const auto devolve = qScopeGuard([] { FBanco = QStringLiteral("caminho.fdb"); });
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

}  // namespace

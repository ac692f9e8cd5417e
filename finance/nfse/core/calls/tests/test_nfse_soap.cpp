// The generic configured SOAP call against a loopback TLS peer, and the
// reader of ABRASF 1.0 send answers.
#include <platform/files.h>
#include <platform/messages.h>
#include <platform/nfse.h>
#include <platform/settings.h>

#include <QDir>
#include <gtest/gtest.h>
#include <mutex>

#include "ZuliEnviadorLoteRPS.h"
#include "ZuliWsdlServicoGenerico.h"
#include "loopback_peer.h"

using namespace platform;
using platform::test::LoopbackPeer;
using platform::test::NomeDoCliente;
using platform::test::ServidorTls;

namespace {

// Shared setup for the calls made against a local peer. The tests hand their client certificate to
// the constructor, so Chamar has no need to ask TnUtilNFSE for one.
class SoapGenerico : public ::testing::Test {
 protected:
  // Runs once, before the suite's first test. The certificate choice is process-wide state, hence
  // it is reset here.
  static void SetUpTestSuite() {
    nfse_teste::UsarCertificados();
    TnUtilNFSE::EsquecerCertificado();
  }
  // Creates the log folder on demand and returns it with a closing slash.
  static QString pasta() {
    const QString d = QDir(nfse_teste::pki().pasta).filePath("soap_logs");
    QDir().mkpath(d);
    return d + u'/';
  }
};

// Unwrapping the element "Resp" must leave exactly <x>1</x>, the value the first test expects.
const QString Resposta = QStringLiteral(
    "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><Resp><x>1</x></Resp>"
    "</soap:Body></soap:Envelope>");

// One peer serves all the cases in turn. The handler records what arrived on the wire, so the
// checks cover the sent message itself and not just MontarMensagem's result.
TEST_F(SoapGenerico, TemplateEnvelopeAndCertificateBindingFollowTheCallersValues) {
  LoopbackPeer peer(ServidorTls(nfse_teste::pki().servidorPem(), nfse_teste::pki().servidorKey(), true));
  // The handler runs on a server thread while the test reads the same strings, so both sides take
  // this lock.
  std::mutex m;
  std::string corpo, cliente, acao;
  peer.srv->Post("/ws", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard l(m);
    corpo = req.body;
    cliente = NomeDoCliente(req);
    acao = req.get_header_value("SOAPAction");
    res.set_content(Resposta.toStdString(), "text/xml");
  });
  peer.iniciar();
  const QString envelope = QStringLiteral(
      "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><Lote/></s:Body></s:Envelope>");
  // `modelo` is the template and `xml` the request; `contem` and `naoContem` are pieces that must
  // and must not be in the sent body. A template without the mark goes out unchanged and the
  // request is dropped. With two marks the first alone is replaced. A blank template counts as
  // none, and a request that brings its own envelope is not wrapped again.
  const struct {
    const char* caso;
    QString modelo, xml;
    bool maiusculas;
    QStringList contem, naoContem;
    bool comCertificado;
  } casos[] = {
      {"modelo sem marca",
       "<Fixo>{{outra}}</Fixo>",
       "<Lote/>",
       false,
       {"<Fixo>{{outra}}</Fixo>", ":Envelope>"},
       {"<Lote/>"},
       true},
      {"segunda marca fica",
       "<Op>{{template}}|{{template}}</Op>",
       "<Lote/>",
       false,
       {"<Op><Lote/>|{{template}}</Op>"},
       {},
       true},
      {"modelo em branco", "   ", "<Lote/>", false, {"<Lote/>", ":Envelope>"}, {}, true},
      {"envelope do chamador", "", envelope, false, {envelope}, {"<soap:Envelope", "<soapenv:Envelope"}, true},
      // Capitals in the scheme are still TLS: the certificate goes with it.
      {"HTTPS em maiusculas", "", "<Lote/>", true, {"<Lote/>"}, {}, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    QString url = peer.url("/ws");
    // Changes the scheme alone, to show that VincularCertificado ignores letter case when it
    // decides on the certificate.
    if (c.maiusculas) url.replace("https:", "HTTPS:");
    TWsdlServicoGenerico ws(url, "urn:EnviarLote", c.modelo, "Resp", "Envio_Lote_7", nfse_teste::pki().clientePfx(),
                            pasta(), false);
    // The call is over before the lock below is taken, so the recorded strings belong to this
    // case's request.
    EXPECT_EQ(ws.ChamarAndLog(c.xml), "<x>1</x>");
    // Held to the end of the loop body and released before the next call; if it were kept longer,
    // the handler would wait for it while the test waits for the answer.
    std::lock_guard l(m);
    const QString enviado = QString::fromStdString(corpo);
    for (const QString& s : c.contem) EXPECT_TRUE(enviado.contains(s)) << enviado.toStdString();
    for (const QString& s : c.naoContem) EXPECT_FALSE(enviado.contains(s)) << enviado.toStdString();
    // The opening tag has an attribute after its name, so ":Envelope>" matches the closing tag
    // only. One match means one envelope; a second wrapping would give two.
    if (c.caso == std::string("envelope do chamador")) EXPECT_EQ(enviado.count(":Envelope>"), 1);
    EXPECT_EQ(!cliente.empty(), c.comCertificado);
    // The action is given without quotes and must arrive in the header with them.
    EXPECT_EQ(acao, "\"urn:EnviarLote\"");
    EXPECT_TRUE(QFileInfo::exists(ws.PegarNomeArqLogResponse()));
  }
}

// Covers the two ways of leaving something out: the certificate on an address without TLS, and the
// unwrapping when the flag is set.
TEST_F(SoapGenerico, PlainHttpPresentsNoCertificateAndTheWholeAnswerCanBeKept) {
  LoopbackPeer peer;
  peer.srv->Post("/ws", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(Resposta.toStdString(), "text/xml");
  });
  peer.iniciar();
  // The second argument of url() asks for a plain address. A certificate is supplied all the same,
  // so it is the address that makes VincularCertificado false.
  TWsdlServicoGenerico ws(peer.url("/ws", false), "a", "", "Resp", "x", nfse_teste::pki().clientePfx(), pasta(), false);
  EXPECT_FALSE(ws.VincularCertificado());
  // "Resp" is configured as answer element, so without this flag the call would return its content
  // instead of the whole envelope.
  ws.FIgnorarDesenveloparSoapRetorno = true;
  EXPECT_EQ(ws.Chamar("<Lote/>"), Resposta);
  // The certificate the caller gave is kept for the next call.
  EXPECT_EQ(ws.FCertificado, nfse_teste::pki().clientePfx());
}

// The reader is built with batch 7, so 7 in a result means the sent number was kept, and 12 in the
// accepted case comes from the answer. The refused case also carries a protocol, to prove that
// messages win over it. An empty list with a blank protocol must end like an answer that has
// neither.
TEST(EnviadorLoteRPS, ReadsRefusalsAcceptancesAndRefusesWhatIsNeither) {
  // Some answers below declare this namespace and others do not; the reader must find its elements
  // both ways.
  const QString ns = "xmlns=\"http://www.abrasf.org.br/nfse.xsd\"";
  const struct {
    const char* caso;
    QString xml;
    bool sucesso;
    QString protocolo;
    int lote;
    QStringList mensagens;
  } casos[] = {
      {"aceito",
       "<EnviarLoteRpsResposta " + ns +
           "><NumeroLote>12</NumeroLote><DataRecebimento>2024-03-05T10:00:00</DataRecebimento>"
           "<Protocolo>ABC123</Protocolo></EnviarLoteRpsResposta>",
       true,
       "ABC123",
       12,
       {}},
      {"recusado",
       "<EnviarLoteRpsResposta " + ns +
           "><ListaMensagemRetorno><MensagemRetorno><Codigo>E1</Codigo><Mensagem>Um</Mensagem></MensagemRetorno>"
           "<MensagemRetorno><Codigo>E2</Codigo><Mensagem>Dois</Mensagem><Correcao>C</Correcao></MensagemRetorno>"
           "</ListaMensagemRetorno><Protocolo>P</Protocolo></EnviarLoteRpsResposta>",
       false,
       "",
       7,
       {"E1 - Um", "E2 - Dois - C"}},
      {"sem protocolo",
       "<EnviarLoteRpsResposta " + ns + "><NumeroLote>7</NumeroLote></EnviarLoteRpsResposta>",
       false,
       "",
       7,
       {"A resposta da prefeitura não traz mensagens nem o protocolo de recebimento: o lote RPS não pode ser "
        "dado como recebido."}},
      {"lista vazia e protocolo em branco",
       "<EnviarLoteRpsResposta><ListaMensagemRetorno/><Protocolo> </Protocolo></EnviarLoteRpsResposta>",
       false,
       "",
       7,
       {"A resposta da prefeitura não traz mensagens nem o protocolo de recebimento: o lote RPS não pode ser dado "
        "como recebido."}},
      {"outro elemento",
       "<html><body>erro</body></html>",
       false,
       "",
       7,
       {"A resposta da prefeitura não é um retorno de envio de lote RPS reconhecido."}},
      {"nao e XML",
       "Service Unavailable",
       false,
       "",
       7,
       {"A resposta da prefeitura não é um retorno de envio de lote RPS reconhecido."}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // A start element name is given, so the answers need no SOAP envelope. The HTML page parses
    // but lacks that element, and must end with the same text as input that is not XML.
    const TRetornoWS r = TEnviadorLoteRPSPR0094("/logs/", 7).MontarRetornoWS(c.xml, "EnviarLoteRpsResposta");
    EXPECT_EQ(r.sucesso, c.sucesso);
    EXPECT_EQ(r.protocolo, c.protocolo);
    EXPECT_EQ(r.numeroLote, c.lote);
    EXPECT_EQ(r.mensagens, c.mensagens);
    EXPECT_EQ(r.arquivo, "/logs/EnviarLoteRPS_7_response.xml");
  }
  // Protocol and batch number are both present, but "x" is no number: this surfaces as an
  // exception and not as a TRetornoWS.
  EXPECT_THROW(TEnviadorLoteRPSPR0094("/", 7).MontarRetornoWS(
                   "<EnviarLoteRpsResposta><NumeroLote>x</NumeroLote><Protocolo>P</Protocolo></EnviarLoteRpsResposta>",
                   "EnviarLoteRpsResposta"),
               Error);
}

}  // namespace

namespace {

// The texts are found by string id at run time, so a misspelt id would not stop the build; this
// checks the three ids the send reader uses.
TEST(MensagensNfseSoap, IdentifiersHaveTexts) {
  for (const char* id : {"ZuliSNfseRespostaIlegivel", "ZuliSNfseRespostaSemProtocolo", "ZuliSNfseNumeroLoteInvalido"})
    EXPECT_TRUE(Vdconsts::existe(id)) << id;
}

}  // namespace

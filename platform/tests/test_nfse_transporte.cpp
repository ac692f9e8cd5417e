// SOAP envelopes and their wire forms, HTTPS with the server verified and a
// client certificate, errors, redirects, gzip, and the exchange logs, against
// cpp-httplib peers on loopback; envelopes compared with golden files.
#include <platform/files.h>
#include <platform/http.h>
#include <platform/nfse.h>
#include <platform/settings.h>
#include <platform/soap.h>

#include "golden.h"
#include "loopback_peer.h"
#include "nfse_pki.h"
#include "qtprint.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <zlib.h>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace platform;
using nfse_teste::pki;

namespace {

using Peer = test::LoopbackPeer;
using test::NomeDoCliente;
using test::ServidorTls;

// Compresses the whole text in one deflate call. That needs an output buffer large enough from the
// start, hence compressBound plus 64 bytes of room for the gzip header and trailer, which are
// longer than the zlib ones.
std::string gzip(const std::string& texto) {
  z_stream z{};
  // Window bits of 15 + 16 ask zlib for its largest window and a gzip wrapper instead of a zlib
  // one, to match the Content-Encoding the handler states.
  deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  std::string saida(compressBound(uLong(texto.size())) + 64, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(texto.data()));
  z.avail_in = uInt(texto.size());
  z.next_out = reinterpret_cast<Bytef*>(saida.data());
  z.avail_out = uInt(saida.size());
  deflate(&z, Z_FINISH);
  // total_out lives in the stream, so the string is cut to it before deflateEnd.
  saida.resize(z.total_out);
  deflateEnd(&z);
  return saida;
}

// The payload inside "return" is XML escaped as text, so unwrapping it has to undo exactly one
// level of escaping. The accented "Recepção" shows that UTF-8 survives the trip.
const char* kRespostaSoap =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
    "<RecepcionarResponse xmlns=\"urn:nfse\"><return>&lt;Resposta&gt;&lt;Protocolo&gt;123&lt;/Protocolo&gt;"
    "&lt;Obs&gt;Recepção&lt;/Obs&gt;&lt;/Resposta&gt;</return></RecepcionarResponse></soap:Body></soap:Envelope>";

// A SOAP 1.1 fault: faultcode and faultstring carry no prefix and sit directly under the Fault
// element.
const char* kFalha11 =
    "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
    "<faultcode>soap:Server</faultcode><faultstring>Lote "
    "inválido</faultstring></soap:Fault></soap:Body></soap:Envelope>";

// A SOAP 1.2 fault: code and message sit one level deeper, in Code/Value and Reason/Text, and the
// prefix is "env", so a reader tied to the 1.1 names or to the "soap" prefix would miss them.
const char* kFalha12 =
    "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\"><env:Body><env:Fault>"
    "<env:Code><env:Value>env:Sender</env:Value></env:Code><env:Reason><env:Text xml:lang=\"pt\">Certificado "
    "recusado</env:Text></env:Reason></env:Fault></env:Body></env:Envelope>";

// Points the process-wide settings at the test certificates once per suite. The suite of the
// derived fixture runs the same setup again. The values stay in place afterwards, so a test that
// changes another setting has to undo it itself.
class Transporte : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const Pki& p = pki();
    Settings::current().setValue("HttpCAArquivo", p.caPem());
    Settings::current().setValue("NfseCertificadosPasta", p.pasta);
    // The password's key ends in the certificate's file name, so renaming the file means renaming
    // this key.
    Settings::current().setValue("NfseSenhaCertificado_cliente.p12", nfse_teste::kSenhaPfx);
    Settings::current().sync();
    TnUtilNFSE::EsquecerCertificado();
  }
  // Gives each test an empty log folder named after it. In a parameterized test the name holds a
  // "/", which makes a nested folder, so mkpath is used to create the parents too. A second call
  // in the same test erases the logs written so far, so call it once, before the exchange.
  QString pastaLog() const {
    const QString pasta =
        QDir(pki().pasta).filePath(QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    QDir(pasta).removeRecursively();
    QDir().mkpath(pasta);
    return pasta;
  }
  static QString ler(const QString& arquivo) { return Nutilarquivo::LerArquivo(arquivo); }
  using Pki = nfse_teste::Pki;
};

// A generated binding's call wrapper: one operation, document/literal.
class TWsdlServicoTeste : public TWsdlServico {
 public:
  using TWsdlServico::TWsdlServico;
  // The operation's name replaces %operationName%: RecepcionarLoteRps travels with the action
  // "urn:nfse/RecepcionarLoteRps".
  SoapBinding binding{.targetNamespace = "urn:nfse",
                      .versao = SoapVersion::Soap11,
                      .estilo = SoapStyle::DocumentLiteral,
                      .acao = "urn:nfse/%operationName%"};
  // Builds the envelope, posts it and returns the content of "return". The false on the part sends
  // the XML as escaped text. A fault in the answer leaves here as ESoapFault, raised while
  // unwrapping.
  QString Chamar(const QString& xml) override {
    const QString envelope = MontarEnvelope(binding, "RecepcionarLoteRps", {{"xmlEnvio", xml, false}});
    return TnSoapUtils::Desenvelopar(Postar(envelope, AcaoDaOperacao(binding, "RecepcionarLoteRps"), binding.versao),
                                     "return");
  }
};

}  // namespace

// Builds one operation in three forms, checks the telling fragments of each, then compares the
// whole with a golden file. The fragments say which rule broke; the golden files catch everything
// else.
TEST(Soap, EnvelopesOfBothVersionsAndStyles) {
  // The last field of a part decides how it is written: false escapes it as text, so "<cab"
  // becomes "&lt;cab", and true places it in the envelope as child elements. The lone "&" in the
  // first part makes it malformed as XML, so it can only travel escaped.
  const QList<SoapPart> partes{{"cabecalho", "<cab versao=\"1\">&</cab>", false},
                               {"dados", "<Lote><Id>1</Id></Lote>", true}};
  SoapBinding doc{.targetNamespace = "urn:nfse",
                  .versao = SoapVersion::Soap11,
                  .estilo = SoapStyle::DocumentLiteral,
                  .acao = "urn:nfse#%operationName%"};
  const QString e11 = MontarEnvelope(doc, "Enviar", partes);
  EXPECT_TRUE(e11.contains("xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\""));
  EXPECT_TRUE(
      e11.contains("<soap:Body><Enviar xmlns=\"urn:nfse\"><cabecalho>&lt;cab versao=&quot;1&quot;&gt;&amp;"
                   "&lt;/cab&gt;</cabecalho><dados><Lote><Id>1</Id></Lote></dados></Enviar></soap:Body>"));
  EXPECT_EQ(AcaoDaOperacao(doc, "Enviar"), "urn:nfse#Enviar");

  // Only the version changes, so what differs between e11 and e12 comes from the version alone.
  doc.versao = SoapVersion::Soap12;
  const QString e12 = MontarEnvelope(doc, "Enviar", partes);
  EXPECT_TRUE(e12.contains("xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\""));
  EXPECT_EQ(VersaoDoEnvelope(e12), SoapVersion::Soap12);

  // RPC style puts the operation under a prefix of its own (ns1) with an encodingStyle, and gives
  // each escaped part an xsi:type, where document style uses a default namespace and no types.
  const SoapBinding rpc{
      .targetNamespace = "urn:rpc", .versao = SoapVersion::Soap11, .estilo = SoapStyle::RpcEncoded, .acao = {}};
  const QString er = MontarEnvelope(rpc, "Consultar", partes);
  EXPECT_TRUE(er.contains(
      "<ns1:Consultar xmlns:ns1=\"urn:rpc\" soap:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
      "<cabecalho xsi:type=\"xsd:string\">&lt;cab"));
  EXPECT_TRUE(test::XmlIgualAoGolden("nfse_transporte/envelope_doc11.xml", e11));
  EXPECT_TRUE(test::XmlIgualAoGolden("nfse_transporte/envelope_doc12.xml", e12));
  EXPECT_TRUE(test::XmlIgualAoGolden("nfse_transporte/envelope_rpc.xml", er));
  // Each envelope is well-formed and its escaped part comes back as written.
  for (const QString& e : {e11, e12, er}) {
    TnXMLDocument d;
    d.LoadFromXML(e);
    // local-name() finds the part whatever namespace it ended up in: the document envelopes give
    // it the operation's default namespace, the RPC one gives it none.
    EXPECT_EQ(TnXmlUtils::GetText(d.DocumentElement(), "//*[local-name()='cabecalho']"), "<cab versao=\"1\">&</cab>");
  }
}

// The binding's charset has to show up in three places that must agree: the XML declaration, the
// bytes of the body and the Content-Type. Reading an answer goes the other way, from bytes and
// declared encoding back to text.
TEST(Soap, AnIso88591EnvelopeTravelsAndIsReadInItsOwnEncoding) {
  const SoapBinding b{.targetNamespace = "urn:x", .estilo = SoapStyle::RpcEncoded, .charset = "ISO-8859-1"};
  const QString envelope = MontarEnvelope(b, "op", {{"texto", "Ação"}});
  EXPECT_TRUE(envelope.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
  const HttpRequest r = PedidoSoap("https://x/", envelope, "a", SoapVersion::Soap11);
  // In ISO-8859-1 "ç" and "ã" are one byte each, E7 and E3. The default binding further down sends
  // the same word with two bytes for each, C3 A7 and C3 A3.
  EXPECT_TRUE(r.corpo.contains("A\xe7\xe3o"));
  // The check reads the first header by index, so PedidoSoap has to keep Content-Type at the front
  // of the list.
  EXPECT_EQ(r.cabecalhos[0].second, "text/xml; charset=ISO-8859-1");
  EXPECT_TRUE(PedidoSoap("https://x/", MontarEnvelope({}, "op", {{"t", "Ação"}}), "a", SoapVersion::Soap11)
                  .corpo.contains("A\xc3\xa7\xc3\xa3o"));

  const QByteArray latin1 = QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><r>A\xe7\xe3o</r>");
  // With no Content-Type passed, the encoding comes from the XML declaration, here in lower case.
  EXPECT_EQ(TextoDaResposta(latin1), QString::fromLatin1(latin1));
  // Without a declaration, the charset of the Content-Type decides.
  EXPECT_EQ(TextoDaResposta("<r>A\xe7\xe3o</r>", "text/xml; charset=ISO-8859-1"), "<r>Ação</r>");
  // When neither names an encoding, the bytes are read as UTF-8.
  EXPECT_EQ(TextoDaResposta("<r>A\xc3\xa7\xc3\xa3o</r>", "text/xml"), "<r>Ação</r>");
}

TEST(Soap, UnwrapsTheNamedElementAndTurnsFaultsIntoErrors) {
  // An element that holds text is returned with its escapes undone, so the caller gets XML ready
  // to parse.
  EXPECT_EQ(TnSoapUtils::Desenvelopar(kRespostaSoap, "return"),
            "<Resposta><Protocolo>123</Protocolo><Obs>Recepção</Obs></Resposta>");
  // An element that holds other elements is returned as markup, and the text inside stays escaped.
  // The name may be given with its prefix.
  const QString corpo = TnSoapUtils::Desenvelopar(kRespostaSoap, "soap:Body");
  EXPECT_TRUE(corpo.startsWith("<RecepcionarResponse xmlns=\"urn:nfse\"><return>&lt;Resposta&gt;"))
      << corpo.toStdString();
  // An element that is not there gives an empty text, not an error; only a fault raises.
  EXPECT_EQ(TnSoapUtils::Desenvelopar(kRespostaSoap, "inexistente"), "");

  const struct {
    const char* texto;
    const char* codigo;
    const char* mensagem;
  } falhas[] = {{kFalha11, "soap:Server", "Lote inválido"}, {kFalha12, "env:Sender", "Certificado recusado"}};
  for (const auto& f : falhas) {
    try {
      TnSoapUtils::Desenvelopar(QString::fromUtf8(f.texto), "return");
      // Reached only if nothing was raised. ADD_FAILURE does not leave the test, so the other
      // version's fault is still tried.
      ADD_FAILURE() << "falha não levantada: " << f.codigo;
    } catch (const ESoapFault& e) {
      EXPECT_EQ(e.codigo(), QString::fromUtf8(f.codigo));
      EXPECT_EQ(e.texto(), QString::fromUtf8(f.mensagem));
      // texto() is the fault's own message and nothing else, while mensagem() may wrap it in more
      // words, so only containment is asked of it.
      EXPECT_TRUE(e.mensagem().contains(QString::fromUtf8(f.mensagem)));
    }
  }
}

// One row per sending entry point: each posts through the one exchange, with
// the wire headers of its version, and logs both messages.
struct Envio {
  const char* nome;  // names the logs too
  // Takes the bare body, sends it to the given address with logs in the given folder, and returns
  // the answer as the entry point hands it over.
  std::function<QString(const QString& corpo, const QString& url, const QString& pasta)> enviar;
  const char* tipo;  // Content-Type received
  const char* acao;  // SOAPAction received
  // Name of the file under nfse_transporte/. The three SOAP 1.1 rows share one, because every 1.1
  // entry point must put the same envelope on the wire for the same body.
  const char* golden;
};

// GoogleTest finds this by argument lookup and prints the row's name in messages instead of the
// raw bytes of the struct.
void PrintTo(const Envio& e, std::ostream* os) { *os << e.nome; }

const Envio kEnvios[] = {
    {"Envio_Lote_7",
     [](const QString& corpo, const QString& url, const QString& pasta) {
       // Init comes before the assignments, so nothing it sets can overwrite them.
       TnEnviarMensagemSoapRequest pedido;
       pedido.Init();
       pedido.Mensagem = EnvelopeComCorpo(corpo);
       pedido.Url = url;
       pedido.SoapAction = "urn:nfse/Recepcionar";
       pedido.PastaLog = pasta;
       pedido.NomeArquivoLog = "Envio_Lote_7";
       return EnviarMensagemSoapClass().Exec(pedido).Resposta;
     },
     "text/xml; charset=utf-8", "\"urn:nfse/Recepcionar\"", "envio_11.xml"},
    {"Consulta_Lote_7",
     [](const QString& corpo, const QString& url, const QString& pasta) {
       TnEnviarMensagemSoapRequest pedido;
       pedido.Init();
       // The version is stated twice, in the envelope and in the Soap12 flag further down, and the
       // two must agree. The envelope is already built when Exec gets it, so the flag is what
       // tells Exec which headers to send: in 1.2 the action moves into the Content-Type and
       // SOAPAction is absent, which the peer reads as an empty string.
       pedido.Mensagem = EnvelopeComCorpo(corpo, SoapVersion::Soap12);
       pedido.Url = url;
       pedido.SoapAction = "urn:nfse/Recepcionar";
       pedido.PastaLog = pasta;
       pedido.NomeArquivoLog = "Consulta_Lote_7";
       pedido.Soap12 = true;
       return EnviarMensagemSoapClass().Exec(pedido).Resposta;
     },
     "application/soap+xml; charset=utf-8; action=\"urn:nfse/Recepcionar\"", "", "envio_12.xml"},
    {"Cancelar_Nfse_55",
     [](const QString& corpo, const QString& url, const QString& pasta) {
       // Gets the bare body and an empty action; the envelope is added on the way. The header then
       // arrives as a pair of quotes, which differs from the empty string of a missing header.
       return TnUtilNFSE::EnviarMensagemSoap2(corpo, url, "", pasta, "Cancelar_Nfse_55");
     },
     "text/xml; charset=utf-8", "\"\"", "envio_11.xml"},  // SOAP 1.1 always carries the header
    {"Consultar_Situacao_3",
     [](const QString& corpo, const QString& url, const QString& pasta) {
       // Goes in empty and comes back holding the path of the certificate that was picked, so a
       // caller can pass it on to its next call.
       QString certificado;
       const QString r = TnUtilNFSE::EnviarMensagemSoap(corpo, url, "urn:nfse/Situacao", pasta, "Consultar_Situacao_3",
                                                        certificado, {.corpoSomente = true});
       EXPECT_EQ(certificado, pki().clientePfx());  // chosen and handed back
       return r;
     },
     "text/xml; charset=utf-8", "\"urn:nfse/Situacao\"", "envio_11.xml"},
};

// Adds the parameter through WithParamInterface because Transporte already derives from
// testing::Test; TestWithParam would bring in that base a second time.
class Troca : public Transporte, public ::testing::WithParamInterface<Envio> {};

// Posts one body through the row's entry point to a plain HTTP peer that records what arrives,
// then checks the answer, the headers, the envelope and the two log files.
TEST_P(Troca, PostsWithTheHeadersOfItsVersionAndLogsBothMessages) {
  const Envio& caso = GetParam();
  struct Recebido {
    std::string tipo, acao, corpo;
  };
  std::vector<Recebido> recebidos;
  std::mutex m;
  Peer peer(std::make_unique<httplib::Server>());
  peer.srv->Post("/ws", [&](const httplib::Request& req, httplib::Response& res) {
    // The handler runs on a thread of the server, hence the lock. The test thread reads the list
    // only after the exchange has returned.
    std::lock_guard<std::mutex> g(m);
    recebidos.push_back({req.get_header_value("Content-Type"), req.get_header_value("SOAPAction"), req.body});
    res.set_content(kRespostaSoap, "text/xml; charset=utf-8");
  });
  // Starts only after the route is registered, so no request can meet a server without it.
  peer.iniciar();
  const QString pasta = pastaLog();
  const QString corpo =
      "<EnviarLoteRpsEnvio xmlns=\"urn:nfse\"><Discriminacao>Serviço</Discriminacao></EnviarLoteRpsEnvio>";

  EXPECT_EQ(caso.enviar(corpo, peer.url("/ws", false), pasta), QString::fromUtf8(kRespostaSoap));
  // Has to be an ASSERT, since the lines after it index the first element. It also shows that the
  // request was posted once, with no repeat.
  ASSERT_EQ(recebidos.size(), 1u);
  EXPECT_EQ(recebidos[0].tipo, caso.tipo);
  EXPECT_EQ(recebidos[0].acao, caso.acao);
  const QString enviado = QString::fromStdString(recebidos[0].corpo);
  EXPECT_TRUE(enviado.contains("<soap:Body>" + corpo + "</soap:Body>"));
  EXPECT_TRUE(test::XmlIgualAoGolden(QStringLiteral("nfse_transporte/") + caso.golden, enviado));

  // Each log is named after the row, with _request.xml or _response.xml added.
  const QString req = QDir(pasta).filePath(QString(caso.nome) + "_request.xml");
  const QString resp = QDir(pasta).filePath(QString(caso.nome) + "_response.xml");
  ASSERT_TRUE(QFile::exists(req));
  ASSERT_TRUE(QFile::exists(resp));
  // Reads the raw bytes, because ler decodes the file and would hide which encoding it was written
  // in. "ç" must be C3 A7 on disk.
  QFile f(req);
  f.open(QIODevice::ReadOnly);
  EXPECT_TRUE(f.readAll().contains("Servi\xc3\xa7o")) << "UTF-8";
  EXPECT_EQ(ler(req), enviado);
  EXPECT_EQ(ler(resp), QString::fromUtf8(kRespostaSoap));
}

// A row's name becomes part of the test's name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Entradas, Troca, ::testing::ValuesIn(kEnvios),
                         [](const ::testing::TestParamInfo<Envio>& i) { return std::string(i.param.nome); });

// Checks both directions of trust: the server learns the client's name from its certificate, and
// the client refuses a server it cannot verify.
TEST_F(Transporte, HttpsVerifiesTheServerAndPresentsTheClientCertificate) {
  // The last argument makes this peer demand a client certificate; the peers that pass false
  // accept a client without one.
  Peer bom(ServidorTls(pki().servidorPem(), pki().servidorKey(), true));
  bom.srv->Post("/ws", [](const httplib::Request& req, httplib::Response& res) {
    // Echoes the name read from the certificate the client presented, so the answer proves which
    // certificate arrived.
    res.set_content("<ok>" + NomeDoCliente(req) + "</ok>", "text/xml");
  });
  bom.iniciar();
  const QString certificado = TnUtilNFSE::PegarCertificado(1);  // the folder's only one, no question
  EXPECT_EQ(certificado, pki().clientePfx());

  HttpRequest pedido;
  pedido.metodo = "POST";
  pedido.url = bom.url("/ws");
  pedido.corpo = "<a/>";
  // Loads the certificate into the request, as its PKCS#12 field; clearing that field further down
  // is enough to send without one.
  TTratador(certificado).OnNeedClientCertificate(pedido);
  EXPECT_EQ(HttpClient().send(pedido).corpo, "<ok>ESCRITORIO TESTE LTDA:12345678000195</ok>");

  // Without the certificate the server ends the handshake.
  HttpRequest semCertificado = pedido;
  semCertificado.certificadoPkcs12.clear();
  EXPECT_THROW(HttpClient().send(semCertificado), EHttp);

  // A server whose certificate names another host, and one of another CA.
  Peer outroHost(ServidorTls(pki().outroHostPem(), pki().outroHostKey(), false));
  // Neither of these two peers asks for a client certificate, so a failure can only come from
  // checking the server's.
  Peer outraCa(ServidorTls(pki().outraCaServidorPem(), pki().outraCaServidorKey(), false));
  for (Peer* p : {&outroHost, &outraCa}) {
    p->srv->Post("/ws", [](const httplib::Request&, httplib::Response& res) { res.set_content("<ok/>", "text/xml"); });
    p->iniciar();
    HttpRequest r = pedido;
    r.url = p->url("/ws");
    try {
      HttpClient().send(r);
      ADD_FAILURE() << "servidor não verificado aceito: " << r.url.toStdString();
    } catch (const EHttp& e) {
      EXPECT_TRUE(e.mensagem().contains("não é confiável")) << e.mensagem().toStdString();
      // Status 0 means that no HTTP answer was received: the connection ended before the request
      // was answered.
      EXPECT_EQ(e.status(), 0);
    }
  }
}

// Covers three failures: no answer in time, an error status with an ordinary body, and an error
// status whose body is a SOAP fault.
TEST_F(Transporte, TimeOutsAndErrorAnswersCarryStatusAndBody) {
  Peer peer(ServidorTls(pki().servidorPem(), pki().servidorKey(), false));
  peer.srv->Get("/lento", [](const httplib::Request&, httplib::Response& res) {
    // Answers after 1500 ms, five times the 300 ms the client allows, so the limit is reached even
    // on a slow machine.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    res.set_content("tarde", "text/plain");
  });
  peer.srv->Post("/erro", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content("<erro>Serviço indisponível</erro>", "text/xml");
  });
  peer.srv->Post("/falha", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content(kFalha11, "text/xml");
  });
  peer.iniciar();

  HttpRequest lento;
  lento.url = peer.url("/lento");
  lento.tempoLimiteMs = 300;
  try {
    HttpClient().send(lento);
    ADD_FAILURE() << "sem tempo limite";
  } catch (const EHttp& e) {
    EXPECT_TRUE(e.mensagem().contains("tempo limite")) << e.mensagem().toStdString();
  }

  HttpRequest erro;
  erro.metodo = "POST";
  erro.url = peer.url("/erro");
  try {
    HttpClient().send(erro);
    ADD_FAILURE() << "500 aceito";
  } catch (const EHttp& e) {
    // The exception keeps the status and the body, so a caller can still show what the server
    // said.
    EXPECT_EQ(e.status(), 500);
    EXPECT_EQ(QString::fromUtf8(e.corpo()), "<erro>Serviço indisponível</erro>");
    EXPECT_TRUE(e.mensagem().contains("500"));
  }
  // With true as the second argument, an error status comes back as an ordinary response instead
  // of being raised.
  EXPECT_EQ(HttpClient().send(erro, true).status, 500);

  // Through a call object: the fault is raised and the answer still logged.
  const QString pasta = pastaLog();
  // The peer answers 500 here too, but the body is a fault, so the caller gets ESoapFault with the
  // fault's text and the status, not the plain EHttp of the case before.
  TWsdlServicoTeste servico(peer.url("/falha"), "Envio_Lote_9", pasta);
  try {
    servico.ChamarAndLog("<Lote/>");
    ADD_FAILURE() << "falha SOAP não levantada";
  } catch (const ESoapFault& e) {
    EXPECT_EQ(e.status(), 500);
    EXPECT_EQ(e.texto(), "Lote inválido");
  }
  EXPECT_EQ(servico.PegarNomeArqLogResponse(), QDir(pasta).filePath("Envio_Lote_9_response.xml"));
  EXPECT_EQ(ler(servico.PegarNomeArqLogResponse()), QString::fromUtf8(kFalha11));
}

TEST_F(Transporte, FollowsRedirectsAndDecodesGzip) {
  const std::string grande(20000, 'x');
  // Written by the handler on the server's thread and read once send has returned. It is declared
  // before the peer, so it outlives the handler that refers to it.
  std::string aceita;
  Peer peer(ServidorTls(pki().servidorPem(), pki().servidorKey(), false));
  // Redirects to a path without a host, so the client has to resolve it against the address it
  // asked for.
  peer.srv->Get("/velho", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/novo"); });
  peer.srv->Get("/novo", [&](const httplib::Request& req, httplib::Response& res) {
    aceita = req.get_header_value("Accept-Encoding");
    res.set_header("Content-Encoding", "gzip");
    res.set_content(gzip(grande), "text/plain");
  });
  peer.iniciar();
  HttpRequest pedido;
  pedido.url = peer.url("/velho");
  const HttpResponse r = HttpClient().send(pedido);
  EXPECT_EQ(r.status, 200);
  EXPECT_TRUE(r.urlFinal.endsWith("/novo"));
  EXPECT_NE(aceita.find("gzip"), std::string::npos);
  // Never brotli: a server compresses a large answer with it far slower.
  EXPECT_EQ(aceita.find("br"), std::string::npos);
  // The body arrives already decoded: 20000 characters, not the short gzip stream that crossed the
  // wire.
  EXPECT_EQ(r.corpo.toStdString(), grande);
}

// A line of /proc/self/status in MiB: "VmHWM" the peak of resident memory
// since the last reset, "VmRSS" what is resident now.
long memoriaMiB(const char* campo) {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return -1;
  // For a line such as "VmHWM:   204800 kB", what follows the colon is trimmed, cut at the space
  // and divided by 1024, which gives 200. The result is -1 if the file does not open or has no
  // such line.
  for (const QByteArray& linha : status.readAll().split('\n'))
    if (linha.startsWith(QByteArray(campo) + ':'))
      return linha.mid(qsizetype(qstrlen(campo)) + 1).trimmed().split(' ').first().toLong() / 1024;
  return -1;
}
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own memory is no part of the run's: only what it adds counts.
constexpr bool kSoOQueAcrescenta = true;
#else
// In an ordinary build the baseline is zero, so the whole peak of the process is held against the
// bound.
constexpr bool kSoOQueAcrescenta = false;
#endif
// Writing 5 to clear_refs makes Linux lower the recorded peak to what is resident now. Without it,
// VmHWM would still show the highest point of everything that ran before.
void zerarPicoResidente() {
  QFile refs("/proc/self/clear_refs");
  if (refs.open(QIODevice::WriteOnly)) refs.write("5");
}

// 1 GiB of zeros, compressed as it goes: about a megabyte on the wire.
std::string bombaGzip() {
  z_stream z{};
  // Runs of one byte: the strategy that compresses them fastest, as small.
  deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_RLE);
  // One block of 1 MiB is fed 1024 times, so the gigabyte never exists in memory.
  const std::string zeros(1 << 20, '\0');
  std::string saida;
  char buf[1 << 16];
  for (int i = 0; i < 1024; ++i) {
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
    z.avail_in = uInt(zeros.size());
    // A full output buffer may mean that more is waiting inside zlib, so deflate is called until
    // it leaves room to spare; only then may the input be set again.
    do {
      z.next_out = reinterpret_cast<Bytef*>(buf);
      z.avail_out = sizeof buf;
      // Only the last block, number 1023, finishes the stream and writes its trailer. The others
      // let zlib keep its state from block to block.
      deflate(&z, i == 1023 ? Z_FINISH : Z_NO_FLUSH);
      saida.append(buf, sizeof buf - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  return saida;
}

// Three oversized answers must each stop at the limit with little memory used: one of unknown
// length, one of stated length, and one that is small on the wire but huge once decompressed.
// Client and server share the process, so the handlers have to be sparing with memory as well.
TEST_F(Transporte, AnAnswerPastTheLimitStopsTheReadingAndNamesTheLimit) {
  const std::string bomba = bombaGzip();
  // The compressed answer stays under 4 MiB, below the 8 MiB limit, so a client that counted only
  // the bytes received would let it through. The decompressed size is what has to be counted.
  ASSERT_LT(bomba.size(), 4u << 20);
  Peer peer(ServidorTls(pki().servidorPem(), pki().servidorKey(), false));
  // 700 MB sent in pieces, with no length stated beforehand.
  peer.srv->Post("/grande", [](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/xml", [](size_t enviado, httplib::DataSink& sink) {
      // Static, so every call sends the same 1 MiB block and the server adds almost nothing to the
      // memory measured.
      static const std::string pedaco(1 << 20, 'x');
      if (enviado >= 700u * 1000 * 1000) {
        sink.done();
        return true;
      }
      return sink.write(pedaco.data(), pedaco.size());
    });
  });
  // The same answer with its length stated.
  peer.srv->Post("/declarado", [](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(700u * 1000 * 1000, "text/xml", [](size_t, size_t tamanho, httplib::DataSink& sink) {
      static const std::string pedaco(1 << 20, 'x');
      // The stated length must be met exactly, so the last piece is cut to what remains.
      return sink.write(pedaco.data(), std::min(tamanho, pedaco.size()));
    });
  });
  peer.srv->Post("/bomba", [&](const httplib::Request&, httplib::Response& res) {
    res.set_header("Content-Encoding", "gzip");
    res.set_content(bomba, "text/xml");
  });
  peer.srv->Post("/pequena", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(3 << 20, 'y'), "text/xml");
  });
  peer.iniciar();

  for (const char* caminho : {"/grande", "/declarado", "/bomba"}) {
    SCOPED_TRACE(caminho);
    zerarPicoResidente();
    // Taken after the peak is reset, so under the sanitizer the difference shows only what this
    // exchange adds.
    const long antes = kSoOQueAcrescenta ? memoriaMiB("VmRSS") : 0;
    HttpRequest pedido;
    pedido.metodo = "POST";
    pedido.url = peer.url(caminho);
    try {
      HttpClient().send(pedido);
      ADD_FAILURE() << "leu a resposta inteira";
    } catch (const EHttp& e) {
      EXPECT_EQ(e.mensagem(),
                "A resposta do servidor 127.0.0.1 passou do limite de 8 MiB (configuração "
                "\"HttpLimiteRespostaMiB\"); a leitura foi interrompida.");
      // What was read before the stop is dropped, so no caller mistakes a cut answer for a whole
      // one.
      EXPECT_TRUE(e.corpo().isEmpty());
    }
    // Holding a whole answer would take some 667 MiB for the 700 MB ones and 1024 MiB for the gzip
    // one. A bound of 150 leaves room for the process itself and still tells the cases apart.
    EXPECT_LT(memoriaMiB("VmHWM") - antes, 150);
  }

  // An answer under the limit is read whole; the setting lowers or raises it.
  HttpRequest pedido;
  pedido.metodo = "POST";
  pedido.url = peer.url("/pequena");
  // 3 MiB passes under the limit of 8, fails under 2 and passes again under 4. The same client
  // code runs each time, so a change to the setting takes effect on the next request.
  EXPECT_EQ(HttpClient().send(pedido).corpo.size(), 3 << 20);
  Settings::current().setValue("HttpLimiteRespostaMiB", 2);
  EXPECT_THROW(HttpClient().send(pedido), EHttp);
  Settings::current().setValue("HttpLimiteRespostaMiB", 4);
  EXPECT_EQ(HttpClient().send(pedido).corpo.size(), 3 << 20);
  // The settings are shared by the whole process; left in place, this value would change the limit
  // for later tests.
  Settings::current().remove("HttpLimiteRespostaMiB");
}

// Sends secrets that are known in different ways through two entry points, has the peer echo one
// back, and searches every log file for all of them.
TEST_F(Transporte, LogsHoldNoPasswordTokenOrKey) {
  const QString senha = "S3nha-Da-Prefeitura!";
  const QString token = "tok-9f8e7d6c5b4a";
  ExchangeLog::RegistrarSegredo(senha);
  TCfgNfse cfg;  // a token read from the configuration is hidden from then on
  cfg.configuracoes = "UrlEnvio=https://127.0.0.1/\r\nToken=" + token;
  // This read is also what makes the token known as a secret, so the test stops here if it fails.
  // The lookup ignores case: "token" finds "Token=".
  ASSERT_EQ(cfg.ExtrairURLDaCfgNfse("token"), token);
  Peer peer(ServidorTls(pki().servidorPem(), pki().servidorKey(), true));
  peer.srv->Post("/ws", [&](const httplib::Request& req, httplib::Response& res) {
    // The peer echoes what it got, secrets included, as some services do.
    res.set_content(
        std::string("<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                    "<soap:Body><return>") +
            "eco " + token.toStdString() + "</return></soap:Body></soap:Envelope>",
        "text/xml");
  });
  peer.iniciar();
  const QString pasta = pastaLog();
  TWsdlServicoTeste servico(peer.url("/ws"), "Envio_Lote_10", pasta);
  servico.FCertificado = TnUtilNFSE::PegarCertificado(1);
  // The password was registered by hand and the token by reading the configuration. The
  // client_secret value was never registered, so the logs can only hide it by recognising the
  // field around it.
  const QString pedido = "<Lote><Login>escritorio</Login><Senha>" + senha + "</Senha><Token>" + token +
                         "</Token><Credenciais>{\"client_secret\": \"abc123xyz\"}</Credenciais></Lote>";
  EXPECT_EQ(servico.ChamarAndLog(pedido), "eco " + token);  // the answer itself is not altered
  QString certificado;
  TnUtilNFSE::EnviarMensagemSoap(pedido, peer.url("/ws"), "urn:x", pasta, "requisicao_soap_Enviar", certificado);
  EXPECT_EQ(certificado, servico.FCertificado);  // chosen once, handed back

  int arquivos = 0;
  for (QDirIterator it(pasta, QDir::Files); it.hasNext();) {
    const QString arquivo = it.next();
    const QString texto = ler(arquivo);
    ++arquivos;
    // The certificate's password is searched for too, though no message carries it.
    for (const QString& segredo : {senha, token, QString("abc123xyz"), nfse_teste::kSenhaPfx})
      EXPECT_FALSE(texto.contains(segredo)) << arquivo.toStdString() << " contém " << segredo.toStdString();
  }
  // Two exchanges with a request and a response each make four files. Without this count, an empty
  // folder would pass the loop above.
  EXPECT_EQ(arquivos, 4);
  // Hiding must stay narrow: the login beside the password is still readable in the log.
  EXPECT_TRUE(ler(QDir(pasta).filePath("Envio_Lote_10_request.xml")).contains("<Login>escritorio</Login>"));
}

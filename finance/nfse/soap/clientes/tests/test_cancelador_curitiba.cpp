// Curitiba's cancellation against the recording fake: the signature verifies
// on the request as it went, the answer read into the record; and its query
// documents valid against the ABRASF 1.0 schema.
#include <platform/files.h>
#include <platform/nfse.h>
#include <platform/settings.h>
#include <platform/xml.h>
#include <platform/xmldsig.h>

#include <QDir>
#include <gtest/gtest.h>

#include "ZuliCanceladorNFSePR0094.h"
#include "ZuliEnviadorLoteRPS.h"
#include "ZuliWebServicePR0094.h"
#include "nfse_fake.h"

using namespace platform;
using namespace zuli::nfse::soap;
using platform::test::FakeNfse;

namespace {

// Configures the client and also keys the fake's replies, so the request and its prepared answer
// meet under the same action.
const std::string Acao = "http://www.e-governeapps2.com.br/CancelarNfse";

// Puts corpo in as raw XML, neither escaped nor checked. Cases that need another Body, or no
// envelope at all, write out the whole answer instead.
std::string Env(const std::string& corpo) {
  return "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><CancelarNfseResponse>"
         "<CancelarNfseResult>" +
         corpo + "</CancelarNfseResult></CancelarNfseResponse></soap:Body></soap:Envelope>";
}

// One fake serves the whole suite, made on first use. Requests and replies would carry over from
// test to test, which is why SetUp clears it.
FakeNfse& Fake() {
  static FakeNfse f;
  return f;
}

class CanceladorCuritiba : public ::testing::Test {
 protected:
  // The order counts: the test certificates are put in place first, then the remembered
  // certificate is forgotten, and only afterwards do the tests call PegarCertificado.
  static void SetUpTestSuite() {
    nfse_teste::UsarCertificados();
    TnUtilNFSE::EsquecerCertificado();
  }
  void SetUp() override { Fake().Limpar(); }

  // Hands out a new client per call, owned by the caller, with the address and action of the fake
  // and the certificate set straight on the field. Tests use it as a temporary, so what they check
  // afterwards is the returned record or the fake.
  static std::unique_ptr<TCanceladorNFSePR0094> Cancelador() {
    auto c =
        std::make_unique<TCanceladorNFSePR0094>(1, QDir(nfse_teste::pki().pasta).filePath("canc_curitiba"), nullptr);
    c->Configurar(Fake().url("/curitiba"), QString::fromStdString(Acao));
    c->FCertificado = TnUtilNFSE::PegarCertificado();
    return c;
  }
  // The municipal registration holds & and < on purpose: the request has to carry it as
  // 12&amp;3&lt; and still be well-formed. The number is a parameter so that a test can pass a
  // blank one.
  static TNFSeGerada Nota(const QString& numero = "2026000055") {
    TNFSeGerada n;
    n.numeroNfse = numero;
    n.cnpjPrestador = "11222333000181";
    n.inscricaoMunicipal = "12&3<";
    n.codigoMunicipio = "4106902";
    return n;
  }
};

TEST_F(CanceladorCuritiba, ABlankNumberStopsBeforeAnythingIsSent) {
  // A try block instead of EXPECT_THROW, because the message is checked too. ADD_FAILURE covers
  // the case where nothing is thrown; an exception of another type leaves the test and fails it.
  try {
    Cancelador()->Cancelar(Nota("  "));
    ADD_FAILURE();
  } catch (const ENumeroNFSe& e) {
    EXPECT_EQ(e.mensagem(), "No Value.");
  }
  // The exception alone would not prove that the check comes before the call; the empty request
  // list does.
  EXPECT_TRUE(Fake().Pedidos().empty());
}

TEST_F(CanceladorCuritiba, TheSignatureVerifiesOnTheRequestAsSent) {
  Fake().Responder("/curitiba", Acao,
                   Env("<Cancelamento><Confirmacao><Pedido/><DataHoraCancelamento>2026-12-22T08:30:00"
                       "</DataHoraCancelamento></Confirmacao></Cancelamento>"));
  const TRetornoWS r = Cancelador()->Cancelar(Nota());
  EXPECT_TRUE(r.sucesso);
  // The answer's time has no offset, so 08:30 is expected as local time, which is what this
  // QDateTime constructor makes.
  EXPECT_EQ(r.dataCancelamento, QDateTime(QDate(2026, 12, 22), QTime(8, 30)));
  const auto pedidos = Fake().Pedidos();
  // ASSERT, because the lines below index the first request and must not run on an empty list.
  ASSERT_EQ(pedidos.size(), 1u);
  // rfind from position 0 is a prefix test: the SOAP 1.2 media type must come first, and
  // parameters such as a charset may follow it.
  EXPECT_EQ(pedidos[0].tipo.rfind("application/soap+xml", 0), 0u);
  const QString enviado = QString::fromStdString(pedidos[0].corpo);
  // Compared as literal text, so whitespace between the two elements or a further attribute before
  // the id would fail here even though the XML means the same.
  EXPECT_TRUE(enviado.contains("<Pedido><InfPedidoCancelamento id=\"c1\">"));
  EXPECT_TRUE(enviado.contains("<InscricaoMunicipal>12&amp;3&lt;</InscricaoMunicipal>"));
  EXPECT_EQ(XmlSigner::verificar(enviado), 1);

  // Compared as a whole list, so a second entry or another element's name fails as well as an
  // empty result.
  EXPECT_EQ(nfse_teste::VerificarAssinaturas(enviado), QStringList{"InfPedidoCancelamento"});
}

TEST_F(CanceladorCuritiba, TheAnswerDecidesAndNothingBreaksTheReading) {
  // None of these answers is a success. With two messages the first one's text is expected alone,
  // without "outra". An empty list, a confirmation without its date, a response without a result
  // and plain text all give the same generic message.
  const struct {
    std::string resposta;
    bool sucesso;
    const char* mensagem;
  } casos[] = {
      {Env("<ListaMensagemRetorno><MensagemRetorno><Codigo>E79</Codigo><Mensagem>NFS-e já cancelada</Mensagem>"
           "</MensagemRetorno><MensagemRetorno><Mensagem>outra</Mensagem></MensagemRetorno></ListaMensagemRetorno>"),
       false, "NFS-e já cancelada"},
      {Env("<ListaMensagemRetorno/>"), false, "Erro desconhecido"},
      {Env("<Cancelamento><Confirmacao/></Cancelamento>"), false, "Erro desconhecido"},
      {"<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Header/><soap:Body>"
       "<CancelarNfseResponse/></soap:Body></soap:Envelope>",
       false, "Erro desconhecido"},
      {"isto não é XML", false, "Erro desconhecido"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.resposta);
    // SetUp runs once for the whole test, so the loop clears the fake itself before registering
    // the next answer.
    Fake().Limpar();
    Fake().Responder("/curitiba", Acao, c.resposta);
    const TRetornoWS r = Cancelador()->Cancelar(Nota());
    EXPECT_EQ(r.sucesso, c.sucesso);
    // The expected texts are UTF-8 bytes with accents; fromUtf8 decodes them before the
    // comparison.
    EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
  }
  Fake().Limpar();
  // A fault is kept apart from the unreadable answers above: sent with status 500, it has to
  // surface as ESoapFault and not as a record with sucesso false.
  Fake().Responder("/curitiba", Acao,
                   "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\"><s:Body><s:Fault><s:Code><s:Value>"
                   "s:Receiver</s:Value></s:Code><s:Reason><s:Text>Falha interna</s:Text></s:Reason></s:Fault>"
                   "</s:Body></s:Envelope>",
                   500);
  EXPECT_THROW(Cancelador()->Cancelar(Nota()), ESoapFault);
}

TEST_F(CanceladorCuritiba, QueryDocumentsAreValidAbrasfOnceTheNamespaceIsMapped) {
  // Only the three values the query documents need are set. There is no address or certificate,
  // since the documents are built and checked here without being sent.
  TConsultadorLoteRPSEspecCuritibaPR c;
  c.CnpjPrestador = "11222333000181";
  c.InscrMunicPrestador = "12345";
  c.Protocolo = "ABC123";
  for (const char* op : {"ConsultarLoteRps", "ConsultarSituacaoLoteRps"}) {
    TnXMLDocument doc;
    doc.LoadFromXML(c.MontarConsulta(QLatin1String(op)));
    // The document's root is a wrapper; the schema describes the request element inside it, so the
    // first child is taken out and validated alone.
    QString envio = doc.DocumentElement().ChildElements().first().XML();
    // A schema matches elements by namespace as well as by name. Without this replacement the
    // city's own namespace would make the document unknown to the ABRASF schema, whatever its
    // content.
    envio.replace(NsCuritiba(), QStringLiteral("http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd"));
    // An empty list means no schema errors. The operation's name is printed on failure, as the
    // loop checks two documents.
    EXPECT_EQ(ValidarXmlSchema(envio, QStringLiteral(ZULI_XSD_DIR "/ABRASF/nfse.xsd")), QStringList()) << op;
  }
}

}  // namespace

namespace {

TEST_F(CanceladorCuritiba, TheSenderWantsAProtocolAndReadsAFaultAsAFailure) {
  const std::string acao = "http://www.e-governeapps2.com.br/RecepcionarLoteRps";
  const std::string env =
      "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
      "<RecepcionarLoteRpsResponse><RecepcionarLoteRpsResult>";
  const std::string fim = "</RecepcionarLoteRpsResult></RecepcionarLoteRpsResponse></soap:Body></soap:Envelope>";
  // A batch number without a protocol counts as a failure: the first two rows differ in the
  // protocol and the receipt date, and only the first succeeds. The third row is a fault, which
  // the sender returns as a record, whereas the cancellation throws.
  const struct {
    std::string resposta;
    int status;
    bool sucesso;
    const char* protocolo;
  } casos[] = {
      {env +
           "<NumeroLote>7</NumeroLote><DataRecebimento>2026-12-22T08:00:00</DataRecebimento><Protocolo>P-77"
           "</Protocolo>" +
           fim,
       200, true, "P-77"},
      {env + "<NumeroLote>7</NumeroLote>" + fim, 200, false, ""},
      {"<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\"><s:Body><s:Fault><s:Code><s:Value>s:Receiver"
       "</s:Value></s:Code><s:Reason><s:Text>Lote fora do padrão</s:Text></s:Reason></s:Fault></s:Body>"
       "</s:Envelope>",
       500, false, ""},
  };
  for (const auto& c : casos) {
    Fake().Limpar();
    Fake().Responder("/curitiba", acao, c.resposta, c.status);
    TEnviadorLoteRPSPR0094 e(QDir(nfse_teste::pki().pasta).filePath("envio_curitiba") + u'/', 7);
    e.FUrl = Fake().url("/curitiba");
    e.FSoapAction = QString::fromStdString(acao);
    // A minimal batch is enough, as the fake answers by address and action; the content only has
    // to be recognisable in the body afterwards.
    e.FXMLLoteRPS = "<EnviarLoteRpsEnvio xmlns=\"urn:c\"><LoteRps Id=\"L7\"/></EnviarLoteRpsEnvio>";
    e.FCertSelecionado = TnUtilNFSE::PegarCertificado();
    const TRetornoWS r = e.Enviar();
    EXPECT_EQ(r.sucesso, c.sucesso);
    EXPECT_EQ(r.protocolo, QLatin1String(c.protocolo));
    // Only the fault's text is pinned down; for the row without a protocol the test asks just for
    // failure and an empty protocol.
    if (c.status == 500) EXPECT_EQ(r.mensagem, QStringLiteral("Lote fora do padrão"));
    ASSERT_EQ(Fake().Pedidos().size(), 1u);
    // The batch must follow the Body tag directly, with no operation element wrapped around it.
    EXPECT_NE(Fake().Pedidos()[0].corpo.find("<soap:Body><EnviarLoteRpsEnvio"), std::string::npos);
  }
}

}  // namespace

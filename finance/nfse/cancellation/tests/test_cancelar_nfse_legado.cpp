// The cancellation routines of the older NFS-e systems: each request against
// its golden file, schema and signature, then each routine against a
// loopback municipality, a recording component or a fake desktop client.
#include <platform/clock.h>
#include <platform/error.h>
#include <platform/files.h>
#include <platform/http.h>
#include <platform/settings.h>
#include <platform/soap.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <mutex>

#include "ZuliCancelamentoLegado.h"
#include "ZuliCancelarNfseAbrasfGenerico.h"
#include "ZuliWsdlServicoGenerico.h"
#include "cancelamento_nfse_fixture.h"
#include "golden.h"
#include "nfse_fake.h"
#include "nfse_pki.h"
#include "qtprint.h"
#include "testclock.h"

using namespace platform;
using namespace zuli::nfse;
using namespace zuli::cancelamento;
using platform::test::FakeNfse;

namespace {

// SOAP 1.1 wrapper for the answers the fake municipality gives. Env and FimEnv have to stay above
// Fault, which is built from them during static initialisation; within one source file that runs
// in order of definition.
const std::string Env = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>";
const std::string FimEnv = "</s:Body></s:Envelope>";
std::string Envelope(const std::string& corpo) { return Env + corpo + FimEnv; }
// The faultstring is the text the tests look for among the process messages. Its queued answers
// carry HTTP status 500, so the reason has to be read from the body of a failed request.
const std::string Fault =
    Envelope("<s:Fault><faultcode>s:Server</faultcode><faultstring>Lote inexistente</faultstring></s:Fault>");
// Kept without an envelope so that each test can wrap it itself. Its DataHora is the date expected
// in NFSECANCELAMENTODATA, 2026-12-22, which shows that the stored date comes from the answer.
const std::string ConfirmacaoBetha =
    "<CancelarNfseResposta><Cancelamento><Confirmacao><DataHora>2026-12-22T08:00:00</DataHora></Confirmacao>"
    "</Cancelamento></CancelarNfseResposta>";

// Takes the signature out before a golden comparison, as the signature itself is verified
// separately. Works on a copy because remove changes the string in place.
QString SemAssinatura(const QString& xml) {
  // The prefix is optional, and the space or > after the name keeps SignatureValue or
  // SignatureMethod from matching as the start. The match is greedy and spans line breaks: it runs
  // from the first opening tag to the last closing one, so anything between two signatures would
  // go too.
  static const QRegularExpression assinatura(QStringLiteral("<(\\w+:)?Signature[ >].*</(\\w+:)?Signature>"),
                                             QRegularExpression::DotMatchesEverythingOption);
  return QString(xml).remove(assinatura);
}

// The invoice behind the request cases. The golden files and the values typed in the cases depend
// on these literals, so a change here has to be made there too. The verification code holds an
// ampersand on purpose: the request must escape it for the parsed value to read AB&12 again.
TnNFSe Entrada() {
  TnNFSe e;
  e.codigoEscrit = 1;
  e.serie = "    A";
  e.numero = "000005";
  e.numeroNfse = "202600000000055";
  e.cnpjPrestador = "11222333000181";
  e.inscricaoMunicipal = "12345";
  e.codigoMunicipio = "4205407";
  e.codigoVerificacao = "AB&12";
  return e;
}

// Shared ground of the routine tests: one NFS-e system configured for office 1, invoices numbered
// from 1, and readers for what the run wrote back.
class CancelarLegado : public zuli::test::BaseCancelamentoNfse {
 protected:
  // Moves every municipality to the given system and links office 1 to a new configuration. The
  // code is always 1, so a test that needs a second configuration runs SetUp again first to clear
  // the earlier one.
  void sistema(int codigo, const QStringList& chaves, const char* ambiente = "2") {
    FConexao->ExecuteDirect("UPDATE MUNICIPIO SET SISTEMANFSE = ?", {codigo});
    // The password stored here is the literal that semSegredosNosLogs searches for; change both
    // together. The keys go in as one text of name=value lines separated by CRLF.
    FConexao->ExecuteDirect(
        "INSERT INTO CFGNFSE (CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE, SENHA, CONFIGURACOES)"
        " VALUES (1, 'Teste', ?, 'segredo-123', ?)",
        {QString::fromLatin1(ambiente), chaves.join("\r\n")});
    FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = 1 WHERE CODIGOESCRIT = 1");
  }
  // Invoices 1..n; those in `semNumero` have no NFS-e, the others 100 + invoice.
  void notas(int n, QList<int> semNumero = {}) {
    // notas(4, {2}) gives NFS-e 101, 103 and 104 to invoices 1, 3 and 4, and a null number to
    // invoice 2. The routines take them from the highest number down, so queued answers belong to
    // invoice n first.
    for (int i = 1; i <= n; ++i) {
      nota(i);
      complemento(i, semNumero.contains(i) ? QVariant() : QVariant(QString::number(100 + i)));
    }
  }
  // Filters by invoice number alone. A test that adds another office's row with the same number
  // has to query with CODIGOESCRIT itself.
  QString status(int n) { return valor("SERVICONOTACOMPLEM", "NFSESTATUS", QStringLiteral("NUMERONS = %1").arg(n)); }
  // Reduced to the day, so an answer dated 2026-12-22T08:00:00 compares equal to 2026-12-22.
  QDate dataCanc(int n) {
    return nDMSQLDataSet()
        .PegarValorCampo("SERVICONOTACOMPLEM", "NFSECANCELAMENTODATA", QStringLiteral("NUMERONS = %1").arg(n))
        .toDate();
  }
  // Every file the run left in its folder holds no secret.
  void semSegredosNosLogs() {
    // Looks for the password written by sistema and for the token issued by the fake Softplan
    // server, the two secrets these runs handle.
    for (const QString& f : Nutilarquivo::FindFileInDir(FPasta.path(), "*", true)) {
      const QString t = Nutilarquivo::LerArquivo(f);
      EXPECT_FALSE(t.contains("segredo-123")) << f.toStdString();
      EXPECT_FALSE(t.contains("tok-XYZ")) << f.toStdString();
    }
  }
  static std::unique_ptr<TWsdlServico> Generico(const QString& url, const QString& pasta, const QString& elemento) {
    // Built with new because make_unique cannot forward the empty braces as arguments.
    return std::unique_ptr<TWsdlServico>(new TWsdlServicoGenerico(url, {}, {}, elemento, {}, {}, pasta, false));
  }
};

// ---- the requests --------------------------------------------------------------

struct CasoPedido {
  // Also becomes the suffix of the test name, so it must be unique in the list and hold only
  // letters, digits or underscores.
  const char* nome;
  // Returns the request as it would be sent, already signed when the system signs. Each system
  // signs in its own way, so the signing belongs to the case and not to the test body.
  std::function<QString(const QString& cert)> montar;
  // File name without its extension, under the cancelamento folder of the golden files.
  const char* golden;
  // The test looks at the first character of this field and of the next one, so "none" has to be
  // an empty string and never a null pointer.
  const char* xsd;                                // empty: no schema applies
  const char* assinado;                           // local name of the signed element; empty: unsigned
  // A second check independent of the golden: a golden file regenerated from a wrong request would
  // still fail against these.
  std::vector<platform::test::ValorXml> valores;  // typed from the system's layout and Entrada()
};

// One test body for all systems; the parameter carries everything that differs between them.
class PedidosLegado : public CancelarLegado, public ::testing::WithParamInterface<CasoPedido> {};

// Four separate checks on one request: text against the golden, typed values, schema and
// signature. The first three are expectations, so one run shows every way in which a request is
// off.
TEST_P(PedidosLegado, IsAsTheGoldenValidAndSigned) {
  const CasoPedido& c = GetParam();
  const QString cert = TnUtilNFSE::PegarCertificado(1);
  const QString pedido = c.montar(cert);
  // Only this comparison drops the signature. The values, the schema and the signature check all
  // see the request complete.
  EXPECT_TRUE(
      platform::test::XmlIgualAoGolden(QStringLiteral("cancelamento/%1.xml").arg(c.golden), SemAssinatura(pedido)));
  EXPECT_TRUE(platform::test::XmlTemValores(pedido, c.valores));
  if (*c.xsd) {
    // Validated with the signature in place, so the schema also judges where the signature stands.
    const QStringList erros = ValidarXmlSchema(pedido, QStringLiteral(ZULI_XSD_DIR "/") + c.xsd);
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
  }
  if (*c.assinado) {
    // Comparing the whole list demands exactly one valid signature, over the named element. A
    // second one, or one over another element, fails as well.
    EXPECT_EQ(nfse_teste::VerificarAssinaturas(pedido), QStringList{c.assinado}) << pedido.toStdString();
    // A signed request must not keep this marker text anywhere.
    EXPECT_FALSE(pedido.contains("{preencher}"));
  } else {
    // An unsigned request must not even carry an empty signature element, hence the search for the
    // bare word.
    EXPECT_FALSE(pedido.contains("Signature"));
  }
}

// A single space instead of an empty string: the Betha1 case expects no InscricaoMunicipal element
// at all, so a blank registration has to count as absent.
TnNFSe SemInscricao() {
  TnNFSe e = Entrada();
  e.inscricaoMunicipal = " ";
  return e;
}

// One case per request layout. The last argument names each test after its case, so a failure
// reads Softplan or IPM instead of an index.
INSTANTIATE_TEST_SUITE_P(
    Sistemas, PedidosLegado,
    ::testing::Values(CasoPedido{"Betha1",
                                 [](const QString& cert) {
                                   // This system's request is signed from a file: the unsigned XML
                                   // is saved as UTF-8 first, and the signer's return value is the
                                   // request under test.
                                   const QString f = QDir(Nutil::PegarDirTemp()).filePath("betha_golden.xml");
                                   Nutilarquivo::SalvarArquivoComoUTF8(
                                       PedidoBetha1("http://www.betha.com.br/e-nota", SemInscricao()), f);
                                   return TAssinadorXML().AssinarArquivo(f, cert, "InfPedidoCancelamento");
                                 },
                                 "betha1",
                                 "",
                                 "InfPedidoCancelamento",
                                 // The blank registration is left out.
                                 {{"namespace-uri(/*)", "http://www.betha.com.br/e-nota"},
                                  {"InfPedidoCancelamento/@Id", "canc1"},
                                  {"IdentificacaoNfse/Numero", "202600000000055"},
                                  {"IdentificacaoNfse/Cnpj", "11222333000181"},
                                  {"count(//*[local-name()='InscricaoMunicipal'])", "0"},
                                  {"IdentificacaoNfse/CodigoMunicipio", "4205407"},
                                  {"InfPedidoCancelamento/CodigoCancelamento", "1"}}},
                      CasoPedido{"Betha2",
                                 [](const QString& cert) {
                                   // This builder takes the generated NFS-e type, not TnNFSe, so
                                   // the values of Entrada are repeated by hand. It also receives
                                   // the certificate and signs by itself, which is why no signing
                                   // call follows.
                                   TNFSeGerada n;
                                   n.numeroNfse = "202600000000055";
                                   n.cnpjPrestador = "11222333000181";
                                   n.inscricaoMunicipal = "12345";
                                   n.codigoMunicipio = "4205407";
                                   return PedidoBetha2(n, cert);
                                 },
                                 "betha2",
                                 "ABRASF/nfse_v2_02.xsd",
                                 "InfPedidoCancelamento",
                                 {{"namespace-uri(/*)", "http://www.abrasf.org.br/nfse.xsd"},
                                  {"InfPedidoCancelamento/@Id", "1"},
                                  {"IdentificacaoNfse/Numero", "202600000000055"},
                                  {"IdentificacaoNfse/CpfCnpj/Cnpj", "11222333000181"},
                                  {"IdentificacaoNfse/InscricaoMunicipal", "12345"},
                                  {"IdentificacaoNfse/CodigoMunicipio", "4205407"},
                                  {"InfPedidoCancelamento/CodigoCancelamento", "1"}}},
                      CasoPedido{"NotaControl",
                                 [](const QString& cert) {
                                   // The tag to sign is given with its prefix, as it stands in the
                                   // document, while the case's signed element is compared by
                                   // local name. The two namespaces differ so that a mix-up
                                   // between the envelope part and the complex types would show.
                                   return GetCoDSAssinadorInstancia().AssinarTag(
                                       PedidoNotaControl(Entrada(), "http://nc/envio", "http://nc/tipos"),
                                       "tc:InfPedidoCancelamento", cert);
                                 },
                                 "notacontrol",
                                 "",
                                 "InfPedidoCancelamento",
                                 // Whatever the invoice's municipality, "999".
                                 {{"namespace-uri(/*)", "http://nc/envio"},
                                  {"namespace-uri(//*[local-name()='InfPedidoCancelamento'])", "http://nc/tipos"},
                                  {"InfPedidoCancelamento/@id", "idInfPedCanc"},
                                  {"IdentificacaoNfse/Numero", "202600000000055"},
                                  {"IdentificacaoNfse/Cnpj", "11222333000181"},
                                  {"IdentificacaoNfse/InscricaoMunicipal", "12345"},
                                  {"IdentificacaoNfse/CodigoMunicipio", "999"},
                                  {"InfPedidoCancelamento/CodigoCancelamento", "5"}}},
                      CasoPedido{"Softplan",
                                 [](const QString& cert) {
                                   // The first argument ends up in nuAedf. The text needs a
                                   // variable of its own because the signing call below rewrites
                                   // it in place.
                                   QString x = PedidoSoftplan("123456", Entrada());
                                   TnUtilNFSE::AssinarTagXML(
                                       x, "xmlCancelamentoNfpse", cert,
                                       "TransformExcC14NWithComments;TransformEnvelopedSignature");
                                   return x;
                                 },
                                 "softplan",
                                 "",
                                 "xmlCancelamentoNfpse",
                                 {{"local-name(/*)", "xmlCancelamentoNfpse"},
                                  {"xmlCancelamentoNfpse/motivoCancelamento", "Cancelamento"},
                                  {"xmlCancelamentoNfpse/nuAedf", "123456"},
                                  {"xmlCancelamentoNfpse/nuNotaFiscal", "202600000000055"},
                                  {"xmlCancelamentoNfpse/codigoVerificacao", "AB&12"}}},
                      CasoPedido{"IPM",
                                 [](const QString&) { return PedidoIPM(Entrada()); },
                                 "ipm",
                                 "",
                                 "",
                                 {{"nfse/nf/numero", "202600000000055"},
                                  {"nfse/nf/situacao", "C"},
                                  {"nfse/prestador/cpfcnpj", "11222333000181"}}}),
    [](const auto& info) { return std::string(info.param.nome); });

// ---- Betha 1 ---------------------------------------------------------------------

class CancelarBetha1 : public CancelarLegado {
 protected:
  // The base must run first: it clears any earlier configuration, and sistema then inserts this
  // one.
  void SetUp() override {
    CancelarLegado::SetUp();
    sistema(2, {"CancelarNfseEnvio=" + fake.url("/betha"), "XmlNs=http://www.betha.com.br/e-nota"});
  }
  // Constructed with the test object, before SetUp, so its address is known when the configuration
  // is written. Each test gets a new one and counts its requests from zero.
  FakeNfse fake;
};

// A blank answer is tried again, up to four requests for the same invoice. Here the fourth brings
// the confirmation, and the three blanks must leave no mark on the outcome.
TEST_F(CancelarBetha1, ThreeBlankAnswersThenOneAndTheFourthIsUsed) {
  for (int i = 0; i < 3; ++i) fake.Responder("/betha", "", "");
  fake.Responder("/betha", "", Envelope(ConfirmacaoBetha));
  notas(1);
  // Another office's complement with the same series, number and NFS-e stays as it was.
  FConexao->ExecuteDirect(
      "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NFSENUMERO, NFSESTATUS)"
      " VALUES (2, 'A', 1, '101', '1')");
  // Operation 3 is the cancellation of the invoices created above.
  auto p = processo(3);
  p->Executar();
  EXPECT_EQ(fake.Pedidos().size(), 4u);
  // The write-back has to match the office as well as series and number; without that, the row of
  // office 2 would change too.
  EXPECT_EQ(valor("SERVICONOTACOMPLEM", "NFSESTATUS", "CODIGOESCRIT = 2"), "1");
  EXPECT_EQ(valor("SERVICONOTACOMPLEM", "NFSESTATUS", "CODIGOESCRIT = 1 AND NUMERONS = 1"), "2")
      << p->TextoMensagens().toStdString();
  // The day in the answer, which pins that the municipality's date is stored.
  EXPECT_EQ(dataCanc(1), QDate(2026, 12, 22));
  EXPECT_TRUE(contem(*p, "1 NFSe cancelada(s) com sucesso."));
  // The request inside the envelope is the one signed.
  const QString corpo = QString::fromStdString(fake.Pedidos().front().corpo);
  // Cuts the signed message out of the envelope as it travelled. Verifying the sent text, not the
  // text before wrapping, shows that putting it in the envelope did not disturb the signature.
  const qsizetype i = corpo.indexOf("<e:CancelarNfseEnvio"), f = corpo.indexOf("</soapenv:Body>");
  EXPECT_EQ(nfse_teste::VerificarAssinaturas(corpo.mid(i, f - i)), QStringList{"InfPedidoCancelamento"});
}

// The four attempts are all spent on invoice 2, the first in descending order. The run then gives
// up and never asks for invoice 1, hence 4 requests and not 8, but both invoices are listed for
// the user to cancel on the site.
TEST_F(CancelarBetha1, NoAnswerAtAllSendsTheUserToTheSite) {
  fake.Responder("/betha", "", "");
  notas(2);
  auto p = processo(3);
  p->Executar();
  const QString t = p->TextoMensagens();
  EXPECT_EQ(fake.Pedidos().size(), 4u);
  EXPECT_TRUE(t.contains("Não foi possível conectar ao sistema da prefeitura.")) << t.toStdString();
  EXPECT_TRUE(t.contains("Você precisará acessar o site da prefeitura para cancelar as seguintes NFSe: "));
  EXPECT_TRUE(t.contains("102 (A 000002)"));
  EXPECT_TRUE(t.contains("101 (A 000001)"));
  EXPECT_EQ(contar("SERVICONOTACOMPLEM", "NFSESTATUS = '2'"), 0);
}

// Invoices 5 and 4 are confirmed and 3 gets the fault, which ends the sending. Invoices 3, 2 and 1
// are then listed as pending, while the two confirmed ones are still written back and reported.
TEST_F(CancelarBetha1, AFaultOnTheThirdOfFiveListsTheRestThenTheSuccesses) {
  fake.Responder("/betha", "", Envelope(ConfirmacaoBetha));
  fake.Responder("/betha", "", Envelope(ConfirmacaoBetha));
  fake.Responder("/betha", "", Fault, 500);
  notas(5);
  auto p = processo(3);
  p->Executar();
  const QStringList l = linhas(*p);
  const QString t = l.join('\n');
  const qsizetype fault = l.indexOf(QRegularExpression(".*Lote inexistente"));
  const qsizetype site = l.indexOf(QRegularExpression(".*acessar o site da prefeitura.*"));
  const qsizetype ok = l.indexOf(QRegularExpression(".*2 NFSe cancelada\\(s\\) com sucesso\\."));
  ASSERT_GE(fault, 0) << t.toStdString();
  // The positions follow from the case: the fault line, the site line right after it, three
  // pending invoices below that, and so the success line four after the site line. The order among
  // the three is left open.
  ASSERT_EQ(site, fault + 1) << t.toStdString();
  ASSERT_EQ(ok, site + 4) << t.toStdString();
  for (const char* n : {"103 (A 000003)", "102 (A 000002)", "101 (A 000001)"})
    EXPECT_TRUE(l.mid(site + 1, 3).join('\n').contains(n)) << n;
  EXPECT_TRUE(l.mid(ok + 1).join('\n').contains("105 (A 000005)"));
  EXPECT_TRUE(l.mid(ok + 1).join('\n').contains("104 (A 000004)"));
  EXPECT_EQ(contar("SERVICONOTACOMPLEM", "NFSESTATUS = '2' AND NUMERONS IN (4, 5)"), 2);
  // The count above shows that 4 and 5 were cancelled; this one shows that no other invoice was.
  EXPECT_EQ(contar("SERVICONOTACOMPLEM", "NFSESTATUS = '2'"), 2);
  semSegredosNosLogs();
}

// Unlike a blank answer, a refusal or an unreadable one is neither repeated nor ends the run:
// invoices 5, 4 and 3 cost one request each.
TEST_F(CancelarBetha1, RefusalsUnreadableAnswersAndInvoicesWithoutNumber) {
  // Descending: 5 refused with a reason, 4 without any, 3 unreadable, 2 and 1 without number.
  fake.Responder("/betha", "",
                 Envelope("<CancelarNfseResposta><ListaMensagemRetorno><MensagemRetorno><Mensagem>Prazo expirado"
                          "</Mensagem></MensagemRetorno></ListaMensagemRetorno></CancelarNfseResposta>"));
  fake.Responder("/betha", "", Envelope("<CancelarNfseResposta><ListaMensagemRetorno/></CancelarNfseResposta>"));
  fake.Responder("/betha", "", "<<<isto não é xml");
  notas(5, {1, 2});
  auto p = processo(3);
  p->Executar();
  const QString t = p->TextoMensagens();
  // Three requests for five invoices: the two without an NFS-e number are never sent.
  EXPECT_EQ(fake.Pedidos().size(), 3u);
  EXPECT_EQ(contar("SERVICONOTACOMPLEM", "NFSESTATUS = '2'"), 0);
  // Once for each of 5, 4 and 3, whatever the kind of refusal. Invoices without number are
  // reported apart, with their count and a single piece of advice for the group.
  EXPECT_EQ(t.count("Não foi possível efetuar o cancelamento da NFSe nº ."), 3) << t.toStdString();
  EXPECT_TRUE(t.contains(" Motivo: Prazo expirado"));
  EXPECT_TRUE(t.contains(" Motivo: a prefeitura não informou o motivo."));
  EXPECT_TRUE(t.contains("A resposta da prefeitura não pôde ser lida"));
  EXPECT_EQ(t.count("Para mais informações, consulte o arquivo"), 3);
  EXPECT_TRUE(t.contains("2 nota(s) não está(ão) vinculada(s) a um número de NFSe."));
  EXPECT_TRUE(t.contains("A 000002"));
  EXPECT_EQ(t.count("Por favor, efetue a consulta do lote RPS que contém estas notas"), 1);
}

// ---- Betha 2 ---------------------------------------------------------------------

TEST_F(CancelarLegado, Betha2SkipsInvoicesWithoutNumberAndWritesBackAfterAnError) {
  FakeNfse fake;
  sistema(82, {"URLCancelamento=" + fake.url("/b2")});
  // Puts the test's client under the name the routine looks up. The registration has to stay alive
  // until Executar is over and be gone after the test, since the last test of this file counts on
  // the same name being absent.
  const ObjetoNfseRegistrar reg(QStringLiteral("TWsdlServicoBethaVersao2Cancelar"),
                                FabricaClienteCancelamento([](const QString& url, const QString& pasta, TnXMLDocument*,
                                                              TnSistemaNFSe) { return Generico(url, pasta, {}); }));
  fake.Responder("/b2", "", Envelope(ConfirmacaoBetha));
  fake.Responder("/b2", "", "", 503);
  notas(4, {4});
  auto p = processo(3);
  // The exception reaches the caller, but the messages gathered so far can still be read from the
  // process afterwards.
  EXPECT_THROW(p->Executar(), Error);
  const QString t = p->TextoMensagens();
  EXPECT_EQ(fake.Pedidos().size(), 2u);
  EXPECT_FALSE(t.contains("RPS não possui")) << t.toStdString();
  EXPECT_TRUE(t.contains("1 NFSe cancelada(s) com sucesso."));
  EXPECT_TRUE(t.contains("NFSe Nº 103 (    A 000003)") || t.contains("NFSe Nº 103 (A 000003)"));
  // Invoice 3 was cancelled at the municipality before the error, so its status has to be stored
  // even though the run raises.
  EXPECT_EQ(status(3), "2");
  EXPECT_EQ(contar("SERVICONOTACOMPLEM", "NFSESTATUS = '2'"), 1);
}

// ---- DSF ---------------------------------------------------------------------------

class Componente : public TnTransporteNfseDSF {
 public:
  // Holds references to the test's list and map, which must outlive the component. All calls
  // therefore land in the one list the test inspects, whichever instance received them.
  Componente(QStringList& c, const std::map<QString, QString>& r) : chamadas(c), respostas(r) {}
  void Ambiente(const QString& v) override { chamadas << "Ambiente=" + v; }
  void Operacao(const QString& v) override { chamadas << "Operacao=" + v; }
  void Sistema(const QString& v) override { chamadas << "Sistema=" + v; }
  void CnpjRemetente(const QString& v) override { chamadas << "CnpjRemetente=" + v; }
  void UrlServico(const QString& v) override { chamadas << "UrlServico=" + v; }
  void Municipio(const QString& v) override { chamadas << "Municipio=" + v; }
  // Records only whether a certificate was given, which keeps its content out of the expected list
  // and of failure output.
  void Certificado(const QString& v) override { chamadas << "Certificado=" + QString(v.isEmpty() ? "" : "*"); }
  // The number is kept because it selects the answer: it must be set before Executar and
  // RetornoCancelamento. A number missing from the map makes at throw, so an unplanned invoice
  // cannot pass unnoticed.
  void NumeroRps(const QString& v) override {
    rps = v;
    chamadas << "NumeroRps=" + v;
  }
  void ProtocoloLote(const QString& v) override { chamadas << "ProtocoloLote=" + v; }
  void CodigoVerificacao(const QString& v) override { chamadas << "CodigoVerificacao=" + v; }
  void InscricaoMunicipal(const QString& v) override { chamadas << "InscricaoMunicipal=" + v; }
  // Two ways of failing that the routine must tell apart: an EHttp is a connection that failed, a
  // plain Error is a request refused before it left. Other answers, blank included, let the call
  // succeed and are judged when read.
  void Executar() override {
    chamadas << "Executar";
    if (respostas.at(rps) == "falha") throw EHttp("Não foi possível conectar ao servidor dsf.exemplo.", 0, {});
    if (respostas.at(rps) == "recusa") throw Error("campo inválido");
  }
  QString RetornoCancelamento() override { return respostas.at(rps); }
  QStringList& chamadas;
  const std::map<QString, QString>& respostas;
  QString rps;
};

// Sucesso is true in refusals as well. An answer with errors must still leave the invoice
// uncancelled, so that header flag alone cannot decide the outcome.
QString RetornoDsf(const QString& canceladas, const QString& erros) {
  return "<RetornoCancelamentoNFSe><Cabecalho><Sucesso>true</Sucesso></Cabecalho><NotasCanceladas>" + canceladas +
         "</NotasCanceladas><Alertas/><Erros>" + erros + "</Erros></RetornoCancelamentoNFSe>";
}

// Checks the exact order of the member calls, then three outcomes in one run: cancelled, refused
// with reasons, and a blank answer that stops the rest.
TEST_F(CancelarLegado, DsfSetsEachMemberInOrderAndReadsItsAnswer) {
  sistema(7, {"URLAmbiente=https://dsf.exemplo/ws"});
  QStringList chamadas;
  const QString ok = RetornoDsf(
      "<Nota><Inscricao>1</Inscricao><Numero>105</Numero><CodigoVerificacao>CV-9"
      "</CodigoVerificacao></Nota>",
      "");
  const QString erro3 = RetornoDsf("",
                                   "<Erro><Codigo>E1</Codigo><Descricao>um</Descricao></Erro><Erro><Codigo>E2"
                                   "</Codigo><Descricao>dois</Descricao></Erro><Erro><Codigo>E3</Codigo>"
                                   "<Descricao>três</Descricao></Erro>");
  // Descending: 5 cancelled, 4 refused with three errors, 3 blank: 2 and 1 never tried.
  const std::map<QString, QString> respostas{
      {"000005", ok}, {"000004", erro3}, {"000003", " "}, {"000002", ok}, {"000001", ok}};
  const ObjetoNfseRegistrar reg(QString::fromLatin1(NomeTransporteDSF), FabricaTransporteDSF([&] {
                                  return std::make_unique<Componente>(chamadas, respostas);
                                }));
  FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET NFSECODIGOVERIF = NULL");
  notas(5);
  // Removes the output folder so that the routine has to create it, subfolders included, before it
  // can save the answer checked at the end.
  QDir(FPasta.path()).removeRecursively();
  auto p = processo(3);
  p->Executar();
  const QString t = p->TextoMensagens();
  // The city as the register's federal code whole, as the batch names it.
  const QStringList esperado{"Ambiente=2",
                             "Operacao=Cancelamento",
                             "Sistema=DSFNET",
                             "CnpjRemetente=11222333000181",
                             "UrlServico=https://dsf.exemplo/ws",
                             "Municipio=42054071",
                             "Certificado=*",
                             "NumeroRps=000005",
                             "ProtocoloLote=",
                             "CodigoVerificacao=V5",
                             "InscricaoMunicipal=12345",
                             "Executar"};
  // The first twelve entries belong to invoice 5, the first one processed.
  EXPECT_EQ(chamadas.mid(0, 12), esperado);
  // Twelve calls for each of invoices 5, 4 and 3. Invoices 2 and 1 add none, which proves that
  // they were not even prepared.
  EXPECT_EQ(chamadas.size(), 36);
  EXPECT_EQ(status(5), "2");
  // The code returned with the cancellation is stored in a column of its own, apart from the V5
  // sent in the request.
  EXPECT_EQ(valor("SERVICONOTACOMPLEM", "NFSECODIGOVERIFCANCEL", "NUMERONS = 5"), "CV-9");
  EXPECT_EQ(status(4), "1");
  EXPECT_EQ(status(3), "1");
  EXPECT_EQ(status(2), "1");
  const QStringList l = linhas(*p);
  const qsizetype recusa =
      l.indexOf(QRegularExpression(".*Não foi possível efetuar o cancelamento.*104 \\(A 000004\\)"));
  ASSERT_GE(recusa, 0) << t.toStdString();
  // value gives an empty string past the end of the list, so a missing line is reported as a
  // failed expectation and does not crash the test.
  EXPECT_TRUE(l.value(recusa + 1).endsWith("E1 - um"));
  EXPECT_TRUE(l.value(recusa + 2).endsWith("E2 - dois"));
  EXPECT_TRUE(l.value(recusa + 3).endsWith("E3 - três"));
  EXPECT_TRUE(
      t.contains("Ocorreu um erro desconhecido na tentativa de cancelar a NFSe relativo ao RPS 000003     A. "
                 "Por favor tente novamente"));
  // The summary stands after the blank answer too.
  EXPECT_TRUE(t.contains("1 NFSe cancelada(s) com sucesso."));
  // The file name joins the invoice number and the series padded to five characters: 000005
  // followed by four spaces and A.
  const QString arquivo = QDir(FPasta.path()).filePath("nfse/Canceladas/DSF_CANCELAMENTO_RETORNO_000005    A.xml");
  EXPECT_EQ(Nutilarquivo::LerArquivo(arquivo, false), ok);
}

TEST_F(CancelarLegado, DsfAFailingCallListsTheRestReportsTheDoneAndRaises) {
  sistema(7, {"URLAmbiente=https://dsf.exemplo/ws"});
  QStringList chamadas;
  // The children of Nota have other names than in the test above, and invoice 3 must still end up
  // cancelled, so those element names do not decide it.
  const QString ok = RetornoDsf("<Nota><I>1</I><N>105</N><C>CV</C></Nota>", "");
  // Invoice 1 has a good answer ready that must not be used: the failure on 2 ends the run, and 1
  // is listed with 2 as still to be cancelled.
  const std::map<QString, QString> respostas{{"000003", ok}, {"000002", "falha"}, {"000001", ok}};
  const ObjetoNfseRegistrar reg(QString::fromLatin1(NomeTransporteDSF), FabricaTransporteDSF([&] {
                                  return std::make_unique<Componente>(chamadas, respostas);
                                }));
  notas(3);
  auto p = processo(3);
  // The error is raised only after the pending list, the success summary and the write-back of
  // invoice 3, all checked below.
  EXPECT_THROW(p->Executar(), Error);
  const QString t = p->TextoMensagens();
  EXPECT_TRUE(t.contains("Não foi possível conectar ao sistema da prefeitura.")) << t.toStdString();
  EXPECT_TRUE(t.contains("102 (A 000002)"));
  EXPECT_TRUE(t.contains("101 (A 000001)"));
  EXPECT_TRUE(t.contains("1 NFSe cancelada(s) com sucesso."));
  EXPECT_EQ(status(3), "2");
}

// A request refused before it left: no word of a connection, the reason instead.
TEST_F(CancelarLegado, DsfUmPedidoRecusadoAntesDeSairNaoFalaEmConexao) {
  sistema(7, {"URLAmbiente=https://dsf.exemplo/ws"});
  QStringList chamadas;
  const std::map<QString, QString> respostas{{"000001", "recusa"}};
  const ObjetoNfseRegistrar reg(QString::fromLatin1(NomeTransporteDSF), FabricaTransporteDSF([&] {
                                  return std::make_unique<Componente>(chamadas, respostas);
                                }));
  notas(1);
  auto p = processo(3);
  // The run still raises here; only the explanation given to the user differs from that of a
  // failed connection.
  EXPECT_THROW(p->Executar(), Error);
  const QString t = p->TextoMensagens();
  EXPECT_FALSE(t.contains("Não foi possível conectar")) << t.toStdString();
  EXPECT_TRUE(t.contains("O pedido de cancelamento não foi enviado à prefeitura:")) << t.toStdString();
  EXPECT_TRUE(t.contains("campo inválido")) << t.toStdString();
}

// ---- NotaControl ---------------------------------------------------------------------

TEST_F(CancelarLegado, NotaControlReadsEachKindOfAnswer) {
  FakeNfse fake;
  sistema(3, {"URLAmbiente=" + fake.url("/nc"), "XmlNsCancelarNfseEnvio=http://nc/envio",
              "NsTiposComplexos=http://nc/tipos"});
  const ObjetoNfseRegistrar reg(
      QStringLiteral("GetServicosSoap"),
      FabricaClienteCancelamento([](const QString& url, const QString& pasta, TnXMLDocument*, TnSistemaNFSe) {
        // The answer comes wrapped in this element, which the client is told to look for.
        return Generico(url, pasta, "CancelarNfseResult");
      }));
  // Declares the tc prefix on the inner root, since the answer for invoice 4 uses it inside its
  // message.
  const auto resposta = [](const std::string& r) {
    return Envelope("<CancelarNfseResponse><CancelarNfseResult><CancelarNfseResposta xmlns:tc=\"http://nc/tipos\">" +
                    r + "</CancelarNfseResposta></CancelarNfseResult></CancelarNfseResponse>");
  };
  // Invoice (descending) -> answer -> lines under its error line.
  const struct {
    // The cases must stand in descending order: answers are queued in the order of this array, and
    // the run starts at the highest invoice.
    int nota;
    std::string resposta;
    // HTTP status of the answer, not the status stored for the invoice.
    int status;
    // Expected lines, in order, directly below the invoice's error line.
    QStringList mensagens;  // empty with `cancelada`
    bool cancelada;
  } casos[] = {
      {6,
       resposta("<Cancelamento><Confirmacao><Pedido/><InfConfirmacaoCancelamento><Sucesso>true</Sucesso>"
                "<DataHora>2026-12-23T09:15:00</DataHora></InfConfirmacaoCancelamento></Confirmacao></Cancelamento>"),
       200,
       {},
       true},
      {5,
       resposta("<ListaMensagemRetorno><MensagemRetorno><Codigo>E1</Codigo><Mensagem>Nota já cancelada</Mensagem>"
                "</MensagemRetorno><MensagemRetorno><Codigo>E7</Codigo><Mensagem>Prazo</Mensagem></MensagemRetorno>"
                "</ListaMensagemRetorno>"),
       200,
       {"E1 - Nota já cancelada", "E7 - Prazo"},
       false},
      {4,
       resposta("<ListaMensagemRetorno><MensagemRetorno><tc:IdentificacaoRps><tc:Numero>4</tc:Numero>"
                "</tc:IdentificacaoRps><Codigo>E2</Codigo><Mensagem>RPS inexistente</Mensagem></MensagemRetorno>"
                "</ListaMensagemRetorno>"),
       200,
       {"E2 - RPS inexistente"},
       false},
      {3, resposta("<ListaMensagemRetorno/>"), 200, {}, false},
      {2, resposta("<Outra/>"), 200, {"Erro Desconhecido"}, false},
      {1, Fault, 500, {"Lote inexistente"}, false},
  };
  for (const auto& c : casos) fake.Responder("/nc", "", c.resposta, c.status);
  notas(6);
  auto p = processo(3);
  p->Executar();
  const QStringList l = linhas(*p);
  const QString t = l.join('\n');
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nota);
    EXPECT_EQ(status(c.nota), c.cancelada ? "2" : "1");
    if (c.cancelada) continue;
    // For invoice 5 this looks for number 105 and A 000005. Its two messages must follow at i + 1
    // and i + 2, and the line naming the saved answer at i + 3; invoice 3 has no message, so that
    // line comes at i + 1.
    const qsizetype i = l.indexOf(
        QRegularExpression(QStringLiteral(".*Não foi possível efetuar o cancelamento da NFSe nº \\.%1 \\(A 00000%2\\)")
                               .arg(100 + c.nota)
                               .arg(c.nota)));
    // Stops here when the line is missing, as the offsets below would be counted from -1.
    ASSERT_GE(i, 0) << t.toStdString();
    for (int k = 0; k < c.mensagens.size(); ++k)
      EXPECT_TRUE(l.value(i + 1 + k).endsWith(c.mensagens[k])) << t.toStdString();
    EXPECT_TRUE(l.value(i + 1 + c.mensagens.size()).contains("NOTACONTROL_CANCELAMENTO_RESPOSTA_")) << t.toStdString();
  }
  EXPECT_EQ(dataCanc(6), QDate(2026, 12, 23));
  EXPECT_TRUE(t.contains("1 NFSe cancelada(s) com sucesso."));
  const QString pedido = QString::fromStdString(fake.Pedidos().front().corpo);
  EXPECT_TRUE(pedido.contains("<CodigoMunicipio>999</CodigoMunicipio>"));
  EXPECT_TRUE(pedido.contains("<CodigoCancelamento>5</CodigoCancelamento>"));
  // For each invoice the request is kept before and after signing, along with the answer, under
  // the NFS-e number. 106 is the number of invoice 6.
  for (const char* prefixo : {"ENVIO_", "ENVIO_ASSINADO_", "RESPOSTA_"})
    EXPECT_TRUE(
        QFile::exists(QDir(FPasta.path()).filePath(QStringLiteral("NOTACONTROL_CANCELAMENTO_") + prefixo + "106.xml")))
        << prefixo;
  // The saved copy must verify as well, so writing it to disk may not alter the signed content.
  EXPECT_EQ(nfse_teste::VerificarAssinaturasDoArquivo(
                QDir(FPasta.path()).filePath("NOTACONTROL_CANCELAMENTO_ENVIO_ASSINADO_106.xml")),
            QStringList{"InfPedidoCancelamento"});
}

// ---- SimplISS and Softplan -------------------------------------------------------

// Posts the number to the fake and reads its answer's messages.
class SimplIssFake : public TnClienteSimplIssCancelar {
 public:
  SimplIssFake(QString url, QString pasta) : FUrl(std::move(url)), FPasta(std::move(pasta)) {}
  // An unreadable answer is not caught here: it leaves as an exception and ends the routine's run,
  // as a later test requires.
  TnRespostaCancelarSimplIss ChamarCancelarNfse(const QString& numero, const QString& inscricao, int rais) override {
    // The two texts are filled in by one arg call, so a percent sign inside the first cannot be
    // taken for the second's place. The integer then fills the remaining %3.
    const QString r = TnUtilNFSE::EnviarMensagemSoap2(
        QStringLiteral("<CancelarNfse><Numero>%1</Numero><Inscricao>%2</Inscricao><Municipio>%3</Municipio>"
                       "</CancelarNfse>")
            .arg(numero, inscricao)
            .arg(rais),
        FUrl, "CancelarNfse", FPasta, "Cancelar_" + numero, {.corpoSomente = true});
    TnRespostaCancelarSimplIss resposta;
    TnXMLDocument doc;
    doc.LoadFromXML(r);
    // One entry per returned message, with empty text for a missing tag. An answer without
    // messages leaves the list empty.
    for (const XmlNode& m : TnXmlUtils::SelectNodes(doc.DocumentElement(), TnXmlUtils::X({"MensagemRetorno"})))
      resposta.mensagens << TnRespostaCancelarSimplIss::Mensagem{
          ValueTagOrEmpty(m, "Codigo"), ValueTagOrEmpty(m, "Mensagem"), ValueTagOrEmpty(m, "Correcao")};
    resposta.dataHoraCancelamento = TnUtilNFSE::DateTimeXMLToDateTime(
        TnXmlUtils::GetText(doc.DocumentElement(), TnXmlUtils::X({"DataHoraCancelamento"})));
    return resposta;
  }
  QString FUrl, FPasta;
};

// Invoices 4, 3 and 1 are sent and use the three answers in that order. Invoice 2 has no number
// and, unlike in the Betha 2 routine, gets a line among the failures.
TEST_F(CancelarLegado, SimplIssGroupsItsLinesAndWritesBackWhatWasCancelled) {
  FakeNfse fake;
  sistema(80, {"URLCancelamento=" + fake.url("/simpliss"), "Login=11222333000181"});
  const ObjetoNfseRegistrar reg(
      QString::fromLatin1(NomeClienteSimplIss),
      FabricaSimplIss([](const QString& url, const QString& pasta, const QString& login, const QString& senha) {
        // Checked inside the factory because this is where the configured login and the stored
        // password arrive.
        EXPECT_EQ(login, "11222333000181");
        EXPECT_EQ(senha, "segredo-123");
        return std::make_unique<SimplIssFake>(url, pasta);
      }));
  // Descending: 4 cancelled, 3 refused twice, 2 without number, 1 cancelled.
  const std::string ok = Envelope(
      "<CancelarNfseResposta><Cancelamento><Confirmacao><DataHoraCancelamento>2026-12-24T10:00:00"
      "</DataHoraCancelamento></Confirmacao></Cancelamento></CancelarNfseResposta>");
  fake.Responder("/simpliss", "CancelarNfse", ok);
  fake.Responder("/simpliss", "CancelarNfse",
                 Envelope("<CancelarNfseResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E1</Codigo><Mensagem>"
                          "Um</Mensagem><Correcao>C1</Correcao></MensagemRetorno><MensagemRetorno><Codigo>E2</Codigo>"
                          "<Mensagem>Dois</Mensagem><Correcao>C2</Correcao></MensagemRetorno></ListaMensagemRetorno>"
                          "</CancelarNfseResposta>"));
  fake.Responder("/simpliss", "CancelarNfse", ok);
  notas(4, {2});
  auto p = processo(3);
  p->Executar();
  const QStringList l = linhas(*p);
  const QString t = l.join('\n');
  const qsizetype falhas = l.indexOf(QRegularExpression(".*NFSe não puderam ser canceladas"));
  ASSERT_GE(falhas, 0) << t.toStdString();
  // Each heading appears once for the whole run, although the failures and the successes come
  // interleaved.
  EXPECT_EQ(t.count("NFSe não puderam ser canceladas"), 1);
  EXPECT_EQ(t.count("NFSe cancelada(s) com sucesso"), 1);
  // One line per returned message, so the refusal of invoice 3 gives two. Code, text and
  // correction are each followed by the separator, which is why the line ends in a dash and a
  // space.
  EXPECT_TRUE(t.contains("NFSe Nº 103 (A 000003): E1 - Um - C1 - ")) << t.toStdString();
  EXPECT_TRUE(t.contains("NFSe Nº 103 (A 000003): E2 - Dois - C2 - "));
  // The place of the NFS-e number stays empty, hence the two spaces before the parenthesis.
  EXPECT_TRUE(t.contains("NFSe Nº  (A 000002): RPS não possui Número de NFSe."));
  EXPECT_EQ(status(4), "2");
  EXPECT_EQ(status(1), "2");
  EXPECT_EQ(status(3), "1");
  EXPECT_EQ(dataCanc(4), QDate(2026, 12, 24));
  // The integer handed to the client is the seven-digit municipality code.
  EXPECT_TRUE(QString::fromStdString(fake.Pedidos().front().corpo).contains("<Municipio>4205407</Municipio>"));
}

TEST_F(CancelarLegado, SimplIssARefusedConnectionIsReportedAndTheDoneAreWrittenBack) {
  // A loopback port where the connection is expected to be refused, so that no server has to be
  // simulated.
  sistema(80, {"URLCancelamento=https://127.0.0.1:1/simpliss"});
  const ObjetoNfseRegistrar reg(
      QString::fromLatin1(NomeClienteSimplIss),
      FabricaSimplIss([](const QString& url, const QString& pasta, const QString&, const QString&) {
        return std::make_unique<SimplIssFake>(url, pasta);
      }));
  notas(2);
  auto p = processo(3);
  p->Executar();
  const QString t = p->TextoMensagens();
  // One line per invoice: this routine goes on after a failed connection and does not raise, where
  // the Betha 1 routine stops at the first.
  EXPECT_EQ(t.count("Não foi possível conectar ao sistema da prefeitura. Verifique sua conexão ou tente novamente "
                    "mais tarde."),
            2)
      << t.toStdString();
  EXPECT_EQ(contar("SERVICONOTACOMPLEM", "NFSESTATUS = '2'"), 0);
}

// Invoice 2 is confirmed, then the unreadable answer for 1 raises. The cancellation of 2, with its
// date, must already be stored when the exception reaches the caller.
TEST_F(CancelarLegado, SimplIssWritesBackTheDoneWhenAnAnswerEndsTheRun) {
  FakeNfse fake;
  sistema(80, {"URLCancelamento=" + fake.url("/simpliss")});
  const ObjetoNfseRegistrar reg(
      QString::fromLatin1(NomeClienteSimplIss),
      FabricaSimplIss([](const QString& url, const QString& pasta, const QString&, const QString&) {
        return std::make_unique<SimplIssFake>(url, pasta);
      }));
  fake.Responder("/simpliss", "CancelarNfse",
                 Envelope("<CancelarNfseResposta><Cancelamento><Confirmacao><DataHoraCancelamento>2026-12-24T10:00:00"
                          "</DataHoraCancelamento></Confirmacao></Cancelamento></CancelarNfseResposta>"));
  fake.Responder("/simpliss", "CancelarNfse", "<<< não é xml");
  notas(2);
  auto p = processo(3);
  EXPECT_THROW(p->Executar(), Error);
  EXPECT_EQ(status(2), "2");
  EXPECT_EQ(dataCanc(2), QDate(2026, 12, 24));
  EXPECT_EQ(status(1), "1");
}

// A token server and a REST one: the token answered for the login, the
// bearer required on the call.
class Softplan {
 public:
  // The handlers are installed before the server starts, so no request can arrive without one.
  // They run on the server's threads and therefore take the mutex before touching the lists.
  Softplan()
      : peer(platform::test::ServidorTls(nfse_teste::pki().servidorPem(), nfse_teste::pki().servidorKey(), false)) {
    peer.srv->Post("/token", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard l(m);
      tokens << QString::fromStdString(req.body);
      // The value is the one the client must send back as bearer and the one semSegredosNosLogs
      // looks for.
      res.set_content("{\"access_token\":\"tok-XYZ\",\"expires_in\":300}", "application/json");
    });
    peer.srv->Post("/cancelar", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard l(m);
      bearers << QString::fromStdString(req.get_header_value("Authorization"));
      pedidos << QString::fromStdString(req.body);
      const std::string r = respostas.empty() ? std::string() : respostas.front();
      // Answers are used up in order, but the last one stays and repeats: with three queued, a
      // fourth call would get the third again. With none queued the body is empty.
      if (respostas.size() > 1) respostas.erase(respostas.begin());
      res.set_content(r, "application/xml");
    });
    peer.iniciar();
  }
  std::mutex m;
  QStringList tokens, bearers, pedidos;
  std::vector<std::string> respostas;
  // Declared last so that it is destroyed first, while the mutex and the lists used by its
  // handlers still exist.
  platform::test::LoopbackPeer peer;
};

class SoftplanCliente : public TnClienteSoftplan {
 public:
  SoftplanCliente(QString url, QString descr, QString pasta, QString login, QString senha, QString urlToken)
      : TnClienteSoftplan(std::move(url), std::move(descr), std::move(pasta), false),
        FLogin(std::move(login)),
        FSenha(std::move(senha)),
        FUrlToken(std::move(urlToken)) {}
  // Fetches a new token for every document and reuses none, so three invoices mean three token
  // requests.
  QString Chamar(const QString& xml) override {
    HttpRequest t;
    t.metodo = "POST";
    t.url = FUrlToken;
    t.corpo = QStringLiteral("grant_type=password&username=%1&password=%2").arg(FLogin, FSenha).toUtf8();
    // Picks the token by counting quotes: split at each quote, the pieces are the brace,
    // access_token, the colon and then the token, at index 3. This works only while access_token
    // is the first field of the answer.
    const QString token = QString::fromUtf8(HttpClient().send(t).corpo).section('"', 3, 3);
    // Must come before the second request, which carries the token in a header: from here on the
    // exchange log knows it as a secret to keep out of its files.
    ExchangeLog::RegistrarSegredo(token);
    HttpRequest r;
    r.metodo = "POST";
    r.url = FUrl;
    r.corpo = xml.toUtf8();
    r.AddHeader("Authorization", "Bearer " + token.toUtf8());
    return QString::fromUtf8(HttpClient().send(r).corpo);
  }
  // A value passed in wins over the AEDF key of the configuration.
  QString PegarAedfCfgNfse(const QString& valor, const TCfgNfse& cfg) override {
    QString v = valor.trimmed().isEmpty() ? cfg.ExtrairURLDaCfgNfse("AEDF") : valor.trimmed();
    // In environment 2 the last character is dropped before the length check. 1234567 becomes
    // 123456 and passes; 12345 becomes 1234 and is rejected.
    if (cfg.tipoAmbiente == "2") v.chop(1);
    if (v.size() < 6 || v.size() > 7)
      throw Error(
          "O valor do campo \"AEDF\" da configuração de NFSe associada a Florianópolis-SC deve ter 6 ou 7 "
          "caracteres.");
    return v;
  }
  QString FLogin, FSenha, FUrlToken;
};

// Covers a dated cancellation, a refusal and an unreadable answer in one run that does not raise,
// and then the stop caused by a bad AEDF.
TEST_F(CancelarLegado, SoftplanSendsTheSignedDocumentWithTheBearerAndWritesBackDates) {
  Softplan srv;
  // The lambda is called at once and reg holds the registration itself, which stays in force for
  // both halves of the test.
  const auto reg = [] {
    return std::make_unique<ObjetoNfseRegistrar>(
        QString::fromLatin1(NomeClienteSoftplan),
        FabricaSoftplan([](const QString& url, const QString& d, const QString& pasta, const QString& login,
                           const QString& senha, const QString& token) {
          return std::make_unique<SoftplanCliente>(url, d, pasta, login, senha, token);
        }));
  }();
  sistema(108, {"URLCancelamento=" + srv.peer.url("/cancelar"), "URLToken=" + srv.peer.url("/token"),
                "Login=escritorio", "AEDF=1234567"});
  // Descending: 3 cancelled on its date, 2 refused, 1 an answer that does not parse.
  srv.respostas = {
      "<retorno><xmlNfpse><a/><b/><c/><d/><e/><dataCancelamento>2026-12-26T11:00:00</dataCancelamento></xmlNfpse>"
      "</retorno>",
      "<retorno><xmlNfpse><message>Nota já cancelada</message></xmlNfpse></retorno>", "<<<"};
  notas(3);
  auto p = processo(3);
  p->Executar();
  const QString t = p->TextoMensagens();
  // Asserted, not expected: the calls to front below need lists that are not empty.
  ASSERT_EQ(srv.tokens.size(), 3) << t.toStdString();
  EXPECT_TRUE(srv.tokens.front().contains("username=escritorio"));
  for (const QString& b : srv.bearers) EXPECT_EQ(b, "Bearer tok-XYZ");
  // The configured 1234567 reaches the document without its last digit, as the default environment
  // of sistema is 2.
  EXPECT_TRUE(srv.pedidos.front().contains("<nuAedf>123456</nuAedf>")) << srv.pedidos.front().toStdString();
  EXPECT_EQ(status(3), "2");
  EXPECT_EQ(dataCanc(3), QDate(2026, 12, 26));
  EXPECT_EQ(status(2), "1");
  EXPECT_EQ(status(1), "1");
  EXPECT_TRUE(t.contains("NFSe Nº 102 (A 000002) Nota já cancelada")) << t.toStdString();
  EXPECT_TRUE(t.contains("NFSe Nº 101 (A 000001) A resposta da prefeitura não pôde ser lida"));
  EXPECT_EQ(nfse_teste::VerificarAssinaturas(srv.pedidos.front()), QStringList{"xmlCancelamentoNfpse"});
  semSegredosNosLogs();

  // The AEDF rule stops the run with its message; nothing sent.
  SetUp();
  sistema(108, {"URLCancelamento=" + srv.peer.url("/cancelar"), "URLToken=" + srv.peer.url("/token"), "AEDF=12345"});
  notas(1);
  auto q = processo(3);
  // Written out because the text of the error matters too; without an exception, ADD_FAILURE marks
  // the test as failed.
  try {
    q->Executar();
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.mensagem(),
              "O valor do campo \"AEDF\" da configuração de NFSe associada a Florianópolis-SC deve ter 6 ou 7 "
              "caracteres.");
  }
  // Still the three documents of the first half, so the rejected AEDF stopped the run before
  // anything was sent.
  EXPECT_EQ(srv.pedidos.size(), 3);
}

// ---- IPM -------------------------------------------------------------------------

class CancelarIPM : public CancelarLegado {
 protected:
  // This system exchanges files with a desktop client. The whole temporary folder is removed and
  // only the return folder made again, so the existence of the entry folder later tells that the
  // routine created it.
  void SetUp() override {
    CancelarLegado::SetUp();
    ASSERT_TRUE(pastas.isValid());
    QDir(pastas.path()).removeRecursively();
    QDir().mkpath(retorno());
    sistema(4, {"PastaEntradaIPM=" + entrada(), "PastaRetornoIPM=" + retorno()});
    // The probe is shared by the whole process. The old one is kept so that TearDown can put it
    // back; the lambda left in its place would point to a fixture that no longer exists.
    anterior = SondaProcessoAtual();
    SondaProcessoAtual() = [this](const QString& nome) {
      // The name the routine asks about is checked on every call, and the answer is read from the
      // member at that moment, so a test can change it after SetUp.
      EXPECT_EQ(nome, "ipmNFSeApp.exe");
      return eletron;
    };
  }
  void TearDown() override {
    SondaProcessoAtual() = anterior;
    CancelarLegado::TearDown();
  }
  QString entrada() { return QDir(pastas.path()).filePath("entrada"); }
  QString retorno() { return QDir(pastas.path()).filePath("retorno"); }
  // An answer carries the name of its request with s_ in front: Canc-NFSe-103.xml is answered by
  // s_Canc-NFSe-103.xml. The file is closed on return, so its content is on disk before the
  // routine looks for it.
  void resposta(const QString& numero, const QByteArray& texto) {
    QFile f(QDir(retorno()).filePath("s_Canc-NFSe-" + numero + ".xml"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
  }
  QTemporaryDir pastas;
  bool eletron = true;
  SondaProcesso anterior;
  // Records the pauses asked of it. It takes effect only while a ClockGuard holds it, so each test
  // that runs the routine sets one up first.
  TestClock relogio;
};

TEST_F(CancelarIPM, TheMachinesProbeFindsAProgramByItsFileName) {
  EXPECT_TRUE(anterior(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
  EXPECT_FALSE(anterior("ipmNFSeApp.exe"));
}

TEST_F(CancelarIPM, WithoutTheDesktopClientNothingElseHappens) {
  eletron = false;
  notas(2);
  ClockGuard g(relogio);
  auto p = processo(3);
  p->Executar();
  const QStringList l = linhas(*p);
  // Keeps the slice below from starting at a negative position.
  ASSERT_GE(l.size(), 2);
  // After the database's summary, that line alone.
  EXPECT_EQ(l.mid(l.size() - 2).join('\n'),
            "[Confirmação] Concluído!\n"
            "[Erro] Para realizar o cancelamento das NFSe, você deve executar e logar no sistema Eletron.")
      << p->TextoMensagens().toStdString();
  // The check for the client comes before any file work: no folder created, no request written
  // and, below, no pause.
  EXPECT_FALSE(QDir(entrada()).exists());
  EXPECT_TRUE(relogio.pausas().isEmpty());
}

// Answers left by an earlier run are used first. With one present for each invoice, nothing is
// written and nothing is waited for, though one answer is a refusal and another unreadable.
TEST_F(CancelarIPM, EveryAnswerAlreadyThereIsReadWithoutRequestOrWait) {
  notas(3);
  resposta("103",
           "<retorno><numero_nfse>103</numero_nfse><cod_verificador_autenticidade> CV3 "
           "</cod_verificador_autenticidade></retorno>");
  resposta("102", "<retorno><mensagem><codigo>E1</codigo><texto>Um</texto><texto>Dois</texto></mensagem></retorno>");
  resposta("101", "<<< não é xml");
  ClockGuard g(relogio);
  auto p = processo(3);
  p->Executar();
  const QStringList l = linhas(*p);
  const QString t = l.join('\n');
  EXPECT_TRUE(relogio.pausas().isEmpty());
  // The entry folder may be missing or exist empty; only a request inside it would be wrong.
  EXPECT_FALSE(QDir(entrada()).exists() && !QDir(entrada()).isEmpty());
  EXPECT_EQ(status(3), "2");
  // The blanks around the code in the answer are trimmed before it is stored.
  EXPECT_EQ(valor("SERVICONOTACOMPLEM", "NFSECODIGOVERIFCANCEL", "NUMERONS = 3"), "CV3");
  EXPECT_TRUE(t.contains("NFSe nº 103 (RPS \"    A 000003\") foi cancelado pelo sistema da prefeitura com sucesso."))
      << t.toStdString();
  const qsizetype erro = l.indexOf(QRegularExpression(".*Houveram problemas ao tentar cancelar a NFSe nº 102"));
  ASSERT_GE(erro, 0) << t.toStdString();
  // The code and each of the two texts take a line of their own, and the path of the saved copy
  // comes last.
  EXPECT_TRUE(l.value(erro + 1).endsWith("E1"));
  EXPECT_TRUE(l.value(erro + 2).endsWith("Um"));
  EXPECT_TRUE(l.value(erro + 3).endsWith("Dois"));
  EXPECT_TRUE(l.value(erro + 4).contains("Para mais informações consulte o arquivo " +
                                         QDir(FPasta.path()).filePath("IPM_s_Canc-NFSe-102.xml")));
  EXPECT_TRUE(t.contains("Houveram problemas ao tentar cancelar a NFSe nº 101"));
  EXPECT_EQ(status(1), "1");
  // Each answer is removed from the exchange folder once read, the unreadable one too, so the next
  // run cannot take it for a new one.
  EXPECT_TRUE(QDir(retorno()).isEmpty());
}

// Invoice 3 has no answer file, 2 has an empty one and 1 has no NFS-e number. Each gets its own
// message, and none counts as cancelled.
TEST_F(CancelarIPM, RequestsAreWrittenOnceWaitedForAndMissingOrEmptyAnswersReported) {
  notas(3, {1});
  resposta("102", "");
  ClockGuard g(relogio);
  auto p = processo(3);
  p->Executar();
  const QString t = p->TextoMensagens();
  // A single pause of 10000 for the whole run, not one per request.
  EXPECT_EQ(relogio.pausas(), QList<int>{10000});
  const QByteArray pedido = Nutilarquivo::LerBytes(QDir(entrada()).filePath("Canc-NFSe-103.xml"));
  // Compared as bytes: the file declares iso-8859-1, so its content must be in that encoding. Only
  // the NFS-e number and the provider's CNPJ are set, which is enough to build the same request.
  EXPECT_EQ(pedido, PedidoIPM([] {
                      TnNFSe e;
                      e.numeroNfse = "103";
                      e.cnpjPrestador = "11222333000181";
                      return e;
                    }())
                        .toLatin1());
  EXPECT_TRUE(pedido.startsWith("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>"));
  EXPECT_TRUE(QFile::exists(QDir(FPasta.path()).filePath("IPM_Canc-NFSe-103.xml")));
  // An empty answer does not count as one already there: a request is written for 102 as well.
  EXPECT_TRUE(QFile::exists(QDir(entrada()).filePath("Canc-NFSe-102.xml")));
  EXPECT_TRUE(
      t.contains("Solicitação de cancelamento da NFSe nº 103 ainda não foi processada pelo sistema da "
                 "prefeitura. Tente novamente mais tarde."))
      << t.toStdString();
  EXPECT_TRUE(
      t.contains("Ocorreu um erro desconhecido durante o processamento da solicitação de cancelamento da "
                 "NFSe nº 102. Tente novamente mais tarde."));
  EXPECT_TRUE(t.contains("1 nota(s) não está(ão) vinculada(s) a um número de NFSe."));
  EXPECT_EQ(contar("SERVICONOTACOMPLEM", "NFSESTATUS = '2'"), 0);
}

// ---- every routine without its call object ---------------------------------------

TEST_F(CancelarLegado, AMissingCallObjectGivesTheNotAvailableLinePerInvoice) {
  // The five systems whose routine asks for a registered call object. No registrar is created
  // here, so every lookup must miss and name the class in the message.
  for (const auto& [codigo, nome] :
       {std::pair{82, "TWsdlServicoBethaVersao2Cancelar"}, std::pair{7, "TnTransporteNfseDSF"},
        std::pair{3, "GetServicosSoap"}, std::pair{80, "TWsdlServicoSimplISSCancelar"},
        std::pair{108, "TRestServicoSoftplan"}}) {
    SCOPED_TRACE(codigo);
    // Starts each system from a clean base, as sistema and notas insert the same keys on every
    // pass.
    SetUp();
    sistema(codigo, {"URLAmbiente=https://127.0.0.1:1/x"});
    notas(2);
    ConfereSemObjeto(nome);
  }
}

}  // namespace

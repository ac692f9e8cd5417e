// The municipal call objects on the wire: every one, found by its class name,
// against the recording loopback fake; then what some of them do besides.
#include <platform/crypto.h>
#include <platform/error.h>
#include <platform/files.h>
#include <platform/nfse.h>
#include <platform/settings.h>
#include <platform/soap.h>
#include <platform/xml.h>

#include <QDir>
#include <QFile>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <algorithm>

#include "ZuliCancelamentoNfse.h"
#include "ZuliNFSeFactory.h"
#include "ZuliPortasSoap.h"
#include "ZuliServicosConsulta.h"
#include "ZuliWsdlAbrasfCdata.h"
#include "ZuliWsdlAracajuSE.h"
#include "ZuliRestSoftplan.h"
#include "ZuliWsdlPronim.h"
#include "ZuliWsdlPronimVersao2.h"
#include "ZuliWsdlSP0032.h"
#include "ZuliWsdlSimplISS.h"
#include "ZuliWsdlServicosMunicipais.h"
#include "mutacao.h"
#include "nfse_fake.h"

using namespace platform;
using namespace zuli::nfse;
using namespace zuli::nfse::soap;
using platform::test::FakeNfse;

namespace {

// The escaped `&amp;` and `&lt;` make a lost or extra level of escaping visible: a text part must
// give back exactly this string once the envelope is parsed, and an unescaped request would turn
// up as child elements instead.
const QString Pedido = QStringLiteral("<Envio xmlns=\"urn:pedido\"><Senha>a&amp;b&lt;c</Senha></Envio>");
// These two namespaces tell the SOAP versions apart, both in the answers the tests build and in
// the check of the envelope that was sent.
const QString NsSoap11 = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString NsSoap12 = QStringLiteral("http://www.w3.org/2003/05/soap-envelope");

// One instance, made on first use, serves the whole program. Programmed answers and recorded
// requests therefore outlive a test until `Limpar` is called.
FakeNfse& Fake() {
  static FakeNfse f;
  return f;
}

// The folder is created on every call, and the returned path ends in a slash so that a file name
// can be appended directly. Tests that need a folder without a final separator append a name or
// chop the last character. Files stay there from one test to the next, as `SetUp` does not empty
// it.
QString Pasta() {
  const QString d = QDir(nfse_teste::pki().pasta).filePath(QStringLiteral("portas"));
  QDir().mkpath(d);
  return d + u'/';
}

// The answer envelope: response element, result element, its content.
std::string Resposta(bool soap12, const QString& resposta, const QString& resultado, const QString& conteudo) {
  // The content goes in as given, so a caller that wants text inside the result must pass it
  // escaped already, as in `&lt;ok/&gt;`. The response and result elements carry no namespace.
  const QString ns = soap12 ? NsSoap12 : NsSoap11;
  // The four values go to `arg` in a single call, which replaces the markers in one pass. Chained
  // calls would treat a `%1` inside the content as a marker too. `%2` and `%3` appear twice, for
  // the opening and closing tags.
  return QStringLiteral("<s:Envelope xmlns:s=\"%1\"><s:Body><%2><%3>%4</%3></%2></s:Body></s:Envelope>")
      .arg(ns, resposta, resultado, conteudo)
      .toStdString();
}

// How the request travels in the data part: `Texto` as escaped or CDATA text without child
// elements, `Xml` as real elements under the part. The same choice decides how the fake's answer
// is written.
enum class Parte { Texto, Xml };

// One row describes one call object: how to reach it, what it must send and what the fake answers.
// Rows are filled by position, so a field added or moved in the middle shifts the values of all
// the helpers below. A new field belongs at the end with a default, like the last two.
struct Linha {
  QString classe;
  QString operacaoDoChamador;  // for the port types called by operation
  // Used twice, to build the address given to the call object and to register the answer on the
  // fake, so both sides agree by construction.
  const char* caminho;
  // Chooses the envelope namespace in both directions, and also where the action is looked for:
  // with 1.2 it must appear in the content type too.
  bool soap12;
  // The action; "{url}" stands for the address.
  QString acao;
  QString corpo;  // body element
  QString ns;     // its namespace; "{url}" for the address
  // With RPC style the parts have no namespace and carry a `type` attribute of `xsd:string`;
  // otherwise the attribute must be absent.
  bool rpc;
  // The parts in order, "-" before a name marks it unqualified.
  QStringList partes;
  Parte parte;
  // A plain substring of the first part's text, not a document. It may begin inside one tag and
  // stop inside another, as in `versao="1.00"><versaoDados>1.00<`, which ties the attribute and
  // the element value together in one check.
  QString cabecalho;  // what the header part holds; empty: none
  QString resposta;   // the answer's response and result elements
  QString resultado;
  // The service escapes its result once more than the others, so `&lt;` arrives as `&amp;lt;` and
  // has to be undone twice.
  bool escapadoDuasVezes = false;
  QString antesDoPedido = {};  // what the data part holds before the request
};

// GoogleTest finds this by argument type and prints the class name in its messages; without it a
// row would be shown as raw bytes.
void PrintTo(const Linha& l, std::ostream* os) { *os << l.classe.toStdString(); }

// Must stay above `Linhas`: the rows use it while they are being initialised, and objects of one
// source file are built in the order in which they are defined.
const QString Tempuri = QStringLiteral("http://tempuri.org/");

// The families of port types, each member by what sets it apart: the
// operation is the body element and names the answer's elements.
Linha Documento(const QString& classe, const char* caminho, bool soap12, const QString& acao, const QString& op,
                const QString& ns, const QStringList& partes, const QString& resultado, bool rpc = false,
                Parte parte = Parte::Texto) {
  // The response element is derived from the operation, so `CancelarNfse` is answered in
  // `CancelarNfseResponse`. The header is left empty, which skips the header check, and the last
  // two fields keep their defaults.
  return {classe, {}, caminho, soap12, acao, op, ns, rpc, partes, parte, {}, op + "Response", resultado};
}
// ABRASF 2 as Betha and Digifred publish it: header and data message as unqualified parts.
Linha Mensagens(const QString& classe, const char* caminho, const QString& acao, const QString& corpo,
                const QString& ns, const QString& cabecalho, const QString& resposta, const QString& resultado) {
  // The order of the two parts matters to the test, which takes the first part as the header and
  // the last one as the data.
  return {classe,       {},        caminho,  false,    acao, corpo, ns, false, {"-nfseCabecMsg", "-nfseDadosMsg"},
          Parte::Texto, cabecalho, resposta, resultado};
}
Linha Betha(const QString& classe, const QString& op, const QString& cabecalho) {
  // The action and the body element differ here: `ConsultarLoteRps` is the body element while the
  // action is `ConsultarLoteRpsEnvio`.
  return Mensagens(classe, "/betha", op + "Envio", op, "http://www.betha.com.br/e-nota-contribuinte-ws", cabecalho,
                   op + "Response", "return");
}
Linha Digifred(const QString& classe, const QString& op, const QString& cabecalho) {
  // The action is the namespace, a slash and the bare operation, while the body element takes the
  // suffix: `CancelarNfse` becomes `CancelarNfseRequest`.
  return Mensagens(classe, "/digifred", "http://www.abrasf.org.br/nfse.xsd/" + op, op + "Request",
                   "http://www.abrasf.org.br/nfse.xsd", cabecalho, op + "Response", "outputXML");
}
// The hand-built envelopes, the answer in outputXML.
Linha Cdata(const QString& classe, const char* caminho, const QString& acao, const QString& corpo, const QString& ns,
            const QString& cabecalho) {
  // The answer's outer element is just `R`, so these rows pass only if the reader does not insist
  // on a particular name for the response element.
  return Mensagens(classe, caminho, acao, corpo, ns, cabecalho, "R", "outputXML");
}
Linha Bhiss(const QString& classe, const char* caminho, const QString& corpo) {
  // No action is sent in this family, and `corpo` is already the full body element name with its
  // `Request` suffix, unlike the helpers that add it.
  return Cdata(classe, caminho, "", corpo, "http://ws.bhiss.pbh.gov.br", "versao=\"1.00\"><versaoDados>1.00<");
}
Linha JoaoPessoa(const QString& classe, const QString& op) {
  // The fragment includes the `xmlns` attribute, so the attributes of the header must come in this
  // order, with `versao` directly before the namespace.
  return Cdata(classe, "/pb0096", "http://nfse.abrasf.org.br/" + op, op + "Request", "http://nfse.abrasf.org.br",
               "versao=\"2\" xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse_v01.xsd\"><versaoDados>1<");
}
Linha Erechim(const QString& classe, const QString& op) {
  // The attribute and the element hold different versions, 0.01 and 2.01, so neither value can be
  // filled in from the other.
  return Cdata(classe, "/rs0148", "", op, "http://ws.nfse.erechim.rs.gov.br/", "versao=\"0.01\"><versaoDados>2.01<");
}
// Natal's namespace is the address before "/axis2", its data after a declaration.
Linha Natal(const QString& classe, const QString& op) {
  // The path has to contain `/axis2`, because the expected namespace is cut from it: `{raiz}`
  // becomes the fake's address followed by `/natal`.
  Linha l = Mensagens(classe, "/natal/axis2/services/NfseWSService", "", op + "Request", "{raiz}", "versao=\"1\"", "R",
                      "Res");
  // The data text is expected to begin with this short declaration, followed by the request.
  l.antesDoPedido = QStringLiteral("<?xml version=\"1.0\"?>");
  return l;
}
Linha Rs0399(const QString& classe, const QString& op) {
  // The action is `urn:` and the operation, independent of the namespace, so it cannot be built
  // from it as in most of the other helpers.
  return Documento(classe, "/rs0399", true, "urn:" + op, op, "http://nfse.rs0399.rs.gov.br", {"xml"}, "return");
}
Linha Foz(const QString& classe, const QString& op) {
  // The request travels as real elements and the result comes back the same way. A request that is
  // not well formed therefore cannot be sent, which a separate test covers.
  return Documento(classe, "/foz", true, Tempuri + op, op, Tempuri, {"xml"}, op + "Result", false, Parte::Xml);
}
Linha Pr0209(const QString& classe, const QString& op) {
  // Both the namespace and the action come from the configured address, the action being that
  // address, `#` and the operation. `Trocar` fills in the placeholder once the fake's address is
  // known.
  return Documento(classe, "/pr0209", false, "{url}#" + op, op, "{url}", {"xml"}, "return", true);
}
Linha Itajai(const QString& classe, const QString& op) {
  // The part name is in upper case, unlike the `xml` of other rows, and XML names are
  // case-sensitive.
  return Documento(classe, "/itajai", false, "", op, "http://nfse.itajai.sc.gov.br/", {"XML"}, "return", true);
}
Linha Aracaju(const QString& classe, const QString& op) {
  // There are two parts but no expected header text: the row checks the name and namespace of
  // `cabec` and leaves its content to the test of the whole envelope further down.
  return Documento(classe, "/aracaju", false, Tempuri + "INfseServices/" + op, op, Tempuri, {"cabec", "msg"},
                   op + "Result");
}
Linha Pronim(const QString& classe, const QString& interface, const QString& op) {
  // The interface is part of the action, so sending and querying differ by more than the
  // operation: `INFSEGeracao/RecepcionarLoteRps` against `INFSEConsultas/ConsultarLoteRps`.
  return Documento(classe, "/pronim", false, Tempuri + interface + "/" + op, op, Tempuri, {"xmlEnvio"}, op + "Result");
}
Linha NotaControl(const QString& classe, const QString& operacaoDoChamador, const QString& op) {
  const QString ns = QStringLiteral("http://www.notacontrol.com.br/webservice/nfd");
  // The operation the caller names and the one expected on the wire are kept apart, because one
  // class of this family gets it from the caller and the other must send `CancelarNfse` when given
  // none.
  Linha l = Documento(classe, "/notacontrol", true, ns + "/" + op, op, ns, {"xml"}, op + "Result");
  l.operacaoDoChamador = operacaoDoChamador;
  return l;
}

// Each row becomes a test named after its class, so a class may appear only once and its name must
// hold nothing but letters, digits and underscores.
const Linha Linhas[] = {
    NotaControl("ServicosSoap", "ConsultarLoteRps", "ConsultarLoteRps"),
    NotaControl("GetServicosSoap", "", "CancelarNfse"),
    {"LoteRps",
     "consultarLote",
     "/dsf",
     false,
     {},
     "consultarLote",
     "http://proces.wsnfe2.dsfnet.com.br",
     true,
     {"mensagemXml"},
     Parte::Texto,
     {},
     "consultarLoteResponse",
     "consultarLoteReturn"},
    Betha("TWsdlServicoBethaVersao2Enviar", "RecepcionarLoteRps", "<versaoDados>2.02</versaoDados>"),
    Betha("TWsdlServicoBethaVersao2Consultar", "ConsultarLoteRps", "versao=\"2.02\""),
    Betha("TWsdlServicoBethaVersao2Cancelar", "CancelarNfse", "<versaoDados>2.02</versaoDados>"),
    Rs0399("TWsdlServicoConsultarLoteRS0399", "consultarLoteRps"),
    Rs0399("TWsdlServicoConsultarSituacaoLoteRS0399", "consultarSituacaoLoteRps"),
    Rs0399("TWsdlServicoCancelarNFSeRS0399", "cancelarNfse"),
    Foz("TWsdlServicoFozIguacuPREnvio", "RecebeLoteRPS"),
    Foz("TWsdlServicoFozIguacuPRConsultaLote", "ConsultarLoteRPS"),
    Foz("TWsdlServicoFozIguacuPRConsultaSituacao", "ConsultarSituacaoLoteRPS"),
    Foz("TWsdlServicoFozIguacuPRCancelarNfse", "CancelamentoNFSE"),
    Pr0209("TWsdlServicoEnviarPR0209", "EnviarLoteRpsSincrono"),
    Pr0209("TWsdlServicoCancelarNFSePR0209", "CancelarNfse"),
    {"TWsdlServicoCancelarNfseFissLex",
     {},
     "/fisslex",
     false,
     "FISS-LEXaction/AWS_CANCELARNFSE.Execute",
     "WS_CancelarNfse.Execute",
     "FISS-LEX",
     false,
     {"Cancelarnfseenvio"},
     Parte::Texto,
     {},
     "WS_CancelarNfse.ExecuteResponse",
     "Cancelarnfseresposta",
     true},
    Digifred("TWsdlServicoEnviarDigifred", "RecepcionarLoteRps", "<versaoDados>2.00</versaoDados>"),
    Digifred("TWsdlServicoConsultarDigifred", "ConsultarLoteRps", "versao=\"2.00\""),
    Digifred("TWsdlServicoCancelarDigifred", "CancelarNfse", "<versaoDados>2.00</versaoDados>"),
    Itajai("TWsdlServicoEnviarSC0126", "RecepcionarLoteRps"),
    Itajai("TWsdlServicoConsultaSituacaoSC0126", "ConsultarSituacaoLoteRps"),
    Itajai("TWsdlServicoConsultaLoteSC0126", "ConsultarLoteRps"),
    Itajai("TWsdlServicoCancelarNFSeSC0126", "CancelarNfse"),
    Aracaju("TWsdlServicoEnviarAracajuSE", "RecepcionarLoteRps"),
    Aracaju("TWsdlServicoConsultarAracajuSE", "ConsultarLoteRps"),
    Aracaju("TWsdlServicoConsultarSituacaoAracajuSE", "ConsultarSituacaoLoteRps"),
    Aracaju("TWsdlServicoCancelarAracajuSE", "CancelarNfse"),
    Pronim("TWsdlServicoEnviarPronim", "INFSEGeracao", "RecepcionarLoteRps"),
    Pronim("TWsdlServicoConsultaSituacaoPronim", "INFSEConsultas", "ConsultarSituacaoLoteRps"),
    Pronim("TWsdlServicoConsultaLotePronim", "INFSEConsultas", "ConsultarLoteRps"),
    Natal("TWsdlServicoEnviarRN0089", "RecepcionarLoteRps"),
    Natal("TWsdlServicoConsultaLoteRN0089", "ConsultarLoteRps"),
    Natal("TWsdlServicoConsultaSituacaoRN0089", "ConsultarSituacaoLoteRps"),
    Natal("TWsdlServicoCancelarNFSeRN0089", "CancelarNfse"),
    Bhiss("TWsdlServicoEnviarMG0420", "/mg0420", "RecepcionarLoteRpsRequest"),
    Bhiss("TWsdlServicoConsultaLoteMG0420", "/mg0420", "ConsultarLoteRpsRequest"),
    Bhiss("TWsdlServicoConsultaSituacaoMG0420", "/mg0420", "ConsultarSituacaoLoteRpsRequest"),
    Bhiss("TWsdlServicoCancelarNFSeMG0420", "/mg0420", "CancelarNfseRequest"),
    JoaoPessoa("TWsdlServicoEnviarPB0096", "RecepcionarLoteRps"),
    JoaoPessoa("TWsdlServicoConsultarPB0096", "ConsultarLoteRps"),
    JoaoPessoa("TWsdlServicoCancelarPB0096", "CancelarNfse"),
    Erechim("TWsdlServicoEnviarRS0148", "EnviarLoteRpsSincrono"),
    Erechim("TWsdlServicoCancelarRS0148", "CancelarNfse"),
    Bhiss("TWsdlServicoEnviarMG0066", "/mg0066", "GerarNfseRequest"),
    Bhiss("TWsdlServicoCancelarMG0066", "/mg0066", "CancelarNfseRequest"),
    Bhiss("TWsdlServicoConsultarMG0066", "/mg0066", "ConsultarLoteRpsRequest"),
};

// Shared base of the suites here. The derived fixtures inherit both steps, and one that overrides
// `SetUp` has to call this one to start with an empty fake.
class Portas : public ::testing::Test {
 protected:
  // Runs once for each suite. The test certificates are put in place first and the remembered one
  // is dropped afterwards.
  static void SetUpTestSuite() {
    nfse_teste::UsarCertificados();
    TnUtilNFSE::EsquecerCertificado();
  }
  // Without this the request counts and indexes checked in the tests would include the calls of an
  // earlier test.
  void SetUp() override { Fake().Limpar(); }
};

// The call object of that name, as the core makes it.
std::unique_ptr<TWsdlServico> Criar(const QString& classe, const QString& url, const QString& operacao = {},
                                    const QString& certificado = {}) {
  // Class names are registered with different factory types. A cancellation factory is used
  // directly; any other name, registered or not, goes on to `CriarServicoWsdl`.
  const std::any* a = RegistroNfse::Procurar(classe);
  // The pointer form of `any_cast` yields null when the stored type is another one, where the
  // reference form would throw. That makes it usable as a test of which factory the name has.
  if (const auto* f = a ? std::any_cast<zuli::cancelamento::FabricaClienteCancelamento>(a) : nullptr) {
    // This factory has no argument for an operation, so `operacao` is dropped on this path; the
    // null document and the system number 0 stand for a caller that gives neither.
    auto w = (*f)(url, Pasta(), nullptr, 0);
    // The factory takes no certificate either, so it is set on the finished object, before
    // anything is sent.
    w->FCertificado = certificado;
    return w;
  }
  return CriarServicoWsdl(classe, {.url = url,
                                   .descricao = QStringLiteral("Chamada_") + classe,
                                   .pastaLog = Pasta(),
                                   .certificado = certificado,
                                   .soapAction = operacao});
}

// "{raiz}" stands for the address before "/axis2".
QString Trocar(QString texto, const QString& url) {
  // For an address ending in `/natal/axis2/services/NfseWSService`, the placeholder becomes the
  // part ending in `/natal`. Without `/axis2` the search gives -1 and `left` returns the whole
  // address, which does no harm as long as the text has no such placeholder.
  texto.replace(QLatin1String("{raiz}"), url.left(url.indexOf(QLatin1String("/axis2"))));
  return texto.replace(QLatin1String("{url}"), url);
}

// Joins the certificate and clearing steps of `Portas` with a table row, so each row runs as a
// test of its own with an empty fake.
class TodasAsChamadas : public Portas, public ::testing::WithParamInterface<Linha> {};

// Registers the answer, makes one call and then checks both directions: the returned text first,
// then the recorded request from the outside in, from action and content type through envelope and
// body element to the parts.
TEST_P(TodasAsChamadas, WireAndAnswerFollowThePortType) {
  const Linha& l = GetParam();
  const QString url = Fake().url(l.caminho);
  const QString acao = Trocar(l.acao, url);
  // The result as the service writes it: escaped text (twice for FissLex) or XML.
  QString conteudo = l.parte == Parte::Xml ? QStringLiteral("<Resp>ok &amp; certo</Resp>")
                                           : QStringLiteral("&lt;Resp&gt;ok &amp;amp; certo&lt;/Resp&gt;");
  // Escaping again turns `&lt;` into `&amp;lt;`. The replacement edits a string in place, so it
  // works on a copy that is then assigned back.
  if (l.escapadoDuasVezes) conteudo = QString(conteudo).replace(u'&', QStringLiteral("&amp;"));
  // Must come before the call. The answer is tied to the path and the expected action, with the
  // placeholders already replaced.
  Fake().Responder(l.caminho, acao.toStdString(), Resposta(l.soap12, l.resposta, l.resultado, conteudo));

  auto w = Criar(l.classe, url, l.operacaoDoChamador);
  ASSERT_TRUE(w) << "nada registrado";
  const QString resultado = w->Chamar(Pedido);
  // All rows must give the same text however the result was wrapped. The `&amp;` has to remain: it
  // belongs to the inner document, and unescaping once too often would leave a bare `&` and break
  // it.
  EXPECT_EQ(resultado, QStringLiteral("<Resp>ok &amp; certo</Resp>"));

  const auto pedidos = Fake().Pedidos();
  // One request and no more, so neither a WSDL download nor a repeated attempt took place. The
  // assertion also guards the index on the next line.
  ASSERT_EQ(pedidos.size(), 1u);
  const auto& p = pedidos[0];
  EXPECT_EQ(p.acao, acao.toStdString());
  if (l.soap12) {
    // `rfind` with position 0 matches only at the start, so this reads as "begins with" and leaves
    // room for parameters such as the character set.
    EXPECT_EQ(p.tipo.rfind("application/soap+xml", 0), 0u) << p.tipo;
    // SOAP 1.2 carries the action as a parameter of the content type.
    EXPECT_NE(p.tipo.find("action=\"" + acao.toStdString() + "\""), std::string::npos) << p.tipo;
  } else {
    EXPECT_EQ(p.tipo.rfind("text/xml", 0), 0u) << p.tipo;
  }
  TnXMLDocument doc;
  // The request is parsed instead of compared as text, so the prefixes, spacing and CDATA or
  // escaped form that each class chooses make no difference here.
  doc.LoadFromXML(QString::fromStdString(p.corpo));
  const XmlNode env = doc.DocumentElement();
  EXPECT_EQ(env.NamespaceURI(), l.soap12 ? NsSoap12 : NsSoap11);
  const XmlNode body = env.FindChild(QStringLiteral("Body"));
  ASSERT_FALSE(body.isNull());
  // An assertion and not an expectation, since `first()` on an empty list is not allowed.
  ASSERT_EQ(body.ChildElements().size(), 1);
  const XmlNode op = body.ChildElements().first();
  EXPECT_EQ(op.LocalName(), l.corpo);
  EXPECT_EQ(op.NamespaceURI(), Trocar(l.ns, url));
  const QList<XmlNode> partes = op.ChildElements();
  // The loop indexes the expected names by the position of the parts found, so unequal counts must
  // stop the test here.
  ASSERT_EQ(partes.size(), l.partes.size());
  for (qsizetype i = 0; i < partes.size(); ++i) {
    const bool semNs = l.partes[i].startsWith(u'-');
    // Removes the mark before comparing: `-nfseCabecMsg` is looked for as `nfseCabecMsg`.
    const QString nome = semNs ? l.partes[i].mid(1) : l.partes[i];
    EXPECT_EQ(partes[i].LocalName(), nome);
    // RPC accessors and unqualified parts carry no namespace.
    EXPECT_EQ(partes[i].NamespaceURI(), semNs || l.rpc ? QString() : op.NamespaceURI()) << nome.toStdString();
    // Matches the attribute by local name, whatever prefix the schema-instance namespace was
    // given. For rows that are not RPC the text must be empty.
    const QString tipo = TnXmlUtils::GetText(partes[i], QStringLiteral("@*[local-name()='type']"));
    EXPECT_EQ(tipo, l.rpc ? QStringLiteral("xsd:string") : QString()) << nome.toStdString();
  }
  // With two parts the data comes after the header; with one part, first and last are the same
  // node.
  const XmlNode dados = partes.last();
  if (l.parte == Parte::Xml) {
    ASSERT_EQ(dados.ChildElements().size(), 1);
    EXPECT_EQ(dados.ChildElements().first().LocalName(), QStringLiteral("Envio"));
  } else {
    // Having no children shows that the request went as text, and the comparison then shows that
    // it was escaped exactly once. Either check alone would miss a case.
    EXPECT_TRUE(dados.ChildElements().isEmpty());
    EXPECT_EQ(dados.Text(), l.antesDoPedido + Pedido);
  }
  if (!l.cabecalho.isEmpty()) {
    EXPECT_TRUE(partes.first().Text().contains(l.cabecalho)) << partes.first().Text().toStdString();
    // The header has to be text as well: its tags must be found in the text and not as elements.
    EXPECT_TRUE(partes.first().ChildElements().isEmpty());
  }
}

// Names each test after its class instead of a running number, so a failure points to the row at
// once and a filter can pick it.
INSTANTIATE_TEST_SUITE_P(PrimeiroGrupo, TodasAsChamadas, ::testing::ValuesIn(Linhas),
                         [](const auto& info) { return info.param.classe.toStdString(); });

// Caxias do Sul posts the caller's XML as the body of the standard envelope,
// its service name naming the logs; the answer is the `return` content.
TEST_F(Portas, CaxiasDoSulPostsItsWrappedBodyUnderTheServiceName) {
  // The service name is expected in two places: as the body element, where the caller puts it, and
  // as the start of both log file names, where the call object does.
  const struct {
    const char* classe;
    const char* servico;
  } casos[] = {{"TWsdlServicoEnviarCaxiasSulRS", "envioLote"},
               {"TWsdlServicoPedidoStatusLoteCaxiasSulRS", "pedidoStatusLote"},
               {"TWsdlServicoCancelarNFSeCaxiasSulRS", "cancelarNotaFiscal"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.classe);
    // `SetUp` runs once for the whole test, not once per case, so the loop clears the fake itself
    // to keep the count at one request.
    Fake().Limpar();
    Fake().Responder("/caxias", "", Resposta(false, "r", "return", "&lt;ok/&gt;"));
    // `%1` stands in both tags and a single `arg` call fills both, giving for example `<envioLote
    // ...>...</envioLote>`.
    const QString corpo = QStringLiteral("<%1 xmlns=\"urn:caxias\"><x>1</x></%1>").arg(QLatin1String(c.servico));
    auto w = Criar(QLatin1String(c.classe), Fake().url("/caxias"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Chamar(corpo), QStringLiteral("<ok/>"));
    const auto pedidos = Fake().Pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].tipo.rfind("text/xml", 0), 0u);
    TnXMLDocument doc;
    doc.LoadFromXML(QString::fromStdString(pedidos[0].corpo));
    const XmlNode op = doc.DocumentElement().FindChild("Body").ChildElements().first();
    EXPECT_EQ(op.LocalName(), QLatin1String(c.servico));
    EXPECT_TRUE(QFile::exists(Pasta() + QLatin1String(c.servico) + "_request.xml"));
    EXPECT_TRUE(QFile::exists(Pasta() + QLatin1String(c.servico) + "_response.xml"));
  }
}

TEST_F(Portas, PR0209FormsNamespaceAndActionsFromTheAddressAsWritten) {
  // The same address with and without a final slash. Neither form may be normalised, because the
  // namespace and the action must repeat the address character by character.
  for (const QString& url : {Fake().url("/pr0209"), Fake().url("/pr0209/")}) {
    SCOPED_TRACE(url.toStdString());
    Fake().Limpar();
    // The slash is part of the path the request arrives on, so the answer has to be registered
    // with it in the second round.
    const std::string caminho = url.endsWith(u'/') ? "/pr0209/" : "/pr0209";
    Fake().Responder(caminho, (url + "#CancelarNfse").toStdString(), Resposta(false, "r", "return", "ok"));
    Fake().Responder(caminho, (url + "#EnviarLoteRpsSincrono").toStdString(), Resposta(false, "r", "return", "ok"));
    // The order of the classes is relied on below, where the first request is the cancellation and
    // the second the sending.
    for (const char* classe : {"TWsdlServicoCancelarNFSePR0209", "TWsdlServicoEnviarPR0209"})
      EXPECT_EQ(Criar(QLatin1String(classe), url)->Chamar(Pedido), QStringLiteral("ok"));
    const auto pedidos = Fake().Pedidos();
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(pedidos[0].acao, (url + "#CancelarNfse").toStdString());
    EXPECT_EQ(pedidos[1].acao, (url + "#EnviarLoteRpsSincrono").toStdString());
    // The namespace is compared together with its closing quote, so a missing or added slash at
    // the end would be noticed.
    EXPECT_NE(pedidos[0].corpo.find("xmlns:ns1=\"" + url.toStdString() + "\""), std::string::npos);
  }
}

TEST_F(Portas, FozDropsALeadingDeclarationAndRefusesWhatDoesNotParse) {
  Fake().Responder("/foz", "http://tempuri.org/RecebeLoteRPS", Resposta(true, "r", "RecebeLoteRPSResult", "<a/>"));
  auto w = Criar("TWsdlServicoFozIguacuPREnvio", Fake().url("/foz"));
  // The declaration and the line break after it must both go, since a declaration is not allowed
  // inside the `xml` element of the envelope.
  w->Chamar("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Lote Id=\"1\"><b>x</b></Lote>");
  w->Chamar("<Lote Id=\"2\"><b>x</b></Lote>");
  // `b` is never closed, so the request does not parse. The refusal must come before anything is
  // sent, which the count of two below confirms.
  EXPECT_THROW(w->Chamar("<Lote><b>x</Lote>"), std::exception);
  const auto pedidos = Fake().Pedidos();
  ASSERT_EQ(pedidos.size(), 2u);  // nothing went for the broken request
  // The search starts at position 5 to step over a declaration opening the envelope itself; a
  // later match would be the request's own, left in the body.
  EXPECT_EQ(pedidos[0].corpo.find("<?xml", 5), std::string::npos);
  EXPECT_NE(pedidos[0].corpo.find("<xml><Lote Id=\"1\"><b>x</b></Lote></xml>"), std::string::npos);
  EXPECT_NE(pedidos[1].corpo.find("<xml><Lote Id=\"2\"><b>x</b></Lote></xml>"), std::string::npos);
  // Text without a declaration comes back unchanged.
  EXPECT_EQ(RetirarDeclaracaoXml("<a>1</a>"), QStringLiteral("<a>1</a>"));
}

TEST_F(Portas, AnEmptyAddressIsRefusedNamingItsKeyAndNoWsdlIsRead) {
  for (const char* classe : {"TWsdlServicoBethaVersao2Enviar", "TWsdlServicoCancelarDigifred",
                             "TWsdlServicoEnviarCaxiasSulRS", "TWsdlServicoEnviarAracajuSE"}) {
    try {
      // Two blanks are used, so an address made of spaces has to count as empty.
      Criar(QLatin1String(classe), QStringLiteral("  "))->Chamar(Pedido);
      // Reached only if the call did not throw. The try block is used instead of `EXPECT_THROW`
      // because the message has to be read as well.
      ADD_FAILURE() << classe;
    } catch (const Error& e) {
      EXPECT_TRUE(e.mensagem().contains(QLatin1String("URL"))) << e.mensagem().toStdString();
    }
  }
  EXPECT_TRUE(Fake().Pedidos().empty());
  // The query goes whichever way it is written: `?singleWsdl` here and `?WSDL` below, where the
  // blanks around the address are trimmed too.
  EXPECT_EQ(EnderecoServico("https://h/ws/Servico.svc?singleWsdl", "URLEnvio"),
            QStringLiteral("https://h/ws/Servico.svc"));
  EXPECT_EQ(EnderecoServico(" https://h/nfse?WSDL ", "URLEnvio"), QStringLiteral("https://h/nfse"));
  // The WSDL address the office typed is the endpoint itself.
  Fake().Responder("/digifred", "http://www.abrasf.org.br/nfse.xsd/RecepcionarLoteRps",
                   Resposta(false, "r", "outputXML", "ok"));
  // The answer is registered for the path alone, so the call works only if `?wsdl` is removed
  // before posting.
  EXPECT_EQ(Criar("TWsdlServicoEnviarDigifred", Fake().url("/digifred") + "?wsdl")->Chamar(Pedido), "ok");
}

TEST_F(Portas, TheCertificateGoesOnlyWhereTheGetterTakesOne) {
  const QString cert = TnUtilNFSE::PegarCertificado();
  // An empty certificate would make the first call identical to the second, and the test would no
  // longer show any difference.
  ASSERT_FALSE(cert.isEmpty());
  Fake().Responder("/betha", "ConsultarLoteRpsEnvio", Resposta(false, "r", "return", "ok"));
  Fake().Responder("/rs0399", "urn:consultarLoteRps", Resposta(true, "r", "return", "ok"));
  Criar("TWsdlServicoBethaVersao2Consultar", Fake().url("/betha"), {}, cert)->Chamar(Pedido);
  Criar("TWsdlServicoBethaVersao2Consultar", Fake().url("/betha"))->Chamar(Pedido);
  // A certificate is given here as well, yet the fake must see none: this class does not pass it
  // on.
  Criar("TWsdlServicoConsultarLoteRS0399", Fake().url("/rs0399"), {}, cert)->Chamar(Pedido);
  const auto pedidos = Fake().Pedidos();
  ASSERT_EQ(pedidos.size(), 3u);
  // `cliente` is what the fake saw of the caller's certificate; for the first call it must be
  // filled.
  EXPECT_FALSE(pedidos[0].cliente.empty());
  EXPECT_TRUE(pedidos[1].cliente.empty());  // none given: no handler
  EXPECT_TRUE(pedidos[2].cliente.empty());
}

TEST_F(Portas, AnAnswerOfAnotherShapeOrAFaultIsAClearError) {
  // Three kinds of bad answer follow: a valid envelope whose result element has another name,
  // well-formed markup that is no envelope, and text that is not XML at all.
  const std::string semResultado = Resposta(false, "RecepcionarLoteRpsResponse", "outro", "x");
  const std::string fault =
      "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault><faultcode>s:Server"
      "</faultcode><faultstring>Lote recusado</faultstring></s:Fault></s:Body></s:Envelope>";
  for (const std::string& r : {semResultado, std::string("<html>erro</html>"), std::string("nada")}) {
    Fake().Limpar();
    Fake().Responder("/betha", "RecepcionarLoteRpsEnvio", r);
    auto w = Criar("TWsdlServicoBethaVersao2Enviar", Fake().url("/betha"));
    try {
      w->Chamar(Pedido);
      ADD_FAILURE() << r;
    } catch (const Error& e) {
      // The message must name the response log, and the next check requires that file to exist, so
      // the answer has to be saved before it is interpreted.
      EXPECT_TRUE(e.mensagem().contains(w->PegarNomeArqLogResponse())) << e.mensagem().toStdString();
      EXPECT_TRUE(QFile::exists(w->PegarNomeArqLogResponse()));
    }
  }
  Fake().Limpar();
  // The fault comes with status 500. The body must still be read, so that the caller gets the
  // service's own text and not just a failed request.
  Fake().Responder("/betha", "RecepcionarLoteRpsEnvio", fault, 500);
  try {
    Criar("TWsdlServicoBethaVersao2Enviar", Fake().url("/betha"))->Chamar(Pedido);
    ADD_FAILURE();
  } catch (const ESoapFault& f) {
    EXPECT_EQ(f.texto(), QStringLiteral("Lote recusado"));
  }
}

// ---- Aracaju-SE ---------------------------------------------------------------

TEST_F(Portas, AracajuWritesItsOneLineEnvelopeAndKeepsACopy) {
  // The log folder as a cancellation gives it, with no separator at its end.
  QDir().mkpath(Pasta() + "ara");
  // Built directly and not through `Criar`, because `MontarEnvelope` is called by itself and the
  // folder must come without its last separator.
  TWsdlServicoAracajuSE w("RecepcionarLoteRps", Fake().url("/aracaju"), "Envio", Pasta() + "ara");
  const QString envelope = w.MontarEnvelope("<Lote>1</Lote>");
  // The envelope is compared as a whole, so the order of the attributes and the single space
  // before the body count. The request stands unescaped in a CDATA section, and `cabec` is sent
  // empty.
  EXPECT_EQ(
      envelope,
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope "
      "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\" xmlns:ns4301=\"http://tempuri.org\"> "
      "<SOAP-ENV:Body><RecepcionarLoteRps xmlns=\"http://tempuri.org/\"><cabec></cabec><msg><![CDATA[<Lote>1"
      "</Lote>]]></msg></RecepcionarLoteRps></SOAP-ENV:Body></SOAP-ENV:Envelope>");
  // Written inside the folder, never beside it with the name glued to the folder's.
  EXPECT_EQ(TnUtilNFSE::PegarConteudoArquivo(Pasta() + "ara/requisicao_soap_RecepcionarLoteRps.xml"), envelope);
  EXPECT_FALSE(QFile::exists(Pasta() + "ararequisicao_soap_RecepcionarLoteRps.xml"));
  // CDATA sections cannot be nested: the first `]]>` in the request would close the outer section
  // early, so such a request is refused.
  EXPECT_THROW(w.MontarEnvelope("<Lote><![CDATA[x]]></Lote>"), Error);
}

TEST_F(Portas, AracajuRefusesAnAnswerOfAnotherShapeNamingTheLog) {
  // The result element is present, but a `Header` stands before the `Body`; this reader must
  // refuse that shape and not search for the result.
  const std::string comCabecalho =
      "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Header><h/></s:Header><s:Body>"
      "<R><RecepcionarLoteRpsResult>x</RecepcionarLoteRpsResult></R></s:Body></s:Envelope>";
  // Here the response element is empty, so the level that should hold the result is missing.
  const std::string semNivel =
      "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><R/></s:Body></s:Envelope>";
  for (const std::string& r : {comCabecalho, semNivel}) {
    Fake().Limpar();
    Fake().Responder("/aracaju", "http://tempuri.org/INfseServices/RecepcionarLoteRps", r);
    TWsdlServicoAracajuSE w("RecepcionarLoteRps", Fake().url("/aracaju"), "Envio", Pasta());
    try {
      w.Chamar("<Lote/>");
      ADD_FAILURE();
    } catch (const Error& e) {
      // As with the other classes, the message leads to the saved answer.
      EXPECT_TRUE(e.mensagem().contains(w.PegarNomeArqLogResponse())) << e.mensagem().toStdString();
    }
  }
}

// ---- Olinda-PE and the hand-built ABRASF envelopes ----------------------------

// Olinda posts the caller's envelope as it stands, with no action, each
// class under its own description and address key.
TEST_F(Portas, OlindaPostsTheCallersEnvelopeUnchanged) {
  // `descricao` is what the class is expected to use for its log name. The description `Criar`
  // passes is different, so the file check shows that the class's own one wins.
  const struct {
    const char* classe;
    const char* descricao;
  } casos[] = {{"TWsdlServicoEnviarOlindaPE", "RecepcionarLoteRps"},
               {"TWsdlServicoConsultarLoteOlindaPE", "ConsultarLoteRps"},
               {"TWsdlServicoEnviarConsultarSituacaoLoteOlindaPE", "ConsultarSituacaoLoteRps"},
               {"TWsdlServicoCancelarNfseOlindaPE", "CancelarNfse"}};
  const QString envelope = QStringLiteral(
      "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><Op xmlns=\"urn:o\">"
      "<x>a &amp; b</x></Op></soap:Body></soap:Envelope>");
  for (const auto& c : casos) {
    SCOPED_TRACE(c.classe);
    Fake().Limpar();
    Fake().Responder("/olinda", "", Resposta(false, "r", "s", "ok"));
    auto w = Criar(QLatin1String(c.classe), Fake().url("/olinda"));
    ASSERT_TRUE(w);
    // The answer is not unwrapped: the result element comes back with its tags, because the caller
    // who wrote the envelope also reads it.
    EXPECT_NE(w->Chamar(envelope).indexOf(QLatin1String("<s>ok</s>")), -1);
    const auto pedidos = Fake().Pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    // Compared as text and not as parsed XML, so a change of spacing or escaping would fail.
    EXPECT_EQ(QString::fromStdString(pedidos[0].corpo), envelope);
    EXPECT_EQ(pedidos[0].acao, "");
    EXPECT_TRUE(QFile::exists(Pasta() + QLatin1String(c.descricao) + "_request.xml"));
  }
  // This class refuses an empty address with the same error type as the others.
  EXPECT_THROW(Criar("TWsdlServicoEnviarConsultarSituacaoLoteOlindaPE", "")->Chamar(envelope), Error);
}

TEST_F(Portas, NatalRefusesAnAddressWithoutAxis2AndSendsNothing) {
  // The namespace is the part of the address before `/axis2`, so an address without it gives no
  // namespace and the call must stop there.
  auto w = Criar("TWsdlServicoEnviarRN0089", Fake().url("/natal/services"));
  try {
    w->Chamar(Pedido);
    ADD_FAILURE();
  } catch (const Error& e) {
    // The message names the setting the user has to correct.
    EXPECT_TRUE(e.mensagem().contains(QLatin1String("URLEnvio"))) << e.mensagem().toStdString();
  }
  EXPECT_TRUE(Fake().Pedidos().empty());
}

TEST_F(Portas, NatalDropsTheFirstDeclarationOfEachFormAndUnescapes) {
  // The input has three declarations. The double-quoted and the single-quoted one are removed,
  // while the upper-case one stays because it matches neither form. After that `&lt;b/&gt;` is
  // unescaped to `<b/>`.
  EXPECT_EQ(PrepararRetorno("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>&lt;b/&gt;</a>"
                            "<?xml version='1.0' encoding='utf-8'?><?XML VERSION=\"1.0\" ENCODING=\"utf-8\"?>"),
            QStringLiteral("<a><b/></a><?XML VERSION=\"1.0\" ENCODING=\"utf-8\"?>"));
  // The message keeps its markup: only its declaration goes before it is framed.
  TWsdlServicoAbrasfCdata w(EnvelopesCdata().first(), Fake().url("/natal/axis2/x"), "d", Pasta());
  // The request's declaration, with its encoding, gives way to the short one inside the CDATA
  // section. `&amp;` stays as it is, since nothing is unescaped on the way out.
  const QString env = w.MontarEnvelope("<?xml version=\"1.0\" encoding=\"UTF-8\"?><E>a &amp; b</E>");
  EXPECT_NE(env.indexOf(QLatin1String("<nfseDadosMsg><![CDATA[<?xml version=\"1.0\"?><E>a &amp; b</E>]]>")), -1)
      << env.toStdString();
  // A request with a CDATA section of its own would end the surrounding one at its first `]]>`, so
  // it is refused here too.
  EXPECT_THROW(w.MontarEnvelope("<E><![CDATA[x]]></E>"), Error);
}

TEST_F(Portas, HandBuiltReadersRefuseAReplyOfAnotherShape) {
  // Runs over the table of the hand-built envelopes itself, so an entry added there is covered
  // without a change here.
  for (const DefEnvelopeCdata& d : EnvelopesCdata()) {
    SCOPED_TRACE(d.classe);
    // The address contains `/axis2`, which lets one address serve all entries, including the one
    // that derives its namespace from it.
    TWsdlServicoAbrasfCdata w(d, Fake().url("/x/axis2"), "d", Pasta());
    for (const QString& r :
         {QStringLiteral("<s:Envelope xmlns:s=\"urn:s\"><s:Body><R/></s:Body></s:Envelope>"), QStringLiteral("nada")}) {
      try {
        w.LerRetorno(r);
        ADD_FAILURE() << r.toStdString();
      } catch (const Error& e) {
        // The error has to carry the description of the entry, so that the user sees which call
        // failed.
        EXPECT_TRUE(e.mensagem().contains(QLatin1String(d.descricao))) << e.mensagem().toStdString();
      }
    }
  }
  // João Pessoa reads `outputXML` by name wherever it stands.
  const auto linhaPb = std::find_if(EnvelopesCdata().begin(), EnvelopesCdata().end(),
                                    [](const DefEnvelopeCdata& d) { return d.unidade == UnidadeCdata::JoaoPessoaPB; });
  // Guards the dereference that follows: with no entry for this city, the end iterator would be
  // read.
  ASSERT_NE(linhaPb, EnvelopesCdata().end());
  TWsdlServicoAbrasfCdata pb(*linhaPb, Fake().url("/pb"), "d", Pasta());
  // The element stands three levels down, beside an empty `H`, and is still found. Its content
  // comes back unescaped.
  EXPECT_EQ(pb.LerRetorno("<E><H/><B><X><outputXML>&lt;ok/&gt;</outputXML></X></B></E>"), QStringLiteral("<ok/>"));
}

// ---- Pronim's cancellation ----------------------------------------------------

TEST_F(Portas, PronimCancellationReportsEachFailureAndReadsTheResult) {
  const std::string acao = "http://tempuri.org/INFSEGeracao/CancelarNfse";
  // The log folder without a separator at its end: the copy goes inside it.
  const QString pasta = Pasta() + "pronim";
  QDir().mkpath(pasta);
  const struct {
    const char* caso;
    QString url;
    const char* resposta;  // null: nothing served
    const char* esperado;  // the error's start; null: success
  } casos[] = {
      {"sem endereco", "  ", nullptr, "A URL do Web Service não pode ser nula."},
      {"recusada", "https://127.0.0.1:1/pronim", nullptr, "Ocorreu um erro durante a comunicação com o Web Service: "},
      {"em branco", Fake().url("/pronim"), " \n ", "Não foi possível conectar o Web Service."},
      {"resposta", Fake().url("/pronim"), nullptr, nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Fake().Limpar();
    // Removes the copy left by the previous case; otherwise the existence check at the end of the
    // loop would pass on an old file.
    QFile::remove(pasta + "/requisicao_soap_cancelamento.xml");
    Fake().Responder("/pronim", acao,
                     c.resposta ? std::string(c.resposta)
                                : Resposta(false, "CancelarNfseResponse", "CancelarNfseResult", "&lt;ok/&gt;"));
    auto w = Criar("TWsdlServicoCancelarNFSePronim", c.url);
    // Replaces the folder `Criar` gave, which ends in a slash, with one that does not.
    w->FPastaLog = pasta;
    const QString pedido = QStringLiteral("<?xml version=\"1.0\"?><CancelarNfseEnvio>1</CancelarNfseEnvio>");
    try {
      const QString r = w->Chamar(pedido);
      // Reaching this line means the call succeeded, which is right only for the row without an
      // expected error.
      EXPECT_FALSE(c.esperado) << r.toStdString();
      EXPECT_EQ(r, QStringLiteral("<ok/>"));
      const auto pedidos = Fake().Pedidos();
      ASSERT_EQ(pedidos.size(), 1u);
      EXPECT_EQ(pedidos[0].acao, acao);
      // The caller's text goes unchanged, its declaration inside the body.
      EXPECT_NE(pedidos[0].corpo.find("<s:Body>" + pedido.toStdString() + "</s:Body>"), std::string::npos);
    } catch (const Error& e) {
      ASSERT_TRUE(c.esperado) << e.mensagem().toStdString();
      // Only the start is compared, because the communication error goes on with details that
      // depend on the system.
      EXPECT_TRUE(e.mensagem().startsWith(QString::fromUtf8(c.esperado))) << e.mensagem().toStdString();
    }
    // Checked for all cases, even the blank address and the refused connection, so the copy must
    // be written before the address is checked or anything is sent.
    EXPECT_TRUE(QFile::exists(pasta + "/requisicao_soap_cancelamento.xml"));
    EXPECT_FALSE(QFile::exists(pasta + "requisicao_soap_cancelamento.xml"));
  }
  QString retorno, erro;
  // The static function reports failure through its return value and `erro`, without throwing. A
  // blank message is refused even though the address is good.
  EXPECT_FALSE(TWsdlServicoCancelarNFSePronim::UsarWebService(" ", retorno, erro, Fake().url("/pronim")));
  EXPECT_EQ(erro, QStringLiteral("A Mensagem de envio para o Web Service não pode ser nula."));
}

// ---- SP0032 -------------------------------------------------------------------

TEST_F(Portas, SP0032SendsItsOperationCodeAndThePasswordDigest) {
  // Each class has a fixed operation code: 1 to send, 3 to query and 2 to cancel. Where `digest`
  // is null the expected value is computed in the loop.
  const struct {
    const char* classe;
    const char* senha;
    const char* operacao;
    const char* digest;
  } casos[] = {{"TWsdlServicoSP0032Enviar", "", "1", "d41d8cd98f00b204e9800998ecf8427e"},
               {"TWsdlServicoSP0032Consultar", "segredo", "3", nullptr},
               {"TWsdlServicoSP0032Cancelar", "segredo", "2", nullptr}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.classe);
    Fake().Limpar();
    Fake().Responder("/sp0032", "nfseaction/ANFSE.Execute",
                     Resposta(false, "Nfse.ExecuteResponse", "Mensagem", "&lt;NOTA&gt;ok&lt;/NOTA&gt;"));
    // These classes are registered with a factory type of their own that also takes a login and a
    // password, so `Criar` cannot make them.
    const auto* f = RegistroNfse::Buscar<FabricaSP0032>(QLatin1String(c.classe));
    ASSERT_TRUE(f);
    // The `&` in the login shows whether the value is escaped: unescaped, it would make the
    // envelope unreadable.
    auto w = (*f)(Fake().url("/sp0032"), QStringLiteral("Consultar_Lote_7"), Pasta(), QStringLiteral("login&1"),
                  QLatin1String(c.senha));
    EXPECT_EQ(w->Chamar(Pedido), QStringLiteral("<NOTA>ok</NOTA>"));
    // For the rows without a literal the expectation comes from `SenhaSP0032` itself, so they
    // prove that its result is sent. The row with a literal is the one that pins the algorithm.
    const QString digest = c.digest ? QLatin1String(c.digest) : SenhaSP0032(QLatin1String(c.senha));
    EXPECT_EQ(digest, digest.toLower());
    const auto pedidos = Fake().Pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].acao, "nfseaction/ANFSE.Execute");
    TnXMLDocument doc;
    doc.LoadFromXML(QString::fromStdString(pedidos[0].corpo));
    const XmlNode op = doc.DocumentElement().FindChild("Body").ChildElements().first();
    EXPECT_EQ(op.LocalName(), QStringLiteral("Nfse.Execute"));
    EXPECT_EQ(op.NamespaceURI(), QStringLiteral("nfse"));
    // The fields are looked up by local name, so the prefix and namespace of the envelope do not
    // matter to the query.
    EXPECT_EQ(TnXmlUtils::GetText(op, "*[local-name()='Operacao']"), QLatin1String(c.operacao));
    EXPECT_EQ(TnXmlUtils::GetText(op, "*[local-name()='Usuario']"), QStringLiteral("login&1"));
    EXPECT_EQ(TnXmlUtils::GetText(op, "*[local-name()='Senha']"), digest);
    // The request arrives as text of `Webxml`, equal to the original once the envelope is parsed.
    EXPECT_EQ(TnXmlUtils::GetText(op, "*[local-name()='Webxml']"), Pedido);
  }
  // Only under internal use is the request kept beside the logs.
  EXPECT_FALSE(QFile::exists(Pasta() + "Consultar_Lote_7_request_Envelope.xml"));
  const auto* f = RegistroNfse::Buscar<FabricaSP0032>(QStringLiteral("TWsdlServicoSP0032Enviar"));
  // An empty address is refused with an error.
  EXPECT_THROW((*f)("", "d", Pasta(), "l", "s")->Chamar(Pedido), Error);
  // The common name is registered too, beside the three operations.
  EXPECT_TRUE(RegistroNfse::Procurar(QStringLiteral("TWsdlServicoSP0032")));
}

// ---- Pronim version 2 -----------------------------------------------------------

std::string RespostaPronim2(const QString& conteudo, bool comCabecalho = true) {
  // The empty header can be left out, because this reader expects one before the body and refuses
  // an answer without it. The content is inserted as given, so the caller escapes it.
  return QStringLiteral(
             "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">%1<s:Body><R><RResult>%2</RResult>"
             "</R></s:Body></s:Envelope>")
      .arg(comCabecalho ? QStringLiteral("<s:Header/>") : QString(), conteudo)
      .toStdString();
}

TEST_F(Portas, PronimVersion2HeaderFollowsTheSystemAndTheReplyIsCleaned) {
  // The system number chooses the version in the header, in two spellings: 95 gives `202` in the
  // attribute and `2.02` in the element, 96 gives `203` and `2.03`.
  for (const auto& [sistema, versao, dados] : {std::tuple{95, "202", "2.02"}, std::tuple{96, "203", "2.03"}}) {
    SCOPED_TRACE(sistema);
    Fake().Limpar();
    // The answer starts with an escaped declaration, a carriage return, a line feed and a byte
    // order mark. All of it has to go, so that only `<Resp>ok</Resp>` is left.
    Fake().Responder("/pronim2", "http://tempuri.org/INFSEGeracao/CancelarNfse",
                     RespostaPronim2("&lt;?xml version=\"1.0\" encoding=\"utf-8\"?&gt;&#xD;\n\xEF\xBB\xBF"
                                     "&lt;Resp&gt;ok&lt;/Resp&gt;"));
    const auto* f =
        RegistroNfse::Buscar<zuli::cancelamento::FabricaClienteCancelamento>("TWsdlServicoCancelarPronimVersao2");
    ASSERT_TRUE(f);
    // Its address is handed to the factory, so it is declared before the call object and is
    // therefore destroyed after it.
    TnXMLDocument doc;
    // The folder as a cancellation gives it, without its last separator.
    auto w = (*f)(Fake().url("/pronim2"), Pasta().chopped(1), &doc, sistema);
    EXPECT_EQ(w->Chamar("<CancelarNfseEnvio/>"), QStringLiteral("<Resp>ok</Resp>"));
    const auto pedidos = Fake().Pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    const std::string& corpo = pedidos[0].corpo;
    EXPECT_NE(corpo.find(std::string("<tem:cabecalho versao=\"") + versao + "\"><tem:versaoDados>" + dados +
                         "</tem:versaoDados>"),
              std::string::npos)
        << corpo;
    // The request has no declaration of its own; the class puts one in front of it inside the
    // CDATA section.
    EXPECT_NE(corpo.find("<tem:CancelarNfse><tem:xmlEnvio><![CDATA[<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                         "<CancelarNfseEnvio/>]]>"),
              std::string::npos);
    // The factory got the folder without its separator, so the file is in this place only if the
    // class adds it.
    EXPECT_TRUE(QFile::exists(Pasta() + "requisicao_soap_CancelarNfse.xml"));
  }
  // Built directly, with the interface and operation as arguments, so that its reader can be
  // called without the network and the sending operation is covered too.
  TWsdlServicoPronimVersao2 w("INFSEGeracao", "RecepcionarLoteRps", "URLEnvio", Fake().url("/pronim2"), "d", Pasta(),
                              2);
  // An upper-case declaration is not one of those removed: inside the tree it cannot stand.
  for (const QString& r :
       {QString::fromStdString(RespostaPronim2("&lt;?xml version=\"1.0\" encoding=\"UTF-8\"?&gt;&lt;a/&gt;")),
        QStringLiteral("<a><b></a>")}) {
    try {
      w.ExtrairCorpoRetorno(r);
      ADD_FAILURE();
    } catch (const Error& e) {
      // Both a leftover declaration and unbalanced tags end in the same message, so the user sees
      // one text for any unreadable result.
      EXPECT_EQ(e.mensagem(), QStringLiteral("Erro na leitura do XML de retorno, contém caracteres inválidos."));
    }
  }
  // Without the header the body is no longer where the reader expects it, and the answer is
  // refused.
  EXPECT_THROW(w.ExtrairCorpoRetorno(QString::fromStdString(RespostaPronim2("x", false))), Error);
  Fake().Limpar();
  Fake().Responder("/pronim2", "http://tempuri.org/INFSEGeracao/RecepcionarLoteRps", "  \n");
  // A blank answer is reported by returning the sentence as the result. The cancellation class
  // tested earlier throws the same sentence as an error, so callers have to treat the two
  // differently.
  EXPECT_EQ(w.Chamar("<Lote/>"), QStringLiteral("Não foi possível conectar o Web Service."));
}

// ---- Softplan -------------------------------------------------------------------

class Softplan : public Portas {
 protected:
  // The base step comes first and clears the fake. The two settings are written again before each
  // test because one test removes the second of them.
  void SetUp() override {
    Portas::SetUp();
    Settings::current().setValue(kSoftplanClienteId, "zuli-cliente-teste");
    Settings::current().setValue(kSoftplanClienteSecret, "0123456789abcdef0123456789abcdef");
  }
  // The default login contains `&`, `=` and `+`, characters with a meaning in a form body, so
  // wrong encoding would change or split the value.
  std::unique_ptr<zuli::cancelamento::TnClienteSoftplan> Cliente(const QString& login = "a&b=c+d") {
    const auto* f = RegistroNfse::Buscar<zuli::cancelamento::FabricaSoftplan>(QStringLiteral("TRestServicoSoftplan"));
    // An expectation and not an assertion, since GoogleTest's assertions can be used only in
    // functions that return nothing.
    EXPECT_TRUE(f);
    return (*f)(Fake().url("/softplan/nfse"), "CancelarNfse", Pasta(), login, "s3nha", Fake().url("/softplan/token"));
  }
};

TEST_F(Softplan, AsksAFreshTokenAndPostsTheDocumentWithIt) {
  // Two answers on the same path are served in the order registered, so the first call gets `tk-1`
  // and the second `tk-2`.
  Fake().Responder("/softplan/token", "", "{\"access_token\":\"tk-1\",\"token_type\":\"bearer\"}");
  Fake().Responder("/softplan/token", "", "{\"access_token\":\"tk-2\"}");
  Fake().Responder("/softplan/nfse", "", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ok>&quot;sim&quot;</ok>");
  // A refusal with status 400 still has a body that the caller needs, so the body must be returned
  // and not turned into an error.
  Fake().Responder("/softplan/nfse", "", "<erro><message>AEDF inválida</message></erro>\n", 400);
  auto c = Cliente();
  // The declaration and its line break are removed, but `&quot;` stays: this answer is already a
  // plain document and must not be unescaped.
  EXPECT_EQ(c->Chamar("<xmlCancelamentoNfpse/>"), QStringLiteral("<ok>&quot;sim&quot;</ok>"));
  EXPECT_EQ(c->Chamar("<xmlCancelamentoNfpse/>"), QStringLiteral("<erro><message>AEDF inválida</message></erro>"));
  const auto pedidos = Fake().Pedidos();
  // Each of the two calls makes a token request and then the post, so the first token is not kept
  // for the second call.
  ASSERT_EQ(pedidos.size(), 4u);
  EXPECT_EQ(pedidos[0].caminho, "/softplan/token");
  EXPECT_EQ(pedidos[0].tipo, "application/x-www-form-urlencoded");
  // Client and secret are joined with a colon and encoded in Base64, as Basic authentication
  // requires.
  EXPECT_EQ(pedidos[0].autorizacao,
            "Basic " + QByteArray("zuli-cliente-teste:0123456789abcdef0123456789abcdef").toBase64().toStdString());
  // The login arrives whole, the password as its upper-case digest.
  const QUrlQuery form(QString::fromStdString(pedidos[0].corpo));
  // `FullyDecoded` is needed because the default form may leave reserved characters as percent
  // codes, and the comparison would then fail on a correct login.
  EXPECT_EQ(form.queryItemValue("username", QUrl::FullyDecoded), QStringLiteral("a&b=c+d"));
  EXPECT_EQ(form.queryItemValue("password"), Nutil::GetMD5("s3nha").toUpper());
  EXPECT_EQ(form.queryItemValue("grant_type"), QStringLiteral("password"));
  EXPECT_EQ(form.queryItemValue("client_id"), QStringLiteral("zuli-cliente-teste"));
  EXPECT_EQ(pedidos[1].autorizacao, "Bearer tk-1");
  EXPECT_EQ(pedidos[1].tipo.rfind("application/xml", 0), 0u);
  EXPECT_EQ(pedidos[1].corpo, "<xmlCancelamentoNfpse/>");
  EXPECT_EQ(pedidos[3].autorizacao, "Bearer tk-2");
}

TEST_F(Softplan, ATokenFailureCallsNoService) {
  // The token service can fail in three ways: valid JSON without a token, text that is not JSON,
  // and a refusal by status. The first two come with 200, so the status alone does not tell.
  for (const auto& [corpo, status] :
       {std::pair{"{\"erro\":1}", 200}, std::pair{"nada", 200}, std::pair{"{\"error\":\"invalid_grant\"}", 401}}) {
    SCOPED_TRACE(corpo);
    Fake().Limpar();
    Fake().Responder("/softplan/token", "", corpo, status);
    try {
      Cliente()->Chamar("<x/>");
      ADD_FAILURE();
    } catch (const Error& e) {
      // Only the start and the end of the message are fixed; what stands between them may vary
      // with the failure.
      EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("Erro ao solicitar o token de autenticação ")));
      EXPECT_TRUE(e.mensagem().endsWith(QStringLiteral(", tente novamente mais tarde ou contate o suporte!")));
    }
    const auto pedidos = Fake().Pedidos();
    // The single request is the token one, so the document was never posted without authorization.
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].caminho, "/softplan/token");
  }
  // Without the installation's client nothing goes out.
  Fake().Limpar();
  // `SetUp` writes the setting again for the next test. With it gone even the token request must
  // not be made.
  Settings::current().remove(kSoftplanClienteSecret);
  EXPECT_THROW(Cliente()->Chamar("<x/>"), Error);
  EXPECT_TRUE(Fake().Pedidos().empty());
}

TEST_F(Softplan, AedfFollowsTheEnvironment) {
  const QString erro = QStringLiteral(
      "O valor do campo \"AEDF\" da configuração de NFSe associada a Florianópolis-SC deve ter 6 ou 7 caracteres.");
  // In environment 2 seven characters are required and the last is dropped: `1234567` gives
  // `123456`, while `123456` is refused. In environment 1 six characters pass unchanged. A blank
  // value falls back to the `AEDF=` entry of the configuration, which follows the same rule:
  // `7654321` gives `765432`. Eight characters, or nothing in either place, are refused.
  const struct {
    const char* valor;
    const char* ambiente;
    const char* configurado;
    const char* esperado;  // null: refused
  } casos[] = {{"1234567", "2", "", "123456"},
               {"123456", "2", "", nullptr},
               {"123456", "1", "", "123456"},
               {"  ", "1", "AEDF=654321", "654321"},
               {"", "2", "AEDF=7654321", "765432"},
               {"12345678", "1", "", nullptr},
               {"", "1", "", nullptr}};
  auto c = Cliente();
  for (const auto& k : casos) {
    SCOPED_TRACE(k.valor);
    // A new object for each case, so no setting carries over from the one before.
    TCfgNfse cfg;
    cfg.tipoAmbiente = QLatin1String(k.ambiente);
    cfg.configuracoes = QLatin1String(k.configurado);
    try {
      EXPECT_EQ(c->PegarAedfCfgNfse(QLatin1String(k.valor), cfg), QLatin1String(k.esperado));
      // Fails a row that should have been refused but returned a value.
      EXPECT_TRUE(k.esperado);
    } catch (const Error& e) {
      EXPECT_FALSE(k.esperado);
      EXPECT_EQ(e.mensagem(), erro);
    }
  }
}

// ---- SimplISS -------------------------------------------------------------------

TEST_F(Portas, SimplIssSendsItsOneLineEnvelope) {
  TWsdlServicoSimplISSEnviar w(Fake().url("/simpliss"), "Envio_Lote_7", Pasta(), "12345678000199", "p<2");
  // The request goes in as XML while the credentials are escaped, so `p<2` becomes `p&lt;2`. The
  // comparison covers the whole text, so the order and number of the namespace declarations count.
  EXPECT_EQ(
      w.MontarEnvelopeEnvio("<EnviarLoteRpsEnvio/>"),
      "<?xml version=\"1.0\" encoding=\"utf-8\" ?><soapenv:Envelope "
      "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
      "xmlns:sis=\"http://www.sistema.com.br/Sistema.Ws.Nfse\" "
      "xmlns:nfse=\"http://www.sistema.com.br/Nfse/arquivos/nfse_3.xsd\" "
      "xmlns:xd=\"http://www.w3.org/2000/09/xmldsig#\" xmlns:sis1=\"http://www.sistema.com.br/Sistema.Ws.Nfse.Cn\">"
      "<soapenv:Header/><soapenv:Body><sis:RecepcionarLoteRps "
      "xmlns=\"http://www.sistema.com.br/Nfse/arquivos/nfse_3.xsd\"><EnviarLoteRpsEnvio/><sis:pParam>"
      "<sis1:P1>12345678000199</sis1:P1><sis1:P2>p&lt;2</sis1:P2></sis:pParam></sis:RecepcionarLoteRps>"
      "</soapenv:Body></soapenv:Envelope>");
  Fake().Responder("/simpliss", "http://www.sistema.com.br/Sistema.Ws.Nfse/INfseService/RecepcionarLoteRps",
                   Resposta(false, "R", "RecepcionarLoteRpsResult", "<Protocolo>9</Protocolo>"));
  // The result is returned with its own element around it, unlike the classes that return only the
  // content.
  EXPECT_EQ(w.Chamar("<EnviarLoteRpsEnvio/>"), QStringLiteral("<RecepcionarLoteRpsResult><Protocolo>9</Protocolo>"
                                                              "</RecepcionarLoteRpsResult>"));
}

TEST_F(Portas, SimplIssQueryIsWrittenFromItsObjectsAndTheAnswerReadIntoThem) {
  // The answer mixes a default namespace with the prefix `d`, and the second note has just a
  // number, so the reader has to cope with both prefixes and absent elements.
  const std::string resposta =
      "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><ConsultarLoteRpsResponse "
      "xmlns=\"http://www.sistema.com.br/Sistema.Ws.Nfse\"><ConsultarLoteRpsResult "
      "xmlns:d=\"http://www.sistema.com.br/Nfse/arquivos/nfse_3.xsd\"><d:ListaNfse><d:CompNfse><d:Nfse>"
      "<d:InfNfse id=\"n1\"><d:Numero>000123</d:Numero><d:CodigoVerificacao>AB-1</d:CodigoVerificacao>"
      "<d:Servico><d:Valores><d:ValorServicos>1234.50</d:ValorServicos></d:Valores></d:Servico></d:InfNfse>"
      "</d:Nfse></d:CompNfse><d:CompNfse><d:Nfse><d:InfNfse><d:Numero>124</d:Numero></d:InfNfse></d:Nfse>"
      "</d:CompNfse></d:ListaNfse></ConsultarLoteRpsResult></ConsultarLoteRpsResponse></s:Body></s:Envelope>";
  Fake().Responder("/simpliss", "http://www.sistema.com.br/Sistema.Ws.Nfse/INfseService/ConsultarLoteRps", resposta);
  const auto* f = RegistroNfse::Buscar<FabricaSimplIssServico>(QStringLiteral("TWsdlServicoSimplISSConsultar"));
  ASSERT_TRUE(f);
  auto w = (*f)(Fake().url("/simpliss"), "Consulta_Lote_7", Pasta(), "12345678000199", "segredo");
  // The factory returns the common base type, while the typed query exists on the derived class.
  // `w` keeps ownership; `c` is only a view of it.
  auto* c = dynamic_cast<TWsdlServicoSimplISSConsultar*>(w.get());
  ASSERT_TRUE(c);
  const TnObjetoSoap r = c->ChamarConsultarLoteRps("PROT-1", "999");
  const auto notas = r.Objetos("ListaNfse");
  // Must hold before the notes are used by index.
  ASSERT_EQ(notas.size(), 2);
  const TnObjetoSoap* inf = notas[0]->Objeto("Nfse")->Objeto("InfNfse");
  // `id` is an attribute in the answer but is read in the same way as an element.
  EXPECT_EQ(inf->Valor("id"), QStringLiteral("n1"));
  EXPECT_EQ(inf->Valor("Numero"), QStringLiteral("000123"));  // decimals kept as their text
  EXPECT_EQ(inf->Objeto("Servico")->Objeto("Valores")->Valor("ValorServicos"), QStringLiteral("1234.50"));
  // A list that is absent from the answer is reported as not present, which lets a caller tell it
  // from one that arrived.
  EXPECT_FALSE(r.Presente("ListaMensagemRetorno"));
  const auto pedidos = Fake().Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  // The tax number comes from the constructor, and the protocol and registration from the call.
  // The text is compared as one piece, so the order of the elements is fixed as well.
  EXPECT_NE(pedidos[0].corpo.find("<sis:ConsultarLoteRpsEnvio><nfse:Prestador><nfse:Cnpj>12345678000199</nfse:Cnpj>"
                                  "<nfse:InscricaoMunicipal>999</nfse:InscricaoMunicipal></nfse:Prestador>"
                                  "<nfse:Protocolo>PROT-1</nfse:Protocolo></sis:ConsultarLoteRpsEnvio>"),
            std::string::npos)
      << pedidos[0].corpo;
  // No log shows the password the envelope carries.
  for (const QString& arquivo : QDir(Pasta()).entryList(QDir::Files))
    EXPECT_FALSE(TnUtilNFSE::PegarConteudoArquivo(Pasta() + arquivo).contains("segredo")) << arquivo.toStdString();
}

TEST_F(Portas, SimplIssCancellationCarriesCodeOneAndReadsItsConfirmation) {
  const std::string ok =
      "<s:Envelope "
      "xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><CancelarNfseResponse><CancelarNfseResult>"
      "<Cancelamento><Confirmacao id=\"c\"><DataHoraCancelamento>2026-03-04T10:20:30</DataHoraCancelamento>"
      "</Confirmacao></Cancelamento></CancelarNfseResult></CancelarNfseResponse></s:Body></s:Envelope>";
  const std::string recusa =
      "<s:Envelope "
      "xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><CancelarNfseResponse><CancelarNfseResult>"
      "<ListaMensagemRetorno><MensagemRetorno><Codigo>E1</Codigo><Mensagem>Nota inexistente</Mensagem>"
      "</MensagemRetorno></ListaMensagemRetorno></CancelarNfseResult></CancelarNfseResponse></s:Body></s:Envelope>";
  const std::string vazia =
      "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><CancelarNfseResponse>"
      "<CancelarNfseResult/></CancelarNfseResponse></s:Body></s:Envelope>";
  const std::string acao = "http://www.sistema.com.br/Sistema.Ws.Nfse/INfseService/CancelarNfse";
  // The three answers share one action and are served in this order, so the calls below must
  // follow it: confirmation, refusal, empty result.
  for (const auto& r : {ok, recusa, vazia}) Fake().Responder("/simpliss", acao, r);
  const auto* f =
      RegistroNfse::Buscar<zuli::cancelamento::FabricaSimplIss>(QStringLiteral("TWsdlServicoSimplISSCancelar"));
  ASSERT_TRUE(f);
  auto c = (*f)(Fake().url("/simpliss"), Pasta(), "12345678000199", "segredo");
  const auto r1 = c->ChamarCancelarNfse("00042", "999", 4205407);
  EXPECT_TRUE(r1.mensagens.isEmpty());
  // The time is read without a zone, as it is written, so it compares equal on any machine.
  EXPECT_EQ(r1.dataHoraCancelamento, QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30)));
  const auto r2 = c->ChamarCancelarNfse("43", "999", 4205407);
  ASSERT_EQ(r2.mensagens.size(), 1);
  EXPECT_EQ(r2.mensagens[0].codigo, QStringLiteral("E1"));
  // An empty result brings neither a confirmation nor a message. The client adds a message itself,
  // so silence is not taken for success.
  EXPECT_EQ(c->ChamarCancelarNfse("44", "999", 4205407).mensagens.size(), 1);  // nothing confirmed
  const auto pedidos = Fake().Pedidos();
  ASSERT_EQ(pedidos.size(), 3u);
  // The leading zeros of `00042` are kept because the number travels as text. The cancellation
  // code is 1 although the caller never passes it.
  EXPECT_NE(pedidos[0].corpo.find("<nfse:InfPedidoCancelamento><nfse:IdentificacaoNfse><nfse:Numero>00042</nfse:Numero>"
                                  "<nfse:Cnpj>12345678000199</nfse:Cnpj><nfse:InscricaoMunicipal>999"
                                  "</nfse:InscricaoMunicipal><nfse:CodigoMunicipio>4205407</nfse:CodigoMunicipio>"
                                  "</nfse:IdentificacaoNfse><nfse:CodigoCancelamento>1</nfse:CodigoCancelamento>"
                                  "</nfse:InfPedidoCancelamento>"),
            std::string::npos)
      << pedidos[0].corpo;
  // Here too an empty address is refused when the call is made, with the factory still returning
  // an object.
  EXPECT_THROW((*f)("", Pasta(), "l", "s")->ChamarCancelarNfse("1", "2", 3), Error);
}

TEST_F(Portas, SimplIssReaderRefusesMangledAnswers) {
  TWsdlServicoSimplISSCancelar w(Fake().url("/simpliss"), "", Pasta(), "l", "s");
  const std::string acao = "http://www.sistema.com.br/Sistema.Ws.Nfse/INfseService/CancelarNfse";
  // The first answer is not well formed, and the second is an envelope without a body. Both must
  // end in `Error` and not in an empty result that looks like an answer.
  for (const std::string& r : {std::string("<a>"), std::string("<s:Envelope xmlns:s=\"urn:s\"/>")}) {
    Fake().Limpar();
    Fake().Responder("/simpliss", acao, r);
    EXPECT_THROW(w.ChamarCancelarNfse("1", "2", 3), Error);
  }
}

TEST_F(Portas, SimplIssVersion2WritesRequiredElementsAlways) {
  const auto& t = ClassesSimplIssVersao2();
  // The count is required and therefore written as 0 although nobody set it, while the unset batch
  // number is left out. The last argument is the prefix; empty means none.
  EXPECT_EQ(SerializarSoap(t, TnObjetoSoap("tcLoteRps"), ""), QStringLiteral("<QuantidadeRps>0</QuantidadeRps>"));
  EXPECT_EQ(SerializarSoap(t, TnObjetoSoap("tcInfDeclaracaoPrestacaoServico"), ""),
            QStringLiteral("<Competencia></Competencia><OptanteSimplesNacional>0</OptanteSimplesNacional>"
                           "<IncentivoFiscal>0</IncentivoFiscal>"));
  // A set optional element is written once, the list's items under their own name.
  TnObjetoSoap lote("tcLoteRps");
  // `Id` is set as well but does not appear in the expected text, which holds only the child
  // elements.
  lote.Definir("Id", "L1").Definir("NumeroLote", "0007").Definir("QuantidadeRps", "1");
  // The item has no values and is still written, as an empty `Rps` inside `ListaRps`; the name
  // comes from the class table and not from the item's type.
  lote.Novo("ListaRps", "tcDeclaracaoPrestacaoServico");
  EXPECT_EQ(SerializarSoap(t, lote, "d"),
            QStringLiteral("<d:NumeroLote>0007</d:NumeroLote><d:QuantidadeRps>1</d:QuantidadeRps><d:ListaRps><d:Rps>"
                           "</d:Rps></d:ListaRps>"));
  // A class name that is not in the table is refused, because without a description neither the
  // order nor the required elements are known.
  EXPECT_THROW(SerializarSoap(t, TnObjetoSoap("Desconhecida"), ""), Error);
}

// The readers of the services' answers take mangled copies: read or refused, never a crash.
TEST_F(Portas, AnswerReadersRefuseMangledReplies) {
  // Holds a confirmation and a message list together, which lets one sample exercise both branches
  // of the reader.
  const QByteArray cancelamento =
      "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><CancelarNfseResponse>"
      "<CancelarNfseResult><Cancelamento><Confirmacao id=\"c\"><DataHoraCancelamento>2026-03-04T10:20:30"
      "</DataHoraCancelamento></Confirmacao></Cancelamento><ListaMensagemRetorno><MensagemRetorno><Codigo>E1"
      "</Codigo></MensagemRetorno></ListaMensagemRetorno></CancelarNfseResult></CancelarNfseResponse></s:Body>"
      "</s:Envelope>";
  const QByteArray abrasf = QByteArray::fromStdString(
      Resposta(false, "R", "outputXML", "&lt;?xml version=\"1.0\" encoding=\"UTF-8\"?&gt;&lt;Resp&gt;ok&lt;/Resp&gt;"));
  // The readers are built once, before the loop, so the time limit is spent on reading and not on
  // building them.
  std::vector<std::unique_ptr<TWsdlServicoAbrasfCdata>> leitores;
  for (const DefEnvelopeCdata& d : EnvelopesCdata())
    leitores.push_back(std::make_unique<TWsdlServicoAbrasfCdata>(d, Fake().url("/x/axis2"), "d", Pasta()));
  // The number of copies and the time are both limited, which keeps the test short on a slow
  // machine.
  test::LerMutacoes(abrasf, {.maximo = 200, .limiteMs = 4000}, [&](const QByteArray& copia) {
    // Only `Error` is accepted as a refusal. Each reader has its own try block, so a copy refused
    // by one is still given to the next.
    for (auto& l : leitores) try {
        l->LerRetorno(QString::fromUtf8(copia));
      } catch (const Error&) {
      }
  });
  TWsdlServicoPronimVersao2 pronim("INFSEGeracao", "CancelarNfse", "URLCancelamento", Fake().url("/p"), "", Pasta(), 2);
  test::LerMutacoes(cancelamento, {.maximo = 200, .limiteMs = 4000}, [&](const QByteArray& copia) {
    TnXMLDocument doc;
    try {
      doc.LoadFromXML(QString::fromUtf8(copia));
      const XmlNode r = TnUtilNFSE::PegarNodePorNome(doc.DocumentElement(), "CancelarNfseResult");
      // The damage may have removed or renamed the node, in which case there is nothing to read.
      if (r) LerObjetoSoap(ClassesSimplIss(), r, "CancelarNfseResposta");
    } catch (const Error&) {
    }
    // Kept apart from the block above, so a copy refused there is still tried with this reader.
    try {
      pronim.ExtrairCorpoRetorno(QString::fromUtf8(copia));
    } catch (const Error&) {
    }
  });
}

}  // namespace

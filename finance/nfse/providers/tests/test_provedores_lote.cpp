// The providers that send a range in batches of a limit (Digifred 25, MG0066
// 62, RS0326 66, DBSeller 59), through the real call objects, against a
// loopback HTTPS fake: the slices and their lots, the texts as sent against
// their golden files and the published schemas, the signatures checked by
// the xmlsec library, the canned answers of the send and the readers of the queries.
#include <platform/clock.h>
#include <platform/settings.h>
#include <platform/soap.h>

#include <QRegularExpression>

#include "ZuliNFSeFactory.h"
#include "ZuliWsdlServicoGenerico.h"
#include "golden.h"
#include "mutacao.h"
#include "nfse_fake.h"
#include "rps_servico_fixture.h"

using namespace platform;
namespace nfse = zuli::nfse;
using platform::test::FakeNfse;

namespace {

// The 1.00 checks below run nfse.xsd against documents in this namespace: the MG0066 query,
// written in kNs2, has it swapped in first, and the DBSeller documents get it added to their root.
const QString kNs1 = QStringLiteral("http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd");
const QString kNs2 = QStringLiteral("http://www.abrasf.org.br/nfse.xsd");
const QString kNsDBSeller = QStringLiteral("urn:dbseller-teste");

using zuli::test::Relogio;

// The answers travel as text inside the SOAP body, so their markup is escaped: "<Numero>" goes out
// as "&lt;Numero&gt;" and the call object has to unescape it before reading it as a document.
std::string Esc(const std::string& s) { return QString::fromStdString(s).toHtmlEscaped().toStdString(); }

// ---- what each system speaks -------------------------------------------------------

struct Sistema {
  const char* nome;
  int codigo;
  const char* dourado;
  const char* acaoEnvio;
  // ResponderConsulta prepares a situation answer just for systems where this is set, and the
  // golden-file test expects two query requests instead of one for them.
  const char* acaoSituacao;  // null: no situation step
  const char* acaoLote;
  // Documentos hands this name to the XML helper to dig the inner document out of a request: "xml"
  // for DBSeller, "nfseDadosMsg" for the rest.
  const char* dados;       // the element that carries the document sent
  const char* raizAceito;  // the send answer's document element
  // Four means one signature for each of the three RPS plus one for the batch; one means that just
  // the batch is signed.
  int assinaturasDeTres;   // signatures of a batch of three
  const char* idPrimeiroRps;
};
// GoogleTest finds this overload by argument lookup and prints the system's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const Sistema& s, std::ostream* os) { *os << s.nome; }

// MG0066 and RS0326 differ here in name, code and golden files alone. The MG0066 query test relies
// on that: it prepares answers with the entry of 62 and also runs 66 against them.
const Sistema kSistemas[] = {
    {"Digifred", 25, "digifred", "http://www.abrasf.org.br/nfse.xsd/RecepcionarLoteRps", nullptr,
     "http://www.abrasf.org.br/nfse.xsd/ConsultarLoteRps", "nfseDadosMsg", "EnviarLoteRpsResposta", 4, "rps1"},
    {"MG0066", 62, "mg0066", "", nullptr, "", "nfseDadosMsg", "GerarNfseResposta", 4, "InfRps1"},
    {"RS0326", 66, "rs0326", "", nullptr, "", "nfseDadosMsg", "GerarNfseResposta", 4, "InfRps1"},
    {"DBSeller", 59, "dbseller", "urn:envio", "urn:situacao", "urn:lote", "xml", "EnviarLoteRpsResposta", 1, "lote1"},
};

// The answer as the system's call object reads it.
std::string Envelope(const Sistema& s, const char* operacao, const std::string& doc) {
  // DBSeller's answer is the escaped text placed straight in the operation's response element; the
  // others wrap it once more in outputXML. A document wrapped the wrong way would not be where the
  // system's call object looks for it.
  const std::string corpo = s.codigo == 59 ? Esc(doc) : "<outputXML>" + Esc(doc) + "</outputXML>";
  return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><" + std::string(operacao) +
         "Response xmlns=\"urn:r\">" + corpo + "</" + operacao + "Response></s:Body></s:Envelope>";
}
const char* OperacaoEnvio(const Sistema& s) {
  return s.codigo == 62 || s.codigo == 66 ? "GerarNfse" : "RecepcionarLoteRps";
}
// The protocol is derived from the lot, so Aceito(s, 7) carries P-7, the same one that
// ProtocoloDoLote stores. Passing a lot other than the one sent gives a mismatched acceptance,
// which the MG0066 send test uses.
std::string Aceito(const Sistema& s, int lote) {
  const std::string r = s.raizAceito;
  return "<" + r + "><NumeroLote>" + std::to_string(lote) +
         "</NumeroLote><DataRecebimento>2024-03-10T10:00:00</DataRecebimento><Protocolo>P-" + std::to_string(lote) +
         "</Protocolo></" + r + ">";
}
// Two messages on purpose of the count: the tests look for "2 problema(s)" in the output, so
// adding or removing one here changes what they must expect.
std::string Recusado(const Sistema& s) {
  const std::string r = s.raizAceito;
  return "<" + r +
         "><ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo><Mensagem>RPS ja informado</Mensagem>"
         "</MensagemRetorno><MensagemRetorno><Codigo>E20</Codigo><Mensagem>CNPJ invalido</Mensagem>"
         "</MensagemRetorno></ListaMensagemRetorno></" +
         r + ">";
}
// The NFS-e number is 500 plus the RPS number: Nfse(1) is NFS-e 501 with code CV501 for RPS 1 of
// series A. The series must match the one Notas writes. The issue moment is fixed, and the MG0066
// query test compares it down to the second.
std::string Nfse(int rps) {
  const std::string n = std::to_string(500 + rps), r = std::to_string(rps);
  return "<CompNfse><Nfse><InfNfse><Numero>" + n + "</Numero><CodigoVerificacao>CV" + n +
         "</CodigoVerificacao><DataEmissao>2020-01-31T14:05:09</DataEmissao><IdentificacaoRps><Numero>" + r +
         "</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps></InfNfse></Nfse></CompNfse>";
}
// The root can be changed because Digifred's reader is also tried with ConsultarLoteRpsResult. The
// numbers are RPS numbers, not NFS-e numbers.
std::string ListaNfse(std::initializer_list<int> rps, const char* raiz = "ConsultarLoteRpsResposta") {
  std::string l;
  for (int r : rps) l += Nfse(r);
  return std::string("<") + raiz + "><ListaNfse>" + l + "</ListaNfse></" + raiz + ">";
}
// This is already a whole envelope, so it goes out as the raw body with status 500 and must not
// pass through Envelope. The MG0066 query test also recognises its fault row by comparing with
// this text.
const std::string kFalha =
    "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
    "<faultcode>soap:Server</faultcode><faultstring>Servico fora do ar</faultstring></soap:Fault></soap:Body>"
    "</soap:Envelope>";

// Common ground of the tests: a database with client 7 in municipality 8105, a configuration that
// points every service address at the fake, and helpers to create invoices, prepare answers, run a
// send or a query and pull out what was sent.
class Lotes : public zuli::test::BaseRpsServico {
 protected:
  static void SetUpTestSuite() {
    BaseRpsServico::SetUpTestSuite();
    NovosClientes({8200});
  }
  void SetUp() override {
    BaseRpsServico::SetUp();
    // The office's counter stands at 6, so the first batch generated takes lot 7. File names,
    // protocols and canned answers throughout the tests count on that 7.
    FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET ALIQUOTAISSPADRAO = 0, NUMEROLOTE = 6 WHERE CODIGOESCRIT = 1");
    // Any code but 4314902 keeps the usual batches of fifty; one test below switches to 4314902 to
    // get batches of three.
    FConexao->ExecuteDirect("UPDATE MUNICIPIO SET CODIGORAIS = 8105 WHERE CODIGOMUNIC = 8105");
    // Two addresses separated by a semicolon, a phone with its area code and no linked person: the
    // starting data of the taker. ValoresDeCadaSistema replaces the addresses and links a person
    // with a municipal registration.
    FConexao->ExecuteDirect(
        "UPDATE CLIENTE SET EMAILCLIENTE = 'contas@cliente.com.br;fiscal@cliente.com.br', DDDFONECLIENTE = '48',"
        " NUMEROFONECLIENTE = '32220000', CODIGOPESSOA = NULL, CODIGOMUNIC = 8105,"
        " RAZAOSOCIALCLIENTE = 'CLIENTE 7' WHERE CODIGOCLIENTE = 7");
    ConfiguracaoNfse(Chaves());
  }
  // Both query steps share the path /consulta, so the fake tells them apart by SOAP action.
  // NamespaceServico must not become the first key: the DBSeller test removes it with a pattern
  // that starts at the line break before it.
  static QString Chaves() {
    return QStringList{"URLEnvio=" + FFake->url("/envio"),
                       "URLConsulta=" + FFake->url("/consulta"),
                       "SoapActionEnvio=urn:envio",
                       "ElementoRespostaEnvio=RecepcionarLoteRpsResponse",
                       "URLConsultaSituacaoLote=" + FFake->url("/consulta"),
                       "SoapActionConsultaSituacaoLote=urn:situacao",
                       "ElementoRetornoConsultaSituacaoLote=ConsultarSituacaoLoteRpsResponse",
                       "URLConsultaLote=" + FFake->url("/consulta"),
                       "SoapActionConsultaLote=urn:lote",
                       "ElementoRetornoConsultaLote=ConsultarLoteRpsResponse",
                       "NamespaceServico=" + kNsDBSeller}
        .join("\r\n");
  }
  // Invoices of client 7 (the office's municipality), series A.
  void Notas(int primeira, int ultima, std::initializer_list<int> sem = {}) {
    // Numbers listed in sem are left as gaps in the sequence; the rest keep their own numbers.
    // Notas(1, 120, {60}) gives 119 invoices that still end at 120.
    for (int n = primeira; n <= ultima; ++n) {
      if (std::find(sem.begin(), sem.end(), n) != sem.end()) continue;
      nota("A", n, 7, {{1, "1000.00", "Honorários contábeis", nullptr, "1", "17.19"}});
      FConexao->ExecuteDirect(
          "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO, OPTANTESIMPLESNACIONAL,"
          " INCENTIVADORCULTURAL) VALUES (1, 'A', ?, 51, '0', '0')",
          {n});
    }
    // There is no WHERE, so every invoice in the table gets these values, including those of an
    // earlier call. They agree with each other: 2 percent of a base of 1000 is 20. Tests that need
    // another rate change it after calling Notas.
    FConexao->ExecuteDirect("UPDATE SERVICONOTA SET ALIQISS = 2, VALORISS = 20, BASEISS = 1000");
  }
  QString Gerar(int sistema, int primeira, int ultima) {
    SistemaNfse(sistema);
    return GerarLote(sistema, primeira, ultima);
  }
  // Queries the batches already stored for the system, without generating one. A protocol must
  // exist first, either from an accepted send or from ProtocoloDoLote.
  QString Consultar(int sistema) {
    FConexao->ExecuteDirect("UPDATE MUNICIPIO SET SISTEMANFSE = ? WHERE CODIGOMUNIC = 8105", {sistema});
    return ConsultarLote(sistema);
  }
  // Stands in for an accepted send of lot 7 covering invoices 1 to 3 of series A, so the query
  // tests can start at the query. Calling it after a real send without clearing the table would
  // leave two rows for the lot.
  void ProtocoloDoLote() {
    FConexao->ExecuteDirect(
        "INSERT INTO LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO, STATUS,"
        " SERIERPSORIGINAL, NUMERONSINICIO, NUMERONSFIM) VALUES (1, 7, 'P-7', '2024-03-10 10:00:00', '2', 'A', 1, 3)");
  }
  // The documents that reached the fake on that path, as the system carries them.
  static QStringList Documentos(const Sistema& s, const char* caminho) {
    // Documents come back in the order the requests arrived. The tests index this list by batch,
    // so lotes[0] is lot 7 and lotes[1] is lot 8.
    QStringList r;
    for (const auto& p : FFake->Pedidos())
      if (p.caminho == caminho)
        r << TnXmlUtils::ParseEscapedOrCDataXml(QString::fromStdString(p.corpo), QString::fromLatin1(s.dados));
    return r;
  }
  // Signatures are left out of the comparison with the golden file. They are covered apart, by
  // VerificarAssinaturas on the same text.
  static ::testing::AssertionResult Dourado(const QString& nome, const QString& obtido) {
    return test::XmlIgualAoGolden(nome, obtido, test::Assinaturas::Ignorar);
  }
  void ResponderEnvio(const Sistema& s, const std::string& doc, int status = 200) {
    // Only a 200 gets the system's envelope around the document; with another status the text is
    // the whole body as given. Successive calls prepare successive answers, so they must be made
    // in the order of the batches.
    FFake->Responder("/envio", s.acaoEnvio, status == 200 ? Envelope(s, OperacaoEnvio(s), doc) : doc, status);
  }
  void ResponderConsulta(const Sistema& s, const std::string& lote) {
    // The situation answer says 4, which lets the flow go on to the batch query, and names lot 7
    // whichever lot is asked about. The batch answer after it is prepared for every system, as
    // this condition covers just the one statement.
    if (s.acaoSituacao)
      FFake->Responder("/consulta", s.acaoSituacao,
                       Envelope(s, "ConsultarSituacaoLoteRps",
                                "<ConsultarSituacaoLoteRpsResposta><NumeroLote>7</NumeroLote><Situacao>4</Situacao>"
                                "</ConsultarSituacaoLoteRpsResposta>"));
    FFake->Responder("/consulta", s.acaoLote, Envelope(s, "ConsultarLoteRps", lote));
  }

  // Must stay declared before guarda, which is built from it. Members are destroyed in reverse
  // order, so the guard goes while the clock it was given still exists.
  Relogio relogio;
  ClockGuard guarda{relogio};
};

// Runs each test once per entry of kSistemas. Tests of a single system's particular behaviour use
// Lotes directly.
class Familia : public Lotes, public ::testing::WithParamInterface<Sistema> {};

// A range of 120 from lot 7, invoice 60 missing and the second batch refused:
// three batches with their own lots, the third still sent, each accepted one
// queried and its invoices marked.
TEST_P(Familia, FaixaEmLotesDeCinquenta) {
  const Sistema& s = GetParam();
  Notas(1, 120, {60});
  // Three answers for three batches, in order: lot 7 accepted, lot 8 refused, lot 9 accepted. The
  // refused lot gets no query, so the two query answers that follow belong to lots 7 and 9.
  ResponderEnvio(s, Aceito(s, 7));
  ResponderEnvio(s, Recusado(s));
  ResponderEnvio(s, Aceito(s, 9));
  ResponderConsulta(s, ListaNfse({1, 2}));
  ResponderConsulta(s, ListaNfse({101}));
  const QString texto = Gerar(s.codigo, 1, 120);

  const QStringList lotes = Documentos(s, "/envio");
  ASSERT_EQ(lotes.size(), 3) << texto.toStdString();
  // The range is cut by invoice number, not by how many invoices exist: 1 to 50, 51 to 100 and 101
  // to 120. The missing 60 leaves 49 in the second batch, and the third still starts at 101
  // instead of pulling one forward.
  const int qtde[] = {50, 49, 20};
  const int primeiro[] = {1, 51, 101};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    TnXMLDocument doc;
    doc.LoadFromXML(lotes[i]);
    const XmlNode raiz = doc.DocumentElement();
    // The lot number goes up with each batch, refused or not: 7, 8, 9.
    EXPECT_EQ(TnXmlUtils::GetText(raiz, "//*[local-name()='NumeroLote']"), QString::number(7 + i));
    EXPECT_EQ(TnXmlUtils::SelectNodes(raiz, "//*[local-name()='IdentificacaoRps']").size(), qtde[i]);
    EXPECT_EQ(TnXmlUtils::GetText(raiz, "(//*[local-name()='IdentificacaoRps'])[1]/*[local-name()='Numero']"),
              QString::number(primeiro[i]));
    // The attribute is spelled Id or id depending on the system, hence the union. Its value is
    // lote1 in all three batches; it does not follow the lot number.
    EXPECT_EQ(TnXmlUtils::GetText(raiz, "//*[local-name()='LoteRps']/@Id|//*[local-name()='LoteRps']/@id"), "lote1");
    if (s.codigo != 59)
      EXPECT_EQ(TnXmlUtils::GetText(raiz, "(//*[local-name()='ListaRps']/*/*)[1]/@Id"), s.idPrimeiroRps);
    // The character after the name keeps SignatureValue and SignatureMethod out of the count. With
    // 50 RPS the first batch has 51 signatures, while DBSeller has the batch's alone.
    EXPECT_EQ(static_cast<int>(lotes[i].count(QRegularExpression("<Signature[\\s>]"))),
              s.codigo == 59 ? 1 : qtde[i] + 1);
    EXPECT_TRUE(QFile::exists(FPasta.filePath(QString("Lote_RPS_%1.xml").arg(7 + i))));
  }
  // Verifying by xmlsec is done on the last batch alone: 20 RPS plus the batch give 21 signatures.
  // The other two are just counted above.
  EXPECT_EQ(nfse_teste::VerificarAssinaturas(lotes[2]).size(), s.codigo == 59 ? 1 : 21);
  EXPECT_TRUE(texto.contains("O sistema da prefeitura recusou o lote RPS devido a 2 problema(s)."))
      << texto.toStdString();
  // The log named belongs to lot 8, the refused one, so the user is sent to the right answer even
  // though another batch followed it.
  EXPECT_TRUE(texto.contains(FPasta.filePath("Envio_Lote_8_response.xml"))) << texto.toStdString();
  EXPECT_EQ(Protocolos(), 2);
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("LOTERPSPROTOCOLO", "CODIGOESCRIT", "NUMEROLOTERPS IN (7, 9)"), 2);
  // The counter ends at the last lot used. The refusal of lot 8 does not give its number back.
  EXPECT_EQ(NumeroLote(), 9);
  // Invoices 1 and 2 come from the query of lot 7 and 101 from that of lot 9. The other invoices
  // sent stay unmarked because no answer lists them.
  EXPECT_EQ(Marcadas(), 3) << texto.toStdString();
  // One certificate choice for the whole run: every send presents the same one.
  for (const auto& p : FFake->Pedidos()) EXPECT_EQ(p.cliente, FFake->Pedidos()[0].cliente);
}

// The offices of RAIS 4314902 send batches of three.
TEST_P(Familia, LotesDeTresEmRais4314902) {
  const Sistema& s = GetParam();
  // Overrides the code that SetUp writes. Eight invoices cut by three give batches of 3, 3 and 2
  // with lots 7, 8 and 9.
  FConexao->ExecuteDirect("UPDATE MUNICIPIO SET CODIGORAIS = 4314902 WHERE CODIGOMUNIC = 8105");
  Notas(1, 8);
  for (int lote : {7, 8, 9}) ResponderEnvio(s, Aceito(s, lote));
  ResponderConsulta(s, ListaNfse({1}));
  const QString texto = Gerar(s.codigo, 1, 8);
  const QStringList lotes = Documentos(s, "/envio");
  ASSERT_EQ(lotes.size(), 3) << texto.toStdString();
  EXPECT_EQ(lotes[2].count("<IdentificacaoRps>"), 2);
  EXPECT_EQ(lotes[0].count("<IdentificacaoRps>"), 3);
  EXPECT_EQ(NumeroLote(), 9);
}

// Three invoices in one batch: the file, every text sent against its golden
// file, its signatures verified.
TEST_P(Familia, TextosComoOsArquivosDourados) {
  const Sistema& s = GetParam();
  const QString d = QString::fromLatin1(s.dourado);
  Notas(1, 3);
  ResponderEnvio(s, Aceito(s, 7));
  ResponderConsulta(s, ListaNfse({1, 2, 3}));
  const QString texto = Gerar(s.codigo, 1, 3);
  // This is the batch as written to disk, before the send; the text that reached the fake is
  // compared with a golden file of its own further down.
  QFile arquivo(FPasta.filePath("Lote_RPS_7.xml"));
  ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << texto.toStdString();
  const QString lote = QString::fromUtf8(arquivo.readAll());
  EXPECT_TRUE(Dourado(d + "_lote.xml", lote));
  // The three invoices to client 7 (a CNPJ), served in Florianopolis (IBGE
  // 4205407): Digifred's ABRASF 2.00 declarations in that namespace, the
  // others' ABRASF 1.00 RPS.
  const bool abrasf2 = s.codigo == 25;
  // The element names and the depth of the identification change with the layout: ABRASF 2.00 puts
  // IdentificacaoRps under an Rps inside the declaration, 1.00 directly under InfRps.
  const QString rps = abrasf2 ? QStringLiteral("InfDeclaracaoPrestacaoServico") : QStringLiteral("InfRps");
  const QString id = abrasf2 ? QStringLiteral("/Rps") : QString();
  // Checked apart from the golden file, so a golden file regenerated with wrong content would
  // still fail here on the values that matter.
  std::vector<test::ValorXml> valores{
      {abrasf2 ? "LoteRps/CpfCnpj/Cnpj" : "LoteRps/Cnpj", "11222333000181"},
      {"LoteRps/NumeroLote", "7"},
      {"LoteRps/QuantidadeRps", "3"},
      {"count(//*[local-name()='" + rps + "'])", "3"},
      {rps + "[1]" + id + "/IdentificacaoRps/Numero", "1"},
      {rps + "[3]" + id + "/IdentificacaoRps/Numero", "3"},
      {rps + "[1]/Servico/Valores/ValorServicos", "1000.00"},
      {rps + (abrasf2 ? "[1]/Servico/IssRetido" : "[1]/Servico/Valores/IssRetido"), "2"},
      {rps + "[1]/Servico/CodigoMunicipio", "4205407"},
      {rps + "[1]/Tomador/IdentificacaoTomador/CpfCnpj/Cnpj", "11444777000161"},
  };
  if (abrasf2) valores.push_back({"namespace-uri(/*)", kNs2});
  EXPECT_TRUE(test::XmlTemValores(lote, valores));
  const QStringList enviados = Documentos(s, "/envio");
  ASSERT_EQ(enviados.size(), 1) << texto.toStdString();
  EXPECT_TRUE(Dourado(d + "_envio.xml", enviados[0]));
  EXPECT_EQ(nfse_teste::VerificarAssinaturas(enviados[0]).size(), s.assinaturasDeTres);
  const QStringList consultas = Documentos(s, "/consulta");
  for (int i = 0; i < consultas.size(); ++i)
    EXPECT_TRUE(Dourado(d + QString("_consulta_%1.xml").arg(i + 1), consultas[i]));
  // The loop above passes on an empty list, so this count is what proves the queries were made:
  // situation and batch for DBSeller, the batch alone for the others.
  EXPECT_EQ(consultas.size(), s.acaoSituacao ? 2 : 1);
  EXPECT_EQ(Marcadas(), 3) << texto.toStdString();
  // The raw body of the first request, which is the send. The checks below need it because
  // Documentos returns the inner document without the message around it.
  const std::string corpo = FFake->Pedidos()[0].corpo;
  // Digifred: no declaration, versao 2.00 on the batch, the entries carry no namespace.
  if (s.codigo == 25) {
    EXPECT_FALSE(enviados[0].contains("<?xml"));
    EXPECT_TRUE(enviados[0].contains("<LoteRps Id=\"lote1\" versao=\"2.00\">")) << enviados[0].left(300).toStdString();
    EXPECT_FALSE(enviados[0].contains("<Rps xmlns"));
    EXPECT_NE(corpo.find("2.00"), std::string::npos);
  }
  // MG0066 and RS0326: no declaration reaches the message (RS0326 signs behind one).
  if (s.codigo == 62 || s.codigo == 66) {
    EXPECT_FALSE(enviados[0].contains("<?xml")) << enviados[0].left(80).toStdString();
    EXPECT_NE(corpo.find("GerarNfseRequest"), std::string::npos);
    EXPECT_EQ(corpo.find("encoding=\"utf-8\""), std::string::npos);
  }
  // DBSeller: the batch behind its declaration as CDATA, in the configured namespace.
  if (s.codigo == 59) {
    EXPECT_NE(
        corpo.find("<RecepcionarLoteRps xmlns=\"urn:dbseller-teste\"><xml xmlns=\"\"><![CDATA[<?xml version=\"1.0\""
                   " encoding=\"UTF-8\"?><EnviarLoteRpsEnvio"),
        std::string::npos)
        << corpo.substr(0, 600);
    for (const auto& p : FFake->Pedidos())
      if (p.caminho == "/consulta") EXPECT_NE(p.corpo.find("xmlns:ii=\"urn:dbseller-teste\""), std::string::npos);
    // The core's batch, as written, fits the published 1.00 schema.
    arquivo.seek(0);
    // The file was already read to its end, so without the seek this would read nothing. The
    // declaration is taken off before the text goes to the schema check.
    const QString lote = QString::fromUtf8(arquivo.readAll()).remove(QRegularExpression("^<\\?xml[^>]*\\?>"));
    // The errors are joined and compared with an empty text, so a failure prints every one of them
    // instead of a plain false.
    EXPECT_EQ(ValidarXmlSchema(lote, QStringLiteral(ZULI_XSD_DIR "/ABRASF/nfse.xsd")).join('|').toStdString(), "");
  }
}

// A refusal, a fault and a body that is no XML: no protocol, nothing marked,
// the answer's log named, no exception.
TEST_P(Familia, RespostasDoEnvio) {
  const Sistema& s = GetParam();
  Notas(1, 3);
  const QString log = FPasta.filePath("Envio_Lote_7_response.xml");
  // Each row holds a body, its status and the lines the output must contain. The log's name is
  // always that of lot 7, which holds because the loop sets the counter back to 6 before each run.
  const zuli::test::RespostaDoServico respostas[] = {
      {Recusado(s), 200, {"devido a 2 problema(s).", "Para mais informações, consulte o arquivo: " + log}},
      {kFalha, 500, {"Servico fora do ar", "Para mais informações, consulte o arquivo: " + log}},
      {"\x01 nada disso <<", 200, {"Para mais informações, consulte o arquivo: " + log}},
  };
  for (const zuli::test::RespostaDoServico& r : respostas) {
    SCOPED_TRACE(r.corpo);
    FFake->Limpar();
    FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET NUMEROLOTE = 6 WHERE CODIGOESCRIT = 1");
    // Just the refusal is wrapped in the system's envelope. The fault is an envelope already, and
    // the third body has to arrive broken, so both go out untouched.
    if (r.status == 200 && r.corpo[0] == '<')
      ResponderEnvio(s, r.corpo);
    else
      FFake->Responder("/envio", s.acaoEnvio, r.corpo, r.status);
    const QString texto = Gerar(s.codigo, 1, 3);
    for (const QString& linha : r.esperado) EXPECT_TRUE(texto.contains(linha)) << texto.toStdString();
    EXPECT_FALSE(texto.contains("[Exceção]")) << texto.toStdString();
    // One request means the send alone: a batch that was not accepted has no protocol and must not
    // be followed by a query.
    EXPECT_EQ(FFake->Pedidos().size(), 1u);
    EXPECT_EQ(Protocolos(), 0);
    EXPECT_EQ(Marcadas(), 0);
  }
}

// The generator makes the system's name part of the test's name, as in
// Sistemas/Familia.RespostasDoEnvio/MG0066. GoogleTest accepts letters, digits and underscores
// there, and the names must be unique.
INSTANTIATE_TEST_SUITE_P(Sistemas, Familia, ::testing::ValuesIn(kSistemas),
                         [](const auto& info) { return std::string(info.param.nome); });

// Throws for a code that is not in the table, so a mistyped one fails the test instead of reading
// a wrong entry.
const Sistema& Do(int codigo) {
  for (const Sistema& s : kSistemas)
    if (s.codigo == codigo) return s;
  throw std::logic_error("sistema");
}

// Values each system writes its own way, read from its batch file.
TEST_F(Lotes, ValoresDeCadaSistema) {
  Notas(1, 1);
  FConexao->ExecuteDirect("UPDATE SERVICONOTA SET DATAEMISSAONS = '2024-03-05' WHERE NUMERONS = 1");
  FConexao->ExecuteDirect(
      "UPDATE OR INSERT INTO PESSOA (CODIGOPESSOA, NOMEPESSOA, INSCRMUNIC) VALUES (70, 'CLIENTE 7', '4.321-0')"
      " MATCHING (CODIGOPESSOA)");
  // The first address has 99 characters. The row for 62 expects it whole and without the second
  // one, which shows that the list is split at the semicolon and that this length is not cut.
  FConexao->ExecuteDirect("UPDATE CLIENTE SET CODIGOPESSOA = 70, EMAILCLIENTE = ? WHERE CODIGOCLIENTE = 7",
                          {QString("a").repeated(90) + "@x.com.br;b@x.com.br"});
  // Generates a new batch for one invoice and reads one value from its file, so changes made to
  // the database between two calls show up in the next. No answer is prepared for the send, since
  // the file is all that is read.
  const auto valor = [this](int sistema, const QString& caminho) {
    FFake->Limpar();
    // Without this a run that writes no file would read the one left by the call before and could
    // pass on old data.
    QFile::remove(FPasta.filePath("Lote_RPS_7.xml"));
    FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET NUMEROLOTE = 6 WHERE CODIGOESCRIT = 1");
    const QString texto = Gerar(sistema, 1, 1);
    QFile f(FPasta.filePath("Lote_RPS_7.xml"));
    if (!f.open(QIODevice::ReadOnly)) return "sem arquivo: " + texto;
    TnXMLDocument doc;
    doc.LoadFromXML(QString::fromUtf8(f.readAll()));
    // A path that starts with a slash is used as it is; a bare name means the first element of
    // that name anywhere in the document, whatever its namespace.
    const QString xpath = caminho.startsWith('/') ? caminho : QString("(//*[local-name()='%1'])[1]").arg(caminho);
    // GetText alone could not tell a missing element from an empty one, so absence gets a mark of
    // its own.
    return TnXmlUtils::SelectNodes(doc.DocumentElement(), xpath).isEmpty()
               ? QStringLiteral("(ausente)")
               : TnXmlUtils::GetText(doc.DocumentElement(), xpath);
  };
  // A bare InscricaoMunicipal would take the first in the document, which may not be the taker's,
  // so the path is tied to IdentificacaoTomador.
  const QString tomador = "//*[local-name()='IdentificacaoTomador']/*[local-name()='InscricaoMunicipal']";
  struct Linha {
    int sistema;
    QString caminho;
    QString esperado;
  };
  // The same rate of 2 is written as a percentage padded with zeros by 25, "00002.00", and as a
  // fraction by 62, "0.0200". The phone is left out though the client has one, and the
  // registration 4.321-0 loses its punctuation to become 43210.
  const Linha linhas[] = {
      {25, "DataEmissao", "2024-03-05T00:00:00"},
      {25, "Competencia", "2024-03-05T00:00:00"},
      {25, "Aliquota", "00002.00"},
      {25, "Telefone", "(ausente)"},
      {25, "CodigoPais", "(ausente)"},
      {62, "Telefone", "(ausente)"},
      {62, "Email", QString("a").repeated(90) + "@x.com.br"},
      {62, "Aliquota", "0.0200"},
      {62, tomador, "43210"},
      {66, tomador, "43210"},
      {66, "RpsSubstituido", "(ausente)"},
  };
  for (const Linha& l : linhas) {
    SCOPED_TRACE(l.sistema);
    SCOPED_TRACE(l.caminho.toStdString());
    EXPECT_EQ(valor(l.sistema, l.caminho), l.esperado);
  }
  FConexao->ExecuteDirect("UPDATE SERVICONOTA SET ALIQISS = 2.5 WHERE NUMERONS = 1");
  EXPECT_EQ(valor(25, "Aliquota"), "00002.50");
  FConexao->ExecuteDirect("UPDATE SERVICONOTA SET ALIQISS = 5 WHERE NUMERONS = 1");
  EXPECT_EQ(valor(62, "Aliquota"), "0.0500");
  // A taker of another municipality: 62 leaves the registration out, 66 sends it.
  FConexao->ExecuteDirect("UPDATE CLIENTE SET CODIGOMUNIC = 8200 WHERE CODIGOCLIENTE = 7");
  EXPECT_EQ(valor(62, tomador), "(ausente)");
  EXPECT_EQ(valor(66, tomador), "43210");
  // Puts the taker back in the office's municipality, so the checks that follow differ in the
  // substituted RPS alone.
  FConexao->ExecuteDirect("UPDATE CLIENTE SET CODIGOMUNIC = 8105 WHERE CODIGOCLIENTE = 7");
  // The substituted RPS, only when the flag is 1.
  FConexao->ExecuteDirect(
      "UPDATE SERVICONOTACOMPLEM SET RPSSUBSTITUIDO = 1, NUMERORPSSUBSTITUIDO = 40, SERIERPSSUBSTITUIDO = 'A',"
      " TIPORPSSUBSTITUIDO = '1'");
  // The text of the element is that of its children run together: number 40, series A, type 1.
  EXPECT_EQ(valor(66, "RpsSubstituido"), "40A1");
  // The invoice's own identification must still say 1, not the number of the RPS it replaces.
  EXPECT_EQ(valor(66, "//*[local-name()='IdentificacaoRps']/*[local-name()='Numero']"), "1");
  EXPECT_EQ(valor(62, "RpsSubstituido"), "(ausente)");
  // Number, series and type of the substituted RPS stay filled in; the flag alone makes the
  // element disappear.
  FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET RPSSUBSTITUIDO = 0");
  EXPECT_EQ(valor(66, "RpsSubstituido"), "(ausente)");
}

// MG0066's send answers: its messages in its own words, an acceptance kept
// under the lot sent, an answer of another shape refused.
TEST_F(Lotes, RespostasDoEnvioMG0066) {
  const Sistema& s = Do(62);
  Notas(1, 1);
  struct Linha {
    std::string resposta;
    QStringList esperado;
    qint64 protocolos;
  };
  // The first row has one message with number and series, giving "Nota A15", and one without,
  // which leaves two spaces where the note would be. The second is accepted for lot 12 when 7 was
  // sent: a warning, but the protocol is kept. The third is refused for its root even though it
  // holds a Protocolo.
  const Linha linhas[] = {
      {"<GerarNfseResposta><ListaMensagemRetornoLote><MensagemRetorno><IdentificacaoRps><Numero>15</Numero>"
       "</IdentificacaoRps><Numero>15</Numero><Serie>A</Serie><Codigo>E10</Codigo><Mensagem>X</Mensagem>"
       "</MensagemRetorno><MensagemRetorno><Codigo>E10</Codigo><Mensagem>X</Mensagem></MensagemRetorno>"
       "</ListaMensagemRetornoLote></GerarNfseResposta>",
       {"[Informação] Nota A15 erro E10: X", "[Informação]  erro E10: X"},
       0},
      {Aceito(s, 12), {"fala do lote RPS nº 12, mas o lote enviado foi o nº 7"}, 1},
      {"<OutraResposta><Protocolo>P</Protocolo></OutraResposta>", {"Resposta não reconhecida."}, 0},
  };
  for (const Linha& l : linhas) {
    SCOPED_TRACE(l.resposta);
    FFake->Limpar();
    // A protocol left by the row before would be counted in this one.
    FConexao->ExecuteDirect("DELETE FROM LOTERPSPROTOCOLO");
    FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET NUMEROLOTE = 6 WHERE CODIGOESCRIT = 1");
    ResponderEnvio(s, l.resposta);
    ResponderConsulta(s, ListaNfse({1}));
    const QString texto = Gerar(62, 1, 1);
    for (const QString& e : l.esperado) EXPECT_TRUE(texto.contains(e)) << texto.toStdString();
    EXPECT_EQ(Protocolos(), l.protocolos);
    // There is a single row at this point, so the open condition is enough. It must be under 7,
    // the lot sent, not under the 12 the answer speaks of.
    if (l.protocolos)
      EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("LOTERPSPROTOCOLO", "NUMEROLOTERPS", "1 = 1").toInt(), 7);
  }
}

// DBSeller: a web-service error with its code is a refusal of one line; one
// without a code is read as any ABRASF answer; a value holding "]]>" arrives
// whole through the CDATA.
TEST_F(Lotes, RespostasDoEnvioDBSeller) {
  const Sistema& s = Do(59);
  Notas(1, 1);
  FConexao->ExecuteDirect("UPDATE CLIENTE SET RAZAOSOCIALCLIENTE = 'A ]]> B' WHERE CODIGOCLIENTE = 7");
  ResponderEnvio(s,
                 "<ErroWebServiceResposta><CodigoErro>99</CodigoErro><MensagemErro>Falha geral</MensagemErro>"
                 "</ErroWebServiceResposta>");
  QString texto = Gerar(59, 1, 1);
  EXPECT_TRUE(texto.contains("devido a 1 problema(s).")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("99 - Falha geral")) << texto.toStdString();
  EXPECT_EQ(Protocolos(), 0);
  TnXMLDocument doc;
  // Asking for value(0) gives an empty text when nothing was sent, where indexing an empty list
  // would break the run.
  doc.LoadFromXML(Documentos(s, "/envio").value(0));
  EXPECT_EQ(TnXmlUtils::GetText(doc.DocumentElement(), "//*[local-name()='RazaoSocial']"), "A ]]> B");

  FFake->Limpar();
  FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET NUMEROLOTE = 6 WHERE CODIGOESCRIT = 1");
  // The same root as before but with no CodigoErro: the error reading does not apply, the
  // Protocolo is picked up and the batch counts as accepted.
  ResponderEnvio(s,
                 "<ErroWebServiceResposta><MensagemErro>x</MensagemErro><Protocolo>P-7</Protocolo>"
                 "</ErroWebServiceResposta>");
  ResponderConsulta(s, ListaNfse({1}));
  texto = Gerar(59, 1, 1);
  EXPECT_EQ(Protocolos(), 1) << texto.toStdString();

  // Without the service's namespace nothing is sent, the key named.
  FFake->Limpar();
  // Takes the key out together with the line break before it and leaves the other keys alone.
  FConexao->ExecuteDirect("UPDATE CFGNFSE SET CONFIGURACOES = ? WHERE CODIGOCFGNFSE = 1",
                          {QString(Chaves()).remove(QRegularExpression("\r\nNamespaceServico=[^\r]*"))});
  texto = Gerar(59, 1, 1);
  EXPECT_TRUE(texto.contains("A chave \"NamespaceServico\" não está preenchida")) << texto.toStdString();
  EXPECT_TRUE(FFake->Pedidos().empty());
}

// A system whose send client this installation lacks keeps each batch signed
// and says so; nothing is sent.
TEST_F(Lotes, ClienteAusente) {
  Notas(1, 3);
  const QString nome = QStringLiteral("TWsdlServicoEnviarMG0066");
  // The factory is copied out before the entry is removed, since it is needed again to restore it.
  // The name has to be registered at this point, as the result is dereferenced directly.
  const std::any fabrica = *nfse::RegistroNfse::Procurar(nome);
  nfse::RegistroNfse::Remover(nome);
  const QString texto = Gerar(62, 1, 3);
  // The registry is shared by the whole process, so the client goes back before anything is
  // checked. Otherwise later sends of 62 would find it gone too.
  nfse::RegistroNfse::Registrar(nome, fabrica);
  EXPECT_TRUE(texto.contains("não está disponível nesta instalação (TWsdlServicoEnviarMG0066)")) << texto.toStdString();
  EXPECT_TRUE(QFile::exists(FPasta.filePath("Lote_RPS_7_assinado.xml")));
  EXPECT_TRUE(FFake->Pedidos().empty());
  EXPECT_EQ(Protocolos(), 0);
}

// Digifred's reader, one table: the batch list side by side, the general list,
// the NFS-e under either root with the answer saved as received, no list at all.
TEST_F(Lotes, ConsultaDigifred) {
  const Sistema& s = Do(25);
  Notas(1, 2);
  ProtocoloDoLote();
  struct Linha {
    std::string resposta;
    QStringList esperado;
    qint64 marcadas;
  };
  // In the first row the fields sit directly in the list with no MensagemRetorno around them, and
  // the line reads series, number, code, message: "1 25 - E10 - Sem aliquota". The second row adds
  // the correction after the message. The last has a root that is known but neither list, so it is
  // not recognised.
  const Linha linhas[] = {
      {"<ConsultarLoteRpsResposta><ListaMensagemRetornoLote><IdentificacaoRps><Numero>25</Numero><Serie>1</Serie>"
       "</IdentificacaoRps><Codigo>E10</Codigo><Mensagem>Sem aliquota</Mensagem></ListaMensagemRetornoLote>"
       "</ConsultarLoteRpsResposta>",
       {"[Erro] A consulta do lote detectou problemas", "1 25 - E10 - Sem aliquota"},
       0},
      {"<ConsultarLoteRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E1</Codigo><Mensagem>M1</Mensagem>"
       "<Correcao>C1</Correcao></MensagemRetorno><MensagemRetorno><Codigo>E2</Codigo><Mensagem>M2</Mensagem>"
       "<Correcao>C2</Correcao></MensagemRetorno></ListaMensagemRetorno></ConsultarLoteRpsResposta>",
       {"E1 - M1 - C1", "E2 - M2 - C2"},
       0},
      {ListaNfse({1, 2}, "ConsultarLoteRpsResult"), {"confirmou a geração de 2 NFSe", "NFSe_geradas_Lote_7.xml"}, 2},
      {"<ConsultarLoteRpsResposta><Situacao>2</Situacao></ConsultarLoteRpsResposta>",
       {"Resposta não reconhecida.", "Consulta_Situacao_Lote_7_response.xml"},
       0},
  };
  for (const Linha& l : linhas) {
    SCOPED_TRACE(l.resposta);
    FFake->Limpar();
    FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET NFSENUMERO = NULL");
    // The file from a successful row would make the existence check of the next one wrong.
    QFile::remove(FPasta.filePath("NFSe_geradas_Lote_7.xml"));
    ResponderConsulta(s, l.resposta);
    const QString texto = Consultar(25);
    for (const QString& e : l.esperado) EXPECT_TRUE(texto.contains(e)) << texto.toStdString();
    EXPECT_EQ(Marcadas(), l.marcadas) << texto.toStdString();
    QFile salvo(FPasta.filePath("NFSe_geradas_Lote_7.xml"));
    // The file of issued NFS-e must exist exactly when invoices were marked, so a refusal must not
    // leave one behind.
    EXPECT_EQ(salvo.exists(), l.marcadas > 0);
    // As received, not the cleaned document.
    if (l.marcadas > 0 && salvo.open(QIODevice::ReadOnly)) EXPECT_EQ(salvo.readAll().toStdString(), l.resposta);
  }
  // The request fits the published ABRASF 2.01 schema.
  const QStringList pedidos = Documentos(s, "/consulta");
  // Each round clears the fake, so this is the request of the last row.
  ASSERT_FALSE(pedidos.isEmpty());
  EXPECT_EQ(ValidarXmlSchema(pedidos[0], QStringLiteral(ZULI_XSD_DIR "/ABRASF/nfse_v2_01.xsd")).join('|').toStdString(),
            "");
}

// MG0066's reader for 62 and 66: three NFS-e, "E4 - M" in both message shapes
// with the accent intact (and mended where it came read twice), the issue
// moment kept, an NFS-e without its RPS never a success.
TEST_F(Lotes, ConsultaMG0066) {
  const Sistema& s = Do(62);
  Notas(1, 3);
  ProtocoloDoLote();
  const std::string comRps =
      "<ConsultarLoteRpsResposta><ListaMensagemRetorno><MensagemRetorno><IdentificacaoRps><Numero>1</Numero>"
      "</IdentificacaoRps><Codigo>E4</Codigo><Mensagem>Mç</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
      "</ConsultarLoteRpsResposta>";
  struct Linha {
    int sistema;
    std::string resposta;
    QStringList esperado;
    qint64 marcadas;
  };
  // The bytes of "ação" in the fifth row are UTF-8 encoded twice: ç is C3 A7, and taking each byte
  // as a character and encoding again gives C3 83 C2 A7. The reader must undo that there and leave
  // the correct ç of the other rows alone. The NFS-e without IdentificacaoRps cannot be tied to an
  // invoice, so it marks nothing.
  const Linha linhas[] = {
      {62, ListaNfse({1, 2, 3}), {"confirmou a geração de 3 NFSe"}, 3},
      {66, ListaNfse({1, 2, 3}), {"confirmou a geração de 3 NFSe"}, 3},
      {62, comRps, {"E4 - Mç"}, 0},
      {66,
       "<ConsultarLoteRpsResposta><ListaMensagemRetornoLote><MensagemRetorno><Codigo>E4</Codigo><Mensagem>Mç"
       "</Mensagem></MensagemRetorno></ListaMensagemRetornoLote></ConsultarLoteRpsResposta>",
       {"E4 - Mç"},
       0},
      {62,
       "<ConsultarLoteRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E4</Codigo><Mensagem>a\xC3\x83"
       "\xC2\xA7\xC3\x83\xC2\xA3o</Mensagem></MensagemRetorno></ListaMensagemRetorno></ConsultarLoteRpsResposta>",
       {"E4 - ação"},
       0},
      {62,
       "<ConsultarLoteRpsResposta><ListaNfse><CompNfse><Nfse><InfNfse><Numero>9</Numero><CodigoVerificacao>X"
       "</CodigoVerificacao></InfNfse></Nfse></CompNfse></ListaNfse></ConsultarLoteRpsResposta>",
       {"[Erro] A consulta do lote detectou problemas", "tente mais tarde"},
       0},
      {62, kFalha, {"Consulta_Lote_7_response.xml"}, 0},
  };
  for (const Linha& l : linhas) {
    SCOPED_TRACE(l.resposta);
    FFake->Limpar();
    // Clears the issue moment as well as the number, so the date read after the loop can only come
    // from the query made there.
    FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET NFSENUMERO = NULL, NFSEDATAEMISSAO = NULL");
    if (l.resposta == kFalha)
      FFake->Responder("/consulta", s.acaoLote, kFalha, 500);
    else
      ResponderConsulta(s, l.resposta);
    const QString texto = Consultar(l.sistema);
    for (const QString& e : l.esperado) EXPECT_TRUE(texto.contains(e)) << texto.toStdString();
    // An answer without usable NFS-e must not be reported as a success with a count of zero.
    EXPECT_FALSE(texto.contains("confirmou a geração de 0")) << texto.toStdString();
    EXPECT_EQ(Marcadas(), l.marcadas) << texto.toStdString();
  }
  FFake->Limpar();
  ResponderConsulta(s, ListaNfse({1}));
  Consultar(62);
  // The clock part matters here: keeping just the date would give midnight instead of 14:05:09.
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("SERVICONOTACOMPLEM", "NFSEDATAEMISSAO", "NUMERONS = 1").toDateTime(),
            QDateTime(QDate(2020, 1, 31), QTime(14, 5, 9)));
  // The request: declaration, Cnpj under Prestador, the registration alphanumeric;
  // the 1.00 schema with its namespace mapped.
  const QString pedido = Documentos(s, "/consulta").value(0);
  EXPECT_TRUE(pedido.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ConsultarLoteRpsEnvio"))
      << pedido.toStdString();
  EXPECT_EQ(ValidarXmlSchema(QString(pedido).replace(kNs2, kNs1), QStringLiteral(ZULI_XSD_DIR "/ABRASF/nfse.xsd"))
                .join('|')
                .toStdString(),
            "");
}

// DBSeller's query: situations 1 and 2 stop with a warning, 3 and 4 ask the
// batch; its two documents fit the 1.00 schema with the namespace put on.
TEST_F(Lotes, ConsultaDBSeller) {
  const Sistema& s = Do(59);
  Notas(1, 3);
  ProtocoloDoLote();
  for (int situacao : {1, 2, 3, 4}) {
    SCOPED_TRACE(situacao);
    FFake->Limpar();
    FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET NFSENUMERO = NULL");
    // Prepared by hand because ResponderConsulta always answers situation 4.
    FFake->Responder("/consulta", s.acaoSituacao,
                     Envelope(s, "ConsultarSituacaoLoteRps",
                              "<ConsultarSituacaoLoteRpsResposta><NumeroLote>7</NumeroLote><Situacao>" +
                                  std::to_string(situacao) + "</Situacao></ConsultarSituacaoLoteRpsResposta>"));
    // The batch answer is ready in every round, even for situations 1 and 2. If nothing is marked
    // then, it is because the flow stopped, not because there was no answer to read.
    FFake->Responder("/consulta", s.acaoLote, Envelope(s, "ConsultarLoteRps", ListaNfse({1, 2, 3})));
    const QString texto = Consultar(59);
    const QStringList pedidos = Documentos(s, "/consulta");
    ASSERT_EQ(pedidos.size(), situacao >= 3 ? 2 : 1) << texto.toStdString();
    EXPECT_EQ(Marcadas(), situacao >= 3 ? 3 : 0);
    if (situacao < 3) EXPECT_TRUE(texto.contains("[Aviso]")) << texto.toStdString();
    // In the order of the requests: situation first, batch second. The size asserted above keeps
    // the index within these two names.
    const QStringList envios{"ConsultarSituacaoLoteRpsEnvio", "ConsultarLoteRpsEnvio"};
    for (int i = 0; i < pedidos.size(); ++i) {
      TnXMLDocument doc;
      doc.LoadFromXML(pedidos[i]);
      QString envio = PegarNodePorNome(doc.DocumentElement(), envios[i]).XML();
      // Changes the opening tag alone, as the closing one starts with "</". It matches because the
      // element is written with no attributes.
      envio.replace("<" + envios[i] + ">", "<" + envios[i] + " xmlns=\"" + kNs1 + "\">");
      EXPECT_EQ(ValidarXmlSchema(envio, QStringLiteral(ZULI_XSD_DIR "/ABRASF/nfse.xsd")).join('|').toStdString(), "")
          << envio.toStdString();
    }
  }
}

// The readers of the answers take mangled copies without crashing.
TEST_F(Lotes, RespostasMutiladas) {
  Notas(1, 3);
  {
    SCOPED_TRACE("envio 62");
    test::LimitesMutacao limites;
    limites.maximo = 20;
    // A mangled copy may still read as an acceptance and store a protocol, so each round starts
    // from an empty table and the same counter.
    test::LerMutacoes(QByteArray::fromStdString(Aceito(Do(62), 7)), limites, [&](const QByteArray& copia) {
      FFake->Limpar();
      FConexao->ExecuteDirect("DELETE FROM LOTERPSPROTOCOLO");
      FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET NUMEROLOTE = 6 WHERE CODIGOESCRIT = 1");
      // The copy is put inside an intact envelope, so the damage is in the inner document and
      // reaches the reader of the answer instead of stopping at the SOAP layer. Bytes that are no
      // longer valid UTF-8 arrive as replacement characters, because Esc goes through QString.
      ResponderEnvio(Do(62), copia.toStdString());
      ResponderConsulta(Do(62), ListaNfse({1}));
      const QString texto = Gerar(62, 1, 3);
      EXPECT_FALSE(texto.contains("[Exceção]")) << texto.toStdString();
    });
  }
  // Clears what the sends above stored, so the queries below work on the one protocol written
  // here.
  FConexao->ExecuteDirect("DELETE FROM LOTERPSPROTOCOLO");
  ProtocoloDoLote();
  // One system for each of the two readers tried here: Digifred's own and the one that 62 shares
  // with 66.
  for (int sistema : {25, 62}) {
    SCOPED_TRACE(sistema);
    const QByteArray valido = QByteArray::fromStdString(ListaNfse({1, 2, 3}));
    test::LimitesMutacao limites;
    limites.maximo = 40;
    test::LerMutacoes(valido, limites, [&](const QByteArray& copia) {
      FFake->Limpar();
      ResponderConsulta(Do(sistema), copia.toStdString());
      // Refused with the log named, or read; never a crash.
      const QString texto = Consultar(sistema);
      // Looser than for the send: an exception may be reported here as long as the output points
      // to the log.
      EXPECT_TRUE(!texto.contains("[Exceção]") || texto.contains("consulte o arquivo")) << texto.toStdString();
    });
  }
}

// A request held as CDATA keeps its declaration, and the section's end
// marker inside it is split so that the text arrives whole.
TEST(WsdlGenerico, PedidoEmCdata) {
  TWsdlServicoGenerico cdata("https://x", "a", "<op><xml><![CDATA[{{template}}]]></xml></op>", "r", "d", "", "", false);
  const QString pedido = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><E>a]]>b</E>";
  const QString mensagem = cdata.MontarMensagem(pedido);
  // The marker is cut after its two brackets: the first section ends with "a]]" and a second one
  // opens with ">b". Left whole, it would close the section in the middle of the value.
  EXPECT_TRUE(mensagem.contains("<![CDATA[<?xml version=\"1.0\" encoding=\"UTF-8\"?><E>a]]]]><![CDATA[>b</E>]]>"))
      << mensagem.toStdString();
  // Reading joins the two sections again, so the value is the one that was put in. The declaration
  // is removed first, as the check is about the content.
  EXPECT_EQ(TnXmlUtils::ParseEscapedOrCDataXml(mensagem, "xml").remove(QRegularExpression("^<\\?xml[^>]*\\?>")),
            "<E>a]]>b</E>");
  // Outside CDATA the declaration still goes.
  TWsdlServicoGenerico corpo("https://x", "a", "<op>{{template}}</op>", "r", "d", "", "", false);
  EXPECT_TRUE(corpo.MontarMensagem(pedido).contains("<op><E>a]]>b</E></op>"));
}

}  // namespace

// The ABRASF 2.0x batches signed per declaration (Betha's and Pronim's
// second versions) over one office of three invoices, the second without
// complement, against a loopback HTTPS fake: the batch as sent against its
// golden file and the ABRASF schema of its version (a provider's namespace
// mapped onto ABRASF's), the queries as sent against theirs, every signature
// checked by the xmlsec library over what was sent, the values each writes its own way
// and the refusals.
#include <platform/clock.h>
#include <platform/settings.h>
#include <platform/xml.h>

#include <QRegularExpression>

#include "ZuliNFSeFactory.h"
#include "golden.h"
#include "nfse_fake.h"
#include "nfse_pki.h"
#include "rps_servico_fixture.h"

using namespace platform;
namespace nfse = zuli::nfse;
using platform::test::FakeNfse;

namespace {

// Default namespace of Betha's documents. Schema swaps it for kNs2 before validating, because the
// schema files used here are ABRASF's.
const QString kNsBetha = QStringLiteral("http://www.betha.com.br/e-nota-contribuinte-ws");
const QString kNs2 = QStringLiteral("http://www.abrasf.org.br/nfse.xsd");
// Action under which the fake files its answer to Betha's send. The batch query goes to the same
// address, so only the action tells the two apart.
const std::string kAcao = "RecepcionarLoteRpsEnvio";

// The batch of the office as the ABRASF 2 layout gives it: batch 7 of the
// office's CNPJ with the declarations of invoices 1 and 3 (the second has no
// complement), both to CNPJ clients, no ISS withheld, served in Florianopolis
// (IBGE 4205407); the root's namespace when `ns` is not null.
std::vector<test::ValorXml> ValoresDaDeclaracao(const QString& ns) {
  // Paths use this long element name with a position. Position counts declarations in the batch,
  // not invoice numbers: [2] is invoice 3, because invoice 2 is left out.
  const QString d = QStringLiteral("InfDeclaracaoPrestacaoServico");
  std::vector<test::ValorXml> r{
      {"LoteRps/NumeroLote", "7"},
      {"LoteRps/CpfCnpj/Cnpj", "11222333000181"},
      {"LoteRps/QuantidadeRps", "2"},
      {"count(//*[local-name()='" + d + "'])", "2"},
      {d + "[1]/Rps/IdentificacaoRps/Numero", "1"},
      {d + "[2]/Rps/IdentificacaoRps/Numero", "3"},
      {d + "[1]/Servico/Valores/ValorServicos", "1000.00"},
      {d + "[1]/Servico/IssRetido", "2"},
      {d + "[1]/Servico/CodigoMunicipio", "4205407"},
      {d + "[1]/Prestador/CpfCnpj/Cnpj", "11222333000181"},
      {d + "[1]/Tomador/IdentificacaoTomador/CpfCnpj/Cnpj", "11444777000161"},
  };
  // Null and empty differ here. A null QString() leaves the namespace unchecked, while
  // QStringLiteral("") is not null and so demands a root with no namespace, which is what the
  // Pronim test passes.
  if (!ns.isNull()) r.push_back({"namespace-uri(/*)", ns});
  return r;
}

// Turns a whole document into text that can sit inside an element: "<Numero>" becomes
// "&lt;Numero&gt;". The reader of the answer gets the document back only after parsing the
// envelope and then parsing that text.
std::string Esc(const std::string& s) { return QString::fromStdString(s).toHtmlEscaped().toStdString(); }
// Answer of the send with the document escaped inside `return`, so the envelope's own parser sees
// one text node and not the answer's elements.
std::string Saida(const std::string& doc) {
  return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><RecepcionarLoteRpsResponse>"
         "<return>" +
         Esc(doc) + "</return></RecepcionarLoteRpsResponse></s:Body></s:Envelope>";
}
// A refusal with a single message. The Pronim test reuses it from "<Lista" onward, so the message
// list has to stay directly under the root.
const std::string kRecusa =
    "<EnviarLoteRpsResposta xmlns=\"http://www.betha.com.br/e-nota-contribuinte-ws\"><ListaMensagemRetorno>"
    "<MensagemRetorno><Codigo>E10</Codigo><Mensagem>RPS ja informado</Mensagem></MensagemRetorno>"
    "</ListaMensagemRetorno></EnviarLoteRpsResposta>";

// Each test starts from the same three invoices and changes only the columns it is about. Gerar
// runs the batch, Arquivo reads the file it wrote, and Dados or Carregado take the document out of
// what the fake received. Valor, Conta, Schema and Dourado then examine that text.
class Declaracao : public zuli::test::BaseRpsServico {
 protected:
  static void SetUpTestSuite() {
    // The base suite comes first, because the client creation and the inserts below work on the
    // database it opens.
    BaseRpsServico::SetUpTestSuite();
    if (!NovosClientes({8105, 8105})) return;
    // A state outside Brazil with no country code, and a municipality in it. Recusas moves a
    // client there to provoke the missing country message. Both rows are inserted once for the
    // suite, while the rows that vary are reset in SetUp.
    nDMConexao().ExecuteDirect(
        "INSERT INTO ESTADO (SIGLAESTADO, NOMEESTADO, CODIGOPAIS, ESTADOBRASIL) VALUES ('EX', 'EXTERIOR', NULL, 0)");
    nDMConexao().ExecuteDirect(
        "INSERT INTO MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, CODIGOMUNICIPIO, NOMEMUNIC, CODIGOFEDERAL, CODIGORAIS)"
        " VALUES ('EX', 9001, 9999001, 'LONGE', 9999001, 9001)");
  }
  void SetUp() override {
    BaseRpsServico::SetUp();
    // The office's lot counter stands at 6, and the tests expect the next batch as lot 7: in the
    // file name Lote_RPS_7.xml, in NumeroLote and in the protocol table.
    FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET ALIQUOTAISSPADRAO = 0, NUMEROLOTE = 6 WHERE CODIGOESCRIT = 1");
    // Stored with punctuation on purpose for the checks: the documents must carry 11222333000181,
    // digits only.
    FConexao->ExecuteDirect("UPDATE ESTAB SET TIPOINSCR = 2, INSCRFEDERAL = '11.222.333/0001-81'");
    // Two addresses in one column separate the providers: Betha sends just the first, Coplan the
    // whole text. The area code is kept apart from the number for the same reason, since Pronim 96
    // joins them and 95 does not. Clients have no linked person until a test sets one.
    FConexao->ExecuteDirect(
        "UPDATE CLIENTE SET EMAILCLIENTE = 'contas@cliente.com.br;fiscal@cliente.com.br', DDDFONECLIENTE = '48',"
        " NUMEROFONECLIENTE = '32220000', SIGLAESTADO = 'SC', CODIGOMUNIC = 8105, NUMENDERCLIENTE = 100,"
        " COMPLENDERCLIENTE = 'SALA 2', CODIGOPESSOA = NULL");
    // Client 9 is the taker of invoice 3. Its name carries accents and the characters & < >, which
    // would break the XML if they were written unescaped.
    FConexao->ExecuteDirect("UPDATE CLIENTE SET RAZAOSOCIALCLIENTE = ? WHERE CODIGOCLIENTE = 9",
                            {QStringLiteral("Ação & <Cia> Ltda")});
    FConexao->ExecuteDirect("UPDATE MUNICIPIO SET SISTEMANFSE = 82 WHERE CODIGOMUNIC = 8105");
    // Sending and querying share one address by default, so tests that prepare both answers must
    // file them under different actions.
    Configurar(FFake->url("/betha"));
    // Invoices 1, 2 and 3 go to clients 7, 8 and 9 (6 + n). Tests that spoil client 7 therefore
    // affect invoice 1, the first declaration.
    for (int n : {1, 2, 3}) {
      // The description holds an accent and a line break, which Valores expects to leave as
      // "Honorarios contabeis".
      nota("A", n, 6 + n, {{1, "1000.00", "Honorários\r\ncontábeis", nullptr, "1", "17.19"}});
      // The second invoice has no complement: it stays out of the batch.
      if (n != 2)
        FConexao->ExecuteDirect(
            "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO,"
            " OPTANTESIMPLESNACIONAL, INCENTIVADORCULTURAL) VALUES (1, 'A', ?, 1, '2', '0')",
            {n});
    }
    // Rate, value and base agree with one another: 2.5 percent of 1000 is 25. None of it is
    // withheld, so IssRetido starts out as 2 in the documents.
    FConexao->ExecuteDirect("UPDATE SERVICONOTA SET ALIQISS = 2.5, VALORISS = 25, BASEISS = 1000");
    FConexao->ExecuteDirect("UPDATE SERVICONOTA SET DATAEMISSAONS = '2024-03-17'");
  }
  // Only the sending address varies; the query address stays on the fake. An empty `envio` still
  // writes the key, with nothing after the equals sign, which is how Recusas gets a missing
  // address.
  void Configurar(const QString& envio) {
    ConfiguracaoNfse(QStringLiteral("URLEnvio=") + envio + QStringLiteral("\r\nURLConsulta=") + FFake->url("/betha"));
  }
  // Runs the batch for invoices 1 to 3 and gives back the messages shown to the user. The
  // municipality is switched to `sistema` first, so the database and the argument name the same
  // provider.
  QString Gerar(int sistema = 82) {
    // Without this, a run that is refused before writing would leave the previous run's file, and
    // Arquivo would return old values as if they were new.
    QFile::remove(FPasta.filePath("Lote_RPS_7.xml"));
    SistemaNfse(sistema);
    return GerarLote(sistema, 1, 3);
  }
  // Returns a null string when the file cannot be opened. Callers take an empty result to mean
  // that the run wrote no batch.
  QString Arquivo() {
    QFile f(FPasta.filePath("Lote_RPS_7.xml"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  // The batch of each request, as the data part's text.
  static QStringList Dados() {
    // One entry per request, in the order of arrival. GetText undoes the escaping of the envelope,
    // so each entry is a document that can be parsed again.
    QStringList r;
    for (const auto& p : FFake->Pedidos()) {
      TnXMLDocument doc;
      doc.LoadFromXML(QString::fromStdString(p.corpo));
      r << TnXmlUtils::GetText(doc.DocumentElement(), "//*[local-name()='nfseDadosMsg']");
    }
    return r;
  }
  // Signature contents are left out of the comparison with the golden file. They are checked
  // separately with VerificarAssinaturas, so a golden match alone says nothing about them.
  static ::testing::AssertionResult Dourado(const QString& nome, const QString& obtido) {
    return test::XmlIgualAoGolden(nome, obtido, test::Assinaturas::Ignorar);
  }
  // Returns the validation errors, so an empty list means valid. Works on its own copy of the
  // text: changing a namespace would invalidate the signatures, which is why those are verified
  // over the untouched document.
  static QStringList Schema(QString xml, const char* xsd = "nfse_v2_02.xsd") {
    // Pronim's documents have no namespace: the schema's goes on their root.
    static const QRegularExpression raizSemNs(QStringLiteral("^(<\\w+)(?![^>]*\\sxmlns=)"));
    // The XML declaration has to go first. The next pattern is anchored at the start of the text
    // and would not reach the root behind it.
    xml.remove(QRegularExpression(QStringLiteral("^\\s*<\\?xml[^>]*\\?>")));
    // Adds the ABRASF namespace only when the root has no default one. The lookahead scans up to
    // the end of the root tag, so "<ConsultarLoteRpsEnvio>" gains an xmlns, while Betha's root is
    // left for the replacement below.
    xml.replace(raizSemNs, "\\1 xmlns=\"" + kNs2 + "\"");
    return ValidarXmlSchema(xml.replace(kNsBetha, kNs2), QStringLiteral(ZULI_XSD_DIR "/ABRASF/") + xsd);
  }
  // The document a request carries in its envelope: the data part's CDATA, else the first one.
  static QString Carregado(const FakeNfse::Pedido& p) {
    // Matches without regard to case and with an optional prefix, so that both nfseDadosMsg and
    // Coplan's trib:Nfsedadosmsg are found. The lazy group ends at the first "]]>", and the dot
    // has to cross line breaks because the document may span several lines.
    static const QRegularExpression dados(
        QStringLiteral("<(\\w+:)?nfseDadosMsg[^>]*><!\\[CDATA\\[(.*?)\\]\\]>"),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression primeiro(QStringLiteral("<!\\[CDATA\\[(.*?)\\]\\]>"),
                                             QRegularExpression::DotMatchesEverythingOption);
    const QString corpo = QString::fromStdString(p.corpo);
    const QRegularExpressionMatch m = dados.match(corpo);
    // Group 2 is the document, since group 1 is the optional prefix. The fallback pattern has a
    // single group. When neither matches the result is empty, and the callers' checks on its
    // content fail.
    return m.hasMatch() ? m.captured(2) : primeiro.match(corpo).captured(1);
  }
  // Parses the text again at each call. The paths passed here use local-name() because the
  // documents of some providers have a default namespace and those of others have none; a plain
  // element name would not match in the former.
  static QString Valor(const QString& xml, const QString& caminho) {
    TnXMLDocument doc;
    doc.LoadFromXML(xml);
    return TnXmlUtils::GetText(doc.DocumentElement(), caminho);
  }
  // Counting tells an absent element from an empty one, which reading its text does not. Checks
  // that something is left out therefore use this and expect 0.
  static int Conta(const QString& xml, const QString& caminho) {
    TnXMLDocument doc;
    doc.LoadFromXML(xml);
    return static_cast<int>(TnXmlUtils::SelectNodes(doc.DocumentElement(), caminho).size());
  }
};

// Built, signed per declaration and then the lot, sent to the configured
// address with the 2.02 header; the refusal's messages shown, nothing kept.
TEST_F(Declaracao, LoteAssinadoEnviado) {
  // Answers have to be registered before Gerar, since the request is made during that call.
  FFake->Responder("/betha", kAcao, Saida(kRecusa));
  const QString texto = Gerar();

  const QString arquivo = Arquivo();
  ASSERT_FALSE(arquivo.isEmpty()) << texto.toStdString();
  // Exactly one request: a refused batch has no protocol, so no query follows. The indexing below
  // relies on this check.
  ASSERT_EQ(FFake->Pedidos().size(), 1u) << texto.toStdString();
  TnXMLDocument envelope;
  envelope.LoadFromXML(QString::fromStdString(FFake->Pedidos()[0].corpo));
  // The header travels as a document inside a text node, so it is taken out as text first and
  // parsed separately.
  const QString cabecalho = TnXmlUtils::GetText(envelope.DocumentElement(), "//*[local-name()='nfseCabecMsg']");
  EXPECT_EQ(Valor(cabecalho, "/*/@versao"), "2.02") << cabecalho.toStdString();
  EXPECT_EQ(Valor(cabecalho, "//*[local-name()='versaoDados']"), "2.02");
  const QString enviado = Dados()[0];
  EXPECT_FALSE(enviado.startsWith("<?xml")) << enviado.left(60).toStdString();
  EXPECT_TRUE(Dourado("betha2_envio.xml", enviado));
  EXPECT_TRUE(test::XmlTemValores(enviado, ValoresDaDeclaracao(kNsBetha)));
  EXPECT_EQ(Schema(enviado), QStringList());
  // Three signatures: one for each of the two declarations and one for the lot.
  EXPECT_EQ(nfse_teste::VerificarAssinaturas(enviado).size(), 3);
  // Rps must not redeclare a namespace; it inherits the one on the root.
  EXPECT_FALSE(enviado.contains(QRegularExpression("<Rps [^>]*xmlns"))) << enviado.toStdString();
  EXPECT_EQ(Valor(enviado, "//*[local-name()='QuantidadeRps']"), "2");
  TnXMLDocument doc;
  doc.LoadFromXML(enviado);
  QStringList ids;
  for (const XmlNode& n :
       TnXmlUtils::SelectNodes(doc.DocumentElement(), "//*[local-name()='InfDeclaracaoPrestacaoServico']"))
    ids << n.Attribute("Id");
  // Ids number the declarations by their place in the batch: invoice 3 is "rps2", not "rps3".
  EXPECT_EQ(ids, QStringList({"rps1", "rps2"}));
  EXPECT_EQ(Valor(enviado, "//*[local-name()='LoteRps']/@versao"), "2.02");
  EXPECT_TRUE(texto.contains("E10 - RPS ja informado")) << texto.toStdString();
  // The condition "1 = 1" takes in the whole table, so no protocol row of any lot may exist after
  // a refusal.
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("LOTERPSPROTOCOLO", "CODIGOESCRIT", "1 = 1"), 0);
}

// One issued NFS-e whose number is 500 plus the RPS: RPS 3 gives number 503 and code CV503. The
// RPS number and series A inside the declaration are what lead back to the invoice. It declares no
// namespace, so it takes that of the document around it.
std::string Nfse(int rps) {
  const std::string r = std::to_string(rps), n = std::to_string(500 + rps);
  return "<CompNfse><Nfse><InfNfse><Numero>" + n + "</Numero><CodigoVerificacao>CV" + n +
         "</CodigoVerificacao><DataEmissao>2024-03-17T09:00:00</DataEmissao><DeclaracaoPrestacaoServico>"
         "<InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>" +
         r +
         "</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps></Rps></InfDeclaracaoPrestacaoServico>"
         "</DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>";
}

// An accepted batch keeps its protocol and the batch query follows at once.
TEST_F(Declaracao, AceitoConsultado) {
  // Both answers wait on one address. The send's action picks this one, and the protocol it
  // carries lets the batch query go out in the same run.
  FFake->Responder("/betha", kAcao,
                   Saida("<EnviarLoteRpsResposta xmlns=\"http://www.betha.com.br/e-nota-contribuinte-ws\">"
                         "<NumeroLote>7</NumeroLote><DataRecebimento>2024-03-17T10:00:00</DataRecebimento>"
                         "<Protocolo>P-82</Protocolo></EnviarLoteRpsResposta>"));
  FFake->Responder("/betha", "ConsultarLoteRpsEnvio",
                   "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                   "<ConsultarLoteRpsResponse><return>" +
                       Esc("<ConsultarLoteRpsResposta xmlns=\"http://www.betha.com.br/e-nota-contribuinte-ws\">"
                           "<Situacao>4</Situacao><ListaNfse>" +
                           Nfse(1) + Nfse(3) + "</ListaNfse></ConsultarLoteRpsResposta>") +
                       "</return></ConsultarLoteRpsResponse></s:Body></s:Envelope>");
  const QString texto = Gerar();
  // The protocol is stored under the lot number, as the answer gave it.
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 7").toString(),
            "P-82")
      << texto.toStdString();
  EXPECT_GE(FFake->Pedidos().size(), 2u) << texto.toStdString();
  // Invoices 1 and 3 get their NFS-e number. Invoice 2 has no complement row, so it cannot add to
  // this count.
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("SERVICONOTACOMPLEM", "CODIGOESCRIT", "NFSENUMERO IS NOT NULL"), 2)
      << texto.toStdString();
}

// Values on the first declaration, one table.
TEST_F(Declaracao, Valores) {
  // Generates the batch anew at each call, so each expectation sees the database as the updates
  // just before it left it. When no file was written, the marker text shows up in the failure
  // message instead of an empty value.
  const auto valor = [&](const char* caminho) {
    Gerar();
    const QString arquivo = Arquivo();
    if (arquivo.isEmpty()) return QStringLiteral("sem arquivo");
    return Valor(arquivo, QStringLiteral("(//*[local-name()='InfDeclaracaoPrestacaoServico'])[1]") +
                              QString::fromLatin1(caminho));
  };
  // Same regeneration as above, but counts nodes, for elements that should be missing.
  const auto conta = [&](const char* caminho) {
    Gerar();
    return Conta(Arquivo(), QStringLiteral("(//*[local-name()='InfDeclaracaoPrestacaoServico'])[1]") +
                                QString::fromLatin1(caminho));
  };
  FFake->Responder("/betha", kAcao, Saida(kRecusa));
  EXPECT_EQ(valor("//*[local-name()='DataEmissao']"), "2024-03-17");
  // The competence is the first day of the issue month: 2024-03-17 gives 2024-03-01.
  EXPECT_EQ(valor("//*[local-name()='Competencia']"), "2024-03-01");
  // The point is dropped and nothing is padded: 1.05 becomes 105.
  FConexao->ExecuteDirect("UPDATE SERVICONOTAITEM SET CODIGOMUNICIPAL = '1.05' WHERE NUMERONS = 1");
  EXPECT_EQ(valor("//*[local-name()='ItemListaServico']"), "105");
  // Accents gone, the line break a blank.
  EXPECT_TRUE(valor("//*[local-name()='Discriminacao']").contains("Honorarios contabeis"));
  // Only the address before the semicolon is sent.
  EXPECT_EQ(valor("//*[local-name()='Email']"), "contas@cliente.com.br");
  // The area code 48 is stored for this client but is not part of Betha's phone.
  EXPECT_EQ(valor("//*[local-name()='Telefone']"), "32220000");
  EXPECT_EQ(conta("//*[local-name()='CodigoCnae']"), 0);
  // The office's activity code fills the municipal taxation code as long as the item has none of
  // its own.
  FConexao->ExecuteDirect("UPDATE ESTAB SET CODIGOATIVFEDERAL = '6920601'");
  EXPECT_EQ(valor("//*[local-name()='CodigoTributacaoMunicipio']"), "6920601");
  // The item's own code takes over from the office's in both elements, reduced to digits:
  // 6201-5/01 becomes 6201501.
  FConexao->ExecuteDirect("UPDATE SERVICONOTAITEM SET CODIGOATIVFEDERAL = '6201-5/01' WHERE NUMERONS = 1");
  EXPECT_EQ(valor("//*[local-name()='CodigoCnae']"), "6201501");
  EXPECT_EQ(valor("//*[local-name()='CodigoTributacaoMunicipio']"), "6201501");
  // Neither an optant nor withheld: no rate, no one responsible.
  for (const auto& [optante, esperado] : {std::pair{"2", "2"}, std::pair{"0", "2"}, std::pair{"1", "1"}}) {
    FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET OPTANTESIMPLESNACIONAL = ? WHERE NUMERONS = 1",
                            {QString(optante)});
    // Stored '0' and '2' both come out as 2, meaning not an optant; only '1' stays 1.
    EXPECT_EQ(valor("//*[local-name()='OptanteSimplesNacional']"), esperado) << optante;
    // The rate appears for an optant even with nothing withheld. The pair deduces const char*, so
    // the comparison goes through std::string; comparing the pointers would not compare the text.
    EXPECT_EQ(conta("//*[local-name()='Aliquota']"), optante == std::string("1") ? 1 : 0) << optante;
  }
  // A null flag counts as not an optant. It also leaves withholding as the only reason for the
  // rate in the checks that follow.
  FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET OPTANTESIMPLESNACIONAL = NULL WHERE NUMERONS = 1");
  EXPECT_EQ(valor("//*[local-name()='OptanteSimplesNacional']"), "2");
  EXPECT_EQ(conta("//*[local-name()='ResponsavelRetencao']"), 0);
  // Moves the tax to the withheld columns: 12.5 percent of 1000 is 125. The ordinary rate and
  // value go to zero, so the result cannot come from them.
  FConexao->ExecuteDirect(
      "UPDATE SERVICONOTA SET ALIQISS = 0, VALORISS = 0, ALIQISSRETIDO = 12.5, VALORISSRETIDO = 125,"
      " BASEISSRETIDO = 1000 WHERE NUMERONS = 1");
  EXPECT_EQ(valor("//*[local-name()='IssRetido']"), "1");
  EXPECT_EQ(valor("//*[local-name()='ResponsavelRetencao']"), "1");
  // The rate is back although the office is no optant: for Betha, either condition is enough.
  EXPECT_EQ(conta("//*[local-name()='Aliquota']"), 1);
  EXPECT_EQ(conta("//*[local-name()='ConstrucaoCivil']"), 0);
  FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET ARTCONTRUCAOCIVIL = 'ART-9' WHERE NUMERONS = 1");
  // The construction block is written only once the complement has an ART; the check before the
  // update expects none.
  EXPECT_EQ(valor("//*[local-name()='ConstrucaoCivil']/*[local-name()='Art']"), "ART-9");
  // An office by CPF: Cpf in the batch's head and in the provider.
  FConexao->ExecuteDirect("UPDATE ESTAB SET TIPOINSCR = 1, INSCRFEDERAL = '111.444.777-35'");
  // Conta reads the file directly below, so the batch has to be generated again after the office
  // changes.
  Gerar();
  // Three in all: one in the batch's head and one in the provider of each of the two declarations.
  // The taker's own document is excluded by its ancestor, so a client identified by CPF could not
  // raise the count.
  EXPECT_EQ(Conta(Arquivo(),
                  "//*[local-name()='CpfCnpj' and not(ancestor::*[local-name()='Tomador'])]"
                  "/*[local-name()='Cpf']"),
            3);
}

// A client's missing data refuses the batch naming the client; an empty
// address refuses the run naming the key; nothing is sent.
TEST_F(Declaracao, Recusas) {
  // Client 7 takes invoice 1. Its new state has no country code, which is the data the message
  // complains about.
  FConexao->ExecuteDirect("UPDATE CLIENTE SET SIGLAESTADO = 'EX', CODIGOMUNIC = 9001 WHERE CODIGOCLIENTE = 7");
  QString texto = Gerar();
  EXPECT_TRUE(texto.contains("Cliente 7 sem CÓDIGO DE PAÍS associado.")) << texto.toStdString();
  EXPECT_TRUE(FFake->Pedidos().empty());
  // Puts the client back in Santa Catarina before removing the house number, so that the second
  // refusal has a single cause.
  FConexao->ExecuteDirect(
      "UPDATE CLIENTE SET SIGLAESTADO = 'SC', CODIGOMUNIC = 8105, NUMENDERCLIENTE = NULL"
      " WHERE CODIGOCLIENTE = 7");
  texto = Gerar();
  EXPECT_TRUE(texto.contains("Cliente 7 não possui NUMERO de Endereço")) << texto.toStdString();
  EXPECT_TRUE(FFake->Pedidos().empty());
  // The client has to be complete again; otherwise its missing number could refuse the batch
  // before the empty address is noticed.
  FConexao->ExecuteDirect("UPDATE CLIENTE SET NUMENDERCLIENTE = 100 WHERE CODIGOCLIENTE = 7");
  Configurar(QString());
  texto = Gerar();
  EXPECT_TRUE(texto.contains("URLEnvio")) << texto.toStdString();
  // The fake has not been cleared during this test, so this covers the three refused runs
  // together.
  EXPECT_TRUE(FFake->Pedidos().empty());
}

// ---- Pronim version 2 -------------------------------------------------------------

std::string SaidaPronim(const std::string& doc) {
  // The answer document is escaped inside RecepcionarLoteRpsResult, where Betha's answer uses
  // `return`.
  return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Header/><s:Body>"
         "<RecepcionarLoteRpsResponse xmlns=\"http://tempuri.org/\"><RecepcionarLoteRpsResult>" +
         Esc(doc) + "</RecepcionarLoteRpsResult></RecepcionarLoteRpsResponse></s:Body></s:Envelope>";
}
const std::string kAcaoPronim = "http://tempuri.org/INFSEGeracao/RecepcionarLoteRps";

// The batch sent in CDATA under the header of its version, every
// declaration and the lot signed; 95 and 96 differ only by their table.
TEST_F(Declaracao, PronimVersoes) {
  // `versao` is expected on the lot and `cabecalho` in the header, the same version with and
  // without its point. The two counts are totals over the whole batch, so 2 means one in each
  // declaration.
  struct Caso {
    int sistema;
    const char* versao;
    const char* cabecalho;
    int aliquotas, emails;
    const char* competencia;
    const char* telefone;
  };
  // Gives each invoice a base date that differs from its issue date, so the competence shows which
  // was used: 95 takes 2024-02-01 from here, 96 takes the issue date 2024-03-17.
  FConexao->ExecuteDirect("UPDATE SERVICONOTA SET DATABASENS = '2024-02-01'");
  for (const Caso& c : {Caso{95, "2.02", "202", 0, 0, "2024-02-01", "32220000"},
                        Caso{96, "2.03", "203", 2, 2, "2024-03-17", "4832220000"}}) {
    SCOPED_TRACE(c.sistema);
    // Drops the previous system's request and answers, so the count of one request below holds in
    // both rounds.
    FFake->Limpar();
    // Cuts Betha's root off the shared refusal and opens one without a namespace. The piece kept
    // still ends with the closing tag of EnviarLoteRpsResposta, which closes the new root.
    FFake->Responder("/betha", kAcaoPronim,
                     SaidaPronim("<EnviarLoteRpsResposta>" + kRecusa.substr(kRecusa.find("<Lista"))));
    const QString texto = Gerar(c.sistema);
    ASSERT_EQ(FFake->Pedidos().size(), 1u) << texto.toStdString();
    const QString corpo = QString::fromStdString(FFake->Pedidos()[0].corpo);
    static const QRegularExpression cdata(QStringLiteral("<!\\[CDATA\\[(.*?)\\]\\]>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    const QString enviado = cdata.match(corpo).captured(1);
    ASSERT_FALSE(enviado.isEmpty()) << corpo.toStdString();
    EXPECT_TRUE(corpo.contains(QString("cabecalho versao=\"%1\"").arg(c.cabecalho))) << corpo.toStdString();
    // The batch inside CDATA keeps its own XML declaration, exactly once; Betha's must not have
    // one.
    EXPECT_EQ(enviado.count("<?xml"), 1);
    EXPECT_TRUE(Dourado(QString("pronim%1_envio.xml").arg(c.sistema), enviado));
    // An empty but not null namespace: the root is required to have none.
    EXPECT_TRUE(test::XmlTemValores(enviado, ValoresDaDeclaracao(QStringLiteral(""))));
    EXPECT_EQ(Valor(enviado, "//*[local-name()='LoteRps']/@versao"), c.versao);
    EXPECT_EQ(Valor(enviado, "//*[local-name()='LoteRps']/@Id"), "lote");
    // Checks position as well as presence: the rate has to be the second child of Valores. System
    // 96 writes it in both declarations although nothing is withheld, 95 in neither.
    EXPECT_EQ(Conta(enviado, "//*[local-name()='Valores']/*[2][local-name()='Aliquota']"), c.aliquotas);
    EXPECT_EQ(Conta(enviado, "//*[local-name()='Email']"), c.emails);
    EXPECT_EQ(Valor(enviado, "(//*[local-name()='Competencia'])[1]"), c.competencia);
    EXPECT_EQ(Valor(enviado, "(//*[local-name()='Telefone'])[1]"), c.telefone);
    EXPECT_EQ(Conta(enviado, "//*[local-name()='CodigoCnae']"), 0);
    EXPECT_EQ(Conta(enviado, "//*[local-name()='Tomador']//*[local-name()='Complemento']"), 0);
    // The declaration in front is skipped by starting two characters after the position of "?>".
    // The signed content itself is passed on unchanged.
    EXPECT_EQ(nfse_teste::VerificarAssinaturas(enviado.mid(enviado.indexOf("?>") + 2)).size(), 3);
    // Only 95 is validated, against the default 2.02 schema.
    if (c.sistema == 95) EXPECT_EQ(Schema(enviado.mid(enviado.indexOf("?>") + 2)), QStringList());
    EXPECT_TRUE(texto.contains("E10 - RPS ja informado")) << texto.toStdString();
  }
}

// Version 3 wants the area code: without it nothing is sent.
TEST_F(Declaracao, PronimSemDdd) {
  // System 96 puts the area code in front of the number, 48 and 32220000 giving 4832220000, so a
  // client without one cannot be written.
  FConexao->ExecuteDirect("UPDATE CLIENTE SET DDDFONECLIENTE = NULL WHERE CODIGOCLIENTE = 7");
  const QString texto = Gerar(96);
  EXPECT_TRUE(texto.contains("Cliente 7 não possui DDD informado no cadastro de Pessoa")) << texto.toStdString();
  EXPECT_TRUE(FFake->Pedidos().empty());
}

// An accepted batch is asked at once: two NFS-e mark their invoices with
// the RPS of their declarations and are kept in a file; a message on an RPS
// is its code and text.
TEST_F(Declaracao, PronimConsulta) {
  // Envelope of the query's answer, which has element names of its own; the send's envelope would
  // not fit here.
  const auto consulta = [](const std::string& doc) {
    return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Header/><s:Body>"
           "<ConsultarLoteRpsResponse xmlns=\"http://tempuri.org/\"><ConsultarLoteRpsResult>" +
           Esc(doc) + "</ConsultarLoteRpsResult></ConsultarLoteRpsResponse></s:Body></s:Envelope>";
  };
  // Shared by both halves of the test. The protocol in it must come back in the query's request.
  const std::string aceito = SaidaPronim(
      "<EnviarLoteRpsResposta><NumeroLote>7</NumeroLote><DataRecebimento>2024-03-17T10:00:00</DataRecebimento>"
      "<Protocolo>P-96</Protocolo></EnviarLoteRpsResposta>");
  const std::string acaoConsulta = "http://tempuri.org/INFSEConsultas/ConsultarLoteRps";
  FFake->Responder("/betha", kAcaoPronim, aceito);
  FFake->Responder("/betha", acaoConsulta,
                   consulta("<ConsultarLoteRpsResposta><Situacao>4</Situacao><ListaNfse>" + Nfse(1) + Nfse(3) +
                            "</ListaNfse></ConsultarLoteRpsResposta>"));
  QString texto = Gerar(96);
  // The send and then the query, in that order; the code below reads the second request by its
  // index.
  ASSERT_EQ(FFake->Pedidos().size(), 2u) << texto.toStdString();
  const QString pedido = QString::fromStdString(FFake->Pedidos()[1].corpo);
  EXPECT_TRUE(pedido.contains("<ConsultarLoteRpsEnvio><Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj>"))
      << pedido.toStdString();
  EXPECT_TRUE(pedido.contains("<Protocolo>P-96</Protocolo>"));
  EXPECT_TRUE(pedido.contains("cabecalho versao=\"203\""));
  // Ties the number to the right invoice: RPS 3 was answered with 503. A count alone would also
  // pass if the two numbers were swapped.
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("SERVICONOTACOMPLEM", "CODIGOESCRIT", "NFSENUMERO = 503 AND NUMERONS = 3"),
            1)
      << texto.toStdString();
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("SERVICONOTACOMPLEM", "CODIGOESCRIT", "NFSENUMERO IS NOT NULL"), 2);
  EXPECT_TRUE(QFile::exists(FPasta.filePath("NFSe_geradas_Lote_7.xml")));
  EXPECT_TRUE(texto.contains("2 NFSe")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("Para mais informações, consulte o arquivo: ")) << texto.toStdString();

  // Clears the marks of the first half, so that the zero expected at the end speaks for the second
  // run alone.
  FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET NFSENUMERO = NULL");
  FFake->Limpar();
  FFake->Responder("/betha", kAcaoPronim, aceito);
  // The messages come in ListaMensagemRetornoLote this time, each naming its RPS. The text shown
  // is still the code and message alone.
  FFake->Responder("/betha", acaoConsulta,
                   consulta("<ConsultarLoteRpsResposta><ListaMensagemRetornoLote><MensagemRetorno>"
                            "<IdentificacaoRps><Numero>1</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps>"
                            "<Codigo>E160</Codigo><Mensagem>texto</Mensagem></MensagemRetorno>"
                            "</ListaMensagemRetornoLote></ConsultarLoteRpsResposta>"));
  texto = Gerar(95);
  EXPECT_TRUE(texto.contains("E160 - texto")) << texto.toStdString();
  // The last request is the query, and its header has to follow the system: 202 for 95, where the
  // first half had 203 for 96.
  EXPECT_TRUE(QString::fromStdString(FFake->Pedidos().back().corpo).contains("cabecalho versao=\"202\""));
  const QString consulta95 = Carregado(FFake->Pedidos().back());
  EXPECT_TRUE(consulta95.contains("<ConsultarLoteRpsEnvio>")) << consulta95.toStdString();
  // Pronim's query has no namespace either, so Schema adds one to the root before validating.
  EXPECT_EQ(Schema(consulta95), QStringList());
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("SERVICONOTACOMPLEM", "CODIGOESCRIT", "NFSENUMERO IS NOT NULL"), 0);
}

// ---- GovDigital web service ---------------------------------------------------------

// The generic client as the office's keys name it: the batch in the
// template once, its action from the configuration; two NFS-e beside a
// message issue both invoices, the message a warning; messages alone refuse.
TEST_F(Declaracao, GovDigitalSincrono) {
  // Replaces the whole configuration written by SetUp. The three keys give the address, the action
  // the fake must see, and the element of the answer that holds the document.
  FConexao->ExecuteDirect("UPDATE CFGNFSE SET CONFIGURACOES = ?",
                          {"URLEnvio=" + FFake->url("/gov") +
                           "\r\nSoapActionEnvio=urn:gov:Recepcionar\r\nElementoRespostaEnvio=outputXML"});
  FConexao->ExecuteDirect("UPDATE SERVICONOTAITEM SET CODIGOMUNICIPAL = '01.07'");
  // A percent sign in free text has to reach the description unchanged. Invoice 3 is the second
  // declaration, which is where it is looked for.
  FConexao->ExecuteDirect("UPDATE SERVICONOTAITEM SET OBSSERVNOTAITEM = 'ISS 5%' WHERE NUMERONS = 3");
  // outputXML is the name given in ElementoRespostaEnvio, so the answer is found only through that
  // key.
  const auto resposta = [](const std::string& doc) {
    return "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
           "<RecepcionarLoteRpsSincronoResponse><outputXML>" +
           Esc(doc) + "</outputXML></RecepcionarLoteRpsSincronoResponse></soapenv:Body></soapenv:Envelope>";
  };
  const std::string nfses = "<ListaNfse>" + Nfse(1) + Nfse(3) + "</ListaNfse>";
  // NFS-e and a message in one answer, the mixed case: the message must be shown without stopping
  // the invoices from being marked.
  FFake->Responder("/gov", "urn:gov:Recepcionar",
                   resposta("<EnviarLoteRpsSincronoResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\">" + nfses +
                            "<ListaMensagemRetorno><MensagemRetorno><Codigo>A1</Codigo><Mensagem>aviso</Mensagem>"
                            "</MensagemRetorno></ListaMensagemRetorno></EnviarLoteRpsSincronoResposta>"));
  QString texto = Gerar(17);
  ASSERT_EQ(FFake->Pedidos().size(), 1u) << texto.toStdString();
  const QString corpo = QString::fromStdString(FFake->Pedidos()[0].corpo);
  // One opening tag means the template was filled in once and not wrapped in a second envelope.
  EXPECT_EQ(corpo.count("<soapenv:Envelope"), 1) << corpo.toStdString();
  EXPECT_FALSE(corpo.contains("{{template}}"));
  static const QRegularExpression dados(QStringLiteral("<nfseDadosMsg><!\\[CDATA\\[(.*?)\\]\\]>"),
                                        QRegularExpression::DotMatchesEverythingOption);
  QString enviado = dados.match(corpo).captured(1);
  ASSERT_TRUE(enviado.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><EnviarLoteRpsSincronoEnvio"))
      << corpo.toStdString();
  enviado = enviado.mid(enviado.indexOf("?>") + 2);
  EXPECT_TRUE(Dourado("govdigital_envio.xml", enviado));
  // Null skips the namespace comparison in the shared values. The schema check on the next line
  // covers it, as the text is passed there without any mapping.
  EXPECT_TRUE(test::XmlTemValores(enviado, ValoresDaDeclaracao(QString())));
  EXPECT_EQ(ValidarXmlSchema(enviado, QStringLiteral(ZULI_XSD_DIR "/ABRASF/nfse_v2_01.xsd")), QStringList());
  EXPECT_EQ(nfse_teste::VerificarAssinaturas(enviado).size(), 3);
  // This provider keeps the code as stored, point included, where Coplan sends 0107.
  EXPECT_EQ(Valor(enviado, "(//*[local-name()='ItemListaServico'])[1]"), "01.07");
  // 2.5 percent of 1000, written with two decimals.
  EXPECT_EQ(Valor(enviado, "(//*[local-name()='ValorIss'])[2]"), "25.00");
  EXPECT_TRUE(Valor(enviado, "(//*[local-name()='Discriminacao'])[2]").contains("ISS 5%"));
  EXPECT_EQ(Conta(enviado, "//*[local-name()='Aliquota']"), 0);
  EXPECT_TRUE(texto.contains("Código: A1 - Mensagem: aviso")) << texto.toStdString();
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("SERVICONOTACOMPLEM", "CODIGOESCRIT", "NFSENUMERO IS NOT NULL"), 2)
      << texto.toStdString();
  // The answer brought no protocol, so the lot number is stored in its place.
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 7").toString(), "7");

  // Both traces of the first run are removed, since the second half expects neither marks nor
  // protocol rows.
  FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET NFSENUMERO = NULL");
  FConexao->ExecuteDirect("DELETE FROM LOTERPSPROTOCOLO");
  FFake->Limpar();
  FFake->Responder("/gov", "urn:gov:Recepcionar",
                   resposta("<EnviarLoteRpsSincronoResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E4"
                            "</Codigo><Mensagem>recusado</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
                            "</EnviarLoteRpsSincronoResposta>"));
  texto = Gerar(17);
  EXPECT_TRUE(texto.contains("Código: E4 - Mensagem: recusado")) << texto.toStdString();
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("SERVICONOTACOMPLEM", "CODIGOESCRIT", "NFSENUMERO IS NOT NULL"), 0);
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("LOTERPSPROTOCOLO", "CODIGOESCRIT", "1 = 1"), 0);
}

// ---- Coplan -------------------------------------------------------------------------

// Seven invoices under the limit of three: three sub-batches of lots 7 to 9,
// each "lote1" with its declarations from rps1, posted in Coplan's envelope;
// answers escaped or in CDATA issue alike, a fault ends its sub-batch only.
TEST_F(Declaracao, CoplanSubLotes) {
  // An office in Porto Alegre (IBGE and RAIS 4314902), whose limit is three.
  FConexao->ExecuteDirect(
      "UPDATE MUNICIPIO SET CODIGORAIS = 4314902, CODIGOFEDERAL = 4314902 WHERE CODIGOMUNIC = 8105");
  // Adds invoices 4 to 7, all to client 7 and all with a complement. With three per sub-batch the
  // split is 1 to 3, 4 to 6 and 7, and only the first loses an invoice, number 2.
  for (int n = 4; n <= 7; ++n) {
    nota("A", n, 7, {{1, "1000.00", "Honorários", nullptr, "1", "01.07"}});
    FConexao->ExecuteDirect(
        "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO, OPTANTESIMPLESNACIONAL,"
        " INCENTIVADORCULTURAL) VALUES (1, 'A', ?, 1, '2', '0')",
        {n});
  }
  FConexao->ExecuteDirect("UPDATE SERVICONOTAITEM SET OBSSERVNOTAITEM = 'ISS 5%' WHERE NUMERONS = 3");
  FConexao->ExecuteDirect("UPDATE SERVICONOTAITEM SET CODIGOMUNICIPAL = '01.07'");
  // Same answer in two wrappings: inside CDATA as it stands, or escaped as text. Both have to lead
  // to the same document.
  const auto saida = [](const std::string& doc, bool cdata) {
    const std::string r = "<EnviarLoteRpsSincronoResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\">" + doc +
                          "</EnviarLoteRpsSincronoResposta>";
    return "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
           "<Recepcionarloterpssincronoresponse xmlns=\"Tributario\"><outputXML>" +
           (cdata ? "<![CDATA[" + r + "]]>" : Esc(r)) +
           "</outputXML></Recepcionarloterpssincronoresponse></soapenv:Body></soapenv:Envelope>";
  };
  const std::string acao = "Tributarioaction/ANFSE_WEB_SERVICE.RECEPCIONARLOTERPSSINCRONO";
  // The three answers share address and action, so their order decides which sub-batch gets which:
  // NFS-e for lot 7, the fault for lot 8, NFS-e for lot 9.
  FFake->Responder("/betha", acao, saida("<ListaNfse>" + Nfse(1) + Nfse(3) + "</ListaNfse>", false));
  FFake->Responder("/betha", acao,
                   "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
                   "<soapenv:Fault><faultcode>soapenv:Server</faultcode><faultstring>fora do ar</faultstring>"
                   "</soapenv:Fault></soapenv:Body></soapenv:Envelope>",
                   500);
  FFake->Responder("/betha", acao, saida("<ListaNfse>" + Nfse(7) + "</ListaNfse>", true));
  FConexao->ExecuteDirect("UPDATE MUNICIPIO SET SISTEMANFSE = 126 WHERE CODIGOMUNIC = 8105");
  // Built directly instead of through Gerar, whose range ends at invoice 3.
  DMPtr<TnDMPowerParam> p = nfse::TnNfseFactory::CriarDPGerarLote(static_cast<TnSistemaNFSe>(126), false);
  ASSERT_NE(p.get(), nullptr);
  for (const auto& [alias, valor] :
       {std::pair{"pCodigoEscrit", QStringLiteral("1")}, std::pair{"pSerieNF", QStringLiteral("A")},
        std::pair{"pNumNotaInicio", QStringLiteral("1")}, std::pair{"pNumNotaFinal", QStringLiteral("7")},
        std::pair{"pLote", QStringLiteral("7")}, std::pair{"pPath", FPasta.path() + "/"}})
    p->Param(alias).SetAsString(valor);
  FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET NUMEROLOTE = 7 WHERE CODIGOESCRIT = 1");
  p->Executar();
  const QString texto = p->GetMsgTreeLista()->toText();

  // A third request proves that the fault on the second did not end the run.
  ASSERT_EQ(FFake->Pedidos().size(), 3u) << texto.toStdString();
  static const QRegularExpression dados(QStringLiteral("<trib:Nfsedadosmsg><!\\[CDATA\\[(.*?)\\]\\]>"),
                                        QRegularExpression::DotMatchesEverythingOption);
  QStringList lotes;
  for (const auto& pedido : FFake->Pedidos()) {
    QString enviado = dados.match(QString::fromStdString(pedido.corpo)).captured(1);
    ASSERT_TRUE(enviado.startsWith("<?xml")) << pedido.corpo;
    enviado = enviado.mid(enviado.indexOf("?>") + 2);
    EXPECT_EQ(ValidarXmlSchema(enviado, QStringLiteral(ZULI_XSD_DIR "/ABRASF/nfse_v2_01.xsd")), QStringList());
    // The Ids start over in each sub-batch; only NumeroLote moves on.
    EXPECT_EQ(Valor(enviado, "//*[local-name()='LoteRps']/@Id"), "lote1");
    EXPECT_EQ(Valor(enviado, "(//*[local-name()='InfDeclaracaoPrestacaoServico'])[1]/@Id"), "rps1");
    EXPECT_EQ(Conta(enviado, "//*[local-name()='ValorIss']"), 0);
    EXPECT_EQ(Valor(enviado, "(//*[local-name()='ItemListaServico'])[1]"), "0107");
    lotes << Valor(enviado, "//*[local-name()='NumeroLote']");
    // The golden file and the detailed values belong to the first sub-batch. The checks above this
    // line hold for all three.
    if (lotes.size() == 1) {
      EXPECT_TRUE(Dourado("coplan_envio.xml", enviado));
      // From the layout: ABRASF 2.01 root, invoices 1 and 3 of the first
      // three, no rate when nothing is withheld, the code without its point,
      // service and incidence in the office's municipality (the place of
      // service not given), the whole e-mail column within 80 characters.
      const QString d = QStringLiteral("InfDeclaracaoPrestacaoServico");
      EXPECT_TRUE(test::XmlTemValores(enviado,
                                      {{"namespace-uri(/*)", "http://www.abrasf.org.br/nfse.xsd"},
                                       {"local-name(/*)", "EnviarLoteRpsSincronoEnvio"},
                                       {"LoteRps/@Id", "lote1"},
                                       {"LoteRps/@versao", "2.01"},
                                       {"LoteRps/NumeroLote", "7"},
                                       {"LoteRps/CpfCnpj/Cnpj", "11222333000181"},
                                       {"LoteRps/QuantidadeRps", "2"},
                                       {"count(//*[local-name()='" + d + "'])", "2"},
                                       {d + "[2]/@Id", "rps2"},
                                       {d + "[2]/Rps/IdentificacaoRps/Numero", "3"},
                                       {d + "[1]/Servico/IssRetido", "2"},
                                       {"count(//*[local-name()='Aliquota'])", "0"},
                                       {d + "[1]/Servico/ItemListaServico", "0107"},
                                       {d + "[1]/Servico/CodigoMunicipio", "4314902"},
                                       {d + "[1]/Servico/MunicipioIncidencia", "4314902"},
                                       {d + "[1]/Prestador/CpfCnpj/Cnpj", "11222333000181"},
                                       {d + "[1]/Tomador/IdentificacaoTomador/CpfCnpj/Cnpj", "11444777000161"},
                                       {d + "[1]/Tomador/Endereco/CodigoMunicipio", "4314902"},
                                       {d + "[1]/Tomador/Contato/Email", "contas@cliente.com.br;fiscal@cliente.com.br"},
                                       {d + "[1]/OptanteSimplesNacional", "2"}}));
      EXPECT_EQ(nfse_teste::VerificarAssinaturas(enviado).size(), 3);
      EXPECT_TRUE(Valor(enviado, "(//*[local-name()='Discriminacao'])[2]").contains("ISS 5%"));
    }
  }
  // One lot number for each sub-batch, counted up from the requested 7. The failed lot 8 keeps its
  // number, and the next one does not reuse it.
  EXPECT_EQ(lotes, QStringList({"7", "8", "9"}));
  EXPECT_TRUE(texto.contains("fora do ar")) << texto.toStdString();
  EXPECT_TRUE(texto.contains(FPasta.filePath("Envio_lote_8_response.xml"))) << texto.toStdString();
  // Invoices 1 and 3 from the first sub-batch and 7 from the third. Invoices 4 to 6 were in the
  // sub-batch that got the fault and stay unmarked.
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("SERVICONOTACOMPLEM", "CODIGOESCRIT", "NFSENUMERO IS NOT NULL"), 3)
      << texto.toStdString();
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 7").toString(), "7");
}

// RPS 1 to 3 asked one by one: NFS-e, a message, NFS-e mark 1 and 3, each
// kept in its own file; a failed call stops the run with what was written.
TEST_F(Declaracao, CoplanConsulta) {
  FConexao->ExecuteDirect("UPDATE CFGNFSE SET CONFIGURACOES = ?", {"URLConsulta=" + FFake->url("/coplan")});
  // The query needs a sent lot to start from. This row stands for lot 7, and its range 1 to 3 of
  // series A decides which RPS are asked.
  FConexao->ExecuteDirect(
      "INSERT INTO LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO, STATUS,"
      " SERIERPSORIGINAL, NUMERONSINICIO, NUMERONSFIM) VALUES (1, 7, '7', '2024-03-17 10:00:00', '2', 'A', 1, 3)");
  const auto saida = [](const std::string& doc) {
    return "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
           "<Consultarnfseporrpsresponse xmlns=\"Tributario\"><outputXML>" +
           Esc("<ConsultarNfseRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\">" + doc +
               "</ConsultarNfseRpsResposta>") +
           "</outputXML></Consultarnfseporrpsresponse></soapenv:Body></soapenv:Envelope>";
  };
  const std::string acao = "Tributarioaction/ANFSE_WEB_SERVICE.CONSULTARNFSEPORRPS";
  // A fresh instance for each query, so the messages of the first run do not appear in the text of
  // the second.
  const auto consultar = [&] {
    DMPtr<TnDMPowerParam> q = nfse::TnNfseFactory::CriarDPConsulta(static_cast<TnSistemaNFSe>(126));
    q->Param("pCodigoEscrit").SetAsInteger(1);
    q->Param("pNumeroLoteRPS").SetAsInteger(7);
    q->Param("pPastaDestino").SetAsString(FPasta.path() + "/");
    q->Executar();
    return q->GetMsgTreeLista()->toText();
  };
  FConexao->ExecuteDirect("UPDATE MUNICIPIO SET SISTEMANFSE = 126 WHERE CODIGOMUNIC = 8105");
  // Answers are used in the order given: RPS 1, then 2, then 3. The middle one holds a message and
  // must not keep the third from being asked.
  FFake->Responder("/coplan", acao, saida(Nfse(1)));
  FFake->Responder("/coplan", acao,
                   saida("<ListaMensagemRetorno><MensagemRetorno><Codigo>E9</Codigo><Mensagem>nao achado</Mensagem>"
                         "</MensagemRetorno></ListaMensagemRetorno>"));
  FFake->Responder("/coplan", acao, saida(Nfse(3)));
  QString texto = consultar();
  ASSERT_EQ(FFake->Pedidos().size(), 3u) << texto.toStdString();
  for (int i = 0; i < 3; ++i) {
    const QString dados = QString::fromStdString(FFake->Pedidos()[i].corpo);
    // The request for each position names its own RPS: the first asks for number 1, the third for
    // 3.
    EXPECT_TRUE(dados.contains(QString("<Numero>%1</Numero><Serie>A</Serie>").arg(i + 1))) << dados.toStdString();
    const QString pedido = Carregado(FFake->Pedidos()[i]);
    EXPECT_TRUE(pedido.contains("<ConsultarNfseRpsEnvio")) << dados.toStdString();
    EXPECT_EQ(Schema(pedido, "nfse_v2_01.xsd"), QStringList()) << pedido.toStdString();
  }
  EXPECT_TRUE(texto.contains("E9 - nao achado")) << texto.toStdString();
  // Two marks for three answers, since the message on RPS 2 issues nothing.
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("SERVICONOTACOMPLEM", "CODIGOESCRIT", "NFSENUMERO IS NOT NULL"), 2)
      << texto.toStdString();
  EXPECT_TRUE(QFile::exists(FPasta.filePath("NFSe_geradas_Lote_7_RPS_1.xml")));
  EXPECT_TRUE(QFile::exists(FPasta.filePath("NFSe_geradas_Lote_7_RPS_3.xml")));

  // Invoices 1 and 3 are marked from the first query; without this the final count could not show
  // what the second one did.
  FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET NFSENUMERO = NULL");
  FFake->Limpar();
  FFake->Responder("/coplan", acao, saida(Nfse(1)));
  // The second call fails with status 500 and a body that is no XML. RPS 3 has no answer prepared
  // because it should never be asked.
  FFake->Responder("/coplan", acao, "sem xml", 500);
  texto = consultar();
  EXPECT_EQ(FFake->Pedidos().size(), 2u) << texto.toStdString();
  EXPECT_TRUE(texto.contains("A consulta do RPS 2 falhou")) << texto.toStdString();
  // The mark for RPS 1 was made before the failure and is kept.
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("SERVICONOTACOMPLEM", "CODIGOESCRIT", "NFSENUMERO IS NOT NULL"), 1);
}

// A clock stopped at 17 March 2024, 10:05:09. It makes the name of the query's folder predictable,
// and its empty sleepFor lets any wait made through it pass at once.
class Relogio : public Clock {
 public:
  QDateTime now() const override { return QDateTime(QDate(2024, 3, 17), QTime(10, 5, 9)); }
  void sleepFor(int) override {}
};

// RPS 1 to 3 asked one by one through the configured keys: NFS-e for 1 and
// 3, a message for 2; every answer kept in the run's folder named by the
// clock, both summaries; answers without anything say so.
TEST_F(Declaracao, GovDigitalConsulta) {
  // Declared before the guard because locals are destroyed in reverse order: the clock is still
  // alive when the guard goes.
  Relogio relogio;
  ClockGuard guarda{relogio};
  // The keys for querying are separate from the sending ones, so address, action and answer
  // element are given again under their own names.
  FConexao->ExecuteDirect("UPDATE CFGNFSE SET CONFIGURACOES = ?",
                          {"URLConsultaLote=" + FFake->url("/gov") +
                           "\r\nSoapActionConsultaLote=urn:gov:Consultar\r\nElementoRetornoConsultaLote=outputXML"});
  // Lot 7 covering RPS 1 to 3 of series A, the range that the query walks through.
  FConexao->ExecuteDirect(
      "INSERT INTO LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO, STATUS,"
      " SERIERPSORIGINAL, NUMERONSINICIO, NUMERONSFIM) VALUES (1, 7, '7', '2024-03-17 10:00:00', '2', 'A', 1, 3)");
  FConexao->ExecuteDirect("UPDATE MUNICIPIO SET SISTEMANFSE = 17 WHERE CODIGOMUNIC = 8105");
  const auto saida = [](const std::string& doc) {
    return "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
           "<ConsultarNfsePorRpsResponse><outputXML>" +
           Esc("<ConsultarNfseRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\">" + doc +
               "</ConsultarNfseRpsResposta>") +
           "</outputXML></ConsultarNfsePorRpsResponse></soapenv:Body></soapenv:Envelope>";
  };
  const auto consultar = [&] {
    DMPtr<TnDMPowerParam> q = nfse::TnNfseFactory::CriarDPConsulta(static_cast<TnSistemaNFSe>(17));
    q->Param("pCodigoEscrit").SetAsInteger(1);
    q->Param("pNumeroLoteRPS").SetAsInteger(7);
    q->Param("pPastaDestino").SetAsString(FPasta.path() + "/");
    q->Executar();
    return q->GetMsgTreeLista()->toText();
  };
  FFake->Responder("/gov", "urn:gov:Consultar", saida(Nfse(1)));
  FFake->Responder("/gov", "urn:gov:Consultar",
                   saida("<ListaMensagemRetorno><MensagemRetorno><Codigo>E9</Codigo><Mensagem>nao achado</Mensagem>"
                         "</MensagemRetorno></ListaMensagemRetorno>"));
  FFake->Responder("/gov", "urn:gov:Consultar", saida(Nfse(3)));
  QString texto = consultar();
  ASSERT_EQ(FFake->Pedidos().size(), 3u) << texto.toStdString();
  const QString corpo = QString::fromStdString(FFake->Pedidos()[0].corpo);
  EXPECT_EQ(corpo.count("<soapenv:Envelope"), 1);
  EXPECT_TRUE(corpo.contains("versao=\"2.00\"")) << corpo.toStdString();
  EXPECT_TRUE(corpo.contains("<Numero>1</Numero><Serie>A</Serie>")) << corpo.toStdString();
  for (const auto& p : FFake->Pedidos()) {
    const QString pedido = Carregado(p);
    EXPECT_TRUE(pedido.contains("<ConsultarNfseRpsEnvio")) << p.corpo;
    EXPECT_EQ(Schema(pedido, "nfse_v2_01.xsd"), QStringList()) << pedido.toStdString();
  }
  // The suffix is the stopped clock written as day, month, year, hour, minute and second: 17 03
  // 2024 10 05 09.
  const QDir pasta(FPasta.filePath("Consulta_lote_7_17032024100509"));
  // Three files, because the answer with only a message is kept too.
  EXPECT_EQ(pasta.entryList(QDir::Files).size(), 3) << texto.toStdString();
  EXPECT_TRUE(pasta.exists("Consulta_RPS_2.xml"));
  // Both summaries have to appear in the same run: two RPS were confirmed and one had a problem,
  // and neither result hides the other.
  EXPECT_TRUE(texto.contains("A consulta do lote confirmou a geração de 2 NFSe")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("Ocorreram problemas na consulta do lote rps.")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("Para mais informações, consulte os arquivos da pasta: " + pasta.path()))
      << texto.toStdString();
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("SERVICONOTACOMPLEM", "CODIGOESCRIT", "NFSENUMERO IS NOT NULL"), 2);

  FFake->Limpar();
  // Well-formed answers with an empty root: neither NFS-e nor message. That is a different outcome
  // from a failed call and has a text of its own.
  for (int i = 0; i < 3; ++i) FFake->Responder("/gov", "urn:gov:Consultar", saida(""));
  texto = consultar();
  EXPECT_TRUE(texto.contains("A consulta não detectou NFSe geradas a partir do lote informado")) << texto.toStdString();
}

// ---- Coplan and GovDigital: the send's answers and values ----------------------------

const std::string kAcaoCoplan = "Tributarioaction/ANFSE_WEB_SERVICE.RECEPCIONARLOTERPSSINCRONO";
// Sincrono201 writes this same value into the configuration, so the action sent and the one the
// fake expects cannot drift apart.
const std::string kAcaoGov = "urn:gov:Recepcionar";

// The answer document in each one's envelope.
std::string EnvelopeCoplan(const std::string& doc) {
  // Takes the complete answer document, root included, and escapes it into outputXML.
  return "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
         "<Recepcionarloterpssincronoresponse xmlns=\"Tributario\"><outputXML>" +
         Esc(doc) + "</outputXML></Recepcionarloterpssincronoresponse></soapenv:Body></soapenv:Envelope>";
}
std::string EnvelopeGov(const std::string& doc) {
  return "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
         "<RecepcionarLoteRpsSincronoResponse><outputXML>" +
         Esc(doc) + "</outputXML></RecepcionarLoteRpsSincronoResponse></soapenv:Body></soapenv:Envelope>";
}

// The same office and invoices, with Coplan and GovDigital answering at one address. Tests move
// between the two just by the system passed to Gerar.
class Sincrono201 : public Declaracao {
 protected:
  void SetUp() override {
    // The base has to run first: it writes the configuration too and would overwrite the one set
    // here.
    Declaracao::SetUp();
    // One address for both: Coplan reads only URLEnvio.
    FConexao->ExecuteDirect("UPDATE CFGNFSE SET CONFIGURACOES = ?",
                            {"URLEnvio=" + FFake->url("/sinc") + "\r\nSoapActionEnvio=" +
                             QString::fromStdString(kAcaoGov) + "\r\nElementoRespostaEnvio=outputXML"});
  }
};

// An answer of the send with neither NFS-e nor messages took the lot: its
// protocol (or the lot) is kept for the query, nothing is issued, a warning
// says so. A body that is no XML issues and keeps nothing and names the log.
TEST_F(Sincrono201, AceitoSemNfseEAvisoERespostaQueNaoEXml) {
  // Left without its closing tag on purpose, so that each case can add a protocol or not before
  // closing the root.
  const std::string vazio =
      "<EnviarLoteRpsSincronoResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><NumeroLote>7</NumeroLote>"
      "<DataRecebimento>2024-03-17T10:00:00</DataRecebimento>";
  // `protocolo` is what must be stored for lot 7, and a null pointer means that nothing may be.
  // `esperado` is the warning in the accepted cases and the path of the logged answer in the
  // others.
  struct Caso {
    const char* nome;
    int sistema;
    std::string acao, corpo;
    QString esperado;
    const char* protocolo;  // nullptr: no row
  };
  const QString aviso = "[Aviso] O lote foi aceito, mas nenhuma NFS-e foi retornada; tente mais tarde.";
  // GovDigital's case without a protocol expects the lot number 7 in its place. The two log names
  // differ in one letter's case, Envio_lote for Coplan and Envio_Lote for GovDigital.
  const Caso casos[] = {
      {"Coplan sem NFS-e", 126, kAcaoCoplan,
       EnvelopeCoplan(vazio + "<Protocolo>P-7</Protocolo></EnviarLoteRpsSincronoResposta>"), aviso, "P-7"},
      {"GovDigital sem NFS-e nem protocolo", 17, kAcaoGov, EnvelopeGov(vazio + "</EnviarLoteRpsSincronoResposta>"),
       aviso, "7"},
      {"Coplan sem XML", 126, kAcaoCoplan, "\x01 nada disso <<", FPasta.filePath("Envio_lote_7_response.xml"), nullptr},
      {"GovDigital sem XML", 17, kAcaoGov, "\x01 nada disso <<", FPasta.filePath("Envio_Lote_7_response.xml"), nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Without this, the row kept by an earlier accepted case would still be there when a later one
    // expects none.
    FConexao->ExecuteDirect("DELETE FROM LOTERPSPROTOCOLO");
    FFake->Limpar();
    FFake->Responder("/sinc", c.acao, c.corpo);
    const QString texto = Gerar(c.sistema);
    ASSERT_EQ(FFake->Pedidos().size(), 1u) << texto.toStdString();
    EXPECT_TRUE(texto.contains(c.esperado)) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Para mais informações, consulte o arquivo")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("[Exceção]")) << texto.toStdString();
    // Not one invoice may be marked in any of the four cases.
    EXPECT_EQ(Marcadas(), 0);
    // Accepted lots must read neither as refused nor as processed: the lot was taken, but its
    // NFS-e are still to come.
    if (c.protocolo) {
      EXPECT_FALSE(texto.contains("recusou")) << texto.toStdString();
      EXPECT_FALSE(texto.contains("processado com sucesso")) << texto.toStdString();
      EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 7").toString(),
                c.protocolo);
    } else {
      EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("LOTERPSPROTOCOLO", "CODIGOESCRIT", "1 = 1"), 0);
    }
  }
}

// Values of the first declaration as sent where Coplan and GovDigital part
// from the family: the taker's registration only when not blank, the rate
// only where an optant withholds, GovDigital's ISS value even when zero.
TEST_F(Sincrono201, Valores) {
  // Reads the request instead of the file. No answer is prepared, because only what was sent
  // matters. The -1 for a run that sent nothing keeps it from passing as a count of 0.
  const auto conta = [&](int sistema, const char* caminho) {
    // Clearing first makes pedidos[0] the request of this run.
    FFake->Limpar();
    Gerar(sistema);
    const auto pedidos = FFake->Pedidos();
    if (pedidos.empty()) return -1;
    return Conta(Carregado(pedidos[0]), QStringLiteral("(//*[local-name()='InfDeclaracaoPrestacaoServico'])[1]") +
                                            QString::fromLatin1(caminho));
  };
  const auto valor = [&](int sistema, const char* caminho) {
    FFake->Limpar();
    Gerar(sistema);
    const auto pedidos = FFake->Pedidos();
    if (pedidos.empty()) return QStringLiteral("sem pedido");
    return Valor(Carregado(pedidos[0]), QStringLiteral("(//*[local-name()='InfDeclaracaoPrestacaoServico'])[1]") +
                                            QString::fromLatin1(caminho));
  };
  const char* inscricao = "//*[local-name()='Tomador']//*[local-name()='InscricaoMunicipal']";
  // SetUp left the clients without a linked person. The registration is read from PESSOA, so
  // client 7 needs this link before it can have one.
  FConexao->ExecuteDirect("UPDATE CLIENTE SET CODIGOPESSOA = 70 WHERE CODIGOCLIENTE = 7");
  for (const auto& [registro, esperado] : {std::pair{"98765", 1}, std::pair{"   ", 0}}) {
    // Inserts person 70 in the first round and updates it in the second, because MATCHING finds
    // the row by its key.
    FConexao->ExecuteDirect(
        "UPDATE OR INSERT INTO PESSOA (CODIGOPESSOA, NOMEPESSOA, INSCRMUNIC, SIGLAESTADO, CODIGOMUNIC) VALUES (70,"
        " 'CLIENTE 7', ?, 'SC', 8105) MATCHING (CODIGOPESSOA)",
        {QString::fromLatin1(registro)});
    EXPECT_EQ(conta(126, inscricao), esperado) << "[" << registro << "]";
  }
  // The loop ended with a blank registration, so the real one has to be put back before its value
  // is read.
  FConexao->ExecuteDirect(
      "UPDATE OR INSERT INTO PESSOA (CODIGOPESSOA, NOMEPESSOA, INSCRMUNIC, SIGLAESTADO, CODIGOMUNIC)"
      " VALUES (70, 'CLIENTE 7', '98765', 'SC', 8105) MATCHING (CODIGOPESSOA)");
  EXPECT_EQ(valor(126, inscricao), "98765");

  const char* aliquota = "//*[local-name()='Valores']/*[local-name()='Aliquota']";
  struct Aliquota {
    const char* optante;
    bool retido;
    int esperado;
  };
  // The rate needs both conditions here: an optant who withholds has it, an optant without
  // withholding or a non-optant who withholds does not. Betha writes it when either holds.
  for (const Aliquota& a : {Aliquota{"1", true, 1}, Aliquota{"1", false, 0}, Aliquota{"2", true, 0}}) {
    FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET OPTANTESIMPLESNACIONAL = ? WHERE NUMERONS = 1",
                            {QString::fromLatin1(a.optante)});
    // Each branch sets the ordinary and the withheld columns together, so no round inherits
    // amounts from the one before.
    FConexao->ExecuteDirect(a.retido ? "UPDATE SERVICONOTA SET ALIQISS = 0, VALORISS = 0, ALIQISSRETIDO = 12.5,"
                                       " VALORISSRETIDO = 125, BASEISSRETIDO = 1000 WHERE NUMERONS = 1"
                                     : "UPDATE SERVICONOTA SET ALIQISS = 2.5, VALORISS = 25, ALIQISSRETIDO = 0,"
                                       " VALORISSRETIDO = 0, BASEISSRETIDO = 0 WHERE NUMERONS = 1");
    EXPECT_EQ(conta(126, aliquota), a.esperado) << "optante " << a.optante << " retido " << a.retido;
  }

  // Clears both sides of the tax, leaving an ISS value of exactly zero.
  FConexao->ExecuteDirect(
      "UPDATE SERVICONOTA SET ALIQISS = 0, VALORISS = 0, ALIQISSRETIDO = 0, VALORISSRETIDO = 0, BASEISSRETIDO = 0"
      " WHERE NUMERONS = 1");
  // The same invoice gives opposite results: GovDigital writes the zero as 0.00, Coplan leaves the
  // element out.
  EXPECT_EQ(valor(17, "//*[local-name()='Valores']/*[local-name()='ValorIss']"), "0.00");
  EXPECT_EQ(conta(126, "//*[local-name()='Valores']/*[local-name()='ValorIss']"), 0);
}

}  // namespace

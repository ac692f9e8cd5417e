// The ABRASF 2.0x providers that take the whole range in one batch, over one
// office of three invoices (a CPF taker, a withheld ISS, a client whose name
// needs escaping) against a loopback HTTPS fake: the batch file and the text
// as sent against their golden files and the published 2.01 schema, the
// signature checked by the xmlsec library over what was sent, the values each provider
// writes its own way and every kind of answer.
#include <platform/clock.h>
#include <platform/settings.h>
#include <platform/xml.h>

#include <QRegularExpression>

#include "ZuliNFSeFactory.h"
#include "golden.h"
#include "mutacao.h"
#include "nfse_fake.h"
#include "nfse_pki.h"
#include "rps_servico_fixture.h"

using namespace platform;
namespace nfse = zuli::nfse;
using platform::test::FakeNfse;

namespace {

// The namespace expected on the batch's root and, for system 41, on the taker's children as well.
const QString kNs2 = QStringLiteral("http://www.abrasf.org.br/nfse.xsd");
// Systems 41 and 37 are both answered under these two actions. System 19 builds its own from the
// service address, and 49 is registered with an empty action.
const std::string kAcaoPB = "http://nfse.abrasf.org.br/RecepcionarLoteRps";
const std::string kConsultaPB = "http://nfse.abrasf.org.br/ConsultarLoteRps";

using zuli::test::Relogio;

std::string Esc(const std::string& s) { return QString::fromStdString(s).toHtmlEscaped().toStdString(); }

// João Pessoa's wrapper: the answer document escaped in outputXML.
std::string SaidaPB(const std::string& operacao, const std::string& doc) {
  // The operation name is used for the response element, so one helper serves the send and the
  // query. System 37 is answered through it as well.
  return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><" + operacao +
         "Response xmlns=\"http://nfse.abrasf.org.br\"><outputXML>" + Esc(doc) + "</outputXML></" + operacao +
         "Response></soap:Body></soap:Envelope>";
}
// Erechim's: the answer escaped in the operation's result.
std::string SaidaRS(const std::string& doc) {
  return "<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body><ns2:EnviarLoteRpsSincronoResponse"
         " xmlns:ns2=\"http://ws.nfse.erechim.rs.gov.br/\"><return>" +
         Esc(doc) + "</return></ns2:EnviarLoteRpsSincronoResponse></S:Body></S:Envelope>";
}

// An NFS-e entry of an answer; the verification code "CV" and the number
// unless told, the issue date unless told (none for nullptr).
std::string Nfse(int rps, const std::string& numero = "", const char* codigo = nullptr,
                 const char* emissao = "2024-03-10T09:00:00") {
  // The default number is 500 plus the RPS: RPS 1 becomes NFS-e 501 with code CV501. A null code
  // means the default while an empty one is written empty, which is how a test makes an NFS-e
  // without a code. A null issue date leaves the whole element out.
  const std::string n = numero.empty() ? std::to_string(500 + rps) : numero, r = std::to_string(rps);
  return "<CompNfse><Nfse><InfNfse><Numero>" + n + "</Numero><CodigoVerificacao>" + (codigo ? codigo : "CV" + n) +
         "</CodigoVerificacao>" +
         (emissao ? std::string("<DataEmissao>") + emissao + "</DataEmissao>" : std::string()) +
         "<IdentificacaoRps><Numero>" + r +
         "</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps></InfNfse></Nfse></CompNfse>";
}
// Two messages, so the tests can check both the count in "2 problema(s)" and that neither line is
// lost.
const std::string kMensagens =
    "<ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo><Mensagem>RPS ja informado</Mensagem>"
    "</MensagemRetorno><MensagemRetorno><Codigo>E20</Codigo><Mensagem>CNPJ invalido</Mensagem></MensagemRetorno>"
    "</ListaMensagemRetorno>";
// Served with status 500 by the tests that use it; the text of faultstring is what must reach the
// messages of the run.
const std::string kFalha =
    "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
    "<faultcode>soap:Server</faultcode><faultstring>Servico fora do ar</faultstring></soap:Fault></soap:Body>"
    "</soap:Envelope>";

// The ABRASF 2.01 batch of the office as the layout gives it: batch 7 of the
// office's CNPJ with three declarations, the first to the CNPJ client, the
// second to the CPF taker with the ISS withheld, served in Florianopolis
// (IBGE 4205407); `inscricao`, the header's municipal registration (empty: the
// provider's header has none).
std::vector<test::ValorXml> ValoresAbrasf2(const QString& inscricao) {
  const QString d = QStringLiteral("InfDeclaracaoPrestacaoServico");
  // IssRetido is 1 for invoice 2, whose tax SetUp moves to the withheld columns, and 2 for invoice
  // 1. The documents are expected as digits alone, although client 8's CPF is stored with dots and
  // a dash. Used on both the file and the sent text, so signing and rewriting must not alter these
  // values.
  return {
      inscricao.isEmpty()
          ? test::ValorXml{"count(//*[local-name()='LoteRps']/*[local-name()='InscricaoMunicipal'])", "0"}
          : test::ValorXml{"LoteRps/InscricaoMunicipal", inscricao},
      {"namespace-uri(/*)", kNs2},
      {"LoteRps/NumeroLote", "7"},
      {"LoteRps/CpfCnpj/Cnpj", "11222333000181"},
      {"LoteRps/QuantidadeRps", "3"},
      {"count(//*[local-name()='" + d + "'])", "3"},
      {d + "[1]/Rps/IdentificacaoRps/Numero", "1"},
      {d + "[3]/Rps/IdentificacaoRps/Numero", "3"},
      {d + "[1]/Servico/Valores/ValorServicos", "1000.00"},
      {d + "[1]/Servico/IssRetido", "2"},
      {d + "[2]/Servico/IssRetido", "1"},
      {d + "[1]/Servico/CodigoMunicipio", "4205407"},
      {d + "[1]/Prestador/CpfCnpj/Cnpj", "11222333000181"},
      {d + "[1]/Tomador/IdentificacaoTomador/CpfCnpj/Cnpj", "11444777000161"},
      {d + "[2]/Tomador/IdentificacaoTomador/CpfCnpj/Cpf", "11144477735"},
      {d + "[2]/Tomador/RazaoSocial", "JOSE DA SILVA"},
  };
}

// Common ground for every system tested here. The suite adds the rows that stay, and SetUp puts
// the office, clients and invoices back to known values before each test, so a test may change
// them freely. PR0209 and RO0017 build on it.
class Abrasf2 : public zuli::test::BaseRpsServico {
 protected:
  static void SetUpTestSuite() {
    // The base goes first because the inserts below need the connection to the database. If the
    // clients cannot be created the two extra rows are skipped.
    BaseRpsServico::SetUpTestSuite();
    if (!NovosClientes({8105, 8105})) return;
    // A state abroad whose country nobody set.
    FConexao_()->ExecuteDirect(
        "INSERT INTO ESTADO (SIGLAESTADO, NOMEESTADO, CODIGOPAIS, ESTADOBRASIL) VALUES ('EX', 'EXTERIOR', NULL, 0)");
    // A municipality in that state. PR0209's blocking cases move the office or client 7 here to
    // leave them without a country code.
    FConexao_()->ExecuteDirect(
        "INSERT INTO MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, CODIGOMUNICIPIO, NOMEMUNIC, CODIGOFEDERAL, CODIGORAIS)"
        " VALUES ('EX', 9001, 9999001, 'LONGE', 9999001, 9001)");
  }
  // Static because SetUpTestSuite has no object to take a connection from.
  static TnDMConexao* FConexao_() { return &nDMConexao(); }
  void SetUp() override {
    BaseRpsServico::SetUp();
    // The last batch used is 6, so the next one is 7. That is where Lote_RPS_7.xml,
    // Envio_Lote_7_response.xml and the expected NumeroLote of 7 come from; a test that expects
    // the batch not to have moved looks for 6.
    FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET ALIQUOTAISSPADRAO = 0, NUMEROLOTE = 6 WHERE CODIGOESCRIT = 1");
    FConexao->ExecuteDirect("UPDATE ESTAB SET INSCRMUNIC = '12345'");
    // Applied to every client. The two addresses in one field are deliberate, as system 37 must
    // write just the first. Clearing CODIGOPESSOA leaves the clients without a person until client
    // 7 gets one below.
    FConexao->ExecuteDirect(
        "UPDATE CLIENTE SET EMAILCLIENTE = 'contas@cliente.com.br;fiscal@cliente.com.br', DDDFONECLIENTE = '48',"
        " NUMEROFONECLIENTE = '32220000', SIGLAESTADO = 'SC', CODIGOMUNIC = 8105, NUMENDERCLIENTE = 100,"
        " CODIGOPESSOA = NULL");
    // Client 7's registration comes from its person, of the same municipality.
    FConexao->ExecuteDirect(
        "UPDATE OR INSERT INTO PESSOA (CODIGOPESSOA, NOMEPESSOA, INSCRMUNIC, SIGLAESTADO, CODIGOMUNIC) VALUES (70,"
        " 'CLIENTE 7', '98765', 'SC', 8105) MATCHING (CODIGOPESSOA)");
    // Client 7 alone gets a person, so invoice 1 has a taker with registration 98765 while the
    // taker of invoice 2 has none. The tests of InscricaoMunicipal compare these two.
    FConexao->ExecuteDirect("UPDATE CLIENTE SET CODIGOPESSOA = 70 WHERE CODIGOCLIENTE = 7");
    // Makes client 8 a person with a CPF. It is stored with punctuation, and the batch has to
    // carry 11144477735.
    FConexao->ExecuteDirect(
        "UPDATE CLIENTE SET TIPOINSCR = 1, INSCRFEDERAL = '111.444.777-35', RAZAOSOCIALCLIENTE ="
        " 'JOSE DA SILVA' WHERE CODIGOCLIENTE = 8");
    // Accents, an ampersand and angle brackets together: written unescaped they would break the
    // XML, and a wrong encoding would show against the golden file.
    FConexao->ExecuteDirect("UPDATE CLIENTE SET RAZAOSOCIALCLIENTE = ? WHERE CODIGOCLIENTE = 9",
                            {QStringLiteral("Ação & <Cia> Ltda")});
    Configurar(FFake->url("/envio"));
    for (int n : {1, 2, 3}) {
      // Invoice n goes to client 6 + n: invoice 1 to client 7 with a registration, 2 to client 8
      // with a CPF, 3 to client 9 with the name to escape. Tests that change "invoice 1" therefore
      // update client 7.
      nota("A", n, 6 + n, {{1, "1000.00", "Honorários contábeis", nullptr, "1", "17.19"}});
      // The complement row has to exist beforehand: the number and the issue date of the NFS-e are
      // written into this table, and the tests read the marks from it.
      FConexao->ExecuteDirect(
          "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO, OPTANTESIMPLESNACIONAL,"
          " INCENTIVADORCULTURAL) VALUES (1, 'A', ?, 1, '0', '0')",
          {n});
    }
    // Order matters, since this update has no condition and the next one overrides it for invoice
    // 2. Invoices 1 and 3 keep 2.5% of 1000, which is 25; invoice 2 ends with nothing in the
    // ordinary columns and 5% of 1000, which is 50, as withheld.
    FConexao->ExecuteDirect("UPDATE SERVICONOTA SET ALIQISS = 2.5, VALORISS = 25, BASEISS = 1000");
    FConexao->ExecuteDirect(
        "UPDATE SERVICONOTA SET ALIQISS = 0, VALORISS = 0, ALIQISSRETIDO = 5, VALORISSRETIDO = 50,"
        " BASEISSRETIDO = 1000 WHERE NUMERONS = 2");
  }
  // Just the send address varies. RO0017 passes one ending in "?wsdl" and an empty one, while the
  // query address and the namespace stay the same.
  void Configurar(const QString& envio) {
    const QString chaves = QStringList{"URLEnvio=" + envio, "URLConsulta=" + FFake->url("/consulta"),
                                       "NamespaceServico=http://nfse.abrasf.org.br"}
                               .join("\r\n");
    ConfiguracaoNfse(chaves);
  }
  // The provider's generator as the factory makes it, over invoices 1 to 3 in batch 7.
  QString Gerar(int sistema, const QString& idUnico = QString(), QString* idDevolvido = nullptr) {
    SistemaNfse(sistema);
    // Removes the batch file of an earlier call in the same test. Without this, Arquivo could
    // return the previous batch after a run that built nothing, and the checks that no file was
    // made would be wrong.
    QFile::remove(FPasta.filePath("Lote_RPS_7.xml"));
    const auto p = Gerador(sistema, 1, 3);
    if (!p) return {};
    // The parameter goes in and comes out. System 49 numbers its declarations from it and moves it
    // on: in with 40 and three declarations, out with 43.
    p->Param("pIdUnicoNfse").SetAsString(idUnico);
    const QString resultado = Executar(*p);
    if (idDevolvido) *idDevolvido = p->Param("pIdUnicoNfse").GetAsString();
    return resultado;
  }
  QString Arquivo() {
    // A file that does not exist and an empty one both give an empty string, which the tests take
    // as "no batch built".
    QFile f(FPasta.filePath("Lote_RPS_7.xml"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  // The batch message of each request, taken out of its envelope's CDATA.
  static QStringList Dados() {
    QStringList r;
    for (const auto& p : FFake->Pedidos()) {
      const QString corpo = QString::fromStdString(p.corpo);
      // The match is not greedy and the dot also takes line breaks, so it captures from the
      // opening of the CDATA to its first end, even over several lines.
      static const QRegularExpression dados(QStringLiteral("<nfseDadosMsg[^>]*><!\\[CDATA\\[(.*?)\\]\\]>"),
                                            QRegularExpression::DotMatchesEverythingOption);
      const auto m = dados.match(corpo);
      // With no CDATA found the whole body is returned, so the list still has one entry for each
      // request and a failed check shows what was really sent.
      r << (m.hasMatch() ? m.captured(1) : corpo);
    }
    return r;
  }
  static ::testing::AssertionResult Dourado(const QString& nome, const QString& obtido) {
    // Signatures are left out of the comparison with the golden file; the tests check them apart,
    // with VerificarAssinaturas.
    return test::XmlIgualAoGolden(nome, obtido, test::Assinaturas::Ignorar);
  }
  static QStringList Schema(const QString& xml) {
    // The XML declaration is cut before validating: the text is already decoded, so an encoding
    // named there, such as system 37's ISO-8859-1, no longer describes it. An empty list means no
    // schema error.
    return ValidarXmlSchema(QString(xml).remove(QRegularExpression("^<\\?xml[^>]*\\?>")),
                            QStringLiteral(ZULI_XSD_DIR "/ABRASF/nfse_v2_01.xsd"));
  }
  static QString Valor(const QString& xml, const QString& caminho) {
    TnXMLDocument doc;
    doc.LoadFromXML(xml);
    return TnXmlUtils::GetText(doc.DocumentElement(), caminho);
  }
  // Counts the nodes a path selects. Needed beside Valor because an element written empty and an
  // element left out cannot be told apart by an expected empty text.
  static int Conta(const QString& xml, const QString& caminho) {
    TnXMLDocument doc;
    doc.LoadFromXML(xml);
    return static_cast<int>(TnXmlUtils::SelectNodes(doc.DocumentElement(), caminho).size());
  }
  // A refusal (`recusa`, as the system writes it), a fault and an answer
  // that is no XML to the send: each named in the run's messages, the
  // answer's log with it, one request, no protocol and nothing marked.
  void RespostasDoEnvio(int sistema, const std::string& acao, const std::string& recusa, bool comCertificado) {
    const QString log = FPasta.filePath("Envio_Lote_7_response.xml");
    // Each entry is a body, an HTTP status and the lines the run must show. The last body starts
    // with a control character and is not XML, so the one thing it can promise is the path of the
    // log.
    const zuli::test::RespostaDoServico respostas[] = {
        {recusa,
         200,
         {"O sistema da prefeitura recusou o lote RPS devido a 2 problema(s).", "E10 - RPS ja informado",
          "E20 - CNPJ invalido"}},
        {kFalha, 500, {"Servico fora do ar", "Para mais informações, consulte o arquivo: " + log}},
        {"\x01 nada disso <<", 200, {"Para mais informações, consulte o arquivo: " + log}},
    };
    for (const zuli::test::RespostaDoServico& r : respostas) {
      SCOPED_TRACE(r.corpo);
      // Cleared on every round, so the count of one request below belongs to that answer alone and
      // no earlier answer is still registered.
      FFake->Limpar();
      FFake->Responder("/envio", acao, r.corpo, r.status);
      const QString texto = Gerar(sistema);
      for (const QString& linha : r.esperado) EXPECT_TRUE(texto.contains(linha)) << texto.toStdString();
      // A bad answer has to be reported as an ordinary message; this mark would mean that an
      // exception had reached the output instead.
      EXPECT_FALSE(texto.contains("[Exceção]")) << texto.toStdString();
      // Stops the test when the count is wrong, since the next check reads the first request by
      // index.
      ASSERT_EQ(FFake->Pedidos().size(), 1u) << texto.toStdString();
      // Passed as true for system 19 alone, whose requests must carry the office's certificate.
      // False just skips the check and says nothing about whether a certificate was sent.
      if (comCertificado) EXPECT_FALSE(FFake->Pedidos()[0].cliente.empty());
      EXPECT_EQ(Protocolos(), 0);
      EXPECT_EQ(Marcadas(), 0);
    }
  }

  // Keep this order. Members are built top down and destroyed bottom up, so the guard is made from
  // a clock that already exists and is gone before that clock is. The pauses the program asks for
  // can be read from relogio afterwards.
  Relogio relogio;
  ClockGuard guarda{relogio};
};

// ---- system 41 ------------------------------------------------------------------

const std::string kAceitoPB =
    "<EnviarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><NumeroLote>7</NumeroLote>"
    "<DataRecebimento>2024-03-10T10:00:00</DataRecebimento><Protocolo>P-77</Protocolo></EnviarLoteRpsResposta>";

// The whole road: built, signed over the text as sent, sent, the protocol
// kept, the query asked once and the invoices marked.
TEST_F(Abrasf2, PB0096DoLoteANotasMarcadas) {
  // Both answers are registered before the run, because a single execution sends the batch and
  // then asks about it.
  FFake->Responder("/envio", kAcaoPB, SaidaPB("RecepcionarLoteRps", kAceitoPB));
  FFake->Responder("/consulta", kConsultaPB,
                   SaidaPB("ConsultarLoteRps",
                           "<ConsultarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\">"
                           "<ListaNfse>" +
                               Nfse(1) + Nfse(2) + Nfse(3) + "</ListaNfse></ConsultarLoteRpsResposta>"));
  const QString texto = Gerar(41);

  const QString arquivo = Arquivo();
  ASSERT_FALSE(arquivo.isEmpty()) << texto.toStdString();
  EXPECT_TRUE(arquivo.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << arquivo.left(60).toStdString();
  EXPECT_TRUE(Dourado("pb0096_lote.xml", arquivo));
  EXPECT_TRUE(test::XmlTemValores(arquivo, ValoresAbrasf2("")));
  // The file is what was built before signing, so it has neither signature nor version. The text
  // taken from the request further down has both, with versao 1.02 on the same element.
  EXPECT_TRUE(arquivo.contains("<nfse:LoteRps Id=\"lote1\">")) << arquivo.left(300).toStdString();
  EXPECT_FALSE(arquivo.contains("Signature"));
  EXPECT_FALSE(arquivo.contains("versao"));

  const QStringList dados = Dados();
  // Two requests, the send and one query. The entries are read by index below, so a wrong count
  // ends the test.
  ASSERT_EQ(dados.size(), 2) << texto.toStdString();
  const QString enviado = dados[0];
  EXPECT_TRUE(enviado.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfse:EnviarLoteRpsEnvio"))
      << enviado.left(80).toStdString();
  EXPECT_TRUE(enviado.contains("<nfse:LoteRps Id=\"lote1\" versao=\"1.02\">"));
  EXPECT_TRUE(Dourado("pb0096_envio.xml", enviado));
  EXPECT_TRUE(test::XmlTemValores(enviado, ValoresAbrasf2("")));
  EXPECT_EQ(Schema(enviado), QStringList());
  // The taker's unprefixed children are in the batch's namespace too.
  EXPECT_EQ(Conta(enviado, QString("//*[local-name()='Tomador']/*[namespace-uri()='%1']").arg(kNs2)), 3 * 4);
  // One signature is expected in the whole message; the declarations are not signed one by one
  // here.
  EXPECT_EQ(nfse_teste::VerificarAssinaturas(enviado).size(), 1);
  EXPECT_TRUE(dados[1].contains("<Protocolo>P-77</Protocolo>")) << dados[1].toStdString();

  EXPECT_EQ(Protocolos(), 1);
  // A list with a single pause shows that the query was asked once, after one wait, and was not
  // repeated.
  EXPECT_EQ(relogio.pausas, QList<int>{1000});
  EXPECT_EQ(Marcadas(), 3) << texto.toStdString();
  // SetUp left the office at batch 6; the accepted send moves it to 7.
  EXPECT_EQ(NumeroLote(), 7);
}

// Values on invoice 1, one table: the rate, the service code, the taker's
// document and registration, the status, the address number, the works.
TEST_F(Abrasf2, PB0096Valores) {
  // Positions count from 1, so 1 is invoice 1 and client 7, and 2 is invoice 2 and the CPF taker.
  // The path of each check is appended to this one.
  const QString inf = "(//*[local-name()='InfDeclaracaoPrestacaoServico'])[%1]";
  // Builds the batch again on every call, so a value always reflects the update made just before
  // it. "sem arquivo" keeps a batch that was not built from looking like an empty element.
  const auto valor = [&](const char* caminho, int rps = 1) {
    Gerar(41);
    const QString arquivo = Arquivo();
    if (arquivo.isEmpty()) return QStringLiteral("sem arquivo");
    return Valor(arquivo, inf.arg(rps) + QString::fromLatin1(caminho));
  };
  const auto conta = [&](const char* caminho, int rps = 1) {
    Gerar(41);
    return Conta(Arquivo(), inf.arg(rps) + QString::fromLatin1(caminho));
  };
  const char* kAliquota = "//*[local-name()='Aliquota']";
  // The rate has two digits before the point and two after: 12.5 becomes 12.50 and 5 becomes
  // 05.00.
  for (const auto& [aliquota, esperado] : {std::pair{"12.5", "12.50"}, std::pair{"5", "05.00"}}) {
    FConexao->ExecuteDirect("UPDATE SERVICONOTA SET ALIQISS = ? WHERE NUMERONS = 1", {QString(aliquota)});
    EXPECT_EQ(valor(kAliquota), esperado) << aliquota;
  }
  // The point is dropped and nothing is padded, so 1.05 gives 105. System 19 writes 0105 for the
  // same code.
  FConexao->ExecuteDirect("UPDATE SERVICONOTAITEM SET CODIGOMUNICIPAL = '1.05' WHERE NUMERONS = 1");
  EXPECT_EQ(valor("//*[local-name()='ItemListaServico']"), "105");
  // Invoice 2 is the CPF taker's: no registration.
  const char* kInscricao = "//*[local-name()='IdentificacaoTomador']/*[local-name()='InscricaoMunicipal']";
  EXPECT_EQ(valor("//*[local-name()='IdentificacaoTomador']//*[local-name()='Cpf']", 2), "11144477735");
  EXPECT_EQ(conta(kInscricao, 2), 0);
  EXPECT_EQ(valor(kInscricao), "98765");
  // A registration of "0" counts as none: the element is left out, not written with a zero.
  FConexao->ExecuteDirect("UPDATE PESSOA SET INSCRMUNIC = '0' WHERE CODIGOPESSOA = 70");
  EXPECT_EQ(conta(kInscricao), 0);
  // A taker of another municipality: its registration is not this one's.
  FConexao->ExecuteDirect("UPDATE PESSOA SET INSCRMUNIC = '98765', CODIGOMUNIC = 8200 WHERE CODIGOPESSOA = 70");
  // The client, its person and the municipality's CODIGORAIS change together, so that the taker
  // really belongs to 8200. Its number is still 98765, yet the element must be missing. The next
  // two updates bring the municipality and the client back for the checks that follow.
  FConexao->ExecuteDirect("UPDATE CLIENTE SET CODIGOMUNIC = 8200 WHERE CODIGOCLIENTE = 7");
  FConexao->ExecuteDirect("UPDATE MUNICIPIO SET CODIGORAIS = 8200 WHERE CODIGOMUNIC = 8200");
  EXPECT_EQ(conta(kInscricao), 0);
  FConexao->ExecuteDirect("UPDATE MUNICIPIO SET CODIGORAIS = NULL WHERE CODIGOMUNIC = 8200");
  FConexao->ExecuteDirect("UPDATE CLIENTE SET CODIGOMUNIC = 8105 WHERE CODIGOCLIENTE = 7");
  EXPECT_EQ(valor("//*[local-name()='IssRetido']"), "2");
  EXPECT_EQ(valor("//*[local-name()='IssRetido']", 2), "1");
  EXPECT_EQ(valor("//*[local-name()='Status']"), "1");
  // Cancelling the invoice changes the status from 1 to 2 in the batch.
  FConexao->ExecuteDirect("UPDATE SERVICONOTA SET CANCELADANS = '1' WHERE NUMERONS = 1");
  EXPECT_EQ(valor("//*[local-name()='Status']"), "2");
  FConexao->ExecuteDirect("UPDATE CLIENTE SET NUMENDERCLIENTE = NULL WHERE CODIGOCLIENTE = 7");
  // Without an address number the element is still written, but empty. The count is what proves
  // it, because the value alone would also be empty if the element were missing.
  EXPECT_EQ(conta("//*[local-name()='Endereco']/*[local-name()='Numero']"), 1);
  EXPECT_EQ(valor("//*[local-name()='Endereco']/*[local-name()='Numero']"), "");
  // The works group must be absent while the invoice has no ART and appear as soon as one is set.
  // Checking both sides shows that the group depends on that field.
  EXPECT_EQ(conta("//*[local-name()='ConstrucaoCivil']"), 0);
  FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET ARTCONTRUCAOCIVIL = 'ART-9' WHERE NUMERONS = 1");
  EXPECT_EQ(valor("//*[local-name()='ConstrucaoCivil']/*[local-name()='Art']"), "ART-9");
}

// A refusal, a fault and an answer that is no XML: no protocol, nothing
// marked, no query, the answer's log named.
TEST_F(Abrasf2, PB0096RespostasDoEnvio) {
  RespostasDoEnvio(41, kAcaoPB,
                   SaidaPB("RecepcionarLoteRps", "<EnviarLoteRpsResposta>" + kMensagens + "</EnviarLoteRpsResposta>"),
                   false);
}

// ---- system 49 ------------------------------------------------------------------

std::string Sincrono(const std::string& corpo) {
  return SaidaRS("<EnviarLoteRpsSincronoResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\">" + corpo +
                 "</EnviarLoteRpsSincronoResposta>");
}

// Declarations numbered from the parameter, the version on the batch from
// its file on; an answer of two NFS-e writes two complements and moves the
// number and the batch on.
TEST_F(Abrasf2, RS0148EmiteNaResposta) {
  // RPS 2 is missing from the answer on purpose: two of the three invoices are issued, so the
  // marks, the messages and the counters can be checked for a partial issue.
  FFake->Responder("/envio", "",
                   Sincrono("<NumeroLote>7</NumeroLote><ListaNfse>" + Nfse(1) + Nfse(3) + "</ListaNfse>"));
  QString id;
  const QString texto = Gerar(49, "40", &id);

  const QString arquivo = Arquivo();
  ASSERT_FALSE(arquivo.isEmpty()) << texto.toStdString();
  EXPECT_TRUE(Dourado("rs0148_lote.xml", arquivo));
  EXPECT_TRUE(test::XmlTemValores(arquivo, ValoresAbrasf2("12345")));
  // The published 2.01 schema requires the version on the file as well.
  EXPECT_TRUE(arquivo.contains("<LoteRps Id=\"lote1\" versao=\"2.01\">")) << arquivo.toStdString();
  EXPECT_FALSE(arquivo.contains("Signature"));
  // One request in all, as this system reads the NFS-e from the answer to the send and has no
  // query to make.
  ASSERT_EQ(FFake->Pedidos().size(), 1u) << texto.toStdString();
  const QString enviado = Dados()[0];
  EXPECT_TRUE(enviado.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><EnviarLoteRpsSincronoEnvio"))
      << enviado.left(80).toStdString();
  EXPECT_TRUE(Dourado("rs0148_envio.xml", enviado));
  EXPECT_TRUE(test::XmlTemValores(enviado, ValoresAbrasf2("12345")));
  EXPECT_EQ(Schema(enviado), QStringList());
  EXPECT_EQ(nfse_teste::VerificarAssinaturas(enviado).size(), 1);
  TnXMLDocument doc;
  doc.LoadFromXML(enviado);
  QStringList ids;
  for (const XmlNode& n :
       TnXmlUtils::SelectNodes(doc.DocumentElement(), "//*[local-name()='InfDeclaracaoPrestacaoServico']"))
    ids << n.Attribute("Id");
  // The parameter was 40, so the three declarations take 40, 41 and 42, with no gap and in the
  // order of the invoices.
  EXPECT_EQ(ids, QStringList({"40", "41", "42"}));
  EXPECT_EQ(Valor(enviado, "//*[local-name()='LoteRps']/@versao"), "2.01");

  EXPECT_EQ(Marcadas(), 2) << texto.toStdString();
  // The issue date must keep its time of day, 09:00, and not only the date.
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("SERVICONOTACOMPLEM", "NFSEDATAEMISSAO", "NUMERONS = 3").toDateTime(),
            QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
  EXPECT_TRUE(texto.contains("O lote RPS nº 7 foi recebido com sucesso pelo site da prefeitura."))
      << texto.toStdString();
  EXPECT_TRUE(texto.contains("NFSe Nº 501 (A 1)"));
  EXPECT_TRUE(texto.contains("NFSe Nº 503 (A 3)"));
  EXPECT_TRUE(texto.trimmed().endsWith(FPasta.filePath("Envio_Lote_7_response.xml"))) << texto.toStdString();
  // Moves on by the declarations sent and not by the NFS-e received: 40 plus 3 is 43, although two
  // were issued. The next batch therefore does not reuse 42.
  EXPECT_EQ(id, "43");
  EXPECT_EQ(NumeroLote(), 7);
  // The answer carries no protocol, so no row is kept for a later query.
  EXPECT_EQ(Protocolos(), 0);
}

// Every answer that issued nothing, or not all it names: nothing written,
// neither the number nor the batch moved. An NFS-e whose issue date is
// missing or unreadable is issued all the same: written without the date,
// with a warning. The answer's log named in every case.
TEST_F(Abrasf2, RS0148RespostasIncompletas) {
  struct Resposta {
    const char* nome;
    std::string corpo;
    int status;
    QStringList esperado;
    // False unless the case says so: most of the answers must leave the database as it was, and
    // the two with a date problem must still issue.
    bool emite = false;
  };
  // Two cases pair a good first NFS-e with a bad second one. In "sem código" the second has no
  // verification code; in "falha na segunda" its number has 30 digits and cannot be stored. Either
  // way invoice 1 must stay unmarked too, which shows that an answer is written whole or not at
  // all.
  const Resposta respostas[] = {
      {"recusa",
       Sincrono(kMensagens),
       200,
       {"O sistema da prefeitura recusou o lote RPS devido a 2 problema(s).", "E10 - RPS ja informado",
        "E20 - CNPJ invalido"}},
      {"vazia", Sincrono("<NumeroLote>7</NumeroLote>"), 200, {"Resposta não reconhecida."}},
      {"sem código",
       Sincrono("<ListaNfse>" + Nfse(1) + Nfse(2, "", "") + "</ListaNfse>"),
       200,
       {"Resposta não reconhecida."}},
      {"outro documento", SaidaRS("<Outro/>"), 200, {"Resposta não reconhecida."}},
      // The second NFS-e cannot be written: the first is not kept alone.
      {"falha na segunda", Sincrono("<ListaNfse>" + Nfse(1) + Nfse(2, std::string(30, '9')) + "</ListaNfse>"), 200, {}},
      {"falha SOAP", kFalha, 500, {"Servico fora do ar"}},
      {"não é XML", "\x01 nada disso <<", 200, {}},
      {"sem data de emissão",
       Sincrono("<ListaNfse>" + Nfse(1, "", nullptr, nullptr) + "</ListaNfse>"),
       200,
       {"[Aviso] A data de emissão \"\" da NFSe 501 (RPS Nº 1; Série A) não pôde ser lida: a NFSe foi gravada sem"
        " data de emissão."},
       true},
      {"data ilegível",
       Sincrono("<ListaNfse>" + Nfse(1, "", nullptr, "2024-03-10 às 9h") + "</ListaNfse>"),
       200,
       {"[Aviso] A data de emissão \"2024-03-10 às 9h\" da NFSe 501 (RPS Nº 1; Série A) não pôde ser lida"},
       true},
  };
  for (const Resposta& r : respostas) {
    SCOPED_TRACE(r.nome);
    FFake->Limpar();
    // Puts marks, dates and batch number back on every round, since the cases that issue change
    // them. Without it a later case could find one invoice marked by the case before it.
    FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET NFSENUMERO = NULL, NFSEDATAEMISSAO = NULL");
    FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET NUMEROLOTE = 6 WHERE CODIGOESCRIT = 1");
    FFake->Responder("/envio", "", r.corpo, r.status);
    QString id;
    const QString texto = Gerar(49, "40", &id);
    for (const QString& linha : r.esperado) EXPECT_TRUE(texto.contains(linha)) << texto.toStdString();
    // Checked outside the list of expected lines because it applies to every case, including the
    // ones that issue.
    EXPECT_TRUE(
        texto.contains("Para mais informações, consulte o arquivo: " + FPasta.filePath("Envio_Lote_7_response.xml")))
        << texto.toStdString();
    EXPECT_EQ(FFake->Pedidos().size(), 1u);
    if (r.emite) {
      EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1").toString(), "501")
          << texto.toStdString();
      EXPECT_EQ(Marcadas(), 1);
      // The dates were cleared for the whole table at the start of the round, so zero here means
      // that the unreadable date was neither stored nor replaced by another.
      EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("SERVICONOTACOMPLEM", "NUMERONS", "NFSEDATAEMISSAO IS NOT NULL"), 0);
      EXPECT_TRUE(texto.contains("NFSe Nº 501 (A 1)")) << texto.toStdString();
      // The declared range was still three, so the number goes from 40 to 43 with a single NFS-e
      // issued.
      EXPECT_EQ(id, "43");
      EXPECT_EQ(NumeroLote(), 7);
      continue;
    }
    EXPECT_EQ(Marcadas(), 0) << texto.toStdString();
    // Nothing was issued, so the declaration number stays at 40 and the batch at 6, and the same
    // range can be sent again under the same numbers.
    EXPECT_EQ(id, "40");
    EXPECT_EQ(NumeroLote(), 6);
  }
}

// The first declaration is 1 when the parameter is empty or no number; the rate as "00.00".
TEST_F(Abrasf2, RS0148PrimeiraDeclaracaoEAliquota) {
  // An empty parameter and a blank one both have to fall back to 1.
  for (const QString& parametro : {QString(), QStringLiteral(" ")}) {
    FFake->Limpar();
    // A refusal is answered, so no invoice is marked between the rounds. The batch file is built
    // before the send and can be read all the same.
    FFake->Responder("/envio", "", Sincrono(kMensagens));
    Gerar(49, parametro);
    EXPECT_EQ(Valor(Arquivo(), "(//*[local-name()='InfDeclaracaoPrestacaoServico'])[1]/@Id"), "1")
        << parametro.toStdString();
  }
  FConexao->ExecuteDirect("UPDATE SERVICONOTA SET ALIQISS = 5 WHERE NUMERONS = 1");
  Gerar(49, "1");
  EXPECT_EQ(Valor(Arquivo(), "(//*[local-name()='Aliquota'])[1]"), "05.00");
}

// ---- system 19 ------------------------------------------------------------------

class PR0209 : public Abrasf2 {
 protected:
  void SetUp() override {
    Abrasf2::SetUp();
    // Starts without protocols, so the single row later found for batch 7 can only come from the
    // run under test.
    FConexao->ExecuteDirect("DELETE FROM LOTERPSPROTOCOLO");
    // The action is the service address, a hash and the operation. The address comes from the
    // running fake, so these are built here and cannot be constants.
    FEnvio = FFake->url("/envio").toStdString() + "#EnviarLoteRpsSincrono";
    FConsulta = FFake->url("/consulta").toStdString() + "#ConsultarLoteRps";
  }
  // The answer travels escaped in the return element of a response that carries a namespace of its
  // own. It hides no other helper here: the two systems before this one use SaidaPB and SaidaRS.
  static std::string Saida(const std::string& operacao, const std::string& doc) {
    return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><ns1:" + operacao +
           "Response xmlns:ns1=\"urn:pr0209\"><return>" + Esc(doc) + "</return></ns1:" + operacao +
           "Response></soap:Body></soap:Envelope>";
  }
  static QString Xml(const FakeNfse::Pedido& p) {
    // Recovers the XML document carried as text in the request. Dados cannot be used, as it looks
    // for a CDATA section inside nfseDadosMsg.
    return TnXmlUtils::ParseEscapedOrCDataXml(QString::fromStdString(p.corpo), QStringLiteral("xml"));
  }
  std::string FEnvio, FConsulta;
};

// Brings RPS 1 and 2 and leaves 3 out, so one invoice must stay unmarked. The name João is written
// as UTF-8, two bytes for its accented letter, so that the file kept afterwards can be checked for
// the conversion to ISO-8859-1.
const std::string kConsultaPR =
    "<ConsultarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><ListaNfse>"
    "<CompNfse><Nfse><InfNfse><Numero>701</Numero><CodigoVerificacao>CV701</CodigoVerificacao>"
    "<DataEmissao>2019-03-04T10:20:30</DataEmissao><IdentificacaoRps><Numero>1</Numero><Serie>A</Serie><Tipo>1</Tipo>"
    "</IdentificacaoRps><PrestadorServico><RazaoSocial>Jo\xC3\xA3o</RazaoSocial></PrestadorServico></InfNfse></Nfse>"
    "</CompNfse><CompNfse><Nfse><InfNfse><Numero>702</Numero><CodigoVerificacao>CV702</CodigoVerificacao>"
    "<DataEmissao>2019-03-04T10:20:30</DataEmissao><IdentificacaoRps><Numero>2</Numero><Serie>A</Serie><Tipo>1</Tipo>"
    "</IdentificacaoRps></InfNfse></Nfse></CompNfse></ListaNfse></ConsultarLoteRpsResposta>";

// Sent and asked with the office's certificate; the answer read as a receipt
// (its NFS-e ignored, the protocol kept under the batch sent), the NFS-e
// brought by the query with their dates and kept in an ISO-8859-1 file.
TEST_F(PR0209, LoteEnvioEConsulta) {
  // Three traps in one answer: it names batch 9 when 7 was sent, its protocol has an ampersand,
  // and it lists an NFS-e for RPS 3, which this system must not take from the send.
  FFake->Responder("/envio", FEnvio,
                   Saida("EnviarLoteRpsSincrono",
                         "<EnviarLoteRpsSincronoResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><NumeroLote>9"
                         "</NumeroLote><DataRecebimento>2024-03-10T10:00:00</DataRecebimento><Protocolo>P&amp;77"
                         "</Protocolo><ListaNfse>" +
                             Nfse(3) + "</ListaNfse></EnviarLoteRpsSincronoResposta>"));
  FFake->Responder("/consulta", FConsulta, Saida("ConsultarLoteRps", kConsultaPR));
  const QString texto = Gerar(19);

  const QString arquivo = Arquivo();
  ASSERT_FALSE(arquivo.isEmpty()) << texto.toStdString();
  EXPECT_TRUE(Dourado("pr0209_lote.xml", arquivo));
  EXPECT_TRUE(test::XmlTemValores(arquivo, ValoresAbrasf2("12345")));
  EXPECT_TRUE(arquivo.contains("xsi:schemaLocation=\"http://www.abrasf.org.br/nfse.xsd nfse_v2.01.xsd \""));
  // All three declarations carry the same identifier, "rps", so it cannot be used to find one of
  // them.
  EXPECT_EQ(Conta(arquivo, "//*[local-name()='InfDeclaracaoPrestacaoServico']/*[local-name()='Rps'][@Id='rps']"), 3);
  EXPECT_EQ(Valor(arquivo, "(//*[local-name()='DataEmissao'])[1]"), "2024-03-10");
  EXPECT_EQ(Valor(arquivo, "(//*[local-name()='Competencia'])[1]"), "2024-03-02");

  const auto pedidos = FFake->Pedidos();
  ASSERT_EQ(pedidos.size(), 2u) << texto.toStdString();
  // The certificate is required on the query as well as on the send.
  for (const auto& p : pedidos) EXPECT_FALSE(p.cliente.empty()) << p.caminho << ": sem certificado do cliente";
  const QString enviado = Xml(pedidos[0]);
  EXPECT_EQ(Schema(enviado), QStringList());
  EXPECT_EQ(nfse_teste::VerificarAssinaturas(enviado).size(), 1);
  EXPECT_EQ(Valor(enviado, "//*[local-name()='LoteRps']/@Id"), "InfRps1");

  const QString consulta = Xml(pedidos[1]);
  EXPECT_TRUE(consulta.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ConsultarLoteRpsEnvio"))
      << consulta.toStdString();
  // The protocol is kept decoded, as P&77, and must be escaped again when written into the query;
  // a bare ampersand would make the request malformed.
  EXPECT_TRUE(consulta.contains("<Protocolo>P&amp;77</Protocolo>")) << consulta.toStdString();
  EXPECT_FALSE(consulta.contains("InscricaoMunicipal"));
  EXPECT_EQ(Schema(consulta), QStringList());

  // The answer's batch number differs from the one sent. The protocol is registered under 7, since
  // a later query looks it up by the office's own number, and the user is told of the difference.
  EXPECT_TRUE(texto.contains("A prefeitura respondeu com o lote 9; o protocolo foi registrado para o lote 7"))
      << texto.toStdString();
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("LOTERPSPROTOCOLO", "CODIGOESCRIT", "NUMEROLOTERPS = 7"), 1);
  EXPECT_EQ(Marcadas(), 2) << texto.toStdString();
  // RPS 3 came in the send's answer only and the query did not confirm it, so its number is still
  // empty.
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 3").toString(), "");
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("SERVICONOTACOMPLEM", "NFSEDATAEMISSAO", "NUMERONS = 2").toDateTime(),
            QDateTime(QDate(2019, 3, 4), QTime(10, 20, 30)));
  QFile nfses(FPasta.filePath("NFSe_geradas_Lote_7.xml"));
  ASSERT_TRUE(nfses.open(QIODevice::ReadOnly));
  const QByteArray bytes = nfses.readAll();
  EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>")) << bytes.left(80).constData();
  // The accented letter is the single byte E3 here, while the answer had the two bytes C3 A3. The
  // content really follows the encoding the file declares.
  EXPECT_TRUE(bytes.contains("Jo\xE3o"));
  EXPECT_EQ(bytes.count("<tcCompNfse>"), 2);
  EXPECT_EQ(NumeroLote(), 7);

  // Values of its own: the taker without registration sends "0", the code padded to four.
  EXPECT_EQ(Valor(arquivo, "(//*[local-name()='IdentificacaoTomador'])[2]/*[local-name()='InscricaoMunicipal']"), "0");
  EXPECT_EQ(Valor(arquivo, "(//*[local-name()='ResponsavelRetencao'])[2]"), "1");
  // Invoice 2 has nothing in its ordinary tax column, so the 50.00 must come from the withheld
  // one.
  EXPECT_EQ(Valor(arquivo, "(//*[local-name()='ValorIss'])[2]"), "50.00");
  // Padding to four digits: 1.05 loses its point and gains a zero, giving 0105. The batch has to
  // be built again for this, as the text read above belongs to the first run.
  FConexao->ExecuteDirect("UPDATE SERVICONOTAITEM SET CODIGOMUNICIPAL = '1.05' WHERE NUMERONS = 1");
  FFake->Limpar();
  Gerar(19);
  EXPECT_EQ(Valor(Arquivo(), "(//*[local-name()='ItemListaServico'])[1]"), "0105");
}

// Each blocking problem on its own: its line, no batch, no file, nothing sent.
TEST_F(PR0209, ProblemasQueBloqueiamOLote) {
  // Each case holds the update that causes a problem, the one that takes it back and the line
  // expected, so the cases do not add up.
  struct Caso {
    const char* nome;
    const char* preparar;
    const char* desfazer;
    QString linha;
  };
  const Caso casos[] = {
      {"escritório sem país", "UPDATE ESTAB SET SIGLAESTADO = 'EX', CODIGOMUNIC = 9001",
       "UPDATE ESTAB SET SIGLAESTADO = 'SC', CODIGOMUNIC = 8105", "Escritório sem CÓDIGO DE PAÍS associado."},
      {"cliente sem país", "UPDATE CLIENTE SET SIGLAESTADO = 'EX', CODIGOMUNIC = 9001 WHERE CODIGOCLIENTE = 7",
       "UPDATE CLIENTE SET SIGLAESTADO = 'SC', CODIGOMUNIC = 8105 WHERE CODIGOCLIENTE = 7",
       "Cliente 7 sem CÓDIGO DE PAÍS associado."},
      {"cliente sem número", "UPDATE CLIENTE SET NUMENDERCLIENTE = NULL WHERE CODIGOCLIENTE = 7",
       "UPDATE CLIENTE SET NUMENDERCLIENTE = 100 WHERE CODIGOCLIENTE = 7", "Cliente 7 não possui NUMERO de Endereço: "},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    FFake->Limpar();
    FConexao->ExecuteDirect(QString::fromLatin1(c.preparar));
    const QString texto = Gerar(19);
    // Taken back right after the run and before the checks, so the next case starts from an office
    // with no problem.
    FConexao->ExecuteDirect(QString::fromLatin1(c.desfazer));
    EXPECT_TRUE(texto.contains(c.linha)) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Lote RPS não gerado.")) << texto.toStdString();
    EXPECT_FALSE(QFile::exists(FPasta.filePath("Lote_RPS_7.xml")));
    EXPECT_TRUE(FFake->Pedidos().empty());
    // A batch that was not built must not use up a number: the office is still at 6.
    EXPECT_EQ(NumeroLote(), 6);
  }
}

// A refusal, a fault and an answer that is no XML: no protocol, nothing
// marked, no query, the answer's log named.
TEST_F(PR0209, RespostasDoEnvio) {
  // The last argument asks for the certificate on each request, on top of the checks shared with
  // system 41.
  RespostasDoEnvio(
      19, FEnvio,
      Saida("EnviarLoteRpsSincrono", "<EnviarLoteRpsSincronoResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\">" +
                                         kMensagens + "</EnviarLoteRpsSincronoResposta>"),
      true);
}

// The query's answers: messages by position, neither list, an unknown body.
TEST_F(PR0209, RespostasDaConsulta) {
  // The query is run here without a send before it, so the row a send would have left is written
  // by hand: batch 7, protocol P-77, invoices 1 to 3.
  FConexao->ExecuteDirect(
      "INSERT INTO LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO, STATUS,"
      " SERIERPSORIGINAL, NUMERONSINICIO, NUMERONSFIM) VALUES (1, 7, 'P-77', '2024-03-10 10:00:00', '2', 'A', 1, 3)");
  // Set directly because Gerar, which does it elsewhere, is not used in this test.
  SistemaNfse(19);
  struct Caso {
    std::string corpo;
    QStringList linhas;
  };
  // The two error messages are shown as they came, an empty list only asks the user to try later,
  // and a root that is not the expected one is reported as not recognised. None of the three may
  // mark an invoice or leave a file of NFS-e.
  const Caso casos[] = {
      {Saida("ConsultarLoteRps", "<ConsultarLoteRpsResposta>" + kMensagens + "</ConsultarLoteRpsResposta>"),
       {"A consulta do lote detectou problemas", "E10 - RPS ja informado", "E20 - CNPJ invalido"}},
      {Saida("ConsultarLoteRps", "<ConsultarLoteRpsResposta><ListaNfse/></ConsultarLoteRpsResposta>"),
       {"Por favor tente mais tarde."}},
      {Saida("ConsultarLoteRps", "<Outro/>"), {"Resposta não reconhecida."}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.corpo);
    FFake->Limpar();
    FFake->Responder("/consulta", FConsulta, c.corpo);
    // A new query object for every answer, so the messages read below belong to this round alone.
    DMPtr<TnDMPowerParam> q = nfse::TnNfseFactory::CriarDPConsulta(static_cast<TnSistemaNFSe>(19));
    q->Param("pCodigoEscrit").SetAsInteger(1);
    q->Param("pNumeroLoteRPS").SetAsInteger(7);
    q->Param("pPastaDestino").SetAsString(FPasta.path() + "/");
    q->Executar();
    const QString texto = q->GetMsgTreeLista()->toText();
    for (const QString& l : c.linhas) EXPECT_TRUE(texto.contains(l)) << texto.toStdString();
    EXPECT_EQ(Marcadas(), 0);
    EXPECT_FALSE(QFile::exists(FPasta.filePath("NFSe_geradas_Lote_7.xml")));
  }
}

// ---- system 37 ------------------------------------------------------------------

class RO0017 : public Abrasf2 {
 protected:
  // The text of a part of the request, as it travelled escaped.
  static QString Parte(const FakeNfse::Pedido& p, const char* parte) {
    // Parsing the envelope and taking the text of the element undoes the escaping. The result is
    // the message as the service would read it, which can be compared character by character.
    TnXMLDocument doc;
    doc.LoadFromXML(QString::fromStdString(p.corpo));
    return PegarNodePorNome(doc.DocumentElement(), QString::fromLatin1(parte)).Text();
  }
};

// Brings RPS 1 and 3 and leaves 2 out. Two accented letters in a row, each of two bytes in UTF-8,
// serve to check the conversion of the kept file. The mutation test uses this answer for system 19
// too, in another envelope.
const std::string kConsultaRO =
    "<ConsultarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><ListaNfse>"
    "<CompNfse><Nfse><InfNfse><Numero>801</Numero><CodigoVerificacao>CV801</CodigoVerificacao>"
    "<DataEmissao>2019-03-04T10:20:30</DataEmissao><IdentificacaoRps><Numero>1</Numero><Serie>A</Serie><Tipo>1</Tipo>"
    "</IdentificacaoRps><PrestadorServico><RazaoSocial>Concei\xC3\xA7\xC3\xA3o</RazaoSocial></PrestadorServico>"
    "</InfNfse></Nfse></CompNfse><CompNfse><Nfse><InfNfse><Numero>803</Numero><CodigoVerificacao>CV803"
    "</CodigoVerificacao><DataEmissao>2019-03-04T10:20:30</DataEmissao><IdentificacaoRps><Numero>3</Numero>"
    "<Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps></InfNfse></Nfse></CompNfse></ListaNfse>"
    "</ConsultarLoteRpsResposta>";

// Built with identifiers in the file, sent without them behind the ISO-8859-1
// declaration, every signature over its final element; the query asked in the
// municipality's exact text and its NFS-e kept in an ISO-8859-1 file.
TEST_F(RO0017, LoteEnvioEConsulta) {
  FFake->Responder("/envio", kAcaoPB, SaidaPB("RecepcionarLoteRps", kAceitoPB));
  FFake->Responder("/consulta", kConsultaPB, SaidaPB("ConsultarLoteRps", kConsultaRO));
  // The leading zeros are there to be dropped: 00123 has to appear as 123 in the batch and in the
  // query.
  FConexao->ExecuteDirect("UPDATE ESTAB SET INSCRMUNIC = '00123'");
  const QString texto = Gerar(37);

  const QString arquivo = Arquivo();
  ASSERT_FALSE(arquivo.isEmpty()) << texto.toStdString();
  EXPECT_TRUE(Dourado("ro0017_lote.xml", arquivo));
  EXPECT_TRUE(test::XmlTemValores(arquivo, ValoresAbrasf2("123")));
  QStringList ids;
  for (int i = 1; i <= 3; ++i)
    ids << Valor(arquivo, QString("(//*[local-name()='InfDeclaracaoPrestacaoServico'])[%1]/@id").arg(i));
  // These identifiers exist in the file only. Further down the sent text is checked to have no
  // such attribute.
  EXPECT_EQ(ids, QStringList({"rps1", "rps2", "rps3"}));
  EXPECT_EQ(Valor(arquivo, "//*[local-name()='LoteRps']/*[local-name()='InscricaoMunicipal']"), "123");

  const auto pedidos = FFake->Pedidos();
  ASSERT_EQ(pedidos.size(), 2u) << texto.toStdString();
  EXPECT_EQ(pedidos[0].acao, kAcaoPB);
  EXPECT_EQ(pedidos[1].acao, kConsultaPB);
  // The header message is compared whole, with its version 2.00, which is also the version
  // expected on the batch.
  EXPECT_EQ(Parte(pedidos[0], "nfseCabecMsg"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><cabecalho xmlns=\"http://www.abrasf.org.br/nfse.xsd\""
            " versao=\"2.00\"><versaoDados>2.00</versaoDados></cabecalho>");
  const QString enviado = Parte(pedidos[0], "nfseDadosMsg");
  EXPECT_TRUE(enviado.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><EnviarLoteRpsEnvio"))
      << enviado.left(80).toStdString();
  EXPECT_TRUE(Dourado("ro0017_envio.xml", enviado));
  EXPECT_TRUE(test::XmlTemValores(enviado, ValoresAbrasf2("123")));
  // The comparison is case-sensitive and has a leading space, so it finds an attribute called id
  // and not the end of a longer name.
  EXPECT_FALSE(enviado.contains(" id=")) << enviado.toStdString();
  EXPECT_FALSE(enviado.contains("default:")) << enviado.toStdString();
  EXPECT_EQ(Valor(enviado, "//*[local-name()='LoteRps']/@versao"), "2.00");
  EXPECT_EQ(Schema(enviado), QStringList());
  // Each declaration's reference is its Rps, the batch's the document: both "".
  EXPECT_EQ(Conta(enviado, "//*[local-name()='Reference'][@URI='']"), 4);
  // Each Rps as it travelled, on its own.
  static const QRegularExpression rps(QStringLiteral("<Rps xmlns=.*?</Signature></Rps>"),
                                      QRegularExpression::DotMatchesEverythingOption);
  int verificadas = 0;
  // Each piece must have a signature under its root that covers the Rps itself. The loop passes
  // without checking anything when the expression finds nothing, so the count of three after it is
  // needed.
  for (auto m = rps.globalMatch(enviado); m.hasNext(); ++verificadas)
    EXPECT_EQ(nfse_teste::VerificarAssinaturas(m.next().captured(0), "/*/*[local-name()='Signature']"),
              QStringList{"Rps"});
  EXPECT_EQ(verificadas, 3);
  // The path picks just the signature directly under the root. Those inside the Rps elements also
  // have an empty reference, which would mean the whole batch if they were checked in place.
  EXPECT_EQ(nfse_teste::VerificarAssinaturas(enviado, "/*/*[local-name()='Signature']"),
            QStringList{"EnviarLoteRpsEnvio"});

  // Compared as exact text: the spaces between the elements are part of what is expected, so
  // rewriting the query in a tidier form fails here even if the XML means the same.
  EXPECT_EQ(
      Parte(pedidos[1], "nfseDadosMsg"),
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ConsultarLoteRpsEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\">"
      "  <Prestador>    <CpfCnpj>       <Cnpj>11222333000181</Cnpj>    </CpfCnpj>     <InscricaoMunicipal>123"
      "</InscricaoMunicipal>  </Prestador>  <Protocolo>P-77</Protocolo></ConsultarLoteRpsEnvio>");
  EXPECT_EQ(Schema(Parte(pedidos[1], "nfseDadosMsg")), QStringList());

  EXPECT_EQ(Protocolos(), 1);
  EXPECT_EQ(Marcadas(), 2) << texto.toStdString();
  EXPECT_TRUE(texto.contains("A consulta do lote confirmou a geração de 2 NFSe")) << texto.toStdString();
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("SERVICONOTACOMPLEM", "NFSEDATAEMISSAO", "NUMERONS = 3").toDateTime(),
            QDateTime(QDate(2019, 3, 4), QTime(10, 20, 30)));
  QFile nfses(FPasta.filePath("NFSe_geradas_Lote_7.xml"));
  ASSERT_TRUE(nfses.open(QIODevice::ReadOnly));
  const QByteArray bytes = nfses.readAll();
  EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>")) << bytes.left(80).constData();
  // Two single bytes, E7 and E3, where the answer had four, so the text was converted and not
  // copied as it came.
  EXPECT_TRUE(bytes.contains("Concei\xE7\xE3o"));
  EXPECT_EQ(bytes.count("<tcCompNfse>"), 2);
}

// Values and problems of its own, on invoice 1; a problem leaves no file.
TEST_F(RO0017, ValoresEProblemas) {
  // When no batch is built this returns the messages of the run instead of a value. The check of
  // the registration that is too long relies on it to find the refusal.
  const auto valor = [&](const char* caminho) {
    FFake->Limpar();
    const QString texto = Gerar(37);
    const QString arquivo = Arquivo();
    return arquivo.isEmpty() ? "sem arquivo: " + texto : Valor(arquivo, QString::fromLatin1(caminho));
  };
  const char* kInscricao = "//*[local-name()='LoteRps']/*[local-name()='InscricaoMunicipal']";
  // Ten nines do not fit in a 32-bit integer, whose largest value is 2147483647, so the number
  // must survive whole. The value of 16 digits that follows must stop the batch.
  FConexao->ExecuteDirect("UPDATE ESTAB SET INSCRMUNIC = '9999999999'");
  EXPECT_EQ(valor(kInscricao), "9999999999");
  FConexao->ExecuteDirect("UPDATE ESTAB SET INSCRMUNIC = '1234567890123456'");
  EXPECT_TRUE(valor(kInscricao).contains("Lote RPS não gerado."));
  FConexao->ExecuteDirect("UPDATE ESTAB SET INSCRMUNIC = '12345'");
  FConexao->ExecuteDirect("UPDATE SERVICONOTA SET ALIQISS = 5 WHERE NUMERONS = 1");
  // This system writes the rate with four decimals and no leading zero, 5.0000, where 41 and 49
  // write 05.00.
  EXPECT_EQ(valor("(//*[local-name()='Aliquota'])[1]"), "5.0000");
  EXPECT_EQ(valor("(//*[local-name()='ValorDeducoes'])[1]"), "0.00");
  // The client's field holds two addresses separated by a semicolon, and the first is the one
  // written.
  EXPECT_EQ(valor("(//*[local-name()='Email'])[1]"), "contas@cliente.com.br");

  struct Problema {
    const char* nome;
    const char* preparar;
    const char* desfazer;
    QString linha;
  };
  // The code 10.05.1 has seven characters against the limit of five that the message states. The
  // regime 9 is outside the list that the next test goes through.
  const Problema problemas[] = {
      {"código longo", "UPDATE SERVICONOTAITEM SET CODIGOMUNICIPAL = '10.05.1' WHERE NUMERONS = 1",
       "UPDATE SERVICONOTAITEM SET CODIGOMUNICIPAL = '17.19' WHERE NUMERONS = 1",
       "Serviço Consultoria com código municipal inválido: 10.05.1 (deve possuir no máximo 5 caracteres, incluindo o "
       "ponto)."},
      {"regime", "UPDATE SERVICONOTACOMPLEM SET REGIMEESPECIALTRIBUTACAO = 9 WHERE NUMERONS = 1",
       "UPDATE SERVICONOTACOMPLEM SET REGIMEESPECIALTRIBUTACAO = NULL WHERE NUMERONS = 1",
       "\"Regime Especial Tributação\" inválido. Por favor verifique o complemento do RPS."},
  };
  // The message about the code quotes the service's description, so it is set to a known one here
  // and put back at the end.
  FConexao->ExecuteDirect("UPDATE SERVICOESCRIT SET DESCRSERVICOESCRIT = 'Consultoria' WHERE CODIGOSERVICOESCRIT = 1");
  for (const Problema& p : problemas) {
    SCOPED_TRACE(p.nome);
    FFake->Limpar();
    FConexao->ExecuteDirect(QString::fromUtf8(p.preparar));
    const QString texto = Gerar(37);
    FConexao->ExecuteDirect(QString::fromUtf8(p.desfazer));
    EXPECT_TRUE(texto.contains(p.linha)) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Lote RPS não gerado.")) << texto.toStdString();
    EXPECT_FALSE(QFile::exists(FPasta.filePath("Lote_RPS_7.xml")));
    EXPECT_TRUE(FFake->Pedidos().empty());
  }
  FConexao->ExecuteDirect("UPDATE SERVICOESCRIT SET DESCRSERVICOESCRIT = 'HONORARIOS' WHERE CODIGOSERVICOESCRIT = 1");
}

// Every regime the municipality lists passes and is written; none (or 0, the
// register's "no special regime") passes and is dropped; a code off the list
// is refused.
TEST_F(RO0017, RegimesDaListaPassamEOsDemaisSaoRecusados) {
  const char* kRegime =
      "(//*[local-name()='InfDeclaracaoPrestacaoServico'])[1]/*[local-name()='RegimeEspecialTributacao']";
  const QString recusa = "\"Regime Especial Tributação\" inválido. Por favor verifique o complemento do RPS.";
  // A null value and 0 are accepted but must not be written, and 7 is the first code past the
  // list. That gives three outcomes to tell apart: written, dropped and refused.
  const struct {
    QVariant regime;
    bool aceito;
  } casos[] = {{1, true}, {2, true},          {3, true}, {4, true}, {5, true},
               {6, true}, {QVariant(), true}, {0, true}, {7, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.regime.toString().toStdString());
    FFake->Limpar();
    FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET REGIMEESPECIALTRIBUTACAO = ? WHERE NUMERONS = 1",
                            {c.regime});
    const QString texto = Gerar(37);
    const QString arquivo = Arquivo();
    // Compared as equal and not just looked for, so the check works both ways: the message must be
    // there for a refused code and must be absent for an accepted one.
    EXPECT_EQ(texto.contains(recusa), !c.aceito) << texto.toStdString();
    if (!c.aceito) {
      EXPECT_TRUE(arquivo.isEmpty());
    } else if (c.regime.isNull() || c.regime.toInt() == 0) {
      EXPECT_EQ(Conta(arquivo, kRegime), 0) << texto.toStdString();
    } else {
      EXPECT_EQ(Valor(arquivo, kRegime), c.regime.toString()) << texto.toStdString();
    }
  }
  FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET REGIMEESPECIALTRIBUTACAO = NULL WHERE NUMERONS = 1");
}

// The port: the address as the endpoint ("?wsdl" cut, nothing read first), an
// empty one refused naming its key, a reply that cannot be read and the
// other answers of the send: nothing kept, the log named.
TEST_F(RO0017, PortaERespostasDoEnvio) {
  const QString log = "Para mais informações, consulte o arquivo: " + FPasta.filePath("Envio_Lote_7_response.xml");
  struct Caso {
    const char* nome;
    QString url;
    std::string corpo;
    int status;
    QStringList linhas;
    // The number of requests expected: none without an address, since that has to be caught before
    // the network, and one otherwise.
    size_t pedidos;
  };
  const Caso casos[] = {
      {"?wsdl",
       FFake->url("/envio?wsdl"),
       SaidaPB("RecepcionarLoteRps", "<EnviarLoteRpsResposta>" + kMensagens + "</EnviarLoteRpsResposta>"),
       200,
       {"O sistema da prefeitura recusou o lote RPS devido a 2 problema(s).", "E10 - RPS ja informado"},
       1},
      {"sem endereço", "", "", 200, {"URLEnvio"}, 0},
      {"ilegível",
       FFake->url("/envio"),
       "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
       "<soap:Body><Outra/></soap:Body></soap:Envelope>",
       200,
       {"Erro ao realizar conversão dos dados de resposta XML. Por favor, execute a consulta de lote RPS novamente "
        "mais tarde.",
        log},
       1},
      {"falha SOAP", FFake->url("/envio"), kFalha, 500, {"Servico fora do ar", log}, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    FFake->Limpar();
    // Replaces the address SetUp configured, so each case runs with its own and the order of the
    // cases does not matter.
    Configurar(c.url);
    FFake->Responder("/envio", kAcaoPB, c.corpo, c.status);
    const QString texto = Gerar(37);
    for (const QString& l : c.linhas) EXPECT_TRUE(texto.contains(l)) << texto.toStdString();
    const auto pedidos = FFake->Pedidos();
    ASSERT_EQ(pedidos.size(), c.pedidos) << texto.toStdString();
    // Together with the count, this shows that the service description was not fetched first and
    // that no query followed the send.
    for (const auto& p : pedidos) EXPECT_EQ(p.caminho, "/envio");
    EXPECT_EQ(Protocolos(), 0);
    EXPECT_EQ(Marcadas(), 0);
  }
}

// The query's answers: only ListaMensagemRetornoLote is read.
TEST_F(RO0017, RespostasDaConsulta) {
  FConexao->ExecuteDirect(
      "INSERT INTO LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO, STATUS,"
      " SERIERPSORIGINAL, NUMERONSINICIO, NUMERONSFIM) VALUES (1, 7, 'P-77', '2024-03-10 10:00:00', '2', 'A', 1, 3)");
  SistemaNfse(37);
  // The list this system reads has a name of its own. kMensagens uses the common name, so the same
  // kind of content can be sent in a place where it must be ignored.
  const std::string lote =
      "<ListaMensagemRetornoLote><MensagemRetorno><Codigo>E10</Codigo><Mensagem>Lote inexistente</Mensagem>"
      "</MensagemRetorno></ListaMensagemRetornoLote>";
  struct Caso {
    std::string corpo;
    QStringList linhas;
  };
  // In the second case the messages are in the list that is not read, so the user is told to try
  // later.
  const Caso casos[] = {
      {"<ConsultarLoteRpsResposta>" + lote + "</ConsultarLoteRpsResposta>", {"E10 - Lote inexistente"}},
      {"<ConsultarLoteRpsResposta>" + kMensagens + "</ConsultarLoteRpsResposta>", {"Por favor tente mais tarde."}},
      {"<Outro/>", {"Resposta não reconhecida."}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.corpo);
    FFake->Limpar();
    FFake->Responder("/consulta", kConsultaPB, SaidaPB("ConsultarLoteRps", c.corpo));
    DMPtr<TnDMPowerParam> q = nfse::TnNfseFactory::CriarDPConsulta(static_cast<TnSistemaNFSe>(37));
    q->Param("pCodigoEscrit").SetAsInteger(1);
    q->Param("pNumeroLoteRPS").SetAsInteger(7);
    q->Param("pPastaDestino").SetAsString(FPasta.path() + "/");
    QString erro;
    // The reason may come as an exception or as a message in the tree. Both are joined before the
    // check, so a case need not say which way it takes.
    try {
      q->Executar();
    } catch (const Error& e) {
      erro = e.mensagem();
    }
    const QString texto = erro + q->GetMsgTreeLista()->toText();
    for (const QString& l : c.linhas) EXPECT_TRUE(texto.contains(l)) << texto.toStdString();
    // E20 occurs only in kMensagens, so finding it would mean that the common list had been read.
    EXPECT_FALSE(texto.contains("E20")) << texto.toStdString();
    EXPECT_EQ(Marcadas(), 0);
    EXPECT_FALSE(QFile::exists(FPasta.filePath("NFSe_geradas_Lote_7.xml")));
  }
}

// Mangled answers of the municipalities: read or refused, never a crash, and
// never part of what they name written.
TEST_F(RO0017, RespostasMutiladas) {
  // Bounds the number of altered copies and the time spent on each series, so the test stays
  // short.
  const test::LimitesMutacao limites{.maximo = 25, .limiteMs = 8000};
  // Marks must be none or the full number: with two NFS-e in the answer, finding one means that
  // part of it was written. The marks and the batch number are then reset, as the next copy starts
  // from the same office.
  const auto nenhumaOuTodas = [this](qint64 todas) {
    const qint64 n = Marcadas();
    EXPECT_TRUE(n == 0 || n == todas) << n;
    FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET NFSENUMERO = NULL");
    FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET NUMEROLOTE = 6 WHERE CODIGOESCRIT = 1");
  };
  const std::string sincrono =
      "<EnviarLoteRpsSincronoResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><ListaNfse>" + Nfse(1) + Nfse(2) +
      "</ListaNfse></EnviarLoteRpsSincronoResposta>";
  // Requiring more than one copy keeps the test from passing when nothing was mutated. System 49
  // comes first because it writes from the answer to the send, with no protocol needed.
  EXPECT_GT(test::LerMutacoes(QByteArray::fromStdString(SaidaRS(sincrono)), limites,
                              [&](const QByteArray& copia) {
                                FFake->Limpar();
                                FFake->Responder("/envio", "", copia.toStdString());
                                Gerar(49, "40");
                                nenhumaOuTodas(2);
                              }),
            1);
  // The two systems below are asked through the query alone, so the protocol of batch 7 has to be
  // in place. One row serves both.
  FConexao->ExecuteDirect(
      "INSERT INTO LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO, STATUS,"
      " SERIERPSORIGINAL, NUMERONSINICIO, NUMERONSFIM) VALUES (1, 7, 'P-77', '2024-03-10 10:00:00', '2', 'A', 1, 3)");
  // Built the way PR0209 does it, since this test runs on the other fixture and has no FConsulta.
  const std::string acao19 = FFake->url("/consulta").toStdString() + "#ConsultarLoteRps";
  // The same two NFS-e go to both systems and only the envelope and the action change, so two
  // readers are tried on equal content.
  for (const auto& [sistema, acao, corpo] :
       {std::tuple{37, kConsultaPB, SaidaPB("ConsultarLoteRps", kConsultaRO)},
        std::tuple{19, acao19,
                   "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                   "<ns1:ConsultarLoteRpsResponse xmlns:ns1=\"urn:pr0209\"><return>" +
                       Esc(kConsultaRO) + "</return></ns1:ConsultarLoteRpsResponse></soap:Body></soap:Envelope>"}}) {
    SCOPED_TRACE(sistema);
    SistemaNfse(sistema);
    EXPECT_GT(test::LerMutacoes(QByteArray::fromStdString(corpo), limites,
                                [&](const QByteArray& copia) {
                                  FFake->Limpar();
                                  FFake->Responder("/consulta", acao, copia.toStdString());
                                  DMPtr<TnDMPowerParam> q =
                                      nfse::TnNfseFactory::CriarDPConsulta(static_cast<TnSistemaNFSe>(sistema));
                                  q->Param("pCodigoEscrit").SetAsInteger(1);
                                  q->Param("pNumeroLoteRPS").SetAsInteger(7);
                                  q->Param("pPastaDestino").SetAsString(FPasta.path() + "/");
                                  // Refusing a mangled answer with Error is a valid outcome. An
                                  // exception of another type is not caught here and fails the
                                  // test.
                                  try {
                                    q->Executar();
                                  } catch (const Error&) {
                                  }
                                  // Checked after a refusal as well, because an error raised
                                  // halfway must not leave one of the two invoices marked.
                                  nenhumaOuTodas(2);
                                }),
              1);
  }
}

}  // namespace

// The systems that issue each RPS as it is sent and answer with its NFS-e
// (IssWeb, system 44; GO0095, system 56), against a loopback HTTPS fake on
// the test database: the document against its golden file and the published
// schema, the signatures checked by the xmlsec library, the office's secret on the wire
// and hidden in the logs, every kind of answer, the lot kept over refusals,
// and the per-RPS queries.
#include <platform/clock.h>
#include <platform/crypto.h>
#include <platform/settings.h>
#include <platform/soap.h>
#include <platform/xml.h>

#include <QDirIterator>
#include <QRegularExpression>

#include "ZuliNFSeFactory.h"
#include "ZuliProvedoresProcesso.h"
#include "ZuliWsdlGoianiaGO.h"
#include "golden.h"
#include "mutacao.h"
#include "nfse_fake.h"
#include "rps_servico_fixture.h"

using namespace platform;
namespace nfse = zuli::nfse;
using platform::test::FakeNfse;

namespace {

const QString kNs2 = QStringLiteral("http://www.abrasf.org.br/nfse.xsd");
// Made-up namespaces that reach the program just through the configuration written by Ambiente.
// Finding them in a request proves that the configured value was used.
const QString kNsGyn = QStringLiteral("http://nfse.teste.gyn/xsd/nfse_gyn_v02.xsd");
const QString kNsGynWs = QStringLiteral("http://nfse.teste.gyn/ws/");
const QString kNsIssWeb = QStringLiteral("http://issweb.teste/ws");
// The & and the < would break the request if written raw, and they give the password two
// spellings, plain and escaped, that the log checks look for separately.
const QString kSenha = QStringLiteral("a&b<c");

class Relogio : public Clock {
 public:
  // Fixed at 14:05:09, while the fake's NFS-e are issued at 15:00:00 by default. A stored date
  // therefore tells whether it came from the answer or from this clock.
  QDateTime now() const override { return QDateTime(QDate(2020, 3, 25), QTime(14, 5, 9)); }
  // Returns at once, so pauses taken through the clock do not slow the tests.
  void sleepFor(int) override {}
};

std::string Soap(const std::string& corpo) {
  return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" + corpo +
         "</soap:Body></soap:Envelope>";
}
std::string Esc(const std::string& s) { return QString::fromStdString(s).toHtmlEscaped().toStdString(); }
// A null emissao leaves the DataEmissao element out altogether, while an unreadable text is sent
// as it stands; the cases need both. Number 905 gives the code CV905.
std::string Inf(int nfse, const char* emissao = "2020-03-25T15:00:00") {
  const std::string n = std::to_string(nfse);
  return "<InfNfse><Numero>" + n + "</Numero><CodigoVerificacao>CV" + n + "</CodigoVerificacao>" +
         (emissao ? std::string("<DataEmissao>") + emissao + "</DataEmissao>" : std::string()) + "</InfNfse>";
}
// The arguments go in unescaped, so they must not hold markup. The fixed "Corrija" comes back as
// the last part of the program's message, as in "E10 - RPS ja informado - Corrija".
std::string Mensagem(const char* codigo, const char* texto) {
  return std::string("<MensagemRetorno><Codigo>") + codigo + "</Codigo><Mensagem>" + texto +
         "</Mensagem><Correcao>Corrija</Correcao></MensagemRetorno>";
}
const std::string kFalha =
    "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
    "<faultcode>soap:Server</faultcode><faultstring>Servico fora do ar</faultstring></soap:Fault></soap:Body>"
    "</soap:Envelope>";

// Three equal invoices, 5 to 7, for client 8, under a configuration that depends on the system. A
// case calls Sistema first, since that choice decides the municipality's system, the service
// namespace and what Gerar and Consultar run.
class GerarNfse : public zuli::test::BaseRpsServico {
 protected:
  static void SetUpTestSuite() {
    BaseRpsServico::SetUpTestSuite();
    NovosClientes({8105});
  }
  void SetUp() override {
    BaseRpsServico::SetUp();
    // 6 is the last lot used. Cases that expect nothing to be issued check that the counter still
    // says 6.
    FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET ALIQUOTAISSPADRAO = 0, NUMEROLOTE = 6 WHERE CODIGOESCRIT = 1");
    FConexao->ExecuteDirect("UPDATE ESTAB SET INSCRMUNIC = '12345'");
    // GO0095 writes this secondary code in CodigoMunicipio, where IssWeb writes the IBGE code
    // 4205407.
    FConexao->ExecuteDirect("UPDATE MUNICIPIO SET CODIGOSECUND = '25300' WHERE CODIGOMUNIC = 8105");
    FConexao->ExecuteDirect(
        "UPDATE CLIENTE SET DDDFONECLIENTE = '48', NUMEROFONECLIENTE = '32220000', NUMENDERCLIENTE = 100,"
        " CODIGOMUNIC = 8105 WHERE CODIGOCLIENTE = 8");
    Ambiente("2");
    for (int n : {5, 6, 7}) {
      // The line break inside the description is deliberate: the IssWeb case expects it to arrive
      // as a single space, in capitals. The service code 719 has fewer digits than the document
      // shows, so its padding is tested too.
      nota("A", n, 8, {{1, "1000.00", "Honorários\r\ncontábeis", nullptr, "1", "719"}});
      FConexao->ExecuteDirect(
          "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO, OPTANTESIMPLESNACIONAL,"
          " INCENTIVADORCULTURAL, REGIMEESPECIALTRIBUTACAO) VALUES (1, 'A', ?, 1, '0', '0', '6')",
          {n});
    }
    // 50 is 5 % of 1000; ValoresDaDeclaracao and the rate checks rest on these figures.
    FConexao->ExecuteDirect("UPDATE SERVICONOTA SET ALIQISS = 5, VALORISS = 50, BASEISS = 1000");
  }
  // Replaces the single configuration row. The address is chosen by isNull and not by isEmpty:
  // left out, envio is null and the fake's address is used, while a text that was passed, even an
  // empty one, goes into URLEnvio unchanged.
  void Ambiente(const char* tipo, const QString& envio = QString()) {
    // Unlinks the office before the row is deleted; the last statement links it again once the new
    // row exists.
    FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = NULL");
    FConexao->ExecuteDirect("DELETE FROM CFGNFSE");
    const QString chaves = QStringList{"URLEnvio=" + (envio.isNull() ? FFake->url("/envio") : envio),
                                       "URLConsulta=" + FFake->url("/consulta"),
                                       "URLConsultaLote=" + FFake->url("/consulta"),
                                       "SoapActionEnvio=gerarNfse",
                                       "SoapActionConsultaLote=consultarNfsePorRps",
                                       "ElementoRespostaEnvio=return",
                                       "ElementoRetornoConsultaLote=return",
                                       "Usuario=ilha",
                                       "NamespaceServico=" + (FSistema == 56 ? kNsGynWs : kNsIssWeb),
                                       "NamespaceSchema=" + kNsGyn}
                               .join("\r\n");
    FConexao->ExecuteDirect(
        "INSERT INTO CFGNFSE (CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE, CONFIGURACOES) VALUES (1, 'Teste', ?, ?)",
        {QString::fromLatin1(tipo), chaves});
    // The password is stored enciphered, and the requests are expected to carry it in clear, so a
    // case also proves that the program deciphers it.
    FConexao->ExecuteDirect("UPDATE CFGNFSE SET SENHA = ? WHERE CODIGOCFGNFSE = 1", {Cifrar(kSenha)});
    FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = 1 WHERE CODIGOESCRIT = 1");
  }
  static QString Cifrar(const QString& claro);
  void Sistema(int codigo) {
    // Must come before the call to Ambiente, which picks the service namespace by FSistema.
    FSistema = codigo;
    FConexao->ExecuteDirect("UPDATE MUNICIPIO SET SISTEMANFSE = ? WHERE CODIGOMUNIC = 8105", {codigo});
    Ambiente("2");
  }
  QString Gerar(int inicio, int fim, int lote) { return GerarLote(FSistema, inicio, fim, lote); }
  QString Consultar(int lote) { return ConsultarLote(FSistema, lote); }
  QString Arquivo(int lote) {
    return TnUtilNFSE::PegarConteudoArquivo(FPasta.filePath(QStringLiteral("Lote_RPS_%1.xml").arg(lote)));
  }
  static QStringList Corpos() {
    QStringList r;
    for (const auto& p : FFake->Pedidos()) r << QString::fromStdString(p.corpo);
    return r;
  }
  // The list follows the order of the columns: 0 number, 1 verification code, 2 issue date, 3
  // status. Reading an index beyond the list gives a null QVariant, so an invoice without a
  // complement looks like one without an NFS-e.
  QVariantList Complemento(int numero) {
    return nDMSQLDataSet()
        .PegarValorCampo("SERVICONOTACOMPLEM", "NFSENUMERO, NFSECODIGOVERIF, NFSEDATAEMISSAO, NFSESTATUS",
                         "NUMERONS = ?", {numero})
        .toList();
  }
  // Stores a lot as sent, with a single space for the protocol, which is also what the sends of
  // these two systems leave in the table.
  void Protocolo(int lote, int inicio, int fim) {
    FConexao->ExecuteDirect(
        "INSERT INTO LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO, STATUS,"
        " SERIERPSORIGINAL, NUMERONSINICIO, NUMERONSFIM) VALUES (1, ?, ' ', '2020-03-25 14:00:00', '2', 'A', ?, ?)",
        {lote, inicio, fim});
  }
  // Every file the run left in the folder.
  QString Logs() {
    QString todos;
    // Without the Subdirectories flag the iterator sees just the files directly in the folder,
    // which is where the run's logs are looked for.
    QDirIterator it(FPasta.path(), QDir::Files);
    while (it.hasNext()) todos += TnUtilNFSE::PegarConteudoArquivo(it.next());
    return todos;
  }
  // Returns the list of validation messages; an empty list means the document fits the schema,
  // hence the comparisons with QStringList().
  static QStringList ValidarNoSchema(const QString& xml) {
    return ValidarXmlSchema(xml, QStringLiteral(ZULI_XSD_DIR "/ABRASF/nfse_v2_01.xsd"));
  }
  static ::testing::AssertionResult Dourado(const QString& nome, const QString& obtido) {
    return test::XmlIgualAoGolden(nome, obtido);
  }

  // The ABRASF 2.01 declaration of invoice `numero` as the layout gives it:
  // 1000.00 of fees with 50.00 of ISS to client 8 (a CNPJ), special regime 6,
  // served in Florianopolis (IBGE 4205407).
  static std::vector<test::ValorXml> ValoresDaDeclaracao(int numero) {
    // Looks at the first declaration in the document, which is enough because these systems send
    // one RPS at a time.
    const QString d = QStringLiteral("InfDeclaracaoPrestacaoServico[1]");
    return {{d + "/Rps/IdentificacaoRps/Numero", QString::number(numero)},
            {d + "/Servico/Valores/ValorServicos", "1000.00"},
            {d + "/Servico/Valores/ValorIss", "50.00"},
            {d + "/Servico/IssRetido", "2"},
            {d + "/Servico/CodigoMunicipio", "4205407"},
            {d + "/Prestador/CpfCnpj/Cnpj", "11222333000181"},
            {d + "/Tomador/IdentificacaoTomador/CpfCnpj/Cnpj", "11444777000161"},
            {d + "/RegimeEspecialTributacao", "6"}};
  }

  int FSistema = 44;
  // Declared before guarda so that it is built first and destroyed last, as the guard holds a
  // reference to it.
  Relogio relogio;
  ClockGuard guarda{relogio};
};

QString GerarNfse::Cifrar(const QString& claro) { return FieldCipher::current().encipher(claro); }

// ---- IssWeb -----------------------------------------------------------------

std::string RespostaIssWeb(const std::string& doc) {
  // The inner element is named "return" to agree with ElementoRespostaEnvio in the configuration;
  // the document goes inside it as escaped text.
  return Soap("<gerarNfseResponse><return>" + Esc(doc) + "</return></gerarNfseResponse>");
}
// Puts the RPS number beside the NFS-e number, so the answer itself says which invoice it belongs
// to. The answers of GO0095 below leave that out.
std::string AceitoIssWeb(int rps, int nfse, const char* emissao = "2020-03-25T15:00:00") {
  return RespostaIssWeb("<GerarNfseResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><ListaNfse><CompNfse><Nfse>" +
                        Inf(nfse, emissao) + "<IdentificacaoRps><Numero>" + std::to_string(rps) +
                        "</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps></Nfse></CompNfse></ListaNfse>"
                        "</GerarNfseResposta>");
}

// The GerarNfseEnvio of a request, as it came.
QString Documento(const QString& corpo, const QString& raiz) {
  // The opening tag is searched without its ">", so attributes such as xmlns do not matter. If
  // either end is missing the result is empty. Cutting the text, instead of parsing and writing it
  // again, keeps the signed bytes unchanged for the signature check.
  const qsizetype i = corpo.indexOf("<" + raiz);
  const QString fim = "</" + raiz + ">";
  const qsizetype j = corpo.indexOf(fim, i);
  return i < 0 || j < 0 ? QString() : corpo.mid(i, j + fim.size() - i);
}

TEST_F(GerarNfse, IssWebEnviaCadaRpsAssinadoComUsuarioESenhaEGravaANfse) {
  Sistema(44);
  // Two answers on the same path and action are handed out in the order they were registered: the
  // first send gets 905, the second 906.
  FFake->Responder("/envio", "gerarNfse", AceitoIssWeb(5, 905));
  FFake->Responder("/envio", "gerarNfse", AceitoIssWeb(6, 906));
  const QString texto = Gerar(5, 6, 7);

  const QStringList corpos = Corpos();
  ASSERT_EQ(corpos.size(), 2) << texto.toStdString();
  // The file of lot 7 holds invoice 5 alone; invoice 6 went out under lot 8.
  EXPECT_TRUE(Dourado("issweb_lote.xml", Arquivo(7)));
  EXPECT_TRUE(test::XmlTemValores(Arquivo(7), ValoresDaDeclaracao(5)));
  for (const QString& corpo : corpos) {
    // The service element, with the configured namespace, wraps the document directly; user and
    // password follow it inside the same element and so lie outside the signed part.
    EXPECT_TRUE(corpo.contains("<ws:gerarNfse xmlns:ws=\"" + kNsIssWeb + "\"><GerarNfseEnvio")) << corpo.toStdString();
    EXPECT_TRUE(corpo.contains("<username>ilha</username><password>a&amp;b&lt;c</password></ws:gerarNfse>"));
    const QString doc = Documento(corpo, "GerarNfseEnvio");
    // The verifier names the element each signature covers: here the declaration, whereas for
    // GO0095 it is the Rps.
    EXPECT_EQ(nfse_teste::VerificarAssinaturas(doc, "(//*[local-name()='Signature'])[1]"),
              QStringList{"InfDeclaracaoPrestacaoServico"});
    EXPECT_EQ(ValidarNoSchema(doc), QStringList());
    TnXMLDocument d;
    d.LoadFromXML(doc);
    const XmlNode raiz = d.DocumentElement();
    // Exactly one signature, placed as a child of the outer Rps.
    EXPECT_EQ(TnXmlUtils::SelectNodes(raiz, "/*/*[local-name()='Rps']/*[local-name()='Signature']").size(), 1);
    // The Id is the same in both documents, since each is a separate send and the numbering starts
    // again.
    EXPECT_EQ(TnUtilNFSE::PegarNodePorNome(raiz, "InfDeclaracaoPrestacaoServico").Attribute("Id"), "LoteRps1");
    // 719 is filled with zeros to five digits.
    EXPECT_EQ(TnUtilNFSE::PegarNodePorNome(raiz, "ItemListaServico").Text(), "00719");
    // A plain percentage with two decimals; GO0095 writes the same rate as "00005.00".
    EXPECT_EQ(TnUtilNFSE::PegarNodePorNome(raiz, "Aliquota").Text(), "5.00");
    EXPECT_EQ(TnUtilNFSE::PegarNodePorNome(raiz, "Telefone").Text(), "0");
    EXPECT_TRUE(TnUtilNFSE::PegarNodePorNome(raiz, "Discriminacao").Text().contains("HONORÁRIOS CONTÁBEIS"));
  }
  // Each RPS its own lot, kept with its blank protocol, and its NFS-e in the invoice.
  EXPECT_EQ(nDMSQLDataSet()
                .PegarValorCampo("LOTERPSPROTOCOLO",
                                 "LIST(NUMEROLOTERPS || ':' || NUMERONSINICIO ||"
                                 " ':' || PROTOCOLORECEB || '.')",
                                 "1 = 1")
                .toString(),
            "7:5: .,8:6: .");
  // From 6 to 8: two RPS were accepted and each took a lot of its own.
  EXPECT_EQ(NumeroLote(), 8);
  const QVariantList c = Complemento(5);
  EXPECT_EQ(c.value(0).toString(), "905");
  EXPECT_EQ(c.value(1).toString(), "CV905");
  // 15:00 is the date in the answer and not the test clock's 14:05:09.
  EXPECT_EQ(c.value(2).toDateTime(), QDateTime(QDate(2020, 3, 25), QTime(15, 0)));
  EXPECT_EQ(Complemento(6).value(0).toString(), "906");
  // The wire has the secret; no file of the run does.
  const QString logs = Logs();
  // Shows that the logs were really read; on an empty text the two checks below would pass without
  // proving anything.
  EXPECT_TRUE(logs.contains("GerarNfseEnvio"));
  EXPECT_FALSE(logs.contains("a&b<c"));
  EXPECT_FALSE(logs.contains("a&amp;b&lt;c"));
}

// A fault on one RPS is reported with its log and the range goes on: the
// next RPS is sent under the next lot and issued.
TEST_F(GerarNfse, IssWebFalhaNumRpsNaoParaOIntervalo) {
  Sistema(44);
  // The fault answers the first send, with HTTP status 500; the acceptance registered after it is
  // left for invoice 6.
  FFake->Responder("/envio", "gerarNfse", kFalha, 500);
  FFake->Responder("/envio", "gerarNfse", AceitoIssWeb(6, 906));
  const QString texto = Gerar(5, 6, 7);
  ASSERT_EQ(Corpos().size(), 2) << texto.toStdString();
  EXPECT_TRUE(texto.contains("Servico fora do ar")) << texto.toStdString();
  EXPECT_TRUE(texto.contains(FPasta.filePath("Envio_Lote_7_response.xml"))) << texto.toStdString();
  // The RPS that met the fault must stay without a number, so that it does not count as issued.
  EXPECT_TRUE(Complemento(5).value(0).isNull());
  EXPECT_EQ(Complemento(6).value(0).toString(), "906");
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("LOTERPSPROTOCOLO", "NUMEROLOTERPS", "NUMERONSINICIO = 6"), 1);
}

// The refusal has to come before the network: the fake receives no request and no protocol is
// stored.
TEST_F(GerarNfse, IssWebSemInscricaoMunicipalNaoEnvia) {
  Sistema(44);
  FConexao->ExecuteDirect("UPDATE ESTAB SET INSCRMUNIC = NULL");
  const QString texto = Gerar(5, 5, 7);
  EXPECT_TRUE(texto.contains("Prestador dos serviços não possui INSCRIÇÃO MUNICIPAL.")) << texto.toStdString();
  EXPECT_TRUE(FFake->Pedidos().empty());
  EXPECT_EQ(Protocolos(), 0);
}

// An answer short of what an issued NFS-e needs. Only a missing or
// unreadable issue date still issues it (`emite`): written without the date.
struct RespostaRuim {
  // Becomes the last part of the test's name through the lambda of the instantiation, so it must
  // be unique and made of letters and digits.
  const char* nome;
  std::string corpo;
  int status;
  // Needs to be just a part of the message, as it is searched for with contains.
  const char* esperado;
  bool emite = false;
};
// googletest finds this overload by the argument's type and prints the case's name instead of the
// raw bytes of the structure.
void PrintTo(const RespostaRuim& r, std::ostream* os) { *os << r.nome; }

class IssWebRecusa : public GerarNfse, public ::testing::WithParamInterface<RespostaRuim> {};

TEST_P(IssWebRecusa, SoOEmitidoEGravadoEOLogENomeado) {
  Sistema(44);
  FFake->Responder("/envio", "gerarNfse", GetParam().corpo, GetParam().status);
  const QString texto = Gerar(5, 5, 7);
  EXPECT_TRUE(texto.contains(QString::fromUtf8(GetParam().esperado))) << texto.toStdString();
  // The log is named even when the NFS-e was issued, because a warning about the date also sends
  // the reader to the answer.
  EXPECT_TRUE(texto.contains(FPasta.filePath("Envio_Lote_7_response.xml"))) << texto.toStdString();
  // The protocol and the mark on the invoice go together: both are there for an issued NFS-e and
  // neither for a refused one.
  EXPECT_EQ(Protocolos(), GetParam().emite ? 1 : 0);
  EXPECT_EQ(Marcadas(), GetParam().emite ? 1 : 0);
  // What follows holds just for the answers that still issue the NFS-e.
  if (!GetParam().emite) return;
  const QVariantList c = Complemento(5);
  EXPECT_EQ(c.value(0).toString(), "905");
  // IssWeb leaves the date null when it cannot be read; it does not fall back on the computer's
  // clock as GO0095 does.
  EXPECT_TRUE(c.value(2).isNull()) << c.value(2).toString().toStdString();
}

// The first three answers are a refusal, a SOAP fault and a page that is no SOAP at all, though it
// comes with status 200. The next two each lack one of the two things an issued NFS-e needs, the
// number or the code. In the last two just the date is wrong: absent, quoted as "" in the warning,
// or impossible, as 25/13/2020 has a month 13.
INSTANTIATE_TEST_SUITE_P(
    Respostas, IssWebRecusa,
    ::testing::Values(
        RespostaRuim{"Recusa",
                     RespostaIssWeb("<GerarNfseResposta><ListaMensagemRetorno>" + Mensagem("E160", "CNPJ invalido") +
                                    "</ListaMensagemRetorno></GerarNfseResposta>"),
                     200, "E160"},
        RespostaRuim{"Falha", kFalha, 500, "Servico fora do ar"},
        RespostaRuim{"Html", "<html><body><h1>Manutencao</h1></body></html>", 200, "não é um retorno"},
        RespostaRuim{"SemNumero",
                     RespostaIssWeb("<GerarNfseResposta><ListaNfse><CompNfse><Nfse><InfNfse><CodigoVerificacao>X"
                                    "</CodigoVerificacao></InfNfse></Nfse></CompNfse></ListaNfse></GerarNfseResposta>"),
                     200, "Resposta não reconhecida."},
        RespostaRuim{"SemCodigo",
                     RespostaIssWeb("<GerarNfseResposta><ListaNfse><CompNfse><Nfse><InfNfse><Numero>9</Numero>"
                                    "</InfNfse></Nfse></CompNfse></ListaNfse></GerarNfseResposta>"),
                     200, "Resposta não reconhecida."},
        RespostaRuim{"SemDataDeEmissao", AceitoIssWeb(5, 905, nullptr), 200,
                     "[Aviso] A data de emissão \"\" da NFSe 905 (RPS Nº 5; Série A) não pôde ser lida: a NFSe foi"
                     " gravada sem data de emissão.",
                     true},
        RespostaRuim{"DataIlegivel", AceitoIssWeb(5, 905, "25/13/2020 15:00"), 200,
                     "[Aviso] A data de emissão \"25/13/2020 15:00\" da NFSe 905 (RPS Nº 5; Série A) não pôde ser lida",
                     true}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(GerarNfse, IssWebConsultaPeloRpsDoProtocoloSemPedirSituacao) {
  Sistema(44);
  Protocolo(7, 5, 5);
  // The series must change in the protocol, the invoice and the complement alike, or the query
  // would no longer find its invoice. The & in it must reach the request as "A&amp;B".
  FConexao->ExecuteDirect("UPDATE LOTERPSPROTOCOLO SET SERIERPSORIGINAL = 'A&B'");
  FConexao->ExecuteDirect("UPDATE SERVICONOTA SET SERIENS = 'A&B'");
  FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET SERIENS = 'A&B'");
  // The answer does not name the RPS, so the program has to know from its own request that 905
  // belongs to invoice 5.
  FFake->Responder("/consulta", "consultarNfsePorRps",
                   Soap("<consultarNfsePorRpsResponse><return>" +
                        Esc("<ConsultarNfseRpsResposta><CompNfse><Nfse>" + Inf(905) +
                            "</Nfse></CompNfse></ConsultarNfseRpsResposta>") +
                        "</return></consultarNfsePorRpsResponse>"));
  const QString texto = Consultar(7);

  const QStringList corpos = Corpos();
  ASSERT_EQ(corpos.size(), 1) << texto.toStdString();
  const QString corpo = corpos[0];
  // A contiguous piece of the body, so it fixes the order of the elements, their prefixes, the
  // escaping and the absence of anything between them.
  const QString esperado =
      "<soap:Body><tns:consultarNfsePorRps><ccn1:ConsultarNfseRpsEnvio><ccn1:IdentificacaoRps><ccn1:Numero>5"
      "</ccn1:Numero><ccn1:Serie>A&amp;B</ccn1:Serie><ccn1:Tipo>1</ccn1:Tipo></ccn1:IdentificacaoRps><ccn1:Prestador>"
      "<ccn1:CpfCnpj><ccn1:Cnpj>11222333000181</ccn1:Cnpj></ccn1:CpfCnpj><ccn1:InscricaoMunicipal>12345"
      "</ccn1:InscricaoMunicipal></ccn1:Prestador></ccn1:ConsultarNfseRpsEnvio><username>ilha</username>"
      "<password>a&amp;b&lt;c</password></tns:consultarNfsePorRps></soap:Body>";
  EXPECT_TRUE(corpo.contains(esperado)) << corpo.toStdString();
  EXPECT_TRUE(corpo.startsWith("<?xml")) << corpo.left(80).toStdString();
  EXPECT_TRUE(corpo.contains("xmlns:tns=\"" + kNsIssWeb + "\""));
  // The request as the schema reads it, taken out of its envelope.
  TnXMLDocument d;
  d.LoadFromXML(corpo);
  const XmlNode envio = TnUtilNFSE::PegarNodePorNome(d.DocumentElement(), "ConsultarNfseRpsEnvio");
  EXPECT_EQ(ValidarNoSchema(envio.XML()), QStringList());
  EXPECT_TRUE(texto.contains("confirmou a geração de 1 NFSe")) << texto.toStdString();
  EXPECT_EQ(Complemento(5).value(0).toString(), "905");
  // In the request the password was written in its escaped form, so that is the spelling a log
  // could have copied.
  EXPECT_FALSE(Logs().contains("a&amp;b&lt;c"));
}

TEST_F(GerarNfse, IssWebConsultaDeLoteRecusadoNaoEnviaNada) {
  Sistema(44);
  // Lot 7 has no row in the protocol table, as after a refusal, so the query ends with a message
  // before any request.
  const QString texto = Consultar(7);
  EXPECT_TRUE(texto.contains("Não existe protocolo de recebimento para o número de lote RPS informado."))
      << texto.toStdString();
  EXPECT_TRUE(FFake->Pedidos().empty());
}

// ---- GO0095 -----------------------------------------------------------------

std::string RespostaGyn(const char* operacao, const std::string& doc) {
  // The operation's name builds both wrapper elements: GerarNfse gives GerarNfseResponse and,
  // inside it, GerarNfseResult with the escaped document.
  return Soap(std::string("<") + operacao + "Response xmlns=\"http://nfse.teste.gyn/ws/\"><" + operacao + "Result>" +
              Esc(doc) + "</" + operacao + "Result></" + operacao + "Response>");
}
// The messages stand before the NFS-e list, so a case can send an acceptance that also carries a
// message.
std::string AceitoGyn(int nfse, const std::string& mensagens = std::string(),
                      const char* emissao = "2020-03-25T15:00:00") {
  return RespostaGyn("GerarNfse", "<GerarNfseResposta>" + mensagens + "<ListaNfse><CompNfse><Nfse>" +
                                      Inf(nfse, emissao) + "</Nfse></CompNfse></ListaNfse></GerarNfseResposta>");
}
std::string RecusaGyn(const std::string& mensagens) {
  return RespostaGyn("GerarNfse", "<GerarNfseResposta><ListaMensagemRetorno>" + mensagens +
                                      "</ListaMensagemRetorno></GerarNfseResposta>");
}
// The action is the service namespace followed by the operation, so it is right only if
// NamespaceServico was read from the configuration.
const std::string kAcaoGerar = "http://nfse.teste.gyn/ws/GerarNfse";
const std::string kAcaoConsultar = "http://nfse.teste.gyn/ws/ConsultarNfseRps";

// The document a GoianiaGO request carries in its CDATA.
QString Cdata(const QString& corpo) { return TnXmlUtils::ParseEscapedOrCDataXml(corpo, "ArquivoXML"); }

TEST_F(GerarNfse, GO0095DocumentoEmTesteEEmProducao) {
  Sistema(56);
  for (const char* ambiente : {"2", "1"}) {
    Ambiente(ambiente);
    // The second pass begins with an empty fake, so its answer is not mixed with what the first
    // pass left.
    FFake->Limpar();
    FFake->Responder("/envio", kAcaoGerar, AceitoGyn(905));
    // Drops the protocol of the previous pass, as both passes send invoice 5 as lot 10.
    FConexao->ExecuteDirect("DELETE FROM LOTERPSPROTOCOLO");
    const QString texto = Gerar(5, 5, 10);
    const QString arquivo = Arquivo(10);
    ASSERT_FALSE(arquivo.isEmpty()) << texto.toStdString();
    EXPECT_TRUE(Dourado(QStringLiteral("go0095_ambiente%1.xml").arg(ambiente), arquivo)) << texto.toStdString();
    // GO0095's values carry no ISS value nor withholding flag, the rate in
    // percent as "00000.00", and the municipality by its secondary code.
    std::vector<test::ValorXml> valores;
    // Starts from the values shared with IssWeb, leaves out the ones this layout lacks or writes
    // differently, and adds its own below. The filter compares the end of the path, so it works at
    // any depth.
    for (const test::ValorXml& v : ValoresDaDeclaracao(5))
      if (!v.caminho.endsWith("ValorIss") && !v.caminho.endsWith("IssRetido") && !v.caminho.endsWith("CodigoMunicipio"))
        valores.push_back(v);
    valores.push_back({"InfDeclaracaoPrestacaoServico[1]/Servico/Valores/Aliquota", "00005.00"});
    valores.push_back({"InfDeclaracaoPrestacaoServico[1]/Servico/CodigoMunicipio", "25300"});
    valores.push_back({"namespace-uri(/*)", kNsGyn});
    EXPECT_TRUE(test::XmlTemValores(arquivo, valores));
  }
}

struct SemCodigo {
  // Goes into the test's name, so it must be unique and hold just letters and digits.
  const char* nome;
  // Run after the common set-up, so that it can spoil one of the codes written there.
  const char* sql;
  // The start of the expected message, which says whose municipality lacks the code.
  const char* papel;
};
void PrintTo(const SemCodigo& s, std::ostream* os) { *os << s.nome; }
class GO0095SemCodigoSecundario : public GerarNfse, public ::testing::WithParamInterface<SemCodigo> {};

TEST_P(GO0095SemCodigoSecundario, ORpsNaoEGeradoNemEnviado) {
  Sistema(56);
  // The taker in Joinville; the service in Florianópolis.
  FConexao->ExecuteDirect("UPDATE MUNICIPIO SET CODIGORAIS = 8200, CODIGOSECUND = '9300' WHERE CODIGOMUNIC = 8200");
  FConexao->ExecuteDirect("UPDATE CLIENTE SET CODIGOMUNIC = 8200 WHERE CODIGOCLIENTE = 8");
  FConexao->ExecuteDirect(GetParam().sql);
  const QString texto = Gerar(5, 5, 10);
  EXPECT_TRUE(texto.contains(QString::fromUtf8(GetParam().papel) +
                             " deve possuir o código específico da tabela da prefeitura de Goiânia-GO. Por favor abra"
                             " cadastro de municípios e informe o código correto no campo \"Código Secundário\""))
      << texto.toStdString();
  EXPECT_TRUE(texto.contains("RPS \"A 5\": Município de ")) << texto.toStdString();
  EXPECT_TRUE(FFake->Pedidos().empty());
  // A refused RPS uses up no lot: the counter keeps the 6 from SetUp.
  EXPECT_EQ(NumeroLote(), 6);
}

// A null code and a "0" are both treated as missing. The first concerns the taker's municipality,
// the second the one where the service is given. In the third no municipality is found by its
// CODIGORAIS, so the expected text names the role alone, without a city.
INSTANTIATE_TEST_SUITE_P(
    Casos, GO0095SemCodigoSecundario,
    ::testing::Values(SemCodigo{"Vazio", "UPDATE MUNICIPIO SET CODIGOSECUND = NULL WHERE CODIGOMUNIC = 8200",
                                "Município de JOINVILLE-SC (Município do tomador)"},
                      SemCodigo{"Zero", "UPDATE MUNICIPIO SET CODIGOSECUND = '0' WHERE CODIGOMUNIC = 8105",
                                "Município de FLORIANOPOLIS-SC (Município da prestação do serviço)"},
                      SemCodigo{"SemMunicipio", "UPDATE MUNICIPIO SET CODIGORAIS = NULL WHERE CODIGOMUNIC = 8200",
                                "(Município do tomador)"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(GerarNfse, GO0095EnviaAssinadoEAvancaOLoteSomenteSobreAceitos) {
  Sistema(56);
  // L000 appears both in this acceptance and in the refusal that follows, so its presence must
  // decide nothing: the answer is judged by its NFS-e and by the other messages.
  FFake->Responder("/envio", kAcaoGerar,
                   AceitoGyn(905, "<ListaMensagemRetorno>" + Mensagem("L000", "Sucesso") + "</ListaMensagemRetorno>"));
  FFake->Responder("/envio", kAcaoGerar, RecusaGyn(Mensagem("L000", "Sucesso") + Mensagem("E10", "RPS ja informado")));
  FFake->Responder("/envio", kAcaoGerar, AceitoGyn(907, std::string(), nullptr));
  const QString texto = Gerar(5, 7, 10);

  const auto pedidos = FFake->Pedidos();
  ASSERT_EQ(pedidos.size(), 3u) << texto.toStdString();
  for (const auto& p : pedidos) {
    EXPECT_EQ(p.acao, kAcaoGerar);
    // The send presents the office's certificate to the server; the queries further down go
    // without one and leave this field empty.
    EXPECT_FALSE(p.cliente.empty());
  }
  // The lots the requests went under, by their logs.
  for (const char* log : {"Envio_Lote_10_request.xml", "Envio_Lote_11_request.xml"})
    EXPECT_TRUE(QFile::exists(FPasta.filePath(log))) << log;
  // Invoice 5 went as lot 10. Invoice 6 was refused as lot 11, and that number was then used again
  // for invoice 7, so there is no lot 12.
  EXPECT_FALSE(QFile::exists(FPasta.filePath("Envio_Lote_12_request.xml")));
  const QString doc = Cdata(QString::fromStdString(pedidos[0].corpo));
  // The signature has to stand directly after the declaration, with no space between the two tags.
  EXPECT_TRUE(doc.contains("</InfDeclaracaoPrestacaoServico><Signature xmlns=")) << doc.toStdString();
  EXPECT_EQ(nfse_teste::VerificarAssinaturas(doc, "(//*[local-name()='Signature'])[1]"), QStringList{"Rps"});
  // Compares the request with the stored file up to the signature. The file's text is taken from
  // <GerarNfseEnvio on, so anything before the root does not count.
  EXPECT_EQ(doc.left(doc.indexOf("<Signature")),
            Arquivo(10).mid(Arquivo(10).indexOf("<GerarNfseEnvio")).left(doc.indexOf("<Signature") - 0))
      << "o documento vai byte a byte";

  // The list reads lot, first and last invoice, then the protocol, which is a single space. The
  // refused invoice 6 does not appear, and lot 11 belongs to 7.
  EXPECT_EQ(nDMSQLDataSet()
                .PegarValorCampo("LOTERPSPROTOCOLO",
                                 "LIST(NUMEROLOTERPS || ':' || NUMERONSINICIO || '-' ||"
                                 " NUMERONSFIM || ':' || PROTOCOLORECEB || '.')",
                                 "1 = 1")
                .toString(),
            "10:5-5: .,11:7-7: .");
  EXPECT_EQ(NumeroLote(), 11);
  EXPECT_TRUE(texto.contains("E10 - RPS ja informado - Corrija")) << texto.toStdString();
  // The refusal held two messages, but L000 is not counted, so one problem is reported.
  EXPECT_TRUE(texto.contains("recusou o lote RPS devido a 1 problema(s).")) << texto.toStdString();
  EXPECT_EQ(Complemento(5).value(2).toDateTime(), QDateTime(QDate(2020, 3, 25), QTime(15, 0)));
  EXPECT_TRUE(Complemento(6).value(0).isNull());
  // Without the municipality's date, this computer's, with a warning.
  EXPECT_EQ(Complemento(7).value(0).toString(), "907");
  // 14:05:09 from the test clock: the answer for invoice 7 was built with a null date.
  EXPECT_EQ(Complemento(7).value(2).toDateTime(), relogio.now());
  EXPECT_TRUE(texto.contains("não informou a data de emissão")) << texto.toStdString();
}

TEST_F(GerarNfse, GO0095RespostaSemNumeroNaoRegistraNada) {
  Sistema(56);
  FFake->Responder("/envio", kAcaoGerar,
                   RespostaGyn("GerarNfse",
                               "<GerarNfseResposta><ListaNfse><CompNfse><Nfse><InfNfse><CodigoVerificacao>"
                               "X</CodigoVerificacao></InfNfse></Nfse></CompNfse></ListaNfse>"
                               "</GerarNfseResposta>"));
  // The answer has a verification code but no number, so it is not recognised: no protocol is
  // stored, no invoice is marked and the lot counter does not move.
  const QString texto = Gerar(5, 5, 10);
  EXPECT_TRUE(texto.contains("Resposta não reconhecida.")) << texto.toStdString();
  EXPECT_EQ(Protocolos(), 0);
  EXPECT_EQ(Marcadas(), 0);
  EXPECT_EQ(NumeroLote(), 6);
}

TEST_F(GerarNfse, GoianiaGOLevaODocumentoEmCdataEAcaoDaOperacao) {
  Sistema(56);
  FFake->Responder("/envio", kAcaoGerar, RespostaGyn("GerarNfse", "<GerarNfseResposta/>"));
  FFake->Responder("/consulta", kAcaoConsultar, RespostaGyn("ConsultarNfseRps", "<ConsultarNfseRpsResposta/>"));
  // Holds "]]>", the sequence that would end a CDATA section too early, and an entity that must
  // not be escaped again on the way.
  const QString documento = "<?xml version=\"1.0\"?><a xmlns=\"urn:x\">x]]>y &amp; z</a>";
  TWsdlServicoEnviarGoianiaGO envio(FFake->url("/envio"), "Envio", FPasta.path() + "/", false,
                                    TnUtilNFSE::PegarCertificado(1));
  // Set before the call, because both the operation's element and its action are built from it.
  envio.FNamespaceServico = kNsGynWs;
  EXPECT_EQ(envio.ChamarAndLog(documento), "<GerarNfseResposta/>");
  // An empty QString in place of the certificate, hence the empty cliente checked below for this
  // request.
  TWsdlServicoConsultarGoianiaGO consulta(FFake->url("/consulta"), "Consulta", FPasta.path() + "/", false, QString());
  consulta.FNamespaceServico = kNsGynWs;
  EXPECT_EQ(consulta.ChamarAndLog(documento), "<ConsultarNfseRpsResposta/>");

  const auto pedidos = FFake->Pedidos();
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[0].acao, kAcaoGerar);
  EXPECT_EQ(pedidos[1].acao, kAcaoConsultar);
  EXPECT_FALSE(pedidos[0].cliente.empty());
  EXPECT_TRUE(pedidos[1].cliente.empty());
  // Reading the CDATA back must give the same text, so the split made for "]]>" leaves no trace in
  // the document.
  for (const auto& p : pedidos) EXPECT_EQ(Cdata(QString::fromStdString(p.corpo)), documento);
  // The "]]>" is cut after its two brackets: the first section ends with "x]]", and a second one
  // opens and begins with ">y". Neither section then contains the closing sequence.
  EXPECT_TRUE(QString::fromStdString(pedidos[0].corpo)
                  .contains("<GerarNfse xmlns=\"" + kNsGynWs +
                            "\"><ArquivoXML><![CDATA[<?xml version=\"1.0\"?><a "
                            "xmlns=\"urn:x\">x]]]]><![CDATA[>y &amp; z</a>]]></ArquivoXML></GerarNfse>"));
}

TEST_F(GerarNfse, GO0095SemEnderecoDeEnvioRecusaNomeandoAChave) {
  Sistema(56);
  // Has to follow Sistema, which writes the configuration again with the fake's address.
  Ambiente("2", "");
  const QString texto = Gerar(5, 5, 10);
  EXPECT_TRUE(texto.contains("URLEnvio")) << texto.toStdString();
  EXPECT_TRUE(FFake->Pedidos().empty());
  EXPECT_EQ(Protocolos(), 0);
}

TEST_F(GerarNfse, GO0095ConsultaCadaRpsDoProtocolo) {
  Sistema(56);
  // One protocol covering three invoices, which has to become three queries, one for each RPS.
  Protocolo(10, 5, 7);
  // The answers carry no RPS number, so they must be registered in the order of the queries: 905
  // for invoice 5, 906 for 6 and 907 for 7.
  for (int n : {905, 906, 907})
    FFake->Responder(
        "/consulta", kAcaoConsultar,
        RespostaGyn("ConsultarNfseRps", "<ConsultarNfseRpsResposta><ListaMensagemRetorno>" +
                                            Mensagem("L000", "Sucesso") + "</ListaMensagemRetorno><CompNfse><Nfse>" +
                                            Inf(n) + "</Nfse></CompNfse></ConsultarNfseRpsResposta>"));
  const QString texto = Consultar(10);

  const QStringList corpos = Corpos();
  ASSERT_EQ(corpos.size(), 3) << texto.toStdString();
  for (const auto& p : FFake->Pedidos()) EXPECT_TRUE(p.cliente.empty());
  const QString pedido = Cdata(corpos[0]);
  // Under the test environment set by Sistema the query carries the series TESTE, although the
  // protocol and the invoice hold series A.
  EXPECT_TRUE(pedido.contains("<Numero>5</Numero><Serie>TESTE</Serie>")) << pedido.toStdString();
  EXPECT_TRUE(Cdata(corpos[2]).contains("<Numero>7</Numero>"));
  // The schema describes the ABRASF namespace, so the configured one is swapped for it before
  // validating; otherwise the root element would not be known to the schema.
  EXPECT_EQ(ValidarNoSchema(QString(pedido).replace(kNsGyn, kNs2)), QStringList());
  for (int n : {5, 6, 7}) EXPECT_EQ(Complemento(n).value(0).toString(), QString::number(900 + n)) << n;
  // Counts the confirmations in the whole text, whatever number follows; the next check wants one
  // of them to speak of 3 NFS-e.
  EXPECT_EQ(texto.count("confirmou a geração de"), 3) << texto.toStdString();
  EXPECT_TRUE(texto.contains("confirmou a geração de 3 NFSe")) << texto.toStdString();
}

TEST_F(GerarNfse, GO0095ConsultaJulgaCadaMensagem) {
  Sistema(56);
  Protocolo(10, 5, 5);
  // The success message comes first and the error second, so a reader that stopped at L000 would
  // miss the E4.
  FFake->Responder(
      "/consulta", kAcaoConsultar,
      RespostaGyn("ConsultarNfseRps", "<ConsultarNfseRpsResposta><ListaMensagemRetorno>" + Mensagem("L000", "Sucesso") +
                                          Mensagem("E4", "RPS nao encontrado") +
                                          "</ListaMensagemRetorno></ConsultarNfseRpsResposta>"));
  const QString texto = Consultar(10);
  EXPECT_TRUE(texto.contains("E4 - RPS nao encontrado - Corrija")) << texto.toStdString();
  EXPECT_EQ(Marcadas(), 0);
}

TEST_F(GerarNfse, GO0095ConsultaSemProtocoloNaoEnvia) {
  Sistema(56);
  // Without a stored protocol there is no invoice range to ask about, so the query must stop
  // before the network.
  const QString texto = Consultar(10);
  EXPECT_TRUE(texto.contains("Não existe protocolo de recebimento")) << texto.toStdString();
  EXPECT_TRUE(FFake->Pedidos().empty());
}

// Mangled answers of both systems: refused or recorded whole, never a crash
// nor an NFS-e without its number.
TEST_F(GerarNfse, RespostasMutiladasSaoRecusadasOuGravadasInteiras) {
  // For each system, its action and a valid answer, which serves as the text to be altered.
  for (const auto& [sistema, acao, valido] :
       {std::tuple{44, std::string("gerarNfse"), AceitoIssWeb(5, 905)}, std::tuple{56, kAcaoGerar, AceitoGyn(905)}}) {
    Sistema(sistema);
    const int lidas =
        test::LerMutacoes(QByteArray::fromStdString(valido), {.maximo = 25}, [&](const QByteArray& copia) {
          // The copies all reuse invoice 5 and lot 10, so the protocol and the NFS-e written for
          // the previous copy must go first; otherwise an old number would pass as the result of a
          // refused answer.
          FConexao->ExecuteDirect("DELETE FROM LOTERPSPROTOCOLO");
          FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET NFSENUMERO = NULL, NFSECODIGOVERIF = NULL");
          FFake->Limpar();
          FFake->Responder("/envio", acao, copia.toStdString());
          const QString texto = Gerar(5, 5, 10);
          EXPECT_FALSE(texto.isEmpty());
          const QVariantList c = Complemento(5);
          // If a number was stored, neither it nor the verification code may be blank; with no
          // number there is nothing more to check on the invoice.
          if (!c.value(0).isNull()) {
            EXPECT_FALSE(c.value(0).toString().trimmed().isEmpty()) << texto.toStdString();
            EXPECT_FALSE(c.value(1).toString().trimmed().isEmpty()) << texto.toStdString();
          }
          // The invoice and the protocol table must agree: one lot when a number was stored, none
          // otherwise.
          EXPECT_EQ(Protocolos(), c.value(0).isNull() ? 0 : 1) << texto.toStdString();
        });
    // Makes sure the altered copies were really run, as the checks inside the lambda prove nothing
    // if it is not called.
    EXPECT_GT(lidas, 1);
  }
}

}  // namespace

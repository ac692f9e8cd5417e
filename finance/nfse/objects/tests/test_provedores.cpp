// The ABRASF 1.00 providers on the shared toolkit, one family over one RPS
// fixture of three invoices against a loopback HTTPS fake: every request
// against its golden file, the answers each provider reads, the values each
// one rewrites, and the signatures checked by the xmlsec library.
#include <platform/crypto.h>
#include <platform/clock.h>
#include <platform/dataset.h>
#include <platform/settings.h>
#include <platform/xml.h>
#include <platform/xmldsig.h>

#include <QXmlStreamReader>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "ZuliNFSeFactory.h"
#include "ZuliNfseKit.h"
#include "conjunto_teste.h"
#include "golden.h"
#include "nfse_fake.h"
#include "testclock.h"

using namespace platform;
using namespace zuli::nfse;
using platform::test::FakeNfse;

namespace {

using zuli::objetos_teste::Conjunto;
using zuli::objetos_teste::Linha;

// Three invoices: a CPF taker, a withheld ISS, a client whose name needs escaping.
QList<Linha> TresNotas() {
  // The common invoice: 1000 at a rate of 2.5 gives 25 of ISS, nothing is withheld and the taker
  // has a CNPJ. The three variants below change only what they are there to show.
  const auto rps = [](int numero) {
    return Linha{{"NumeroLote", 7},
                 {"IdentificacaoRpsNumero", numero},
                 {"IdentificacaoRpsSerie", "A"},
                 {"IdentificacaoRpsTipo", "1"},
                 {"DataEmissao", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))},
                 {"NaturezaOperacao", "51"},
                 {"OptanteSimplesNacional", 0},
                 {"IncentivadorCultural", 0},
                 {"Status", 1},
                 {"ServicoValorServicos", "1000"},
                 {"ServicoValorIss", "25"},
                 {"ServicoBaseCalculo", "1000"},
                 {"ServicoAliquota", "2.5"},
                 {"ServicoValorLiquidoNfse", "1000"},
                 {"ServicoItemListaServico", "17.19"},
                 {"ServicoCodigoCnae", "6920601"},
                 {"ServicoDiscriminacao", "Honorários contábeis"},
                 {"ServicoCodigoMunicipio", "1302603"},
                 {"PrestadorCnpj", "11222333000181"},
                 {"PrestadorInscricaoMunicipal", "12345"},
                 {"TomadorInscrFederalTipo", 2},
                 {"TomadorInscrFederal", "11444777000161"},
                 {"TomadorRazaoSocial", "CLIENTE LTDA"},
                 {"TomadorEndereco", "RUA UM"},
                 {"TomadorEnderecoNumero", "10"},
                 {"TomadorEnderecoBairro", "CENTRO"},
                 {"TomadorEnderecoCodigoMunicipio", "1302603"},
                 {"TomadorEnderecoUf", "AM"},
                 {"TomadorEnderecoCep", "69005000"}};
  };
  // Type and number change together: 1 goes with the eleven digits of a CPF, as 2 went with the
  // fourteen of a CNPJ.
  Linha cpf = rps(1);
  cpf["TomadorInscrFederalTipo"] = 1;
  cpf["TomadorInscrFederal"] = "11144477735";
  cpf["TomadorRazaoSocial"] = "JOSE DA SILVA";
  // With the 25 withheld, the net amount becomes 1000 - 25 = 975, so the row stays consistent in
  // itself.
  Linha retido = rps(2);
  retido["ServicoIssRetido"] = 1;
  retido["ServicoValorIssRetido"] = "25";
  retido["ServicoValorLiquidoNfse"] = "975";
  // Accents, an ampersand and angle brackets in one name, which the family test later reads back
  // from the third taker.
  Linha nome = rps(3);
  nome["TomadorRazaoSocial"] = "Ação & <Cia> Ltda";
  return {cpf, retido, nome};
}

// ---- what the fake answers ----------------------------------------------------

std::string Esc(const std::string& s) { return QString::fromStdString(s).toHtmlEscaped().toStdString(); }
// Left open on purpose: every wrapper below puts its content after it and closes with kEnvFim. The
// prefix differs from the soapenv of requests, so a reader tied to one prefix would fail.
const std::string kEnv =
    "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>";
const std::string kEnvFim = "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
// The document travels escaped, as the text of the element, so the code under test has to undo one
// level of escaping before it can parse it. The inner element has no namespace.
std::string EmReturn(const std::string& doc) {
  return kEnv + "<ns:Resposta xmlns:ns=\"urn:r\"><return>" + Esc(doc) + "</return></ns:Resposta>" + kEnvFim;
}
// The default namespace declared on the parent also covers Outputxml, unlike the element used by
// EmReturn. Looking it up without regard to namespace works for both.
std::string EmOutputxml(const std::string& doc) {
  return kEnv + "<Resposta xmlns=\"urn:r\"><Outputxml>" + Esc(doc) + "</Outputxml></Resposta>" + kEnvFim;
}
// The document stands in the Body as markup, with nothing to unescape. Content that is not well
// formed therefore spoils the whole envelope.
std::string NoCorpo(const std::string& doc) { return kEnv + doc + kEnvFim; }

// The protocol given here is the one that Consultar sends and that the query values look for.
const std::string kAceito =
    "<EnviarLoteRpsResposta><NumeroLote>7</NumeroLote><DataRecebimento>2024-03-05T15:00:00</DataRecebimento>"
    "<Protocolo>P-77</Protocolo></EnviarLoteRpsResposta>";
// Two messages, so that their number and order are checked as well as the "code - text" form they
// are joined into. There is no protocol in it.
const std::string kRecusado =
    "<EnviarLoteRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo><Mensagem>RPS ja informado"
    "</Mensagem></MensagemRetorno><MensagemRetorno><Codigo>E20</Codigo><Mensagem>CNPJ invalido</Mensagem>"
    "</MensagemRetorno></ListaMensagemRetorno></EnviarLoteRpsResposta>";
// The code is passed as text and placed as it comes; the tests use it to decide whether a provider
// goes on to ask for the batch.
std::string Situacao(const char* s) {
  return std::string("<ConsultarSituacaoLoteRpsResposta><NumeroLote>7</NumeroLote><Situacao>") + s +
         "</Situacao></ConsultarSituacaoLoteRpsResposta>";
}
// Nfse(501, 1) gives number 501, code CV501 and RPS 1. The series is "B" while requests carry "A",
// which tells whether a provider takes it from the answer or from the request. The misspelt status
// is needed by the test of system 153.
std::string Nfse(int numero, int rps) {
  const std::string n = std::to_string(numero), r = std::to_string(rps);
  return "<CompNfse><Nfse><InfNfse><Numero>" + n + "</Numero><CodigoVerificacao>CV" + n +
         "</CodigoVerificacao><DataEmissao>2024-03-06T09:00:00</DataEmissao><IdentificacaoRps><Numero>" + r +
         "</Numero><Serie>B</Serie><Tipo>1</Tipo></IdentificacaoRps><Situacao>Covertido</Situacao></InfNfse></Nfse>"
         "</CompNfse>";
}
// Two NFS-e for a batch of three invoices, so the number read back must come from the answer and
// not from the batch.
const std::string kLote =
    "<ConsultarLoteRpsResposta><ListaNfse>" + Nfse(501, 1) + Nfse(502, 2) + "</ListaNfse></ConsultarLoteRpsResposta>";
// Holds a confirmation and a message at once: a provider that took any message for a refusal would
// fail the cancellation tests.
const std::string kCancelado =
    "<CancelarNfseResposta><Cancelamento><Confirmacao><DataHora>2024-03-07T10:00:00</DataHora></Confirmacao>"
    "</Cancelamento><ListaMensagemRetorno><MensagemRetorno><Codigo>A1</Codigo><Mensagem>Cancelada</Mensagem>"
    "</MensagemRetorno></ListaMensagemRetorno></CancelarNfseResposta>";
// There is no date in this answer, yet the family test expects a valid cancellation date, so the
// provider has to supply one.
const std::string kSucesso = "<CancelarNfseResposta><Sucesso>true</Sucesso></CancelarNfseResposta>";

// ---- the family ---------------------------------------------------------------

struct Rota {
  const char* caminho = nullptr;  // null: no such exchange
  // Empty where the exchange is registered without an action. Path and action together select the
  // answer of the fake.
  std::string acao;
};

// One row for each provider. The test bodies know nothing of a particular provider, so whatever
// differs between them has to be expressed by a field here.
struct Caso {
  const char* nome;
  int sistema;
  const char* dourado;  // prefix of the golden files
  // Puts a canned document into the envelope the way this provider answers, whether escaped inside
  // an element or as plain markup.
  std::string (*embrulhar)(const std::string&);
  Rota envio, situacao, lote, cancelamento;
  std::string cancelado;  // the canned confirmation
  int assinaturasEnvio;   // signatures in the posted batch
  QString serie;          // the series the summaries carry
  const char* dados;      // the element whose text carries each request; null: the request stands in the envelope
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

// The final "A" belongs to every action: the program's name is appended directly to it, with no
// separator.
const std::string kManaus = "http://nfse.manaus.am.gov.br/action/A";
const std::string kTinus = "http://www.tinus.com.br/WSNFSE.";

// A route left as {} has a null path, meaning that the provider skips that exchange. Four
// signatures are the three RPS plus the batch, one is the batch alone. A series of "B" was read
// from the answer and "A" was taken from the request.
const Caso kCasos[] = {
    {"Intersol",
     136,
     "intersol",
     EmReturn,
     {"/envio", ""},
     {},
     {"/envio", ""},
     {"/cancelamento", ""},
     kSucesso,
     0,
     "B",
     "parameters"},
    {"ManausAM",
     137,
     "manausam",
     EmOutputxml,
     {"/envio", kManaus + "RECEPCIONARLOTERPS.Execute"},
     {"/situacao", kManaus + "CONSULTARSITUACAOLOTERPS.Execute"},
     {"/lote", kManaus + "CONSULTARLOTERPS.Execute"},
     {"/cancelar", ""},
     kCancelado,
     4,
     "B",
     "Nfsedadosmsg"},
    {"Publica",
     35,
     "publica",
     EmReturn,
     {"/servico", ""},
     {"/servico", ""},
     {"/servico", ""},
     {"/servico", ""},
     kCancelado,
     1,
     "A",
     "XML"},
    {"Tinus",
     153,
     "tinus",
     NoCorpo,
     {"/envio", kTinus + "RecepcionarLoteRps.RecepcionarLoteRps"},
     {},
     {"/lote", kTinus + "ConsultarLoteRps.ConsultarLoteRps"},
     {"/cancelar", kTinus + "CancelarNfse.CancelarNfse"},
     kCancelado,
     4,
     "A",
     nullptr},
};

// The fake is static and serves a whole suite, while the configuration, the log folder and the
// dataset are members and so new for each test.
class Provedores : public ::testing::Test {
 protected:
  // Runs once for each suite built on this fixture, the parametrised ones included. The teardown
  // clears the pointer, and the next suite creates its own fake.
  static void SetUpTestSuite() {
    nfse_teste::UsarCertificados();
    FFake = new FakeNfse;
  }
  static void TearDownTestSuite() {
    delete FFake;
    FFake = nullptr;
  }
  // Clears what an earlier test left in the shared fake and drops the remembered certificate, so
  // no test depends on the order in which they run.
  void SetUp() override {
    FFake->Limpar();
    TnUtilNFSE::EsquecerCertificado();
    FCfg.tipoAmbiente = "1";
    // One "key=value" a line. Each exchange has its own path, so a request sent to the wrong
    // address meets no registered answer, and the ampersand in the last value has to come out
    // escaped.
    FCfg.configuracoes = QStringList{"UrlEnvio=" + FFake->url("/envio"),
                                     "UrlConsultaSituacao=" + FFake->url("/situacao"),
                                     "UrlConsultaLote=" + FFake->url("/lote"),
                                     "UrlCancelarNfse=" + FFake->url("/cancelar"),
                                     "UrlCancelamento=" + FFake->url("/cancelamento"),
                                     "Url=" + FFake->url("/servico"),
                                     "CPF=98765432100",
                                     "CodigoPrefeitura=PM&01"}
                             .join("\r\n");
    // The configuration stores the password enciphered, so the provider has to decipher it before
    // use. The plain value has characters that XML escapes.
    FCfg.FSenhaCifrada = FieldCipher::current().encipher(kSenhaWs);
  }
  static inline const QString kSenhaWs = QStringLiteral("s3nh@<ws>");
  // Answers registered for the same path and action are given in the order they were added.
  // Providers with a single address rely on this when one test makes several exchanges.
  void Responder(const Rota& r, const std::string& corpo, int status = 200) {
    FFake->Responder(r.caminho, r.acao, corpo, status);
  }

  // The template argument selects which registry is searched, and the name selects the class in
  // it, so the tests create providers as text names them and do not link to their types.
  template <class Fabrica>
  static auto Criar(const QString& nome) {
    const Fabrica* f = RegistroNfse::Buscar<Fabrica>(nome);
    EXPECT_TRUE(f) << nome.toStdString();
    return (*f)();
  }
  static LinhaSistemaNfse Classes(int sistema) { return TnNfseFactory::Linha(static_cast<TnSistemaNFSe>(sistema)); }

  // The dataset is kept in a member because the request carries only a raw pointer to it, and
  // because tests look at its cursor and rows afterwards. Each call replaces the previous one.
  TnGeradorLoteResponse Gerar(int sistema, bool somenteGeracao = false, QList<Linha> linhas = TresNotas()) {
    FRps = Conjunto(TnMapperRps::Colunas(), linhas);
    TnGeradorLoteRequest req;
    req.CdsRps = FRps.get();
    req.CfgNfse = &FCfg;
    req.SomenteGeracao = somenteGeracao;
    return Criar<FabricaGeradorLote>(Classes(sistema).gerador.nome)->Exec(req);
  }
  // The last number follows from the first and the quantity: 3 from 1 gives the range 1 to 3, and
  // 1 from 7 gives 7 to 7. The batch number is fixed at 7, which is why the log names carry it.
  TnTransmitidorLoteResponse Transmitir(int sistema, const QString& lote, int qtde = 3, int primeiraRps = 1) {
    TnTransmitidorLoteRequest req;
    req.Lote = lote;
    req.NumeroLote = 7;
    req.NumeroNsInicial = primeiraRps;
    req.NumeroNsFinal = primeiraRps + qtde - 1;
    req.Serie = "A";
    req.CfgNfse = &FCfg;
    req.PastaLog = FLogs.path();
    req.Certificado = nfse_teste::pki().clientePfx();
    req.QtdeRPSGerados = qtde;
    return Criar<FabricaTransmitidorLote>(Classes(sistema).gerador.transmissor)->Exec(req);
  }
  // Gives no range of RPS numbers; the query of system 76, which needs one, builds its own request
  // in its test.
  TnConsultadorNfseResponse Consultar(int sistema) {
    TnConsultadorNfseRequest req;
    req.CfgNfse = &FCfg;
    req.NumeroLoteRPS = 7;
    req.Protocolo = "P-77";
    req.SerieRPSOriginal = "A";
    req.CnpjEscrit = "11222333000181";
    req.InscrMunicEscrit = FInscricao;
    req.PastaLogs = FLogs.path();
    req.Certificado = nfse_teste::pki().clientePfx();
    return Criar<FabricaConsultadorNfse>(Classes(sistema).consulta.nome)->Exec(req);
  }
  // The municipality of the invoice and that of the office are equal here, so these tests do not
  // tell which of the two a provider writes.
  TnCanceladorNfseResponse Cancelar(int sistema) {
    TnCanceladorNfseRequest req;
    req.CfgNfse = &FCfg;
    req.CnpjEscrit = "11222333000181";
    req.InscrMunicipalEscrit = FInscricao;
    req.CodigoMunicipioNota = "1302603";
    req.CodigoMunicipioEscrit = "1302603";
    req.NfseResumo.NfseNumero = "123";
    req.PastaLogs = FLogs.path();
    req.Certificado = nfse_teste::pki().clientePfx();
    return Criar<FabricaCanceladorNfse>(Classes(sistema).cancelador.nome)->Exec(req);
  }
  // The bodies posted, in order.
  static QStringList Corpos() {
    QStringList r;
    for (const auto& p : FFake->Pedidos()) r << QString::fromStdString(p.corpo);
    return r;
  }
  // Against its golden file, apart from the signatures.
  static ::testing::AssertionResult Dourado(const QString& nome, const QString& obtido) {
    return test::XmlIgualAoGolden(nome, obtido, test::Assinaturas::Ignorar);
  }

  static inline FakeNfse* FFake = nullptr;
  TCfgNfse FCfg;
  QTemporaryDir FLogs;
  std::unique_ptr<Dataset> FRps;
  // The ampersand makes escaping visible in every request that carries the registration. One test
  // empties it to see the element disappear.
  QString FInscricao = "12&3";
};

class Familia : public Provedores, public ::testing::WithParamInterface<Caso> {};

// The batch of TresNotas as the ABRASF 1.00 layout writes it: amounts with two
// decimals, flags 1 and 2, the CPF taker first, the withheld ISS on the second.
const std::vector<test::ValorXml> kValoresDoLote{
    {"LoteRps/NumeroLote", "7"},
    {"LoteRps/Cnpj", "11222333000181"},
    {"LoteRps/InscricaoMunicipal", "12345"},
    {"LoteRps/QuantidadeRps", "3"},
    {"count(//*[local-name()='InfRps'])", "3"},
    {"InfRps[1]/IdentificacaoRps/Numero", "1"},
    {"InfRps[1]/DataEmissao", "2024-03-05T14:07:09"},
    {"InfRps[1]/Servico/Valores/ValorServicos", "1000.00"},
    {"InfRps[1]/Servico/Valores/IssRetido", "2"},
    {"InfRps[2]/Servico/Valores/IssRetido", "1"},
    {"InfRps[2]/Servico/Valores/ValorIssRetido", "25.00"},
    {"InfRps[2]/Servico/Valores/ValorLiquidoNfse", "975.00"},
    {"InfRps[1]/Servico/CodigoMunicipio", "1302603"},
    {"InfRps[1]/Tomador/IdentificacaoTomador/CpfCnpj/Cpf", "11144477735"},
    {"InfRps[2]/Tomador/IdentificacaoTomador/CpfCnpj/Cnpj", "11444777000161"},
    {"InfRps[1]/Tomador/Endereco/CodigoMunicipio", "1302603"},
};

// The request a posted envelope carries: the text (escaped or CDATA) of the
// family's element, read apart from the code under test; the envelope itself
// where the request stands in it.
QString Carregado(const Caso& c, const QString& envelope) {
  // A provider without a data element has its request standing directly in the envelope, so the
  // envelope itself is searched.
  if (!c.dados) return envelope;
  // A streaming reader from Qt is used instead of the project's own helpers, so that a fault
  // shared by writer and reader cannot hide. The element's text comes back with one level of
  // escaping or the CDATA removed.
  QXmlStreamReader r(envelope);
  while (!r.atEnd())
    if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String(c.dados))
      return r.readElementText();
  // Records the failure with the whole envelope and returns an empty text, so the calling test
  // goes on and its own value checks fail too.
  ADD_FAILURE() << c.dados << " ausente: " << envelope.toStdString();
  return {};
}

// Each query names the office and the protocol the send answered; the
// cancellation the NFS-e, the office and the invoice's municipality.
const std::vector<test::ValorXml> kValoresDaConsulta{
    {"Prestador/Cnpj", "11222333000181"}, {"Prestador/InscricaoMunicipal", "12&3"}, {"Protocolo", "P-77"}};
const std::vector<test::ValorXml> kValoresDoCancelamento{
    {"InfPedidoCancelamento/IdentificacaoNfse/Numero", "123"},
    {"InfPedidoCancelamento/IdentificacaoNfse/Cnpj", "11222333000181"},
    {"InfPedidoCancelamento/IdentificacaoNfse/InscricaoMunicipal", "12&3"},
    {"InfPedidoCancelamento/IdentificacaoNfse/CodigoMunicipio", "1302603"}};

// What travels inside an envelope: the escaped or CDATA document of `elemento`.
QString Dentro(const QString& envelope, const QString& elemento) {
  // Unlike Carregado, this goes through the project's own helper. The result keeps the inner
  // document as text, which is what the signature checks and the replacements for the schema work
  // on.
  return TnXmlUtils::ParseEscapedOrCDataXml(envelope, elemento);
}

// Follows one batch through its life: generated, sent, queried and cancelled. The text generated
// is the very one transmitted, and the fake is cleared between stages so that each count of
// requests starts from zero.
TEST_P(Familia, EnviaConsultaECancelaComoOsArquivosDourados) {
  const Caso& c = GetParam();
  const QString d = QString::fromLatin1(c.dourado);

  const TnGeradorLoteResponse lote = Gerar(c.sistema);
  EXPECT_TRUE(lote.Erros.isEmpty() && lote.Avisos.isEmpty()) << lote.Avisos.join('|').toStdString();
  EXPECT_TRUE(lote.LoteGerado.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
  EXPECT_TRUE(Dourado(d + "_lote.xml", lote.LoteGerado));
  EXPECT_TRUE(test::XmlTemValores(lote.LoteGerado, kValoresDoLote));
  TnXMLDocument doc;
  // Parsed again so that the name is compared after unescaping. Only the three takers have a
  // RazaoSocial in this batch, hence the third node belongs to the third invoice.
  doc.LoadFromXML(lote.LoteGerado);
  const auto nomes = TnXmlUtils::SelectNodes(doc.DocumentElement(), "//*[local-name()='RazaoSocial']");
  ASSERT_EQ(nomes.size(), 3);
  EXPECT_EQ(nomes[2].Text(), "Ação & <Cia> Ltda");
  // The generator is expected to have walked through all the rows.
  EXPECT_TRUE(FRps->eof());

  Responder(c.envio, c.embrulhar(kAceito));
  const TnTransmitidorLoteResponse envio = Transmitir(c.sistema, lote.LoteGerado);
  EXPECT_EQ(envio.Protocolo, "P-77");
  EXPECT_TRUE(envio.Erros.isEmpty()) << envio.Erros.join('|').toStdString();
  // Stops the test unless exactly one request was posted, since the lines below index the first.
  ASSERT_EQ(Corpos().size(), 1);
  EXPECT_TRUE(Dourado(d + "_envio.xml", Corpos()[0]));
  EXPECT_TRUE(test::XmlTemValores(Carregado(c, Corpos()[0]), kValoresDoLote));
  EXPECT_TRUE(QFile::exists(FLogs.filePath("Enviar_lote_7_request.xml")));
  EXPECT_TRUE(QFile::exists(FLogs.filePath("Enviar_lote_7_response.xml")));

  FFake->Limpar();
  // A provider with a situation step gets the answer "4", the one that lets it go on to ask for
  // the batch.
  if (c.situacao.caminho) Responder(c.situacao, c.embrulhar(Situacao("4")));
  Responder(c.lote, c.embrulhar(kLote));
  const TnConsultadorNfseResponse consulta = Consultar(c.sistema);
  EXPECT_TRUE(consulta.Erros.isEmpty()) << consulta.Erros.join('|').toStdString();
  ASSERT_EQ(consulta.NfseGeradas.size(), 2);
  EXPECT_EQ(consulta.NfseGeradas[1].NfseNumero, "502");
  // The second NFS-e was built as Nfse(502, 2), so its RPS number is 2 and its code CV502.
  EXPECT_EQ(consulta.NfseGeradas[1].NumeroNS, 2);
  EXPECT_EQ(consulta.NfseGeradas[1].CodigoVerif, "CV502");
  EXPECT_EQ(consulta.NfseGeradas[1].SerieNS, c.serie);
  EXPECT_EQ(consulta.NfseGeradas[0].DataEmissao.date(), QDate(2024, 3, 6));
  const QStringList consultas = Corpos();
  // Two requests where there is a situation step and one where there is none; the number of golden
  // files read below follows it.
  ASSERT_EQ(consultas.size(), c.situacao.caminho ? 2 : 1);
  for (int i = 0; i < consultas.size(); ++i) {
    EXPECT_TRUE(Dourado(d + QString("_consulta_%1.xml").arg(i + 1), consultas[i]));
    EXPECT_TRUE(test::XmlTemValores(Carregado(c, consultas[i]), kValoresDaConsulta)) << i + 1;
  }

  FFake->Limpar();
  // The confirmation differs between providers: one takes a plain success mark and the others a
  // dated Confirmacao.
  Responder(c.cancelamento, c.embrulhar(c.cancelado));
  const TnCanceladorNfseResponse cancelamento = Cancelar(c.sistema);
  EXPECT_TRUE(cancelamento.Sucesso);
  EXPECT_TRUE(cancelamento.DataCancelamento.isValid());
  ASSERT_EQ(Corpos().size(), 1);
  EXPECT_TRUE(Dourado(d + "_cancelamento.xml", Corpos()[0]));
  EXPECT_TRUE(test::XmlTemValores(Carregado(c, Corpos()[0]), kValoresDoCancelamento));
  EXPECT_TRUE(QFile::exists(FLogs.filePath("Cancelar_nfse_123_request.xml")));

  // The registration goes escaped and reads back whole.
  for (const QString& corpo : consultas + Corpos()) {
    // An inner document that travels escaped shows the ampersand escaped twice: "12&3" becomes
    // "12&amp;3" in the document and "12&amp;amp;3" in the envelope. One level is undone first,
    // and then both forms are checked alike.
    const QString texto = corpo.contains("12&amp;amp;3") ? ConverterTextoParaXML(corpo) : corpo;
    EXPECT_TRUE(texto.contains("12&amp;3")) << corpo.toStdString();
  }
  // Every request of the family is logged without the certificate's password.
  for (const QString& f : QDir(FLogs.path()).entryList(QDir::Files)) {
    // Reads the raw bytes of every file in the log folder, so request and response logs of all the
    // stages above are covered.
    QFile log(FLogs.filePath(f));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_FALSE(log.readAll().contains(nfse_teste::kSenhaPfx.toUtf8())) << f.toStdString();
  }
}

// A refusal brings the provider's messages and no protocol; a fault, an
// answer that is not XML and a garbage body end with a line naming the log.
TEST_P(Familia, RecusaEFalhasDoServico) {
  // One generated batch is enough for all the attempts, because a refused or failed send does not
  // change the text held here.
  const Caso& c = GetParam();
  const QString lote = Gerar(c.sistema).LoteGerado;
  Responder(c.envio, c.embrulhar(kRecusado));
  const TnTransmitidorLoteResponse recusa = Transmitir(c.sistema, lote);
  EXPECT_EQ(recusa.Protocolo, "");
  EXPECT_EQ(recusa.Erros, (QStringList{"E10 - RPS ja informado", "E20 - CNPJ invalido"}));

  // The fault is built by hand instead of through embrulhar, since it takes the place of the
  // provider's usual answer in the Body.
  const std::string falha = kEnv +
                            "<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode><faultstring>Servico fora"
                            "</faultstring></SOAP-ENV:Fault>" +
                            kEnvFim;
  for (const std::string& corpo : {falha, c.embrulhar("isto nao e xml <"), std::string("\x01garbage<<")}) {
    FFake->Limpar();
    // The fault alone comes with status 500. The other two bodies arrive with 200, so the error
    // can come only from trying to read them.
    Responder(c.envio, corpo, corpo == falha ? 500 : 200);
    try {
      Transmitir(c.sistema, lote);
      // Reached only when no exception was raised, which makes a silently accepted body a failure.
      ADD_FAILURE() << "aceitou " << corpo;
    } catch (const Error& e) {
      EXPECT_TRUE(e.mensagem().contains(FLogs.filePath("Enviar_lote_7_response.xml"))) << e.mensagem().toStdString();
      // A fault must also bring the service's own words; for the other bodies the path of the
      // response log is all that is required.
      if (corpo == falha) {
        EXPECT_TRUE(e.mensagem().contains("Servico fora")) << e.mensagem().toStdString();
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Abrasf10, Familia, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

// The reference of the signature in each Rps, in order.
QStringList AssinaturasPorRps(const QString& xml) {
  // The path starts at each Rps and takes a Signature that is its direct child, so the signature
  // of the batch is not mistaken for one of an RPS.
  TnXMLDocument doc;
  doc.LoadFromXML(xml);
  QStringList r;
  for (const XmlNode& rps : TnXmlUtils::SelectNodes(doc.DocumentElement(), "//*[local-name()='Rps']"))
    r << TnXmlUtils::GetText(rps, "./*[local-name()='Signature']//*[local-name()='Reference']/@URI");
  return r;
}
const QStringList kTresRps{"#InfRps1", "#InfRps2", "#InfRps3"};

// The 14 is the length of "<soapenv:Body>". The three blanks before the closing tag belong to the
// pattern, so they are left out of the result. The content is cut as text because writing a parsed
// tree out again could alter what was signed.
QString Corpo(const std::string& envelope) {
  const QString e = QString::fromStdString(envelope);
  const qsizetype i = e.indexOf("<soapenv:Body>") + 14;
  return e.mid(i, e.lastIndexOf("   </soapenv:Body>") - i);
}

TEST_F(Provedores, AssinaturasVerificadasPorXmlSignerEXmlsec1) {
  // ManausAM signs three RPS and the batch, and presents the certificate on its send only.
  Responder({"/envio", kManaus + "RECEPCIONARLOTERPS.Execute"}, EmOutputxml(kAceito));
  // The batch is generated and sent first and the cancellation follows, so the order of the two
  // recorded requests is known to the checks below.
  Transmitir(137, Gerar(137).LoteGerado);
  Responder({"/cancelar", ""}, EmOutputxml(kCancelado));
  Cancelar(137);
  auto pedidos = FFake->Pedidos();
  ASSERT_EQ(pedidos.size(), 2u);
  // The fake records the subject of the client certificate that came with the connection, and an
  // empty text when none was presented.
  EXPECT_EQ(pedidos[0].cliente, "ESCRITORIO TESTE LTDA:12345678000195");
  EXPECT_EQ(pedidos[1].cliente, "");
  QString lote = Dentro(QString::fromStdString(pedidos[0].corpo), "Nfsedadosmsg");
  // Three RPS and the batch make four. The next check then shows that each RPS refers to its own
  // identifier.
  EXPECT_EQ(nfse_teste::VerificarAssinaturas(lote).size(), 4);
  EXPECT_EQ(AssinaturasPorRps(lote), kTresRps);
  EXPECT_FALSE(QString::fromStdString(pedidos[1].corpo).contains("Signature"));
  // The signatures sit where the published schema puts them.
  QString noEsquema = lote;
  // Done on a copy, after the signatures were verified: adding a namespace to the root changes the
  // signed content and would make them invalid.
  noEsquema.replace("<EnviarLoteRpsEnvio>",
                    "<EnviarLoteRpsEnvio xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\">");
  EXPECT_EQ(ValidarXmlSchema(noEsquema, ZULI_XSD_DIR "/ABRASF/nfse.xsd").join('\n').toStdString(), "");

  // Tinus signs where it sends: inside RecepcionarLoteRps/Arg.
  FFake->Limpar();
  Responder({"/envio", kTinus + "RecepcionarLoteRps.RecepcionarLoteRps"}, NoCorpo(kAceito));
  Transmitir(153, Gerar(153).LoteGerado);
  // The signatures here cover content that stands in the envelope, so the Body is cut out as it
  // was sent.
  const QString corpo = Corpo(FFake->Pedidos()[0].corpo);
  EXPECT_EQ(nfse_teste::VerificarAssinaturas(corpo).size(), 4);
  EXPECT_EQ(AssinaturasPorRps(corpo), kTresRps);
  EXPECT_TRUE(TnXmlUtils::GetTextTag(corpo,
                                     "//*[local-name()='Arg']/*[local-name()='Signature']//*[local-name()="
                                     "'Reference']/@URI") == "#lote1");

  // A Tinus file batch is signed by the generator, in the production namespace.
  lote = Gerar(153, true).LoteGerado;
  // With SomenteGeracao set there is no transmission that could sign later, so the text returned
  // must already hold all four signatures.
  EXPECT_TRUE(lote.contains("<EnviarLoteRpsEnvio xmlns=\"http://www.tinus.com.br\""));
  EXPECT_EQ(nfse_teste::VerificarAssinaturas(lote).size(), 4);
  EXPECT_EQ(AssinaturasPorRps(lote), kTresRps);

  // Publica: the batch, the queries' Prestador with the protocol outside, the cancellation.
  FFake->Limpar();
  // Four answers wait on one address and are used in this order: the send, the situation, the
  // batch and the cancellation. Any change in the order of the calls below has to be made here as
  // well.
  for (const std::string& resposta : {kAceito, Situacao("4"), kLote, kCancelado})
    Responder({"/servico", ""}, EmReturn(resposta));
  Transmitir(35, Gerar(35).LoteGerado);
  Consultar(35);
  Cancelar(35);
  const QStringList corpos = Corpos();
  ASSERT_EQ(corpos.size(), 4);
  // What each of the four requests signs, by position: the batch, the two queries and the
  // cancellation. Each carries one signature.
  const QStringList referencias{"#lote1", "#ass1", "#ass1", "#assinar"};
  for (int i = 0; i < 4; ++i) {
    const QString doc = Dentro(corpos[i], "XML");
    EXPECT_EQ(nfse_teste::VerificarAssinaturas(doc).size(), 1) << i;
    EXPECT_EQ(TnXmlUtils::GetTextTag(doc, "//*[local-name()='Reference']/@URI"), referencias[i]);
  }
  const QString situacao = Dentro(corpos[1], "XML");
  // The signature closes before the protocol begins, so changing the protocol would not invalidate
  // it.
  EXPECT_TRUE(situacao.indexOf("</Signature>") < situacao.indexOf("<Protocolo>")) << situacao.toStdString();
  EXPECT_EQ(TnXmlUtils::GetTextTag(
                Dentro(corpos[3], "XML"),
                "//*[local-name()='Pedido']/*[local-name()='Signature']//*[local-name()='Reference']/@URI"),
            "#assinar");
}

TEST_F(Provedores, LoteDeArquivoTinusSemCertificadoSaiSemAssinaturaComAviso) {
  QTemporaryDir vazia;
  // Points the certificates at an empty folder. The remembered certificate has to be dropped as
  // well, or the generator could go on using it and no warning would appear.
  Settings::current().setValue("NfseCertificadosPasta", vazia.path());
  TnUtilNFSE::EsquecerCertificado();
  const TnGeradorLoteResponse r = Gerar(153, true);
  // The folder is restored before the checks, so that a failure below cannot leave later tests
  // without a certificate.
  Settings::current().setValue("NfseCertificadosPasta", nfse_teste::pki().pasta);
  TnUtilNFSE::EsquecerCertificado();
  // The missing certificate is a warning and not an error: the batch still comes out with its
  // namespace and its three RPS.
  EXPECT_EQ(r.Avisos, QStringList{"Para gerar a assinatura do lote RPS, é necessário escolher um certificado digital"});
  EXPECT_TRUE(r.LoteGerado.contains("<EnviarLoteRpsEnvio xmlns=\"http://www.tinus.com.br\""));
  EXPECT_FALSE(r.LoteGerado.contains("Signature"));
  EXPECT_TRUE(r.LoteGerado.contains("<InfRps Id=\"InfRps3\""));
}

// The values each provider writes its own way, one table.
TEST_F(Provedores, ValoresReescritosPorProvedor) {
  struct Valor {
    int sistema;
    const char* ambiente;
    const char* coluna;
    QVariant valor;
    const char* elemento;
    const char* esperado;  // null: the element is left out
  };
  // Most rows set one column and give the text expected for it. An empty expected text means an
  // element that is present but empty, as "a.b" gives with system 137, while null means no
  // element. System 153 turns a rate of 2.5 into 0.0250. System 35 exchanges the operation codes
  // in environment 2 only, and leaves 105 alone. The descriptions holding Id="7" show that
  // renaming attributes must not touch text.
  const Valor casos[] = {
      {137, "1", "ServicoItemListaServico", "1.05", "ItemListaServico", "105"},
      {137, "1", "ServicoItemListaServico", "01.07", "ItemListaServico", "0107"},
      {137, "1", "ServicoItemListaServico", "a.b", "ItemListaServico", ""},
      {153, "1", "ServicoAliquota", "2.5", "Aliquota", "0.0250"},
      {153, "1", "ServicoAliquota", "0", "Aliquota", "0.0000"},
      {153, "1", "ServicoBaseCalculo", "0", "BaseCalculo", "0.00"},
      {35, "2", "NaturezaOperacao", "101", "NaturezaOperacao", "1"},
      {35, "2", "NaturezaOperacao", "106", "NaturezaOperacao", "121"},
      {35, "2", "NaturezaOperacao", "904", "NaturezaOperacao", "701"},
      {35, "2", "NaturezaOperacao", "105", "NaturezaOperacao", "105"},
      {35, "1", "NaturezaOperacao", "101", "NaturezaOperacao", "101"},
      {35, "1", "ServicoBaseCalculo", "0", "BaseCalculo", nullptr},
      {35, "1", "ServicoBaseCalculo", "10", "BaseCalculo", "10.00"},
      {137, "1", "ServicoDiscriminacao", "Contrato Id=\"7\"", "Discriminacao", "Contrato Id=\"7\""},
      {35, "1", "ServicoDiscriminacao", "Contrato Id=\"7\"", "Discriminacao", "Contrato Id=\"7\""},
      {153, "1", "ServicoDiscriminacao", "Contrato Id=\"7\"", "Discriminacao", "Contrato Id=\"7\""},
  };
  for (const Valor& v : casos) {
    SCOPED_TRACE(QString("%1 %2=%3").arg(v.sistema).arg(v.coluna, v.valor.toString()).toStdString());
    FCfg.tipoAmbiente = v.ambiente;
    // A single invoice, so that the first element found is surely the one whose column was
    // changed.
    QList<Linha> linhas{TresNotas().first()};
    linhas[0][v.coluna] = v.valor;
    const QString lote = Gerar(v.sistema, false, linhas).LoteGerado;
    XmlNode achado;
    TnXMLDocument doc;
    doc.LoadFromXML(lote);
    const bool existe =
        TnXmlUtils::TrySelectNode(doc.DocumentElement(), QString("//*[local-name()='%1']").arg(v.elemento), achado);
    // Checks that presence agrees with the table before the text is read, since an absent element
    // has none to compare.
    EXPECT_EQ(existe, v.esperado != nullptr);
    if (v.esperado) {
      EXPECT_EQ(achado.Text(), v.esperado);
    }
    EXPECT_TRUE(lote.contains("<InfRps id=\"InfRps1\"") || v.sistema == 136) << "attributes renamed";
    if (v.sistema == 35) {
      // Generating leaves the cursor past the last row, so it is moved back before the field is
      // read. The generator changes the dataset it is given, which a caller that uses the rows
      // later has to expect.
      FRps->first();
      EXPECT_TRUE(FRps->field("ServicoCodigoCnae").asString().isEmpty()) << "the caller's row loses its CNAE";
    }
  }
}

// The registration of the test environment, and none at all when empty.
TEST_F(Provedores, IntersolInscricaoDeTesteEVazia) {
  const Rota consulta{"/envio", ""}, cancelamento{"/cancelamento", ""};
  // In this environment the office's own registration is expected to be replaced by a fixed one,
  // both in the query and in the cancellation.
  FCfg.tipoAmbiente = "2";
  Responder(consulta, EmReturn(kLote));
  // The query goes through system 47 and the cancellation through 136; both must write the same
  // test registration.
  Consultar(47);
  // Written with a capital letter on purpose: the comparison is by exact text, so "True" must
  // count as not cancelled and leave no date.
  Responder(cancelamento, EmReturn("<CancelarNfseResposta><Sucesso>True</Sucesso></CancelarNfseResposta>"));
  const TnCanceladorNfseResponse r = Cancelar(136);
  EXPECT_FALSE(r.Sucesso) << "only the exact text true cancels";
  EXPECT_FALSE(r.DataCancelamento.isValid());
  for (const QString& c : Corpos())
    EXPECT_TRUE(c.contains("<p1:InscricaoMunicipal>555</p1:InscricaoMunicipal>") ||
                c.contains("&lt;p1:InscricaoMunicipal&gt;555"))
        << c.toStdString();
  FFake->Limpar();
  FCfg.tipoAmbiente = "1";
  // With no registration the element must vanish from the request entirely instead of being sent
  // empty.
  FInscricao.clear();
  Responder(consulta, EmReturn(kLote));
  Consultar(136);
  EXPECT_FALSE(Corpos()[0].contains("InscricaoMunicipal"));
}

// The situation step: how far each answer goes, and what XML then holds.
TEST_F(Provedores, SituacaoDoLote) {
  const Rota situacao{"/situacao", kManaus + "CONSULTARSITUACAOLOTERPS.Execute"},
      lote{"/lote", kManaus + "CONSULTARLOTERPS.Execute"};
  // For system 137 a situation of "3" ends the query after one request. No message is reported and
  // the answer is returned as it came.
  Responder(situacao, EmOutputxml(Situacao("3")));
  TnConsultadorNfseResponse r = Consultar(137);
  EXPECT_EQ(FFake->Pedidos().size(), 1u);
  EXPECT_EQ(r.XML.toStdString(), EmOutputxml(Situacao("3")));
  EXPECT_TRUE(r.NfseGeradas.isEmpty());

  FFake->Limpar();
  Responder(situacao, EmOutputxml(Situacao("4")));
  Responder(lote, EmOutputxml(kLote));
  r = Consultar(137);
  EXPECT_EQ(FFake->Pedidos().size(), 2u);
  // The answers of both steps are kept one after the other, in the order received and still inside
  // their envelopes.
  EXPECT_EQ(r.XML.toStdString(), EmOutputxml(Situacao("4")) + EmOutputxml(kLote));
  EXPECT_EQ(r.NfseGeradas.size(), 2);

  struct Publica {
    const char* situacao;
    size_t trocas;
    QStringList erros;
  };
  // System 35 turns situations 1 and 2 into messages of its own and stops. With 3 it asks for the
  // batch as well, to bring the provider's messages, hence two exchanges.
  for (const Publica& p : {Publica{"1", 1, {"Lote não recebido"}}, Publica{"2", 1, {"Lote ainda não processado"}},
                           Publica{"3", 2, {"E10 - RPS ja informado", "E20 - CNPJ invalido"}}}) {
    FFake->Limpar();
    Responder({"/servico", ""}, EmReturn(Situacao(p.situacao)));
    // Registered in all three cases but used only for situation 3; in the others the count of
    // requests shows that it was not asked for.
    Responder({"/servico", ""}, EmReturn(kRecusado));
    r = Consultar(35);
    EXPECT_EQ(FFake->Pedidos().size(), p.trocas) << p.situacao;
    EXPECT_EQ(r.Erros, p.erros) << p.situacao;
  }

  // A required address that is missing stops before anything is sent.
  FFake->Limpar();
  // Renames the key instead of emptying its value, so the provider finds no such setting. The
  // error has to name the missing key.
  FCfg.configuracoes.replace("UrlConsultaSituacao=", "Outra=");
  try {
    Consultar(137);
    ADD_FAILURE() << "consultou sem o endereço";
  } catch (const Error& e) {
    EXPECT_TRUE(e.mensagem().contains("UrlConsultaSituacao")) << e.mensagem().toStdString();
  }
  EXPECT_TRUE(FFake->Pedidos().empty());
}

TEST_F(Provedores, RespostasParticulares) {
  // Tinus spells a status "Covertido": read as "Convertido".
  Responder({"/lote", kTinus + "ConsultarLoteRps.ConsultarLoteRps"}, NoCorpo(kLote));
  const TnConsultadorNfseResponse consulta = Consultar(153);
  // The correction is made in the text handed back to the caller, so looking for the two spellings
  // there is enough.
  EXPECT_TRUE(consulta.XML.contains("Convertido") && !consulta.XML.contains("Covertido"));
  EXPECT_EQ(consulta.NfseGeradas.size(), 2);

  // A cancellation without Confirmacao keeps its messages and no date.
  Responder({"/cancelar", ""}, EmOutputxml(kRecusado));
  const TnCanceladorNfseResponse r = Cancelar(137);
  // System 137 takes the same list of messages in a cancellation as in a send; without a
  // confirmation they make it a refusal.
  EXPECT_FALSE(r.Sucesso);
  EXPECT_FALSE(r.DataCancelamento.isValid());
  EXPECT_EQ(r.Erros.size(), 2);

  // Tinus's test environment: its namespace in the actions and envelopes, a file batch keeps production's.
  FFake->Limpar();
  FCfg.tipoAmbiente = "2";
  // Only the host part differs from the production actions. The fake matches the whole action, so
  // a request with the production one would get none of these answers.
  const std::string teste = "http://www2.tinus.com.br/WSNFSE.";
  Responder({"/envio", teste + "RecepcionarLoteRps.RecepcionarLoteRps"}, NoCorpo(kAceito));
  Responder({"/lote", teste + "ConsultarLoteRps.ConsultarLoteRps"}, NoCorpo(kLote));
  Responder({"/cancelar", teste + "CancelarNfse.CancelarNfse"}, NoCorpo(kCancelado));
  EXPECT_EQ(Transmitir(153, Gerar(153).LoteGerado).Protocolo, "P-77");
  Consultar(153);
  EXPECT_TRUE(Cancelar(153).Sucesso);
  // Looks at the send, the query and the cancellation alike. The namespace may be declared as the
  // default or under a prefix, but the production one must not appear anywhere.
  for (const QString& c : Corpos()) {
    EXPECT_TRUE(c.contains("xmlns=\"http://www2.tinus.com.br\"") ||
                c.contains("xmlns:www2=\"http://www2.tinus.com.br\""));
    EXPECT_FALSE(c.contains("http://www.tinus.com.br"));
  }
  // Generation for a file ignores the environment, although the configuration still asks for the
  // test one at this point.
  EXPECT_TRUE(Gerar(153, true).LoteGerado.contains("xmlns=\"http://www.tinus.com.br\""));
}

// The batches as sent validate against the published schema once their
// namespace and identifier are spelt as it spells them.
TEST_F(Provedores, LotesValidamNoEsquemaAbrasf) {
  const QString xsd = QStringLiteral(ZULI_XSD_DIR "/ABRASF/nfse.xsd");
  const QString ns = "xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\"";
  for (int sistema : {136, 137, 35, 153}) {
    SCOPED_TRACE(sistema);
    QString lote = Gerar(sistema).LoteGerado;
    // Removes every namespace declaration and the schema location, whatever the provider wrote, so
    // that the one the schema expects can be put on the root.
    lote.replace(QRegularExpression(" xmlns(:\\w+)?=\"[^\"]*\""), "")
        .replace(QRegularExpression(" xsi:schemaLocation=\"[^\"]*\""), "");
    // Drops the prefixes "p:" and "p1:" from opening and closing tags; the captured slash is put
    // back. The root must have lost its attributes by now, because the next line matches it
    // without any.
    lote.replace(QRegularExpression("<(/?)p1?:"), "<\\1").replace(" versao=\"1.00\"", "").replace(" Id=\"", " id=\"");
    lote.replace("<EnviarLoteRpsEnvio>", "<EnviarLoteRpsEnvio " + ns + ">");
    EXPECT_EQ(ValidarXmlSchema(lote, xsd).join('\n').toStdString(), "");
  }
  FFake->Limpar();
  // The two answers serve one query: situation "4" makes the provider go on to the batch, which
  // gives the first two of the three documents checked.
  Responder({"/situacao", kManaus + "CONSULTARSITUACAOLOTERPS.Execute"}, EmOutputxml(Situacao("4")));
  Responder({"/lote", kManaus + "CONSULTARLOTERPS.Execute"}, EmOutputxml(kLote));
  Consultar(137);
  Responder({"/cancelar", ""}, EmOutputxml(kCancelado));
  Cancelar(137);
  const QStringList corpos = Corpos();
  ASSERT_EQ(corpos.size(), 3);
  for (const QString& corpo : corpos) {
    QString doc = Dentro(corpo, "Nfsedadosmsg");
    // Takes the root's name from the text before the first ">", without its "<". A document
    // starting with "<ConsultarLoteRpsEnvio>" gives "ConsultarLoteRpsEnvio", and the next line
    // adds the namespace to that tag.
    const QString raiz = doc.section('>', 0, 0).mid(1);
    doc.replace("<" + raiz + ">", "<" + raiz + " " + ns + ">");
    EXPECT_EQ(ValidarXmlSchema(doc, xsd).join('\n').toStdString(), "") << raiz.toStdString();
  }
}

// ---- the ABRASF 2.0x family -------------------------------------------------------

const QString kAbrasf201 = "http://www.abrasf.org.br/nfse.xsd";

// Close to EmOutputxml but not interchangeable with it: the element's name differs in case and
// here it belongs to no namespace.
std::string EmOutputXML(const std::string& doc) {
  return kEnv + "<ns:Resposta xmlns:ns=\"urn:r\"><outputXML>" + Esc(doc) + "</outputXML></ns:Resposta>" + kEnvFim;
}
// Each pair is the number of an NFS-e and that of its RPS. The root carries the ABRASF namespace
// as the default, so all the elements inside belong to it too.
std::string NfsesGeradas(const char* raiz, std::initializer_list<std::pair<int, int>> nfses) {
  std::string lista;
  for (const auto& [numero, rps] : nfses) lista += Nfse(numero, rps);
  return std::string("<") + raiz + " xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><ListaNfse>" + lista +
         "</ListaNfse></" + raiz + ">";
}
// The number follows from the RPS: the answer for RPS 2 holds NFS-e 502.
std::string Gerada(int rps) { return NfsesGeradas("GerarNfseResposta", {{500 + rps, rps}}); }
// The document stands in the result element as markup and not as escaped text, so there is no
// second level to undo.
std::string SimplISSGerada(int rps) {
  return "<GerarNfseResponse xmlns=\"urn:s\"><GerarNfseResult>" + Gerada(rps) +
         "</GerarNfseResult></GerarNfseResponse>";
}
// Holds the cancelled number deep inside the confirmation, and no messages. Its date is what the
// test of cancellation answers compares for system 36.
const std::string kCanceladaNumero =
    "<CancelarNfseResposta><RetCancelamento><NfseCancelamento><Confirmacao><Pedido><InfPedidoCancelamento>"
    "<IdentificacaoNfse><Numero>123</Numero></IdentificacaoNfse></InfPedidoCancelamento></Pedido>"
    "<DataHora>2024-03-07T10:00:00</DataHora></Confirmacao></NfseCancelamento></RetCancelamento>"
    "</CancelarNfseResposta>";

struct Caso20 {
  const char* nome;
  int sistema;
  const char* dourado;
  std::string (*embrulhar)(const std::string&);
  Rota envio;
  // Takes the number of the first RPS in the request, because providers that issue one at a time
  // need a different answer for each send.
  std::string (*aceito)(int rps);  // the answer to the request of that first RPS
  int pedidos;                     // requests for the three invoices
  int assinaturas;                 // in each request
  // Zero stands for providers that only acknowledge the batch; for them a protocol is expected
  // instead of NFS-e.
  int nfses;                       // issued at once, in all
  const char* dados;               // the element holding the document; null: the envelope itself
  Rota cancelamento;
  std::string cancelado;
  int assinaturasCancelamento;
  // Has three states: null skips the schema, an empty text validates the document as it is, and
  // any other text is first replaced by the ABRASF namespace.
  const char* esquema;  // the namespace that stands for the schema's; null: no published schema fits
};

void PrintTo(const Caso20& c, std::ostream* os) { *os << c.nome; }

const std::string kAbase = "http://www.abase.com.br/nfse/NFSeWS/";
const std::string kAdm = "http://www.abrasf.org.br/nfse/Infse/";
const std::string kSis = "http://www.sistema.com.br/Sistema.Ws.Nfse/INfseService/";
const std::string kJoinville = "https://nfse.joinville.sc.gov.br/";

// Three requests mean one RPS in each and so one signature or a single NFS-e apiece; one request
// carries the whole batch. The data element "Body" is a special mark that Documento handles by
// cutting the text. The second row has no cancellation route, so that stage is skipped for it.
const Caso20 kCasos20[] = {
    {"Abase",
     76,
     "abase",
     NoCorpo,
     {"/servico", kAbase + "RecepcionarLoteRps"},
     [](int) { return kAceito; },
     1,
     4,
     0,
     "nfseDadosMsg",
     {"/servico", kAbase + "CancelaNfse"},
     kCanceladaNumero,
     1,
     "http://www.abase.com.br/nfse/nfse.xsd"},
    {"AracajuSE2",
     122,
     "aracajuse2",
     NoCorpo,
     {"/envio", "http://nfse.abrasf.org.br/GerarNfse"},
     Gerada,
     3,
     1,
     3,
     "nfseDadosMsg",
     {},
     "",
     0,
     ""},
    {"PublicSoft",
     152,
     "publicsoft",
     EmReturn,
     {"/servico", "urn:index.GerarNfseEnvio#GerarNfseEnvio"},
     Gerada,
     3,
     1,
     3,
     "xml",
     {"/servico", "urn:index.CancelarNfseEnvio#CancelarNfseEnvio"},
     kCancelado,
     1,
     ""},
    {"ADM",
     36,
     "adm",
     EmOutputXML,
     {"/servico", kAdm + "RecepcionarLoteRpsSincrono"},
     [](int) {
       return NfsesGeradas("EnviarLoteRpsSincronoResposta", {{501, 1}, {502, 2}, {503, 3}});
     },
     1,
     0,
     3,
     "nfseDadosMsg",
     {"/servico", kAdm + "CancelarNfse"},
     kCanceladaNumero,
     0,
     ""},
    {"SimplISSv2",
     148,
     "simplissv2",
     NoCorpo,
     {"/envio", kSis + "GerarNfse"},
     SimplISSGerada,
     3,
     1,
     3,
     nullptr,
     {"/cancelamento", kSis + "CancelarNfse"},
     kCancelado,
     1,
     nullptr},
    {"JoinvilleSC",
     11,
     "joinvillesc",
     NoCorpo,
     {"/servico", kJoinville + "EnviarLoteRpsEnvio"},
     [](int) { return kAceito; },
     1,
     4,
     0,
     "Body",
     {"/servico", kJoinville + "CancelarNfseEnvio"},
     kCancelado,
     1,
     nullptr},
};

class Familia20x : public Provedores, public ::testing::WithParamInterface<Caso20> {
 protected:
  // The family's fixture: the three invoices, each with its special regime.
  static QList<Linha> Notas() {
    // Starts from the invoices of the 1.00 family and sets the two codes that the 2.0x layouts
    // need, so both families share every other value.
    QList<Linha> notas = TresNotas();
    for (Linha& l : notas) {
      l["RegimeEspecialTributacao"] = "6";
      l["NaturezaOperacao"] = "1";  // the exigibility of the 2.0x layouts
    }
    return notas;
  }
  // The document of a request; a body is cut as text (a parser would respell the signature's namespace).
  static QString Documento(const Caso20& c, const QString& corpo) {
    if (c.dados && QString(c.dados) == "Body") {
      // Skips the 14 characters of "<soapenv:Body>". The closing tag is searched from the end, so
      // the cut takes in everything between the two.
      const qsizetype i = corpo.indexOf("<soapenv:Body>") + 14;
      return corpo.mid(i, corpo.lastIndexOf("</soapenv:Body>") - i);
    }
    return c.dados ? Dentro(corpo, c.dados) : corpo;
  }
  // A document without any signature counts as zero and is not passed to the verifier.
  static int Assinaturas(const QString& doc) {
    return doc.contains("Signature") ? int(nfse_teste::VerificarAssinaturas(doc).size()) : 0;
  }
  // Against the published schema, in its namespace when the provider has its own.
  static void ValidarEsquema(const Caso20& c, QString doc) {
    if (!c.esquema) return;
    // Only for a provider with a namespace of its own. The replacement alters signed content,
    // which is harmless because the document came by value and its signatures are counted
    // separately.
    if (*c.esquema) doc.replace(QString::fromLatin1(c.esquema), kAbrasf201);
    EXPECT_EQ(ValidarXmlSchema(doc, ZULI_XSD_DIR "/ABRASF/nfse_v2_01.xsd").join('\n').toStdString(), "")
        << doc.toStdString();
  }
};

TEST_P(Familia20x, EmiteECancelaComoOsArquivosDourados) {
  const Caso20& c = GetParam();
  const QString d = QString::fromLatin1(c.dourado);
  // This one flag decides how many rows each batch holds, how often the loop runs and which RPS
  // numbers are sent.
  const bool umaPorPedido = c.pedidos > 1;
  // The generator itself states the limit: 1 where every invoice needs its own request, and 0
  // where the three go together.
  EXPECT_EQ(Criar<FabricaGeradorLote>(Classes(c.sistema).gerador.nome)->PegarQtdeMaximaRps(), umaPorPedido ? 1 : 0);
  const QList<Linha> notas = Notas();
  int emitidas = 0;
  std::vector<test::ValorXml> valores;
  for (int i = 0; i < (umaPorPedido ? 3 : 1); ++i) {
    // The answer is registered just before its send, so the second and third requests receive the
    // NFS-e of their own RPS.
    Responder(c.envio, c.embrulhar(c.aceito(i + 1)));
    // With one invoice a request, the batch is generated from a single row; otherwise the three
    // rows go in at once.
    const TnGeradorLoteResponse lote = Gerar(c.sistema, false, umaPorPedido ? QList<Linha>{notas[i]} : notas);
    EXPECT_TRUE(lote.Erros.isEmpty()) << lote.Erros.join('|').toStdString();
    // Only the first document is compared with the golden file. Its expected values are kept
    // outside the loop, to be checked again in the request that was posted.
    if (i == 0) {
      // A prefixed document leaves its namespaces to the envelope.
      const QString texto = lote.LoteGerado.startsWith("<sis:")
                                ? "<lote xmlns:sis=\"urn:sis\" xmlns:nfse=\"urn:nfse\">" + lote.LoteGerado + "</lote>"
                                : lote.LoteGerado;
      EXPECT_TRUE(Dourado(d + "_lote.xml", texto));
      // The ABRASF 2.0x declaration of the first invoice (the CPF taker), and
      // in a batch the second one's withheld ISS. PublicSoft numbers the RPS
      // with the issue's year and eleven digits; Joinville names the taker
      // TomadorServico.
      const QString decl = QStringLiteral("InfDeclaracaoPrestacaoServico");
      const QString tomador = c.sistema == 11 ? QStringLiteral("TomadorServico") : QStringLiteral("Tomador");
      valores = {
          {decl + "[1]/Rps/IdentificacaoRps/Numero", c.sistema == 152 ? "202400000000001" : "1"},
          {decl + "[1]/Servico/Valores/ValorServicos", "1000.00"},
          {decl + "[1]/Servico/IssRetido", "2"},
          {decl + "[1]/Servico/CodigoMunicipio", "1302603"},
          {decl + "[1]/Prestador/CpfCnpj/Cnpj", "11222333000181"},
          {decl + "[1]/" + tomador + "/IdentificacaoTomador/CpfCnpj/Cpf", "11144477735"},
          {decl + "[1]/RegimeEspecialTributacao", "6"},
          {"count(//*[local-name()='" + decl + "'])", umaPorPedido ? "1" : "3"},
      };
      // A second declaration exists only when the invoices travel together, so the withheld ISS
      // cannot be looked for in the other providers.
      if (!umaPorPedido) valores.push_back({decl + "[2]/Servico/IssRetido", "1"});
      EXPECT_TRUE(test::XmlTemValores(texto, valores));
    }
    // For one at a time, the second pass sends quantity 1 from number 2, the range 2 to 2. A whole
    // batch sends 3 from number 1.
    const TnTransmitidorLoteResponse envio =
        Transmitir(c.sistema, lote.LoteGerado, umaPorPedido ? 1 : 3, umaPorPedido ? i + 1 : 1);
    EXPECT_TRUE(envio.Erros.isEmpty()) << envio.Erros.join('|').toStdString();
    // A provider that issues at once gives no protocol to ask about later, and the other way
    // round.
    EXPECT_EQ(envio.Protocolo, c.nfses ? "" : "P-77");
    emitidas += envio.NfseGeradas.size();
  }
  // The total over all sends: three requests with one NFS-e each and one request with three come
  // to the same number.
  EXPECT_EQ(emitidas, c.nfses);
  const QStringList envios = Corpos();
  // Stops here if the number of requests is wrong, since the first one is indexed next.
  ASSERT_EQ(envios.size(), c.pedidos);
  EXPECT_TRUE(Dourado(d + "_envio.xml", envios[0]));
  // The first request carries the document as it was made.
  EXPECT_TRUE(test::XmlTemValores(Documento(c, envios[0]), valores));
  for (const QString& corpo : envios) {
    const QString doc = Documento(c, corpo);
    EXPECT_EQ(Assinaturas(doc), c.assinaturas);
    ValidarEsquema(c, doc);
  }
  EXPECT_TRUE(QFile::exists(FLogs.filePath("Enviar_lote_7_request.xml")));

  // The fake is cleared first, so the single request counted below is the cancellation.
  if (c.cancelamento.caminho) {
    FFake->Limpar();
    Responder(c.cancelamento, c.embrulhar(c.cancelado));
    const TnCanceladorNfseResponse cancelamento = Cancelar(c.sistema);
    EXPECT_TRUE(cancelamento.Sucesso);
    EXPECT_TRUE(cancelamento.DataCancelamento.isValid());
    ASSERT_EQ(Corpos().size(), 1);
    EXPECT_TRUE(Dourado(d + "_cancelamento.xml", Corpos()[0]));
    const QString doc = Documento(c, Corpos()[0]);
    EXPECT_TRUE(test::XmlTemValores(doc, {{"IdentificacaoNfse/Numero", "123"},
                                          {"IdentificacaoNfse/CpfCnpj/Cnpj", "11222333000181"},
                                          {"IdentificacaoNfse/CodigoMunicipio", "1302603"}}));
    EXPECT_EQ(Assinaturas(doc), c.assinaturasCancelamento);
    ValidarEsquema(c, doc);
    EXPECT_TRUE(QFile::exists(FLogs.filePath("Cancelar_nfse_123_request.xml")));
  }
  // The logs keep neither the certificate's password nor the web-service user's.
  for (const QString& f : QDir(FLogs.path()).entryList(QDir::Files)) {
    QFile log(FLogs.filePath(f));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray texto = log.readAll();
    EXPECT_FALSE(texto.contains(nfse_teste::kSenhaPfx.toUtf8())) << f.toStdString();
    // Searches for the beginning of the password, which has no character that XML escapes, so an
    // escaped copy in a log would be found as well. The user's CPF must be absent too.
    EXPECT_FALSE(texto.contains("s3nh@") || texto.contains("98765432100")) << f.toStdString();
  }
}

// A refusal marks nothing; a fault and garbage end with a line naming the log.
TEST_P(Familia20x, RecusaEFalhasDoServico) {
  const Caso20& c = GetParam();
  const QString lote = Gerar(c.sistema, false, {Notas()[0]}).LoteGerado;
  // The canned refusal has the root of a batch answer. The loop below renames its opening and
  // closing tags on a copy, so that it reads as the answer to a single generation.
  std::string recusado = kRecusado;
  for (const char* marca : {"<EnviarLoteRpsResposta>", "</EnviarLoteRpsResposta>"})
    recusado.replace(recusado.find(marca), strlen(marca),
                     marca[1] == '/' ? "</GerarNfseResposta>" : "<GerarNfseResposta>");
  Responder(c.envio, c.embrulhar(recusado));
  const TnTransmitidorLoteResponse recusa = Transmitir(c.sistema, lote, 1);
  EXPECT_EQ(recusa.Protocolo, "");
  EXPECT_TRUE(recusa.NfseGeradas.isEmpty());
  EXPECT_EQ(recusa.Erros, (QStringList{"E10 - RPS ja informado", "E20 - CNPJ invalido"}));
  // The first body is not an envelope at all. The second is wrapped as the provider does, so for
  // some the outer envelope parses and the failure comes from the inner document.
  for (const std::string& corpo : {std::string("\x01garbage<<"), c.embrulhar("isto nao e xml <")}) {
    FFake->Limpar();
    Responder(c.envio, corpo);
    try {
      const TnTransmitidorLoteResponse r = Transmitir(c.sistema, lote, 1);
      // Reaching this line means that the body was accepted; the messages are printed to show what
      // the provider made of it.
      ADD_FAILURE() << "aceitou " << corpo << ": " << r.Erros.join('|').toStdString();
    } catch (const Error& e) {
      EXPECT_TRUE(e.mensagem().contains(FLogs.filePath("Enviar_lote_7_response.xml"))) << e.mensagem().toStdString();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Abrasf20x, Familia20x, ::testing::ValuesIn(kCasos20),
                         [](const auto& info) { return std::string(info.param.nome); });

// The 2.0x document as a tree; a prefixed one is given the namespaces its envelope declares.
QString Arvore(const QString& lote) {
  return lote.startsWith("<sis:") ? "<lote xmlns:sis=\"urn:sis\" xmlns:nfse=\"urn:nfse\">" + lote + "</lote>" : lote;
}

// The values each 2.0x provider writes its own way, one table.
TEST_F(Provedores, ValoresReescritosPelaFamilia20x) {
  struct Valor {
    int sistema;
    // Several columns can be set for one case, since some rules need them together, such as the
    // data of a replaced RPS. An empty list tests what is written when nothing is given.
    QList<std::pair<const char*, QVariant>> colunas;
    const char* caminho;   // local names from any depth, "/" between parent and child
    const char* esperado;  // null: the element is left out
    const char* ambiente = "1";
  };
  // Kept apart so that the table can pass a null column, which is a different input from 0 or an
  // empty text.
  const QVariant nulo;
  // System 148 fills gaps with fixed texts, as "0" for a missing process number, yet an empty CNAE
  // stays empty; it drops a replaced RPS that has no series. For system 11 the taker's type
  // decides: 2 writes the eleven digits as Cnpj, while 1, 0 and null write Cpf.
  const Valor casos[] = {
      {152, {{"IdentificacaoRpsNumero", 7}}, "IdentificacaoRps/Numero", "202400000000007"},
      {148, {}, "Servico/CodigoTributacaoMunicipio", "0"},
      {148, {{"ServicoCodigoTributacaoMunicipio", "0107"}}, "Servico/CodigoTributacaoMunicipio", "0107"},
      {148, {}, "Servico/NumeroProcesso", "0"},
      {148, {}, "InfDeclaracaoPrestacaoServico/RegimeEspecialTributacao", "0"},
      {148, {{"RegimeEspecialTributacao", "6"}}, "InfDeclaracaoPrestacaoServico/RegimeEspecialTributacao", "6"},
      {148, {}, "Contato/Telefone", "000000000"},
      {148, {{"TomadorContatoTelefone", "9232"}}, "Contato/Telefone", "9232"},
      {148, {{"ServicoCodigoCnae", ""}}, "Servico/CodigoCnae", ""},
      {148, {}, "Servico/CodigoPais", "1058"},
      {148, {}, "Servico/ResponsavelRetencao", nullptr},
      {148, {{"ServicoIssRetido", 1}}, "Servico/ResponsavelRetencao", "1"},
      {148,
       {{"TemRPSSubstituido", 1},
        {"NumeroRPSSubstituido", 4},
        {"SerieRPSSubstituido", "A"},
        {"TipoRPSSubstituido", "1"}},
       "RpsSubstituido/Numero",
       "4"},
      {148,
       {{"TemRPSSubstituido", 1}, {"NumeroRPSSubstituido", 4}, {"TipoRPSSubstituido", "1"}},
       "RpsSubstituido",
       nullptr},
      {11, {{"TomadorInscrFederalTipo", 1}}, "CpfCnpj/Cpf", "11144477735"},
      {11, {{"TomadorInscrFederalTipo", 0}}, "CpfCnpj/Cpf", "11144477735"},
      {11, {{"TomadorInscrFederalTipo", nulo}}, "CpfCnpj/Cpf", "11144477735"},
      {11, {{"TomadorInscrFederalTipo", 2}}, "IdentificacaoTomador/CpfCnpj/Cnpj", "11144477735"},
      {11, {{"TomadorInscrFederalTipo", 2}}, "IdentificacaoTomador/CpfCnpj/Cpf", nullptr},
      {11, {{"Status", nulo}}, "Rps/Status", "2"},
      {11, {{"ServicoValorServicos", "1234.5"}}, "Valores/ValorServicos", "1234.50"},
      {11, {{"ServicoAliquota", "5"}}, "Valores/Aliquota", "5.00"},
      {11, {}, "Valores/ValorIssRetido", "0.00"},
      {11, {}, "Rps/DataEmissao", "2024-03-05T14:07:09"},
      {11, {}, "InfDeclaracaoPrestacaoServico/Competencia", "2024-03-05T14:07:09"},
      {11, {{"ServicoIssRetido", 1}}, "Servico/IssRetido", "1"},
      {11, {{"ServicoIssRetido", 1}}, "Valores/IssRetido", "1"},
      {11, {{"TomadorInscrFederal", ""}}, "TomadorServico/IdentificacaoTomador", nullptr},
      {11, {}, "Endereco/Complemento", nullptr},
      {11, {{"TomadorEnderecoComplemento", "SALA 2"}}, "Endereco/Complemento", "SALA 2"},
  };
  for (const Valor& v : casos) {
    SCOPED_TRACE(QString("%1 %2").arg(v.sistema).arg(v.caminho).toStdString());
    FCfg.tipoAmbiente = v.ambiente;
    // The first of the three invoices is the one with the CPF taker, which the cases on the
    // taker's type count on.
    QList<Linha> linhas{TresNotas().first()};
    for (const auto& [coluna, valor] : v.colunas) linhas[0][coluna] = valor;
    const QString lote = Gerar(v.sistema, false, linhas).LoteGerado;
    QString caminho;
    for (const QString& nome : QString(v.caminho).split('/'))
      caminho += (caminho.isEmpty() ? "//" : "/") + QString("*[local-name()='%1']").arg(nome);
    TnXMLDocument doc;
    doc.LoadFromXML(Arvore(lote));
    XmlNode achado;
    // An assertion, so the test ends at the first row whose element is wrongly present or absent.
    // The trace above names the system and the path.
    ASSERT_EQ(TnXmlUtils::TrySelectNode(doc.DocumentElement(), caminho, achado), v.esperado != nullptr);
    if (v.esperado) {
      EXPECT_EQ(achado.Text(), v.esperado);
    }
  }

  // Joinville-SC: no declaration, versao before Id, the environment's namespace.
  for (const char* ambiente : {"1", "2", ""}) {
    // Only "2" selects the test address; an empty environment is treated as production.
    FCfg.tipoAmbiente = ambiente;
    const QString lote = Gerar(11, false, {TresNotas().first()}).LoteGerado;
    const QString ns =
        QString(ambiente) == "2" ? "https://nfsehomologacao.joinville.sc.gov.br" : "https://nfse.joinville.sc.gov.br";
    EXPECT_TRUE(lote.startsWith("<EnviarLoteRpsEnvio xmlns=\"" + ns + "\"><LoteRps versao=\"1.00\" Id=\"lote1\">"))
        << lote.left(120).toStdString();
  }

  // PublicSoft: both problems of the RPS, and the batch all the same.
  FCfg.tipoAmbiente = "1";
  // The first error comes from the null set below. The second needs no change, because TresNotas
  // leaves the special regime unset and only Notas fills it in.
  QList<Linha> linhas{TresNotas().first()};
  linhas[0]["IdentificacaoRpsNumero"] = 7;
  linhas[0]["NaturezaOperacao"] = QVariant();
  const TnGeradorLoteResponse r = Gerar(152, false, linhas);
  ASSERT_EQ(r.Erros.size(), 2);
  EXPECT_TRUE(r.Erros[0].startsWith("RPS nº 7, Série A: Exigibilidade ISS inválida ou não informado."));
  EXPECT_TRUE(r.Erros[1].startsWith("RPS nº 7, Série A: Regime Especial Tributação inválido ou não informado."));
  // Errors do not hold the document back: the number is still rewritten as the year 2024 followed
  // by 00000000007.
  EXPECT_TRUE(r.LoteGerado.contains("<Numero>202400000000007</Numero>"));
}

TEST_F(Provedores, RespostasDaFamilia20x) {
  // Fixes the present at a known moment for as long as the guard lives, so that a cancellation
  // date taken from the clock can be compared exactly.
  TestClock relogio(QDateTime(QDate(2024, 4, 1), QTime(8, 30)));
  ClockGuard guarda(relogio);
  const QString lote = Gerar(152, false, {TresNotas().first()}).LoteGerado;

  // PublicSoft: the year-prefixed RPS back, the code carrying RPS and series; the CNAE message.
  const std::string publicsoft =
      "<GerarNfseResposta><ListaNfse><CompNfse><Nfse><InfNfse><Numero>900</Numero><CodigoVerificacao>C"
      "</CodigoVerificacao><DataEmissao>2024-03-06</DataEmissao><IdentificacaoRps><Numero>202400000000007</Numero>"
      "<Serie>A</Serie></IdentificacaoRps></InfNfse></Nfse></CompNfse></ListaNfse><ListaMensagemRetorno>"
      "<MensagemRetorno><Codigo>E1</Codigo><Mensagem>Atencao: Item de serviço informado não consta no cadastro do "
      "contribuinte (17.19)</Mensagem></MensagemRetorno><MensagemRetorno><Codigo>E2</Codigo><Mensagem>item de "
      "serviço informado não consta no cadastro do contribuinte</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
      "</GerarNfseResposta>";
  Responder({"/servico", "urn:index.GerarNfseEnvio#GerarNfseEnvio"}, EmReturn(publicsoft));
  // Quantity 1 from number 7, so the request asks for the very RPS that the answer names as
  // 202400000000007.
  TnTransmitidorLoteResponse envio = Transmitir(152, lote, 1, 7);
  ASSERT_EQ(envio.NfseGeradas.size(), 1);
  EXPECT_EQ(envio.NfseGeradas[0].NfseNumero, "900");
  EXPECT_EQ(envio.NfseGeradas[0].NumeroNS, 7);
  EXPECT_EQ(envio.NfseGeradas[0].SerieNS, "A");
  // The code joins three parts with bars: the verification code, the RPS number as the provider
  // wrote it and the series. The plain number 7 is kept apart in NumeroNS.
  EXPECT_EQ(envio.NfseGeradas[0].CodigoVerif, "C|202400000000007|A");
  EXPECT_EQ(envio.NfseGeradas[0].DataEmissao.date(), QDate(2024, 3, 6));
  ASSERT_EQ(envio.Erros.size(), 2);
  // The two messages share nearly the same wording. The first, with text around it, is replaced by
  // a longer explanation; the second is passed on in the usual "code - text" form.
  EXPECT_TRUE(
      envio.Erros[0].startsWith("Código CNAE informado no complemento não consta no cadastro do contribuinte "
                                "da prefeitura.  Por favor acesse"));
  EXPECT_EQ(envio.Erros[1], "E2 - item de serviço informado não consta no cadastro do contribuinte");
  EXPECT_TRUE(Corpos()[0].contains("<id xsi:type=\"xsd:string\">PM&amp;01</id>"));

  // Aracaju: SOAP 1.2, the action in the content type; an escaped answer reads like a plain one.
  const std::string duas = NfsesGeradas("GerarNfseResposta", {{501, 1}, {502, 2}});
  const Rota aracaju{"/envio", "http://nfse.abrasf.org.br/GerarNfse"};
  // The same document is given once as markup and once escaped inside an element. Both must lead
  // to the same two NFS-e and to contents that start at the document, without the envelope.
  for (const std::string& resposta : {NoCorpo(duas), EmReturn(duas)}) {
    FFake->Limpar();
    Responder(aracaju, resposta);
    envio = Transmitir(122, Gerar(122, false, {TresNotas().first()}).LoteGerado, 1);
    ASSERT_EQ(envio.NfseGeradas.size(), 2);
    EXPECT_EQ(envio.NfseGeradas[1].NfseNumero, "502");
    EXPECT_EQ(envio.NfseGeradas[1].NumeroNS, 2);
    EXPECT_TRUE(envio.Conteudo.startsWith("<GerarNfseResposta")) << envio.Conteudo.toStdString();
    // SOAP 1.2 has no separate action header: the action is a parameter of the content type, so
    // that is where it is looked for.
    EXPECT_EQ(FFake->Pedidos()[0].tipo,
              "application/soap+xml; charset=utf-8; action=\"http://nfse.abrasf.org.br/GerarNfse\"");
  }

  // Abase: NFS-e listed in a send answer were issued before.
  FFake->Limpar();
  // The answer lists an NFS-e where a protocol would be expected. The number 10 and series B in
  // the resulting error come from this answer and not from the batch sent.
  Responder({"/servico", kAbase + "RecepcionarLoteRps"},
            NoCorpo("<EnviarLoteRpsResposta>" + Nfse(900, 10) + "</EnviarLoteRpsResposta>"));
  envio = Transmitir(76, Gerar(76).LoteGerado);
  EXPECT_EQ(envio.Erros, QStringList{"RPS já enviado (nº 10, série B)"});
  EXPECT_EQ(envio.Protocolo, "");

  // Joinville-SC: two RPS signed three times, each beside its declaration, the batch in the root.
  FFake->Limpar();
  Responder({"/servico", kJoinville + "EnviarLoteRpsEnvio"}, NoCorpo(kAceito));
  // Two of the three invoices are taken, so the expected signatures are two for the RPS and one
  // for the batch.
  envio = Transmitir(11, Gerar(11, false, TresNotas().mid(0, 2)).LoteGerado, 2);
  EXPECT_EQ(envio.Protocolo, "P-77");
  const QString corpo = Corpos()[0];
  const qsizetype i = corpo.indexOf("<soapenv:Body>") + 14;
  // Cut out as text, without parsing, so that what is verified is what was sent.
  const QString enviado = corpo.mid(i, corpo.lastIndexOf("</soapenv:Body>") - i);
  EXPECT_EQ(nfse_teste::VerificarAssinaturas(enviado).size(), 3);
  TnXMLDocument doc;
  doc.LoadFromXML(enviado);
  QStringList referencias;
  for (const XmlNode& r : TnXmlUtils::SelectNodes(doc.DocumentElement(), "//*[local-name()='Reference']/@URI"))
    referencias << r.Text();
  // The order in the document shows the placing: each declaration's signature comes in turn, and
  // that of the batch is last.
  EXPECT_EQ(referencias, (QStringList{"#InfPs1", "#InfPs2", "#lote1"}));
  EXPECT_TRUE(enviado.contains("TransformEnvelopedSignature") ||
              enviado.contains("http://www.w3.org/2000/09/xmldsig#enveloped-signature"));

  // Joinville-SC's query: the request's series on every NFS-e; a number that is not one raises.
  const std::string joinville =
      "<ConsultarLoteRpsResposta><ListaNfse><CompNfse><Nfse><Numero>71</Numero>"
      "<NumeroRps>15</NumeroRps><CodigoVerificacao>X1</CodigoVerificacao><DataEmissao>"
      "2024-03-05</DataEmissao></Nfse></CompNfse><CompNfse><Nfse><Numero>72</Numero>"
      "<NumeroRps>16</NumeroRps></Nfse></CompNfse></ListaNfse></ConsultarLoteRpsResposta>";
  FFake->Limpar();
  // The answer has its own flat shape: the RPS number stands directly in the Nfse and there is no
  // series. The second NFS-e also lacks a date and a code, and must still be read.
  Responder({"/servico", kJoinville + "ConsultarLoteRpsEnvio"}, NoCorpo(joinville));
  const TnConsultadorNfseResponse consulta = Consultar(11);
  ASSERT_EQ(consulta.NfseGeradas.size(), 2);
  EXPECT_EQ(consulta.NfseGeradas[0].NumeroNS, 15);
  EXPECT_EQ(consulta.NfseGeradas[1].NumeroNS, 16);
  EXPECT_EQ(consulta.NfseGeradas[1].SerieNS, "A");
  EXPECT_EQ(consulta.NfseGeradas[0].DataEmissao.date(), QDate(2024, 3, 5));
  EXPECT_TRUE(consulta.XML.startsWith("<ConsultarLoteRpsResposta>")) << consulta.XML.toStdString();
  // This query goes without a signature and, as the next line checks, without a client
  // certificate.
  EXPECT_FALSE(Corpos()[0].contains("Signature"));
  EXPECT_EQ(FFake->Pedidos()[0].cliente, "");
  FFake->Limpar();
  Responder({"/servico", kJoinville + "ConsultarLoteRpsEnvio"},
            NoCorpo("<ConsultarLoteRpsResposta><Nfse><Numero>71</Numero><NumeroRps>X5</NumeroRps></Nfse>"
                    "</ConsultarLoteRpsResposta>"));
  // The RPS number "X5" cannot be turned into an integer; the query has to raise instead of
  // returning a wrong or zero number.
  EXPECT_THROW(Consultar(11), Error);

  // Cancellations: a date missing in the answer is the installed clock's; a confirmation keeps its messages.
  struct Cancelamento {
    int sistema;
    Rota rota;
    std::string (*embrulhar)(const std::string&);
    std::string resposta;
    bool sucesso;
    // Left as {} it is an invalid date, which is what a refused cancellation must return.
    QDateTime data;
    int mensagens;
  };
  // Just the number, without a confirmation or a date: systems 76 and 36 take it as cancelled and
  // use the clock for the moment.
  const std::string numero = "<CancelarNfseResposta><Numero>123</Numero></CancelarNfseResposta>";
  const std::string semNumero =
      "<CancelarNfseResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E79</Codigo><Mensagem>Ja cancelada"
      "</Mensagem></MensagemRetorno></ListaMensagemRetorno></CancelarNfseResposta>";
  const QDateTime agora = relogio.now();
  // Systems 76 and 36 decide by the cancelled number, so a list of messages alone is a refusal.
  // For 152 and 11 the clock's moment is expected although the answer has a DataHora, and the
  // message that comes with the confirmation is kept.
  const Cancelamento cancelamentos[] = {
      {76, {"/servico", kAbase + "CancelaNfse"}, NoCorpo, numero, true, agora, 0},
      {76,
       {"/servico", kAbase + "CancelaNfse"},
       NoCorpo,
       "<CancelarNfseResposta><Numero>123</Numero><DataHoraCancelamento>2024-03-07T10:00:00</DataHoraCancelamento>"
       "</CancelarNfseResposta>",
       true,
       QDateTime(QDate(2024, 3, 7), QTime(10, 0)),
       0},
      {76, {"/servico", kAbase + "CancelaNfse"}, NoCorpo, semNumero, false, {}, 1},
      {36, {"/servico", kAdm + "CancelarNfse"}, EmOutputXML, numero, true, agora, 0},
      {36,
       {"/servico", kAdm + "CancelarNfse"},
       EmOutputXML,
       kCanceladaNumero,
       true,
       QDateTime(QDate(2024, 3, 7), QTime(10, 0)),
       0},
      {36, {"/servico", kAdm + "CancelarNfse"}, EmOutputXML, semNumero, false, {}, 1},
      {152, {"/servico", "urn:index.CancelarNfseEnvio#CancelarNfseEnvio"}, EmReturn, kCancelado, true, agora, 1},
      {11, {"/servico", kJoinville + "CancelarNfseEnvio"}, NoCorpo, kCancelado, true, agora, 1},
      {148, {"/cancelamento", kSis + "CancelarNfse"}, NoCorpo, semNumero, false, {}, 1},
  };
  for (const Cancelamento& c : cancelamentos) {
    SCOPED_TRACE(c.sistema);
    FFake->Limpar();
    // Both the wrapper and the route come from the row, because the same content travels in a
    // different form for each system.
    Responder(c.rota, c.embrulhar(c.resposta));
    const TnCanceladorNfseResponse r = Cancelar(c.sistema);
    EXPECT_EQ(r.Sucesso, c.sucesso);
    EXPECT_EQ(r.DataCancelamento, c.data) << r.DataCancelamento.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(r.Erros.size(), c.mensagens);
  }
}

// Abase's batch query: the situation decides; a processed batch is asked for RPS by RPS.
TEST_F(Provedores, ConsultaAbasePelaSituacao) {
  const Rota lote{"/servico", kAbase + "ConsultaLoteRps"}, rps{"/servico", kAbase + "ConsultaNfseRps"};
  // Builds its own request instead of using Consultar, because this query needs a range of RPS
  // numbers, here 10 to 12. The class is asked for by its registered name, and no certificate is
  // given.
  const auto consultar = [this]() {
    TnConsultadorNfseRequest req;
    req.CfgNfse = &FCfg;
    req.NumeroLoteRPS = 7;
    req.Protocolo = "P-77";
    req.SerieRPSOriginal = "A";
    req.NumeroNSInicio = 10;
    req.NumeroNSFim = 12;
    req.CnpjEscrit = "11222333000181";
    req.InscrMunicEscrit = FInscricao;
    req.PastaLogs = FLogs.path();
    return Criar<FabricaConsultadorNfse>("TnConsultadorNfseAbase")->Exec(req);
  };
  // The code stands between blanks, so the reader has to trim it before comparing. An empty code
  // writes no Situacao element at all.
  const auto situacao = [](const char* s, const std::string& mensagens = "") {
    return NoCorpo(std::string("<ConsultarLoteRpsResposta>") +
                   (*s ? "<Situacao> " + std::string(s) + " </Situacao>" : "") + mensagens +
                   "</ConsultarLoteRpsResposta>");
  };
  const std::string mensagem =
      "<ListaMensagemRetorno><MensagemRetorno><Codigo>E4</Codigo><Mensagem>Lote com erro</Mensagem></MensagemRetorno>"
      "</ListaMensagemRetorno>";
  struct Caso {
    const char* situacao;
    std::string mensagens;
    const char* ambiente;
    QString erro;
  };
  const QString site =
      "Para verificar os erros de processamento, por favor efetue o login no site %1 e acesse o menu "
      "Nota Fiscal / Lotes de RPS";
  // A message from the provider wins over the fixed texts, with or without a situation. Situation
  // 3 without one sends the user to the login page of the environment in use, and no situation and
  // no message is an unknown error.
  for (const Caso& c : {Caso{"", "", "1", "Erro Desconhecido"}, Caso{"", mensagem, "1", "E4 - Lote com erro"},
                        Caso{"1", "", "1", "Lote ainda não recebido"}, Caso{"2", "", "1", "Lote ainda não processado"},
                        Caso{"3", "", "1", site.arg("https://www.abase.com.br/nfse")},
                        Caso{"3", "", "2", site.arg("https://homologacao.abase.com.br/nfse")},
                        Caso{"3", mensagem, "1", "E4 - Lote com erro"}}) {
    SCOPED_TRACE(std::string(c.situacao) + "/" + c.ambiente);
    FFake->Limpar();
    FCfg.tipoAmbiente = c.ambiente;
    Responder(lote, situacao(c.situacao, c.mensagens));
    const TnConsultadorNfseResponse r = consultar();
    EXPECT_EQ(r.Erros, QStringList{c.erro});
    EXPECT_TRUE(r.NfseGeradas.isEmpty());
    // One request means that the query stopped at the situation and did not go on to the separate
    // RPS.
    EXPECT_EQ(FFake->Pedidos().size(), 1u);
  }
  // The login page of the environment may be configured.
  FFake->Limpar();
  FCfg.tipoAmbiente = "2";
  // The text has no line break at its end, so the new key brings one before it; otherwise it would
  // become part of the last value.
  FCfg.configuracoes += "\r\nUrlLoginHomologacao=https://teste.exemplo/entrar";
  Responder(lote, situacao("3"));
  EXPECT_EQ(consultar().Erros, QStringList{site.arg("https://teste.exemplo/entrar")});

  FFake->Limpar();
  FCfg.tipoAmbiente = "1";
  Responder(lote, situacao("4"));
  QStringList respostas;
  // Registers one answer for each number of the range, in the order in which they will be asked
  // for. RPS 10 gets NFS-e 610, and so on to 612. The extra CompNfse around each must not make it
  // count twice.
  for (int n : {10, 11, 12}) {
    const std::string doc = "<ConsultarNfseRpsResposta><CompNfse>" + Nfse(600 + n, n) +
                            "</CompNfse>"
                            "</ConsultarNfseRpsResposta>";
    respostas << QString::fromStdString(doc);
    Responder(rps, kEnv + "<ConsultaNfseRpsResponse xmlns=\"urn:a\"><ConsultaNfseRpsResult>" + Esc(doc) +
                       "</ConsultaNfseRpsResult></ConsultaNfseRpsResponse>" + kEnvFim);
  }
  const TnConsultadorNfseResponse r = consultar();
  const auto pedidos = FFake->Pedidos();
  // The situation and then one query for each of the numbers 10, 11 and 12.
  ASSERT_EQ(pedidos.size(), 4u);
  // The first request is the situation, so the RPS queries start at index 1, and 9 + i gives the
  // number expected in each.
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(pedidos[i].acao, rps.acao);
    EXPECT_TRUE(Dentro(QString::fromStdString(pedidos[i].corpo), "nfseDadosMsg")
                    .contains(QString("<Numero>%1</Numero><Serie>A</Serie>").arg(9 + i)));
  }
  // Each document is followed by the separator, the last one too. The answer about the situation
  // is not part of the text.
  EXPECT_EQ(r.XML, respostas.join("\r\n\r\n") + "\r\n\r\n");
  ASSERT_EQ(r.NfseGeradas.size(), 3);
  EXPECT_EQ(r.NfseGeradas[2].NfseNumero, "612");
  EXPECT_EQ(r.NfseGeradas[2].NumeroNS, 12);
  EXPECT_TRUE(QFile::exists(FLogs.filePath("Consultar_rps_11_request.xml")));
  // The query documents fit the published schema, once in its namespace.
  for (const auto& p : pedidos) {
    QString doc = Dentro(QString::fromStdString(p.corpo), "nfseDadosMsg");
    // Puts the ABRASF namespace in place of the provider's own on the extracted copy; the requests
    // recorded by the fake stay as they were.
    doc.replace("http://www.abase.com.br/nfse/nfse.xsd", kAbrasf201);
    EXPECT_EQ(ValidarXmlSchema(doc, ZULI_XSD_DIR "/ABRASF/nfse_v2_01.xsd").join('\n').toStdString(), "");
  }
}

// ADM: a fault is the city's answer, read into one message; the user's token goes in every request.
TEST_F(Provedores, FalhasEAutenticacaoADM) {
  // One batch is generated and reused in all the attempts below, since the faults concern the
  // answer and not the document.
  const Rota envio{"/servico", kAdm + "RecepcionarLoteRpsSincrono"};
  const QString lote = Gerar(36).LoteGerado;
  EXPECT_TRUE(lote.contains("<EnviarLoteRpsSincronoEnvio xmlns:xsi="));
  EXPECT_TRUE(lote.contains("</EnviarLoteRpsSincronoEnvio>"));
  EXPECT_TRUE(lote.contains("<LoteRps versao=\"2.01\" Id=\"lote1\">"));
  // Builds a fault whose content after the code is free, so that the text can also be missing
  // altogether.
  const auto falha = [](const std::string& dentro) {
    return kEnv + "<SOAP-ENV:Fault><faultcode>SOAP-ENV:Client</faultcode>" + dentro + "</SOAP-ENV:Fault>" + kEnvFim;
  };
  const QString autenticacao =
      "Autenticação inválida. O CPF ou a senha do usuário estão incorretos. Verifique a "
      "configuração \"CPF\" e o campo \"Senha Web Service\" no menu \"Cadastros \\ NFSe \\ "
      "Configuração de Sistema NFSe\"";
  struct Caso {
    std::string resposta;
    int status;
    QString erro;
  };
  // The first two texts differ in case, accented capitals included, and in what surrounds the
  // phrase, and must lead to the same explanation. The status may be 500 or 200: the fault in the
  // Body decides. A fault without a text gets a fixed one.
  for (const Caso& c : {Caso{falha("<faultstring>Autenticação INVÁLIDA para 987</faultstring>"), 500, autenticacao},
                        Caso{falha("<faultstring>Falha de autenticação inválida</faultstring>"), 200, autenticacao},
                        Caso{falha("<faultstring>Servico fora</faultstring>"), 500, "Servico fora"},
                        Caso{falha(""), 500, "Erro desconhecido"}}) {
    SCOPED_TRACE(c.resposta);
    FFake->Limpar();
    Responder(envio, c.resposta, c.status);
    const TnTransmitidorLoteResponse r = Transmitir(36, lote);
    EXPECT_EQ(r.Erros, QStringList{c.erro});
    EXPECT_TRUE(r.NfseGeradas.isEmpty());
    FFake->Limpar();
    // The same answer is then given to a cancellation, which has to read a fault in the same way
    // as the send.
    Responder({"/servico", kAdm + "CancelarNfse"}, c.resposta, c.status);
    const TnCanceladorNfseResponse cancelamento = Cancelar(36);
    EXPECT_FALSE(cancelamento.Sucesso);
    EXPECT_EQ(cancelamento.Erros, QStringList{c.erro});
  }
  // The token as the profile spells it, escaped.
  const QString corpo = QString::fromStdString(FFake->Pedidos()[0].corpo);
  EXPECT_TRUE(
      corpo.contains("<wsse:UsernameToken wsu:Id=\"UsernameToken-18\"><wsse:Username>98765432100"
                     "</wsse:Username><wsse:Password Type=\"http://docs.oasis-open.org/wss/2004/01/"
                     "oasis-200401-wss-username-token-profile-1.0#PasswordText\">s3nh@&lt;ws&gt;"
                     "</wsse:Password></wsse:UsernameToken>"))
      << corpo.toStdString();
  // The identifier is the word "Cancelamento_" followed by the office's CNPJ.
  EXPECT_TRUE(corpo.contains("Id=\"Cancelamento_11222333000181\""));

  // Without the CPF, or to a plain http address, nothing is sent.
  const QString configuracoes = FCfg.configuracoes;
  // Each pass starts from the configuration saved above, so the changes do not add up. The pattern
  // "Url=https:" fits only the key named exactly Url and leaves the longer names alone.
  for (const auto& [de, para, chave] :
       {std::tuple{"CPF=", "Outra=", "CPF"}, std::tuple{"Url=https:", "Url=http:", "Url"}}) {
    FFake->Limpar();
    FCfg.configuracoes = QString(configuracoes).replace(de, para);
    try {
      Transmitir(36, lote);
      ADD_FAILURE() << "enviou sem " << chave;
    } catch (const Error& e) {
      EXPECT_TRUE(e.mensagem().contains(chave)) << e.mensagem().toStdString();
    }
    // The checks come before the connection: not even a request without credentials may leave.
    EXPECT_TRUE(FFake->Pedidos().empty());
  }
  // SimplISS 2 sends to its configured address only.
  FCfg.configuracoes = QString(configuracoes).replace("UrlEnvio=", "Outra=");
  try {
    // The setting is stored as "UrlEnvio" while the error spells it "URLEnvio", so the check below
    // follows the spelling of the message.
    Transmitir(148, Gerar(148, false, {TresNotas().first()}).LoteGerado, 1);
    ADD_FAILURE() << "enviou sem URLEnvio";
  } catch (const Error& e) {
    EXPECT_TRUE(e.mensagem().contains("URLEnvio")) << e.mensagem().toStdString();
  }
  // The configuration still holds other addresses at this point, and none of them may be used in
  // place of the missing one.
  EXPECT_TRUE(FFake->Pedidos().empty());
}

}  // namespace

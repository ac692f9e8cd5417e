// The cancellation of one NFS-e: the ABRASF base against a loopback
// municipality (request checked by the schema and the xmlsec library, answers
// read), and the adapter that runs a provider's canceller in its place.
#include <platform/db.h>
#include <platform/files.h>
#include <platform/messages.h>
#include <platform/settings.h>
#include <platform/xml.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>

#include "escritorio_sc.h"
#include "ZuliCancelarNfseAbrasfGenerico.h"
#include "ZuliCancelarNfseVariantes.h"
#include "ZuliDPCancelarNfseObj.h"
#include "ZuliWsdlServicoGenerico.h"
#include "golden.h"
#include "loopback_peer.h"
#include "test_database.h"

using namespace platform;
using namespace zuli::nfse;
using platform::test::LoopbackPeer;
using platform::test::ServidorTls;

namespace {

// Office 1 in Florianópolis (IBGE 4205407), registered with the test PKI.
class Cancelamento : public platform::test::BancoTeste {
 protected:
  // Runs once before the first test of the suite. The database is opened before the office rows
  // are written, and the schema folder is stored in the settings for the code that looks it up
  // there.
  static void SetUpTestSuite() {
    platform::test::AbrirBancoTeste(true);
    nfse_teste::UsarCertificados();
    Settings::current().setValue("NfseSchemasPasta", QStringLiteral(ZULI_XSD_DIR));
    Settings::current().sync();
    // The order follows the references: ESTAB names company 1 and municipality SC/8105, and
    // ESCRITORIO names establishment 1/1. 8105 is only the key that joins the rows, while the
    // tests expect 4205407 in the requests.
    platform::test::EscritorioUmaVez({
        "INSERT INTO MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, CODIGOMUNICIPIO, NOMEMUNIC, CODIGOFEDERAL, CODIGORAIS,"
        " CODIGOESTAD) VALUES ('SC', 8105, 4205407, 'FLORIANOPOLIS', 42054071, 4205407, 42)",
        "INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) VALUES (1, 'ESCRITORIO')",
        "INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, TIPOINSCR, INSCRFEDERAL, INSCRMUNIC,"
        " SIGLAESTADO, CODIGOMUNIC) VALUES (1, 1, 'CONTABIL ILHA LTDA', 2, '11.222.333/0001-81', '12345', 'SC',"
        " 8105)",
        "INSERT INTO ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB)"
        " VALUES (1, 'ESCRITORIO ILHA', 1, 1)",
    });
  }
  // Each test starts with no configuration at all. The office lets go of its configuration before
  // the table is emptied, so no office is left pointing to a deleted row.
  void SetUp() override {
    BancoTeste::SetUp();
    TnUtilNFSE::EsquecerCertificado();
    FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = NULL");
    FConexao->ExecuteDirect("DELETE FROM CFGNFSE");
  }
  // Takes the settings as Name=value entries separated by CR LF. Row 1 is written with a plain
  // INSERT, so a test calls this once, counting on SetUp to have emptied the table; the row must
  // exist before the office is pointed to it.
  void configurar(const QString& chaves) {
    FConexao->ExecuteDirect(
        "INSERT INTO CFGNFSE (CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE, CONFIGURACOES) VALUES (1, 'Teste', '2', ?)",
        {chaves});
    FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = 1 WHERE CODIGOESCRIT = 1");
  }
  // The values repeat those of the registered office, with the CNPJ as bare digits where the table
  // holds it punctuated. Only the NFS-e number is a parameter, because it is what the tests vary:
  // blank, short, or shaped like a path. Tests that need another field changed do so on the
  // returned copy.
  static TNFSeGerada nota(const QString& numeroNfse = QStringLiteral("202600000000042")) {
    TNFSeGerada n;
    n.codigoEscrit = QStringLiteral("1");
    n.numeroRps = QStringLiteral("5");
    n.serieRps = QStringLiteral("A");
    n.numeroNfse = numeroNfse;
    n.cnpjPrestador = QStringLiteral("11222333000181");
    n.inscricaoMunicipal = QStringLiteral("12345");
    n.codigoMunicipio = QStringLiteral("4205407");
    n.codigoVerificacao = QStringLiteral("AB12-CD");
    return n;
  }
  // GoogleTest builds a new fixture object for each test, so every test has its own empty folder,
  // deleted with the fixture. Assertions about which files exist therefore see nothing from other
  // tests.
  QTemporaryDir FPasta;
};

// What every ABRASF cancellation request names, from the NFS-e asked for.
std::vector<platform::test::ValorXml> ValoresDoPedido(const TNFSeGerada& n) {
  // The CNPJ is looked up with its own XPath, at any depth below IdentificacaoNfse and by local
  // name, so a wrapping element or a namespace prefix makes no difference. The count makes a
  // request with two cancellation blocks fail even when the first one holds the right values.
  return {{"InfPedidoCancelamento/IdentificacaoNfse/Numero", n.numeroNfse},
          {"string((//*[local-name()='IdentificacaoNfse']//*[local-name()='Cnpj'])[1])", n.cnpjPrestador},
          {"InfPedidoCancelamento/IdentificacaoNfse/CodigoMunicipio", n.codigoMunicipio},
          {"count(//*[local-name()='InfPedidoCancelamento'])", "1"}};
}

// The request without its signature, which changes with each run's certificate.
QString SemAssinatura(const QString& xml) {
  // The space or > required after the name keeps SignatureValue or SignatureMethod from being
  // taken for the start. The match is greedy and crosses line breaks, so it runs to the last
  // closing Signature tag; with two signatures, what stands between them would go too.
  static const QRegularExpression assinatura(QStringLiteral("<(\\w+:)?Signature[ >].*</(\\w+:)?Signature>"),
                                             QRegularExpression::DotMatchesEverythingOption);
  // remove() changes the string in place, so it works on a copy and the caller keeps the signed
  // text for the signature check.
  return QString(xml).remove(assinatura);
}

// Cancels two NFS-e with one object. The first call is checked in full, from the date read in the
// answer to the request file on disk; the second shows that the service object is kept while the
// file names follow the new number.
TEST_F(Cancelamento, BaseRequestIsSignedWhereTheSchemaWantsAndTheCallObjectIsReusedPerNfse) {
  LoopbackPeer peer(ServidorTls(nfse_teste::pki().servidorPem(), nfse_teste::pki().servidorKey(), true));
  std::mutex m;
  QStringList corpos;
  // The handler runs on a thread of the HTTP server, not on the test's, hence the lock around the
  // list of bodies. It gives the same confirmation to both calls.
  peer.srv->Post("/canc", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard l(m);
    corpos << QString::fromStdString(req.body);
    res.set_content(
        "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><CancelarNfseResposta>"
        "<Cancelamento><Confirmacao><Pedido/><DataHoraCancelamento>2026-12-20T10:30:00</DataHoraCancelamento>"
        "</Confirmacao></Cancelamento></CancelarNfseResposta></s:Body></s:Envelope>",
        "text/xml");
  });
  peer.iniciar();
  // The address is asked of the peer after it was started and goes into the configuration before
  // the canceller is created.
  configurar("URLCancelamento=" + peer.url("/canc") + "\r\nSoapActionCancelamento=urn:CancelarNfse");
  TnXMLDocument doc;
  TnCanceladorPtr c = NovoCancelador<TZuliCancelarNfseAbrasfGenerico>(1, FPasta.path(), &doc);

  const TRetornoWS r1 = c->Cancelar(nota());
  EXPECT_TRUE(r1.sucesso) << r1.mensagem.toStdString();
  // The expected moment is the DataHoraCancelamento of the answer above, 2026-12-20T10:30:00, so
  // it comes from the municipality's reply and not from the local clock.
  EXPECT_EQ(r1.dataCancelamento, QDateTime(QDate(2026, 12, 20), QTime(10, 30)));
  EXPECT_TRUE(r1.arquivo.endsWith("Cancelar_NFSE_202600000000042_response.xml")) << r1.arquivo.toStdString();
  EXPECT_TRUE(QFile::exists(r1.arquivo));
  // Kept to compare the pointers after the second call: the same address means the service was not
  // built anew for NFS-e 77.
  TWsdlServico* primeiro = c->PegarWsdlServicoCancelarNfse();

  const TRetornoWS r2 = c->Cancelar(nota("77"));
  EXPECT_EQ(c->PegarWsdlServicoCancelarNfse(), primeiro);
  EXPECT_TRUE(r2.arquivo.endsWith("Cancelar_NFSE_77_response.xml"));

  // An ASSERT, since the next check indexes the list and must not run when no body arrived.
  ASSERT_EQ(corpos.size(), 2);
  EXPECT_TRUE(corpos[0].contains("SOAPAction") || corpos[0].contains("CancelarNfseEnvio"));
  // The request is read back from the file the first call left. Its name holds the NFS-e number,
  // so the second call wrote to another file and did not replace it.
  const QString enviado = Nutilarquivo::LerArquivo(FPasta.filePath("Cancelar_NFSE_202600000000042_request.xml"));
  EXPECT_TRUE(platform::test::XmlIgualAoGolden("cancelamento/abrasf1.xml", SemAssinatura(enviado)));
  EXPECT_TRUE(platform::test::XmlTemValores(enviado, ValoresDoPedido(nota())));
  // The validator returns a list of errors, and an empty list means valid. The second call only
  // builds the failure text: GoogleTest evaluates what follows << only when the check fails.
  EXPECT_TRUE(ValidarXmlSchema(enviado, QStringLiteral(ZULI_XSD_DIR "/ABRASF/nfse.xsd")).isEmpty())
      << ValidarXmlSchema(enviado, QStringLiteral(ZULI_XSD_DIR "/ABRASF/nfse.xsd")).join('\n').toStdString();
  // The list names the signed elements, so this fails both when the signature is missing and when
  // it covers something other than InfPedidoCancelamento.
  EXPECT_EQ(nfse_teste::VerificarAssinaturas(enviado), QStringList{"InfPedidoCancelamento"});
}

TEST_F(Cancelamento, BaseReaderTellsConfirmationsFromMessagesAndUnknownAnswers) {
  // The cases fix what counts as a confirmation. The date may stand in DataHora or
  // DataHoraCancelamento, with or without a prefix, and with RetCancelamento or Cancelamento
  // around it. A Confirmacao with no date inside is an unknown error, and so is a dated one under
  // the foreign root Outra. A returned message is passed on as it came.
  const struct {
    const char* caso;
    const char* resposta;
    bool sucesso;
    const char* mensagem;
    QDateTime data;
  } casos[] = {
      {"mensagem de retorno",
       "<CancelarNfseResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E79</Codigo>"
       "<Mensagem>Nota já cancelada</Mensagem></MensagemRetorno></ListaMensagemRetorno></CancelarNfseResposta>",
       false,
       "Nota já cancelada",
       {}},
      {"RetCancelamento sem Cancelamento",
       "<x:CancelarNfseResposta xmlns:x=\"urn:x\"><x:RetCancelamento><x:NfseCancelamento><x:Confirmacao>"
       "<x:DataHora>2026-12-01T08:00:00</x:DataHora></x:Confirmacao></x:NfseCancelamento></x:RetCancelamento>"
       "</x:CancelarNfseResposta>",
       true, "", QDateTime(QDate(2026, 12, 1), QTime(8, 0))},
      {"Cancelamento/Confirmacao",
       "<CancelarNfseResposta><Cancelamento><Confirmacao><DataHoraCancelamento>2026-12-02T09:15:00"
       "</DataHoraCancelamento></Confirmacao></Cancelamento></CancelarNfseResposta>",
       true, "", QDateTime(QDate(2026, 12, 2), QTime(9, 15))},
      {"confirmação vazia",
       "<CancelarNfseResposta><Cancelamento><Confirmacao/></Cancelamento></CancelarNfseResposta>",
       false,
       "Erro desconhecido",
       {}},
      {"outra resposta",
       "<Outra><Confirmacao><DataHora>2026-12-01</DataHora></Confirmacao></Outra>",
       false,
       "Erro desconhecido",
       {}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TnXMLDocument doc;
    const TRetornoWS r =
        TZuliCancelarNfseAbrasfGenerico::LerRespostaCancelamento(QString::fromUtf8(caso.resposta), doc);
    EXPECT_EQ(r.sucesso, caso.sucesso);
    EXPECT_EQ(r.mensagem, QString::fromUtf8(caso.mensagem));
    // In the failing cases the table holds a default QDateTime, so the reader must leave the date
    // unset as well.
    EXPECT_EQ(r.dataCancelamento, caso.data);
  }
  TnXMLDocument doc;
  // Text that is not XML gives a failed result, not an exception. Only the start of the message is
  // compared, which leaves room for details after it.
  const TRetornoWS ilegivel = TZuliCancelarNfseAbrasfGenerico::LerRespostaCancelamento("<Cancelar", doc);
  EXPECT_FALSE(ilegivel.sucesso);
  EXPECT_TRUE(ilegivel.mensagem.startsWith("A resposta da prefeitura não pôde ser lida"))
      << ilegivel.mensagem.toStdString();
}

TEST_F(Cancelamento, BaseSendsNothingWithoutAnNfseNumber) {
  configurar("URLCancelamento=https://127.0.0.1:1/nada");
  TnCanceladorPtr c = NovoCancelador<TZuliCancelarNfseAbrasfGenerico>(1, FPasta.path(), nullptr);
  // Two spaces count as no number. The exception has to come before any file is written, which the
  // empty folder on the next line proves.
  EXPECT_THROW(c->Cancelar(nota("  ")), ENumeroNFSe);
  EXPECT_TRUE(QDir(FPasta.path()).entryList(QDir::Files).isEmpty());
}

// A provider's canceller that answers what the test set and keeps the request.
class CanceladorStub : public TnCanceladorNfse {
 public:
  TnCanceladorNfseResponse resposta;
  // The stub is moved into the adapter, so the request is copied out to an optional that the test
  // owns. While that optional is empty, Exec has not run; a null pointer means the test does not
  // want the request.
  std::optional<TnCanceladorNfseRequest>* visto = nullptr;
  TnCanceladorNfseResponse Exec(const TnCanceladorNfseRequest& req) override {
    if (visto) *visto = req;
    return resposta;
  }
};

// Runs the adapter once per provider answer and checks both directions: the result and file made
// from the answer, and the request made from the NFS-e and the office.
TEST_F(Cancelamento, AdapterFillsTheRequestAndMapsTheProvidersAnswer) {
  configurar("Usuario=ilha");
  // An empty extension falls back to xml, while "txt" and ".json" each end up with a single dot. A
  // mere request for cancellation still counts as success but carries status 3. Of several errors
  // only the first becomes the message, so "Outro" is not expected.
  const struct {
    const char* caso;
    bool sucesso, somenteSolicitacao;
    QStringList erros;
    const char* extensao;
    const char* status;
    const char* mensagem;
    const char* arquivo;
  } casos[] = {
      {"cancelada", true, false, {}, "", "", "", "Cancelar_Nfse_202600000000042.xml"},
      {"apenas solicitada", true, true, {}, "txt", "3", "", "Cancelar_Nfse_202600000000042.txt"},
      {"recusada",
       false,
       false,
       {"Prazo vencido", "Outro"},
       ".json",
       "",
       "Prazo vencido",
       "Cancelar_Nfse_202600000000042.json"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    std::optional<TnCanceladorNfseRequest> visto;
    auto stub = std::make_unique<CanceladorStub>();
    // Has to be wired before the stub is moved into the adapter further down.
    stub->visto = &visto;
    stub->resposta.Sucesso = caso.sucesso;
    stub->resposta.SomenteSolicitacao = caso.somenteSolicitacao;
    stub->resposta.Erros = caso.erros;
    stub->resposta.ExtensaoArquivo = QString::fromLatin1(caso.extensao);
    stub->resposta.Conteudo = QStringLiteral("Protocolo 99 | cancelamento %1").arg(caso.caso);
    // The same date is set in each case, and the check below expects it back in each, the refusal
    // included.
    stub->resposta.DataCancelamento = QDateTime(QDate(2026, 12, 3), QTime(11, 0));
    TZuliDPCancelarNfseObj a(1, FPasta.path(), nullptr, std::move(stub));
    const TRetornoWS r = a.Cancelar(nota());
    EXPECT_EQ(r.sucesso, caso.sucesso);
    EXPECT_EQ(r.status, QString::fromLatin1(caso.status));
    EXPECT_EQ(r.mensagem, QString::fromUtf8(caso.mensagem));
    EXPECT_EQ(r.dataCancelamento, QDateTime(QDate(2026, 12, 3), QTime(11, 0)));
    EXPECT_EQ(r.arquivo, QDir(FPasta.path()).filePath(QString::fromLatin1(caso.arquivo)));
    // The provider's content is not XML here and must reach the file unchanged, whatever the
    // extension. The refused case writes its file too, so the answer can be consulted afterwards.
    EXPECT_EQ(Nutilarquivo::LerArquivo(r.arquivo), QStringLiteral("Protocolo 99 | cancelamento %1").arg(caso.caso));
    // Stops the test if Exec was never reached, since the lines below dereference the optional.
    ASSERT_TRUE(visto);
    EXPECT_EQ(visto->CodigoEscrit, 1);
    // The office's municipality comes from its registration and the next one from the NFS-e; both
    // are 4205407 in this data.
    EXPECT_EQ(visto->CodigoMunicipioEscrit, "4205407");
    EXPECT_EQ(visto->CodigoMunicipioNota, "4205407");
    EXPECT_EQ(visto->CnpjEscrit, "11222333000181");
    EXPECT_EQ(visto->InscrMunicipalEscrit, "12345");
    EXPECT_EQ(visto->NfseResumo.NfseNumero, "202600000000042");
    // The RPS number is text in the NFS-e and a number in the request: "5" becomes 5. The next
    // test covers text that cannot be converted.
    EXPECT_EQ(visto->NfseResumo.NumeroNS, 5);
    EXPECT_EQ(visto->NfseResumo.SerieNS, "A");
    EXPECT_EQ(visto->NfseResumo.CodigoVerif, "AB12-CD");
    EXPECT_EQ(visto->PastaLogs, FPasta.path());
    ASSERT_NE(visto->CfgNfse, nullptr);
  }
}

TEST_F(Cancelamento, AdapterRefusesBlankNumbersAndRpsNumbersThatAreNotWhole) {
  bool chamado = false;
  class Contador : public TnCanceladorNfse {
   public:
    // Points to a flag in the test, because the adapter owns the counter once it is constructed.
    bool* chamado;
    explicit Contador(bool* c) : chamado(c) {}
    TnCanceladorNfseResponse Exec(const TnCanceladorNfseRequest&) override {
      *chamado = true;
      return {};
    }
  };
  TZuliDPCancelarNfseObj a(1, FPasta.path(), nullptr, std::make_unique<Contador>(&chamado));
  // A blank number is answered with a failed result that names RPS and series, where the ABRASF
  // base throws ENumeroNFSe. The provider must not have been called.
  const TRetornoWS r = a.Cancelar(nota("   "));
  EXPECT_FALSE(r.sucesso);
  EXPECT_EQ(r.mensagem, "RPS nº 5 série A não possui o número de NFS-e informado no complemento");
  EXPECT_FALSE(chamado);

  TNFSeGerada n = nota();
  n.numeroRps = QStringLiteral("5A");
  // "5A" begins with a digit but is not a whole number, so it has to be refused and not cut down
  // to 5. The flag is still false after both refusals, which gives the later check for true its
  // meaning.
  EXPECT_THROW(a.Cancelar(n), Error);
  EXPECT_FALSE(chamado);

  // A number that would name a file elsewhere stays inside the log folder.
  a.Cancelar(nota("../../x"));
  EXPECT_TRUE(chamado);
  // Each of the six characters of "../../" turns into an underscore. With the one that already
  // ends "Cancelar_Nfse_" that makes seven before the x, and no separator is left to lead out of
  // the folder.
  EXPECT_TRUE(QFile::exists(FPasta.filePath("Cancelar_Nfse_______x.xml")));
}

// Registers a stub under a provider's class name and asks the factory for system 154, which has to
// find it by that name. SetUp left no configuration row, and the cancellation still succeeds
// through the adapter.
TEST_F(Cancelamento, FactoryWrapsAProvidersCancellerInTheAdapter) {
  const ObjetoNfseRegistrar eddy(QStringLiteral("TnCanceladorNfseEddyData"), FabricaCanceladorNfse([] {
                                   auto s = std::make_unique<CanceladorStub>();
                                   s->resposta.Sucesso = true;
                                   return std::unique_ptr<TnCanceladorNfse>(std::move(s));
                                 }));
  TnXMLDocument doc;
  TnCanceladorPtr c = TnNfseFactory::PegarClasseCancelarNfse(154, 1, FPasta.path(), &doc);
  // dynamic_cast gives null for any other canceller type, so the ASSERT below guards the uses of
  // the pointer.
  auto* a = dynamic_cast<TZuliDPCancelarNfseObj*>(c.get());
  ASSERT_NE(a, nullptr);
  // Shows that the adapter holds the object made by the registered function and not some other
  // canceller.
  EXPECT_NE(dynamic_cast<CanceladorStub*>(a->Cancelador()), nullptr);
  EXPECT_TRUE(a->Cancelar(nota()).sucesso);
}

// A variant whose request is built for an NFS-e without calling anyone.
template <class T>
class Exposto : public T {
 public:
  // Office 1, an empty folder and no document are enough, since only the building of the request
  // is exercised.
  Exposto() : T(1, QString(), nullptr) {}
  QString Montar(const TNFSeGerada& n) {
    // The NFS-e must be set first, because MontarXMLCancelamento takes no argument and works from
    // this member. The this-> is needed because T is a template parameter: without it the compiler
    // would not look for the name in the base.
    this->FNFSeGerada = n;
    return this->MontarXMLCancelamento();
  }
};

// Each variant's request goes through the same checks: golden file, required values and one
// signature over InfPedidoCancelamento. The schema check is added where the table asks for it.
TEST_F(Cancelamento, EachVariantWritesItsRequestSignedAndValid) {
  const auto montar = [](auto&& v, const TNFSeGerada& n) { return v.Montar(n); };
  TNFSeGerada n = nota("202600000000042");
  // The point in the registration tests how each variant writes it. ValoresDoPedido does not look
  // at this field, so only the golden files cover it.
  n.inscricaoMunicipal = QStringLiteral("123.45");
  const struct {
    const char* golden;
    // A function rather than a finished string, so each request is built inside the loop, under
    // the SCOPED_TRACE that names its variant. They capture n by reference and see the
    // registration changed above.
    std::function<QString()> pedido;
    bool esquema;  // against ABRASF/nfse_v2_01.xsd
  } casos[] = {
      {"pr0350", [&] { return montar(Exposto<TZuliCancelarNfsePR0350>(), n); }, false},
      {"coplan", [&] { return montar(Exposto<TZuliCancelarNfseCoplan>(), n); }, true},
      {"govdigital", [&] { return montar(Exposto<TZuliCancelarNfseGovDigitalWS>(), n); }, true},
      {"dbseller", [&] { return montar(Exposto<TZuliCancelarNfseDBSeller>(), n); }, false},
      {"issweb", [&] { return montar(Exposto<TZuliCancelarNfseIssWeb>(), n); }, true},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.golden);
    const QString pedido = caso.pedido();
    EXPECT_TRUE(platform::test::XmlIgualAoGolden(QStringLiteral("cancelamento/%1.xml").arg(caso.golden),
                                                 SemAssinatura(pedido)));
    EXPECT_TRUE(platform::test::XmlTemValores(pedido, ValoresDoPedido(n)));
    EXPECT_EQ(nfse_teste::VerificarAssinaturas(pedido), QStringList{"InfPedidoCancelamento"});
    if (caso.esquema) {
      const QStringList erros = ValidarXmlSchema(pedido, QStringLiteral(ZULI_XSD_DIR "/ABRASF/nfse_v2_01.xsd"));
      EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    }
  }
}

TEST_F(Cancelamento, VariantEnvelopesCarryTheRequestAndEscapeTheLogin) {
  // Begins with an XML declaration, which XML allows only at the start of a document, so an
  // envelope cannot simply paste this text in as child elements.
  const QString pedido = QStringLiteral("<?xml version=\"1.0\"?><CancelarNfseEnvio/>");
  const QString pr0350 = TWsdlServicoCancelarNfsePR0350::MontarEnvelope(pedido);
  EXPECT_TRUE(pr0350.contains("CancelarNfseV3")) << pr0350.toStdString();
  // This envelope carries the request as escaped text, not as elements.
  EXPECT_TRUE(pr0350.contains("&lt;CancelarNfseEnvio/&gt;"));
  // The sequence ]]> ends a CDATA section in XML, so this request would break an envelope that
  // wrapped it in one unchanged. It has to parse and give back exactly the same text.
  const QString coplan = TnWsdlCoplanCancelamento::MontarEnvelope(QStringLiteral("<a>]]></a>"));
  EXPECT_NO_THROW(TnXMLDocument().LoadFromXML(coplan));
  EXPECT_EQ(TnXmlUtils::GetTextTag(coplan, TnXmlUtils::X({"nfseDadosMsg"})), "<a>]]></a>");
  const QString issweb = TZuliCancelarNfseIssWeb::MontarTemplate("ilha", "a&b<c");
  EXPECT_TRUE(issweb.contains("<password>a&amp;b&lt;c</password>"));
  // Feeds the login template to the generic service and checks that the finished message still
  // parses with both the escaped password and the request in it.
  TWsdlServicoGenerico g("https://x", {}, issweb, {}, {}, {}, {}, false);
  EXPECT_NO_THROW(TnXMLDocument().LoadFromXML(g.MontarMensagem(pedido)));

  // The password never travels over plain HTTP.
  configurar("URLCancelamento=http://127.0.0.1:1/canc\r\nUsuario=ilha");
  TnCanceladorPtr c = NovoCancelador<TZuliCancelarNfseIssWeb>(1, FPasta.path(), nullptr);
  // The address is plain http, so the call has to end in ECancelarNfse instead of sending the
  // login.
  EXPECT_THROW(c->Cancelar(nota()), ECancelarNfse);
}

TEST_F(Cancelamento, ConamSendsItsOwnDataAndReadsItsOwnAnswer) {
  TNFSeGerada n = nota();
  // The code "AB12-CD" has no bar, so series and value are both left empty. Their elements are
  // still written.
  const QString sem = TZuliCancelarNfseConam::MontarEnvelope(n, "u1", "c1");
  EXPECT_TRUE(sem.contains("<SerieNota></SerieNota>")) << sem.toStdString();
  EXPECT_TRUE(sem.contains("<ValorNota></ValorNota>"));
  EXPECT_TRUE(sem.contains("<CodigoUsuario>u1</CodigoUsuario><CodigoContribuinte>c1</CodigoContribuinte>"));
  // Here the verification code carries two values split by a bar: " E1|150.00 " yields the series
  // E1 and the value 150.00, with the outer spaces dropped.
  n.codigoVerificacao = QStringLiteral(" E1|150.00 ");
  const QString com = TZuliCancelarNfseConam::MontarEnvelope(n, "u1", "c&1");
  EXPECT_TRUE(com.contains("<SerieNota>E1</SerieNota>"));
  EXPECT_TRUE(com.contains("<ValorNota>150.00</ValorNota>"));
  EXPECT_TRUE(com.contains("<CodigoContribuinte>c&amp;1</CodigoContribuinte>"));
  EXPECT_NO_THROW(TnXMLDocument().LoadFromXML(com));

  // Success depends on the text of Retorno. On false the Description is used when there is one and
  // a general message otherwise; an unclosed document gives a failed result, not an exception.
  const struct {
    const char* resposta;
    bool sucesso;
    const char* mensagem;
  } casos[] = {
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r><Retorno>true</Retorno></r>", true, ""},
      {"<r><Retorno>false</Retorno><Messages><Message><Id>1</Id><Description>Nota já cancelada</Description>"
       "</Message></Messages></r>",
       false, "Nota já cancelada"},
      {"<r><Retorno>false</Retorno></r>", false, "Erro desconhecido"},
      {"<r>", false, "A resposta da prefeitura não pôde ser lida"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.resposta);
    const TRetornoWS r = TZuliCancelarNfseConam::LerResposta(QString::fromUtf8(caso.resposta));
    EXPECT_EQ(r.sucesso, caso.sucesso);
    // A success must have an empty message. For failures the start is enough, as the unreadable
    // answer may add details after the fixed text.
    EXPECT_TRUE(caso.sucesso ? r.mensagem.isEmpty() : r.mensagem.startsWith(QString::fromUtf8(caso.mensagem)))
        << r.mensagem.toStdString();
  }
  // An unknown number is not sent, as with every other canceller.
  TnCanceladorPtr c = NovoCancelador<TZuliCancelarNfseConam>(1, FPasta.path(), nullptr);
  // No configuration row was written in this test, so the blank number has to be refused with
  // ENumeroNFSe without one.
  EXPECT_THROW(c->Cancelar(nota(" ")), ENumeroNFSe);
}

// A plain TEST, because looking up messages needs no database or office. The identifiers are
// strings, so the compiler would not notice one that has no text behind it.
TEST(MensagensCancelamentoNfse, IdentifiersHaveTexts) {
  for (const char* id :
       {"ZuliSCancelarObjSemNumeroNfse", "ZuliSCancelarObjSemCancelador", "ZuliSCancelarObjRpsInvalido"})
    EXPECT_TRUE(Vdconsts::existe(id)) << id;
}

}  // namespace

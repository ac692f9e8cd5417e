// The ABRASF web-service chain against a loopback municipality: batches of
// a limit, signatures checked by the xmlsec library, the schema, protocol rows,
// follow-up queries on the installed clock, and every kind of answer.
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/files.h>
#include <platform/messages.h>
#include <platform/settings.h>
#include <platform/xml.h>

#include <functional>
#include <mutex>

#include "ZuliDPGerarArqRPSAbrasfWS.h"
#include "ZuliDPGerarArqRPSBase.h"
#include "consulta_espia.h"
#include "loopback_peer.h"
#include "rps_fixture.h"

using namespace platform;
using platform::test::LoopbackPeer;
using platform::test::ServidorTls;

namespace {

const QString NsLote = QStringLiteral("http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd");

// The chain as a provider derives from it, counting the certificate choices.
class GeradorGenerico : public TZuliDPGerarArqRPSAbrasfWSGenerico {
 public:
  using TZuliDPGerarArqRPSAbrasfWSGenerico::FCtx;
  using TZuliDPGerarArqRPSAbrasfWSGenerico::FPref;
  // Static, so one tally covers each instance the fixture creates. SetUp sets it back to 0, which
  // lets a test read it as the number of choices in its own run.
  inline static int escolhas = 0;
  // Counts first and then defers to the real choice, so the chain under test still runs with the
  // certificate it would have picked anyway.
  QString EscolherCertificado() override {
    ++escolhas;
    return TZuliDPGerarArqRPSAbrasfWSGenerico::EscolherCertificado();
  }
};

class GeradorSincrono : public GeradorGenerico {
 public:
  // The flag is set at construction, before Executar can read it. It is the one difference from
  // GeradorGenerico.
  GeradorSincrono() { FEhSincrono = true; }
};

// A clock whose pauses are instant and recorded.
class RelogioTeste : public Clock {
 public:
  // A fixed start makes times repeatable. Time moves only when sleepFor is called or a test
  // assigns a new value.
  QDateTime agora{QDate(2024, 3, 10), QTime(10, 0)};
  QDateTime now() const override { return agora; }
  // A pause moves the clock by its full length without blocking, so a wait of 1000 ms shows up as
  // exactly 1000 ms between two readings of now().
  void sleepFor(int ms) override { agora = agora.addMSecs(ms); }
};

// The follow-up query, seen from outside: when and for which lot.
using zuli::test::ConsultaEspia;
using zuli::test::Consultas;

// The service returns its result as text inside an element, so the inner XML must be escaped or it
// would be parsed as part of the envelope.
QString Escapar(const QString& xml) { return xml.toHtmlEscaped(); }

// The body is inserted as it is given. Callers escape any nested document themselves and leave the
// SOAP elements unescaped.
QString Envelope(const QString& corpo) {
  return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" + corpo +
         "</soap:Body></soap:Envelope>";
}

// The protocol is built from the lot number, lot 20 giving PROT20, so a stored row shows which
// answer it came from.
QString RespostaProtocolo(const QString& lote) {
  return Envelope("<RecepcionarLoteRpsResponse><outputXML>" +
                  Escapar("<EnviarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><NumeroLote>" + lote +
                          "</NumeroLote><DataRecebimento>2024-03-10T10:00:00</DataRecebimento><Protocolo>PROT" + lote +
                          "</Protocolo></EnviarLoteRpsResposta>") +
                  "</outputXML></RecepcionarLoteRpsResponse>");
}

// A municipality on loopback TLS: records each request and answers with `responder`.
struct Prefeitura {
  struct Resposta {
    int status = 200;
    QString corpo;
  };
  LoopbackPeer peer{ServidorTls(nfse_teste::pki().servidorPem(), nfse_teste::pki().servidorKey(), true)};
  // The handler runs on the server's threads, so the lock covers both the recording of a request
  // and the call to responder.
  std::mutex m;
  // Kept in order of arrival, so index p is the request of batch p. The tests read it once
  // Executar has returned.
  QStringList pedidos;
  // Left unset, each request is accepted with a protocol for its own lot. A test that needs
  // another answer assigns it before calling Executar, and it runs with the mutex held.
  std::function<Resposta(const QString& pedido)> responder;

  // The route is registered before the peer starts, so no request can arrive without a handler.
  // The handler captures this, which ties it to the lifetime of the object.
  Prefeitura() {
    peer.srv->Post("/ws", [this](const httplib::Request& req, httplib::Response& res) {
      const QString pedido = QString::fromStdString(req.body);
      Resposta r;
      {
        std::lock_guard l(m);
        pedidos << pedido;
        r = responder ? responder(pedido) : Resposta{200, RespostaProtocolo(Lote(pedido))};
      }
      res.status = r.status;
      res.set_content(r.corpo.toStdString(), "text/xml");
    });
    peer.iniciar();
  }
  // Works on a whole request as well as on the batch cut out by Lote_, because it looks for
  // NumeroLote under LoteRps wherever the caller starts.
  static QString Lote(const QString& pedido) {
    return TnXmlUtils::GetTextTag(pedido, TnXmlUtils::X({"LoteRps", "NumeroLote"}));
  }
  // The batch the request carries, byte for byte as it came.
  static QString Lote_(const QString& pedido) {
    // Cuts the text instead of writing out a parsed tree again, so the signatures are checked over
    // what was sent. The slice runs from the opening tag through the closing one, and a null
    // string comes back if either is absent.
    const qsizetype i = pedido.indexOf("<EnviarLoteRpsEnvio");
    const QString fim = QStringLiteral("</EnviarLoteRpsEnvio>");
    const qsizetype j = pedido.indexOf(fim, i);
    return i < 0 || j < 0 ? QString() : pedido.mid(i, j + fim.size() - i);
  }
};

// Fixture that runs the real generator against the fake municipality. A test creates a Prefeitura,
// points the office at it with configurar, inserts notes, builds a generator for a range and a
// first lot, and then calls Executar. Results are read from the recorded requests, the protocol
// rows, the spy's calls and the message tree.
class CadeiaWs : public zuli::test::BaseRps {
 protected:
  // This static method hides the one in BaseRps, so the base version has to be called by name.
  static void SetUpTestSuite() {
    BaseRps::SetUpTestSuite();
    nfse_teste::UsarCertificados();
    UsarEsquemas(QStringLiteral(ZULI_XSD_DIR));
  }
  // Clears what outlives a single test: the static counters and the configuration rows. Without
  // this a test could see the queries or settings of the one before it.
  void SetUp() override {
    BaseRps::SetUp();
    TnUtilNFSE::EsquecerCertificado();
    Consultas::chamadas.clear();
    GeradorGenerico::escolhas = 0;
    FConexao->ExecuteDirect("DELETE FROM CFGNFSE");
    FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = NULL");
    // Puts back the municipality code that the batches-of-three test replaces with 4314902. The
    // row is found by CODIGOMUNIC, which that test leaves alone.
    FConexao->ExecuteDirect("UPDATE MUNICIPIO SET SISTEMANFSE = 13, CODIGORAIS = 8105 WHERE CODIGOMUNIC = 8105");
  }
  // Links office 1 to configuration 1. The settings are name=value lines split by CRLF, and
  // ElementoRespostaEnvio names outputXML, the element where the fake answers put their escaped
  // document, so the two have to change together.
  void configurar(const QString& url) {
    FConexao->ExecuteDirect(
        "INSERT INTO CFGNFSE (CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE, SENHA, CONFIGURACOES) VALUES (1, 'Teste', '2',"
        " NULL, ?)",
        {"URLEnvio=" + url + "\r\nSoapActionEnvio=urn:RecepcionarLoteRps\r\nElementoRespostaEnvio=outputXML"});
    FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = 1 WHERE CODIGOESCRIT = 1");
  }
  // Creates notes 1 to quantas in series A for client 7, one item of 100.00 each. Each also gets
  // its complement row, the one in which the synchronous test later looks for the NFS-e number.
  void notas(int quantas) {
    for (int n = 1; n <= quantas; ++n) {
      nota("A", n, 7, {{1, "100.00", nullptr, nullptr, "1", "0101"}});
      FConexao->ExecuteDirect(
          "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO, OPTANTESIMPLESNACIONAL,"
          " INCENTIVADORCULTURAL) VALUES (1, 'A', ?, 51, '0', '0')",
          {n});
    }
  }
  // The type parameter lets a test pick the synchronous variant. The last argument is the number
  // of the first lot, and later batches count up from it.
  template <class G = GeradorGenerico>
  std::unique_ptr<G> gerador(int inicio, int fim, int lote) {
    return BaseRps::gerador<G>("A", inicio, fim, lote);
  }
  // Gives one string per row in lot order, such as 20:PROT20:1-50 for lot 20 covering notes 1 to
  // 50. The protocol is trimmed so that column padding cannot upset the comparison.
  QStringList protocolos() {
    QStringList r;
    auto ds = Nutildb::ExecutarSQL(
        "SELECT NUMEROLOTERPS, PROTOCOLORECEB, NUMERONSINICIO, NUMERONSFIM FROM LOTERPSPROTOCOLO ORDER BY 1");
    for (ds->first(); !ds->eof(); ds->next())
      r << QStringLiteral("%1:%2:%3-%4")
               .arg(ds->field(0).asString(), ds->field(1).asString().trimmed(), ds->field(2).asString(),
                    ds->field(3).asString());
    return r;
  }
  // Registers the spy under the name of the query class, so that a follow-up query created by that
  // name is recorded in Consultas::chamadas.
  const ClassRegistrar consulta{
      {.name = "TZuliDPConsultarLoteRPSBase", .kind = "DP", .create = fabrica<ConsultaEspia>}};
  // Declared before the guard on purpose: members are destroyed in reverse order, so the clock
  // outlives the guard that refers to it.
  RelogioTeste relogio;
  ClockGuard guarda{relogio};
};

// Covers the whole accepted path: 120 notes starting at lot 20 must become lots 20, 21 and 22 with
// 50, 50 and 20 RPS.
TEST_F(CadeiaWs, ARangeGoesInBatchesOfFiftyEachSignedValidProtocolledAndQueried) {
  Prefeitura pref;
  configurar(pref.peer.url("/ws"));
  notas(120);
  auto g = gerador(1, 120, 20);
  g->Executar();
  const QString texto = g->GetMsgTreeLista()->toText();
  // Stops the test on a wrong count, since the loop below indexes three requests. The message tree
  // is printed to show why a batch went missing.
  ASSERT_EQ(pref.pedidos.size(), 3) << texto.toStdString();
  EXPECT_EQ(GeradorGenerico::escolhas, 1) << "one certificate choice for the run";
  const int esperados[] = {50, 50, 20};
  for (int p = 0; p < 3; ++p) {
    SCOPED_TRACE(p);
    const QString lote = Prefeitura::Lote_(pref.pedidos[p]);
    EXPECT_EQ(Prefeitura::Lote(lote), QString::number(20 + p));
    // The validator returns a list of messages, so an empty joined text means that the batch fits
    // the schema.
    EXPECT_EQ(ValidarXmlSchema(lote, QStringLiteral(ZULI_XSD_DIR "/ABRASF/nfse.xsd")).join('\n').toStdString(), "");
    TnXMLDocument doc;
    doc.LoadFromXML(lote);
    const XmlNode raiz = doc.DocumentElement();
    const auto rps = TnXmlUtils::SelectNodes(raiz, TnXmlUtils::X({"ListaRps", "Rps"}));
    ASSERT_EQ(rps.size(), esperados[p]);
    // Each RPS signs its InfRps right after it; the batch's signature follows LoteRps.
    for (const XmlNode& r : rps) {
      const QList<XmlNode> filhos = r.ChildElements();
      // Exactly two children are expected, the signed element and its signature. The reference
      // must be # followed by that element's id, which ties each signature to its own RPS.
      ASSERT_EQ(filhos.size(), 2);
      EXPECT_EQ(filhos[1].LocalName(), "Signature");
      EXPECT_EQ(TnXmlUtils::GetText(filhos[1], ".//*[local-name()='Reference']/@URI"), "#" + filhos[0].Attribute("id"));
    }
    // Signatures are picked by document order: in a batch of 50, positions 1 to 50 belong to the
    // RPS and 51 to the lot. The samples are therefore 1, 25, 50 and 51, or 1, 10, 20 and 21 in
    // the last batch.
    const QList<XmlNode> topo = raiz.ChildElements();
    ASSERT_EQ(topo.size(), 2);
    EXPECT_EQ(topo[1].LocalName(), "Signature");
    // The batch's signature, the last, and a sample of the RPS ones.
    for (int posicao : {1, esperados[p] / 2, esperados[p], esperados[p] + 1})
      EXPECT_EQ(
          nfse_teste::VerificarAssinaturas(lote, QStringLiteral("(//*[local-name()='Signature'])[%1]").arg(posicao)),
          QStringList{posicao > esperados[p] ? "LoteRps" : "InfRps"})
          << posicao;
  }
  EXPECT_EQ(protocolos(), (QStringList{"20:PROT20:1-50", "21:PROT21:51-100", "22:PROT22:101-120"}));
  ASSERT_EQ(Consultas::chamadas.size(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Consultas::chamadas[i].second, 20 + i);
  // Measured on the test clock, so the second between queries has to come from a recorded pause
  // and not from slow execution.
  EXPECT_GE(Consultas::chamadas[0].first.msecsTo(Consultas::chamadas[1].first), 1000);
  EXPECT_GE(Consultas::chamadas[1].first.msecsTo(Consultas::chamadas[2].first), 1000);
  // The office keeps the last number used, not the next free one: 20 + 3 - 1 = 22.
  EXPECT_EQ(NumeroLote(), 22);
}

TEST_F(CadeiaWs, TheOfficeOf4314902SendsBatchesOfThree) {
  Prefeitura pref;
  configurar(pref.peer.url("/ws"));
  FConexao->ExecuteDirect("UPDATE MUNICIPIO SET CODIGORAIS = 4314902 WHERE CODIGOMUNIC = 8105");
  notas(120);
  auto g = gerador(1, 120, 1);
  g->Executar();
  // 120 notes in groups of 3 make 40 requests. Starting at lot 1, the last lot number is also 40.
  EXPECT_EQ(pref.pedidos.size(), 40);
  EXPECT_EQ(NumeroLote(), 40);
  EXPECT_EQ(protocolos().size(), 40);
}

TEST_F(CadeiaWs, TheListIsSignedByNameUnderAnotherPrefixAndWhateverComesBeforeIt) {
  GeradorGenerico g;
  g.DataModuleCreate();
  g.Param("pCodigoEscrit").SetAsString("1");
  // The prefix forms the element names that the signer looks for, here LoteDps, ListaDps and
  // InfDps.
  g.FPref = "Dps";
  // A header of two more elements: the list is no longer the fifth child.
  const QString xml =
      "<EnviarLoteDpsEnvio xmlns=\"urn:teste\"><LoteDps id=\"L1\"><Cabecalho/><Versao>1</Versao><NumeroLote>1"
      "</NumeroLote><Cnpj>1</Cnpj><InscricaoMunicipal>2</InscricaoMunicipal><QuantidadeDps>2</QuantidadeDps>"
      "<ListaDps><Dps><InfDps id=\"D1\"><Numero>1</Numero></InfDps></Dps><Dps><InfDps id=\"D2\"><Numero>2</Numero>"
      "</InfDps></Dps></ListaDps></LoteDps></EnviarLoteDpsEnvio>";
  // With false as the third argument both the list items and the lot are signed. With true, as
  // further down, only the lot is.
  const QString assinado = g.AssinarRpsELote(xml, nfse_teste::pki().clientePfx(), false, QString());
  TnXMLDocument doc;
  doc.LoadFromXML(assinado);
  QStringList uris;
  for (const XmlNode& r : TnXmlUtils::SelectNodes(doc.DocumentElement(), "//*[local-name()='Reference']"))
    uris << r.Attribute("URI");
  // References are read in document order, so this also fixes the place of each signature: the two
  // items inside the list, then the lot after them.
  EXPECT_EQ(uris, (QStringList{"#D1", "#D2", "#L1"}));
  EXPECT_EQ(XmlSigner::verificar(assinado), 3);
  // Signing the lot alone leaves the list as it was.
  const QString soLote = g.AssinarRpsELote(xml, nfse_teste::pki().clientePfx(), true, QString());
  EXPECT_EQ(soLote.count("</Signature>"), 1);
}

// Answers that accept nothing: each reported, no protocol row, no query.
TEST_F(CadeiaWs, AnswersThatAcceptNothingAreReportedAndKeepNoProtocol) {
  const QString recusa = Envelope(
      "<RecepcionarLoteRpsResponse><outputXML>" +
      Escapar("<EnviarLoteRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo><Mensagem>RPS "
              "duplicado</Mensagem></MensagemRetorno><MensagemRetorno><Codigo>E20</Codigo><Mensagem>CNPJ "
              "inválido</Mensagem><Correcao>Corrija</Correcao></MensagemRetorno></ListaMensagemRetorno>"
              "</EnviarLoteRpsResposta>") +
      "</outputXML></RecepcionarLoteRpsResponse>");
  // Sent with status 500 in the table below, so the fault's code and text must reach the user even
  // though the HTTP exchange failed.
  const QString falha = Envelope(
      "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Servico indisponivel</faultstring></soap:Fault>");
  const QString semProtocolo =
      Envelope("<RecepcionarLoteRpsResponse><outputXML>" +
               Escapar("<EnviarLoteRpsResposta><NumeroLote>5</NumeroLote></EnviarLoteRpsResposta>") +
               "</outputXML></RecepcionarLoteRpsResponse>");
  // The envelope itself is well formed, but once unescaped the content is a sentence ending in a
  // bare < and cannot be read as a batch answer.
  const QString ilegivel =
      Envelope("<RecepcionarLoteRpsResponse><outputXML>Erro interno &lt;</outputXML></RecepcionarLoteRpsResponse>");
  // Each case gives the answer, the fragments its report must contain and the lot number expected
  // afterwards, which is 5 unless the case says 4.
  const struct {
    const char* caso;
    Prefeitura::Resposta resposta;
    QStringList linhas;
    // A refusal consumes its lot; a failed exchange ends the run before that.
    qint64 loteAoFim = 5;
  } casos[] = {
      {"recusa",
       {200, recusa},
       {"[Erro] O sistema da prefeitura recusou o lote RPS devido a 2 problema(s).", "E10", "RPS duplicado", "E20",
        "Corrija", "Envio_Lote_5_response.xml"}},
      {"falha SOAP", {500, falha}, {"soap:Server", "Servico indisponivel"}, 4},
      {"HTTP 500", {500, "<html>erro</html>"}, {"500"}, 4},
      {"sem protocolo",
       {200, semProtocolo},
       {"não traz mensagens nem o protocolo de recebimento", "Envio_Lote_5_response.xml"}},
      {"ilegivel", {200, ilegivel}, {"não é um retorno de envio de lote RPS reconhecido", "Envio_Lote_5_response.xml"}},
  };
  notas(2);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    FConexao->ExecuteDirect("DELETE FROM CFGNFSE");
    // Starting from 4 while asking for lot 5 makes the two outcomes distinct: 5 at the end means
    // the lot was consumed, 4 that it was not.
    FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET NUMEROLOTE = 4 WHERE CODIGOESCRIT = 1");
    Consultas::chamadas.clear();
    // A new municipality for each case starts with an empty request list, so the count of 1 below
    // belongs to this case alone.
    Prefeitura pref;
    pref.responder = [&c](const QString&) { return c.resposta; };
    configurar(pref.peer.url("/ws"));
    auto g = gerador(1, 2, 5);
    QString texto;
    // Some failures are left in the message tree and others are thrown as Error. Both end up in
    // texto, so the same checks serve all the cases.
    try {
      g->Executar();
      texto = g->GetMsgTreeLista()->toText();
    } catch (const Error& e) {
      texto = e.mensagem();
    }
    EXPECT_EQ(pref.pedidos.size(), 1);
    for (const QString& l : c.linhas) EXPECT_TRUE(texto.contains(l)) << l.toStdString() << "\n" << texto.toStdString();
    EXPECT_TRUE(protocolos().isEmpty());
    EXPECT_TRUE(Consultas::chamadas.isEmpty());
    EXPECT_FALSE(texto.contains("PROT"));
    EXPECT_EQ(NumeroLote(), c.loteAoFim);
  }
  // No log of any exchange holds the password of the certificate.
  for (const QFileInfo& f : QDir(FPasta.path()).entryInfoList({"*.xml"}, QDir::Files))
    EXPECT_FALSE(Nutilarquivo::LerArquivo(f.filePath()).contains(nfse_teste::kSenhaPfx)) << f.fileName().toStdString();
}

TEST_F(CadeiaWs, ASynchronousAnswerWritesTheComplementsAndStartsNoQuery) {
  Prefeitura pref;
  // Accepts the lot and returns its notes in the same answer. The marker is replaced throughout
  // the template, so RPS 1 gets number 901 and code V1, and RPS 2 gets 902 and V2.
  pref.responder = [](const QString& pedido) {
    const QString lote = Prefeitura::Lote(pedido);
    QString lista;
    for (int n : {1, 2})
      lista += QStringLiteral(
                   "<CompNfse><Nfse><InfNfse><Numero>90%1</Numero><CodigoVerificacao>V%1</CodigoVerificacao>"
                   "<DataEmissao>2024-03-10T10:00:00</DataEmissao><IdentificacaoRps><Numero>%1</Numero>"
                   "<Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps></InfNfse></Nfse></CompNfse>")
                   .arg(n);
    return Prefeitura::Resposta{200, Envelope("<RecepcionarLoteRpsResponse><outputXML>" +
                                              Escapar("<EnviarLoteRpsResposta><NumeroLote>" + lote +
                                                      "</NumeroLote><Protocolo>S1</Protocolo><ListaNfse>" + lista +
                                                      "</ListaNfse></EnviarLoteRpsResposta>") +
                                              "</outputXML></RecepcionarLoteRpsResponse>")};
  };
  configurar(pref.peer.url("/ws"));
  notas(2);
  auto g = gerador<GeradorSincrono>(1, 2, 30);
  g->Executar();
  const QString texto = g->GetMsgTreeLista()->toText();
  // Checked in two pieces because the text in parentheses between them is not fixed by this test.
  EXPECT_TRUE(texto.contains("O lote RPS nº 30 (") && texto.contains(") foi recebido e processado com sucesso"))
      << texto.toStdString();
  EXPECT_TRUE(g->FGerouNFSe);
  auto ds = Nutildb::ExecutarSQL("SELECT NUMERONS, NFSENUMERO FROM SERVICONOTACOMPLEM ORDER BY NUMERONS");
  QStringList nfse;
  for (ds->first(); !ds->eof(); ds->next()) nfse << ds->field(0).asString() + "=" + ds->field(1).asString();
  // Each number must land on the note whose RPS number and series the answer named.
  EXPECT_EQ(nfse, (QStringList{"1=901", "2=902"}));
  EXPECT_TRUE(Consultas::chamadas.isEmpty());
  EXPECT_EQ(NumeroLote(), 30);
}

TEST_F(CadeiaWs, GenerateOnlyKeepsTheSignedBatchAndPostsNothing) {
  Prefeitura pref;
  configurar(pref.peer.url("/ws"));
  notas(2);
  auto g = gerador(1, 2, 40);
  // Set before Executar, which then signs and saves the batch but stops short of the post.
  g->FCtx.FIgnorarEnvio = true;
  g->Executar();
  EXPECT_TRUE(pref.pedidos.isEmpty());
  const QString assinado = QDir(FPasta.path()).filePath("Lote_RPS_40_assinado.xml");
  ASSERT_TRUE(QFileInfo::exists(assinado)) << g->GetMsgTreeLista()->toText().toStdString();
  // Three signatures for two notes: one for each RPS and one for the lot.
  EXPECT_EQ(XmlSigner::verificar(Nutilarquivo::LerArquivo(assinado)), 3);
  EXPECT_TRUE(g->GetMsgTreeLista()->toText().contains(assinado));
  EXPECT_TRUE(protocolos().isEmpty());
  // The lot number is used up even though nothing was sent.
  EXPECT_EQ(NumeroLote(), 40);
}

}  // namespace

namespace {

// Messages are looked up by name at run time, so a missing identifier would not stop the build.
// This test reports it by name.
TEST(MensagensEnvioRps, IdentifiersHaveTexts) {
  for (const char* id :
       {"ZuliSRpsWsLoteAssinadoGuardado", "ZuliSRpsWsLoteProcessado", "ZuliSRpsObjNfseGeradas", "ZuliSRpsObjErros",
        "ZuliSRpsObjSemGerador", "ZuliSRpsObjSemCfgNfse", "ZuliSRpsBasePaisDuplicado", "ZuliSRpsBaseLoteIndisponivel",
        "ZuliSRpsBaseSemSistema", "ZuliSRpsBaseConfigurarSistema", "ZuliSRpsBaseSistemaInvalido",
        "ZuliSRpsBaseSemInicioAtividade", "ZuliSRpsBaseInformarInicioAtividade", "ZuliSRpsBaseSimplesSugerido",
        "ZuliSProvSemNfseRetornada"})
    EXPECT_TRUE(Vdconsts::existe(id)) << id;
}

}  // namespace

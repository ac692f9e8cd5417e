// The Ginfes and GissOnline batch: the document against the published
// schema, its ISO-8859-1 bytes, the checks of every note, and the send to a
// loopback Ginfes service (signature checked by the xmlsec library).
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/files.h>
#include <platform/registry.h>
#include <platform/settings.h>
#include <platform/soap.h>
#include <platform/text.h>
#include <platform/xml.h>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <mutex>

#include "ZuliDPGerarArqRPSGinfesGissOnline.h"
#include "consulta_espia.h"
#include "golden.h"
#include "loopback_peer.h"
#include "mutacao.h"
#include "nfse_fake.h"
#include "rps_fixture.h"

using namespace platform;

namespace {

const QString NsEnvio = "http://www.ginfes.com.br/servico_enviar_lote_rps_envio_v03.xsd";
const QString NsTipos = "http://www.ginfes.com.br/tipos_v03.xsd";
const QString NsCab = "http://www.ginfes.com.br/cabecalho_v03.xsd";
// Path baked in at build time through the ZULI_XSD_DIR macro. The batch tests validate the
// unsigned and the signed document against this one schema.
const QString Xsd = QStringLiteral(ZULI_XSD_DIR "/GINFES/servico_enviar_lote_rps_envio_v03.xsd");

// The Ginfes service on loopback: RPC/encoded, the answer escaped in `return`.
struct Ginfes {
  struct Pedido {
    QString corpo;
  };
  platform::test::LoopbackPeer peer;
  // The handler runs on the server's thread while the test runs on its own, so the request list is
  // filled under this lock.
  std::mutex m;
  QStringList pedidos;
  int status = 200;
  QString retorno;  // the reply document; empty with status 500: a SOAP fault
  Ginfes() {
    // The pattern takes a POST to whatever path. The handler must be registered before iniciar()
    // starts the peer.
    peer.srv->Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard l(m);
      pedidos << QString::fromStdString(req.body);
      res.status = status;
      // From status 500 upwards the body is a fault and retorno is ignored. Below that, retorno is
      // HTML-escaped, so the reply document travels as text inside `return` and the client has to
      // parse it a second time.
      const QString corpo = status >= 500
                                ? "<soapenv:Fault><faultcode>soapenv:Server</faultcode><faultstring>Servico fora do ar"
                                  "</faultstring></soapenv:Fault>"
                                : "<ns1:RecepcionarLoteRpsV3Response xmlns:ns1=\"urn:x\"><return>" +
                                      retorno.toHtmlEscaped() + "</return></ns1:RecepcionarLoteRpsV3Response>";
      res.set_content(("<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>" +
                       corpo + "</soapenv:Body></soapenv:Envelope>")
                          .toStdString(),
                      "text/xml; charset=utf-8");
    });
    peer.iniciar();
  }
  // The parts of the one request: arg0 and arg1 as texts.
  QStringList partes() {
    std::lock_guard l(m);
    // Anything but exactly one request yields an empty list, so a caller that checks for two parts
    // also proves that the batch was posted once.
    if (pedidos.size() != 1) return {};
    TnXMLDocument doc;
    doc.LoadFromXML(pedidos[0]);
    // The operation is the first child of the SOAP Body, found by local name whatever prefix the
    // client used.
    const XmlNode op = PegarNodePorNome(doc.DocumentElement(), "Body").ChildElements().value(0);
    QStringList r;
    // Each argument becomes "name=text", for example "arg0=<ns2:cabecalho ...". Text() undoes the
    // escaping, so the part after the equals sign can be parsed as XML again.
    for (const XmlNode& p : op.ChildElements()) r << p.LocalName() + "=" + p.Text();
    return r;
  }
};

// An acceptance for the given lot. Both fields come from the same number: Aceite(7) answers
// NumeroLote 7 and Protocolo PROT7, so a test can make the reply name another lot than the one
// sent.
QString Aceite(int lote) {
  return QStringLiteral(
             "<ns3:EnviarLoteRpsResposta "
             "xmlns:ns3=\"http://www.ginfes.com.br/servico_enviar_lote_rps_resposta_v03.xsd\">"
             "<ns3:NumeroLote>%1</ns3:NumeroLote><ns3:DataRecebimento>2024-03-10T10:00:00</ns3:DataRecebimento>"
             "<ns3:Protocolo>PROT%1</ns3:Protocolo></ns3:EnviarLoteRpsResposta>")
      .arg(lote);
}

using zuli::test::ConsultaEspia;
using zuli::test::Consultas;

// The production generator with two of its steps made switchable: signing can be turned off, and
// the certificate choice can be replaced by a fixed text. With the fields at their defaults both
// overrides go straight to the base class.
class GeradorGinfes : public TZuliDPGerarArqRPSGinfesGissOnline {
 public:
  using TZuliDPGerarArqRPSGinfesGissOnline::FCtx;
  QString certificadoEscolhido;  // empty: the store's
  bool semAssinatura = false;    // the requests as built, for the golden files
  // With semAssinatura set the XML is left untouched, which gives a document that does not depend
  // on a key and can be compared with a stored file.
  void AssinarTagXML(QString& xml, const QString& nomeTag, const QString& certificado) override {
    if (!semAssinatura) TZuliDPGerarArqRPSGinfesGissOnline::AssinarTagXML(xml, nomeTag, certificado);
  }
  QString EscolherCertificado() override {
    return certificadoEscolhido.isEmpty() ? TZuliDPGerarArqRPSGinfesGissOnline::EscolherCertificado()
                                          : certificadoEscolhido;
  }
};

using zuli::test::Relogio;

// Gives each test its own loopback service, a configuration row pointing at it, clean client data
// and a replaced clock. Tests write notes with notaGinfes(), obtain a generator from gerador(),
// run it, and then look at the message tree, the output folder, the protocol table and the
// requests the service received.
class LoteGinfes : public zuli::test::BaseRps {
 protected:
  static void SetUpTestSuite() {
    BaseRps::SetUpTestSuite();
    nfse_teste::UsarCertificadoDoEscritorio();
    UsarEsquemas(QStringLiteral(ZULI_XSD_DIR));
    // Client 8 and its contract are inserted only when missing, so running the suite's setup again
    // against the same database does not insert them twice.
    if (!nDMSQLDataSet().PegarTemRegistro("CLIENTE", "CODIGOCLIENTE", "CODIGOCLIENTE = 8")) {
      cliente(8, "SC", 8105);
      contrato(1, 8);
    }
  }
  // Undoes what an earlier test may have changed in the shared database and in static state. A
  // test that alters a further column needs it reset here, or it leaks into the tests that follow.
  void SetUp() override {
    BaseRps::SetUp();
    TnUtilNFSE::EsquecerCertificado();
    // The spy's list is static and outlives the fixture, so queries recorded by an earlier test
    // would otherwise be counted in this one.
    Consultas::lotes.clear();
    FConexao->ExecuteDirect("DELETE FROM CFGNFSE");
    FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = NULL");
    FConexao->ExecuteDirect("UPDATE MUNICIPIO SET SISTEMANFSE = 6 WHERE CODIGOMUNIC = 8105");
    FConexao->ExecuteDirect("UPDATE ESTAB SET INSCRMUNIC = '12345' WHERE CODIGOEMPRESA = 1");
    // With no municipal code in the service register, a note whose item has none can get it only
    // from an ISS exception.
    FConexao->ExecuteDirect("UPDATE SERVICOESCRIT SET CODIGOMUNICIPAL = NULL");
    // Valid defaults for every client, so that a test breaks just the field it is about. The
    // telephone stays null, which the batch test uses to see the element left out.
    FConexao->ExecuteDirect(
        "UPDATE CLIENTE SET RAZAOSOCIALCLIENTE = 'CLIENTE ' || CODIGOCLIENTE, INSCRFEDERAL = '11.444.777/0001-61',"
        " CEPENDERCLIENTE = '88015-100', LOGRADCLIENTE = 'RUA', BAIRROENDERCLIENTE = 'CENTRO', NUMENDERCLIENTE = '100',"
        " DDDFONECLIENTE = NULL, NUMEROFONECLIENTE = NULL");
    // The configuration is a list of key=value lines separated by CRLF. The address comes from
    // this fixture's own peer, so the row has to be written anew for each test.
    FConexao->ExecuteDirect(
        "INSERT INTO CFGNFSE (CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE, CONFIGURACOES) VALUES (1, 'Ginfes', '2', ?)",
        {QStringLiteral("URLAmbiente=%1\r\nURLRegistro=http://registro.um/\r\nNsEnviarLoteRpsEnvio=%2\r\nNsTipos=%3\r\n"
                        "NsCabecalho=%4")
             .arg(FServico.peer.url("/ServiceGinfesImpl", false), NsEnvio, NsTipos, NsCab)});
    FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = 1 WHERE CODIGOESCRIT = 1");
  }
  // Writes a note with one item and its complement row. A null codigo leaves the item without a
  // service code, which makes the generator look for it elsewhere.
  void notaGinfes(int numero, int cliente, const char* total = "100.00", const char* codigo = "0101") {
    nota("A", numero, cliente, {{1, total, nullptr, nullptr, "1", codigo}});
    FConexao->ExecuteDirect(
        "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO, OPTANTESIMPLESNACIONAL,"
        " INCENTIVADORCULTURAL) VALUES (1, 'A', ?, 1, '0', '0')",
        {numero});
  }
  // FIgnorarEnvio is the inverse of enviar: with false the run builds and signs the batch but
  // posts nothing. System 6 is the same value SetUp gives the municipality.
  std::unique_ptr<GeradorGinfes> gerador(int inicio, int fim, bool enviar) {
    auto g = BaseRps::gerador<GeradorGinfes>("A", inicio, fim);
    g->FCtx.FSistemaNFSe = 6;
    g->FCtx.FIgnorarEnvio = !enviar;
    return g;
  }
  // The wildcard also matches the signed copies, whose names go on with _ASSINADO, so an empty
  // list means that neither document was written.
  QStringList arquivos() const { return QDir(FPasta.path()).entryList({"GINFES_ENVIAR_LOTE_RPS_ENVIO*"}, QDir::Files); }
  // One "lot:protocol" text per stored row, in lot order, for example "10:PROT7". The protocol is
  // trimmed so that padding in the column does not matter.
  QStringList protocolos() {
    QStringList r;
    auto ds = Nutildb::ExecutarSQL("SELECT NUMEROLOTERPS, PROTOCOLORECEB FROM LOTERPSPROTOCOLO ORDER BY 1");
    for (ds->first(); !ds->eof(); ds->next()) r << ds->field(0).asString() + ":" + ds->field(1).asString().trimmed();
    return r;
  }
  Ginfes FServico;
  // Registers the spy under the name by which the generator looks up the batch query. The
  // registration is held by this member and therefore lasts as long as the fixture.
  const ClassRegistrar consulta{
      {.name = "TZuliDPConsultarLoteRPSBase", .kind = "DP", .create = fabrica<ConsultaEspia>}};
  // Declared before the guard that refers to it: members are destroyed in reverse order, so the
  // guard goes first and never refers to a dead clock.
  Relogio relogio;
  ClockGuard guarda{relogio};
};

TEST(ItemListaGinfes, CodesAddressNumbersAndTelephonesAreNormalised) {
  // Two digits are read as one digit of item and one of subitem: "17" becomes 01 and 07, hence
  // "0107", not item 17. A single digit only gains a zero, three digits are filled to four, and
  // the dot is dropped, so "1.05" gives "0105".
  const struct {
    const char* codigo;
    const char* esperado;
  } codigos[] = {{"7", "07"}, {"17", "0107"}, {"101", "0101"}, {"1701", "1701"}, {"1.05", "0105"}, {"17.01", "1701"}};
  for (const auto& c : codigos) EXPECT_EQ(zuli::rps::ItemListaServicoGinfes(c.codigo), c.esperado) << c.codigo;
  // A number made only of zeros counts as no number, just like an empty or blank one.
  for (const char* sn : {"0", "000", "", "  "}) EXPECT_EQ(zuli::rps::NumeroEnderecoGinfes(sn), "SN") << sn;
  EXPECT_EQ(zuli::rps::NumeroEnderecoGinfes("12A"), "12A");
  // Area code and number are joined and filled with zeros on the left up to eight digits: "48" and
  // "3222" make six digits, so two zeros go in front. Ten digits stay as they are, and two empty
  // parts stay empty instead of turning into zeros.
  EXPECT_EQ(zuli::rps::TelefoneGinfes("48", "3222"), "00483222");
  EXPECT_EQ(zuli::rps::TelefoneGinfes("48", "32221234"), "4832221234");
  EXPECT_EQ(zuli::rps::TelefoneGinfes("", ""), "");
}

TEST_F(LoteGinfes, TheBatchIsLatin1ValidAndEachNoteTakesItsOwnClientsRate) {
  // Client 8 has an ISS exception of 3 %; client 7 after it falls back to the office's 2 %.
  FConexao->ExecuteDirect(
      "INSERT INTO EXCECAOISS (CODIGOEXCECAOISS, DESCREXCECAOISS, SIGLAESTADO, CODIGOMUNIC, CODIGOIMPOSTO,"
      " VARIACAOIMPOSTO, ALIQISS, NORMALRETIDO, CFGVALORMINIMOISSRETIDO, VALORMINIMOISSRETIDO, CODIGOMUNICIPAL)"
      " VALUES (1, 'ISS', 'SC', 8105, 1, 0, 3, 'NOR', 0, 0, '1701')");
  FConexao->ExecuteDirect(
      "INSERT INTO SERVICOCONTRATOEXCECAOISS (CODIGOESCRIT, CODIGOCLIENTE, CODIGOEXCECAOISS) VALUES (1, 8, 1)");
  FConexao->ExecuteDirect(
      "UPDATE CLIENTE SET RAZAOSOCIALCLIENTE = 'AÇÃO CONTÁBIL', NUMENDERCLIENTE = '0', DDDFONECLIENTE = '48',"
      " NUMEROFONECLIENTE = '3222' WHERE CODIGOCLIENTE = 7");
  // The item has no code, so the "1701" expected below can only come from the exception. This note
  // goes first so that a rate carried over to the next one would show there as 0.0300 instead of
  // 0.0200.
  notaGinfes(1, 8, "250.00", nullptr);
  notaGinfes(2, 7, "12.50");
  // Generation only: the document and its signed copy are written and the service must stay
  // untouched.
  auto g = gerador(1, 2, false);
  g->Executar();
  const QString texto = g->GetMsgTreeLista()->toText();
  const QString arquivo = g->PathArquivoGerado();
  ASSERT_FALSE(arquivo.isEmpty()) << texto.toStdString();
  EXPECT_TRUE(QFileInfo(arquivo).fileName().startsWith("GINFES_ENVIAR_LOTE_RPS_ENVIO_10_")) << arquivo.toStdString();
  EXPECT_TRUE(texto.contains("Arquivo gerado com sucesso em " + arquivo)) << texto.toStdString();
  const QByteArray bytes = Nutilarquivo::LerBytes(arquivo);
  EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
  // The literal is split before BIL because B is a hexadecimal digit: written together, the escape
  // \xC1 would swallow it.
  EXPECT_TRUE(
      bytes.contains("A\xC7\xC3O CONT\xC1"
                     "BIL"))
      << "the accented name in Latin-1 bytes";
  // Decoded by hand from the file's bytes, since the checks below work on text and not on the
  // encoding the declaration names.
  const QString xml = fromIso88591(bytes);
  EXPECT_EQ(ValidarXmlSchema(xml, Xsd).join('\n').toStdString(), "");
  TnXMLDocument doc;
  doc.LoadFromXML(xml);
  const XmlNode raiz = doc.DocumentElement();
  EXPECT_EQ(raiz.NodeName(), "p:EnviarLoteRpsEnvio");
  EXPECT_EQ(TnXmlUtils::GetText(raiz, TnXmlUtils::X({"LoteRps", "QuantidadeRps"})), "2");
  const auto rps = TnXmlUtils::SelectNodes(raiz, "//*[local-name()='InfRps']");
  ASSERT_EQ(rps.size(), 2);
  // Reads a value below the i-th InfRps. The leading dot makes the path relative to that node;
  // without it the lookup would not be tied to one RPS.
  const auto v = [&](int i, const QStringList& caminho) {
    return TnXmlUtils::GetText(rps[i], "." + TnXmlUtils::X(caminho));
  };
  // The rate is written as a fraction with four decimals, so 3 % becomes 0.0300.
  EXPECT_EQ(v(0, {"Servico", "Valores", "Aliquota"}), "0.0300");
  EXPECT_EQ(v(0, {"Servico", "ItemListaServico"}), "1701");
  EXPECT_EQ(v(0, {"Tomador", "Endereco", "Numero"}), "100");
  EXPECT_EQ(v(1, {"Servico", "Valores", "Aliquota"}), "0.0200");
  EXPECT_EQ(v(1, {"Servico", "Valores", "ValorServicos"}), "12.50");
  EXPECT_EQ(v(1, {"Servico", "ItemListaServico"}), "0101");
  EXPECT_EQ(v(1, {"Tomador", "Endereco", "Numero"}), "SN");
  EXPECT_EQ(v(1, {"Tomador", "Contato", "Telefone"}), "00483222");
  EXPECT_EQ(v(1, {"Tomador", "RazaoSocial"}), "AÇÃO CONTÁBIL");
  // Client 8 has no telephone, and the element must be missing altogether. Counting nodes tells a
  // missing element from an empty one, which comparing texts might not.
  EXPECT_EQ(TnXmlUtils::SelectNodes(rps[0], "." + TnXmlUtils::X({"Tomador", "Contato", "Telefone"})).size(), 0);

  // Generated only: the signed copy is kept beside it, valid and verified by the tool.
  const QString assinado = g->PathArquivoAssinado();
  ASSERT_TRUE(QFileInfo(assinado).fileName().startsWith("GINFES_ENVIAR_LOTE_RPS_ENVIO_ASSINADO_10_"));
  const QString xmlAssinado = fromIso88591(Nutilarquivo::LerBytes(assinado));
  EXPECT_EQ(ValidarXmlSchema(xmlAssinado, Xsd).join('\n').toStdString(), "");
  // The list holds the name of what each signature covers, so this asks for exactly one signature,
  // over LoteRps.
  EXPECT_EQ(nfse_teste::VerificarAssinaturasDoArquivo(assinado), QStringList{"LoteRps"});
  EXPECT_TRUE(FServico.pedidos.isEmpty());
  // The number is used up by generating, even though nothing was sent.
  EXPECT_EQ(NumeroLote(), 10);
}

TEST_F(LoteGinfes, EachRpsTakesItsOwnNotesComplementAlsoPastANoteLeftOut) {
  // Note 2 lost its items (cancelled): its complement row stays between the other two.
  notaGinfes(1, 8);
  notaGinfes(2, 7);
  notaGinfes(3, 8);
  FConexao->ExecuteDirect("DELETE FROM SERVICONOTAITEM WHERE CODIGOESCRIT = 1 AND SERIENS = 'A' AND NUMERONS = 2");
  // Each complement gets a different value, so a wrong pairing is visible. Matching rows by
  // position would give the second RPS the 3 of the note left out, whereas matching by note number
  // gives it the 4 of note 3.
  for (const auto& [numero, natureza] : {std::pair{1, "2"}, std::pair{2, "3"}, std::pair{3, "4"}})
    FConexao->ExecuteDirect(
        "UPDATE SERVICONOTACOMPLEM SET NATUREZAOPERACAO = ? WHERE CODIGOESCRIT = 1 AND SERIENS = 'A' AND NUMERONS = ?",
        {QString::fromLatin1(natureza), numero});
  auto g = gerador(1, 3, false);
  g->Executar();
  const QString arquivo = g->PathArquivoGerado();
  ASSERT_FALSE(arquivo.isEmpty()) << g->GetMsgTreeLista()->toText().toStdString();
  TnXMLDocument doc;
  doc.LoadFromXML(fromIso88591(Nutilarquivo::LerBytes(arquivo)));
  const auto rps = TnXmlUtils::SelectNodes(doc.DocumentElement(), "//*[local-name()='InfRps']");
  // Three notes were asked for, but the one without items is left out of the document.
  ASSERT_EQ(rps.size(), 2);
  const auto v = [&](int i, const QStringList& caminho) {
    return TnXmlUtils::GetText(rps[i], "." + TnXmlUtils::X(caminho));
  };
  EXPECT_EQ(v(0, {"IdentificacaoRps", "Numero"}), "1");
  EXPECT_EQ(v(0, {"NaturezaOperacao"}), "2");
  EXPECT_EQ(v(1, {"IdentificacaoRps", "Numero"}), "3");
  EXPECT_EQ(v(1, {"NaturezaOperacao"}), "4");
}

TEST_F(LoteGinfes, EveryNoteIsCheckedThenNoFileAndTheLotStillStored) {
  // Each client is broken in its own way: 7 in the federal registration, 8 in postcode, street and
  // district. The postcode has seven digits, one short.
  FConexao->ExecuteDirect("UPDATE CLIENTE SET INSCRFEDERAL = '123' WHERE CODIGOCLIENTE = 7");
  FConexao->ExecuteDirect(
      "UPDATE CLIENTE SET CEPENDERCLIENTE = '8801510', LOGRADCLIENTE = NULL, BAIRROENDERCLIENTE = ''"
      " WHERE CODIGOCLIENTE = 8");
  notaGinfes(1, 7);
  notaGinfes(2, 8);
  notaGinfes(3, 8, "0.00");
  // A service without code anywhere: item, exception or service register.
  notaGinfes(4, 7, "100.00", nullptr);
  auto g = gerador(1, 4, true);
  g->Executar();
  const QString texto = g->GetMsgTreeLista()->toText();
  // All the messages must come from a single run: a problem in one note does not stop the checks
  // of those after it.
  for (const char* esperado :
       {"Cliente 7 com CPF/CNPJ invalidos :123", "Cliente 8 com CEP incorreto :8801510",
        "Cliente 8 com LOGRADOURO incorreto :", "Cliente 8 com BAIRRO incorreto :",
        "Nota Fiscal3 com Valor Total = 0,00", "Serviço 1 sem código municipal", "Lote RPS não gerado"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
  EXPECT_TRUE(arquivos().isEmpty());
  EXPECT_TRUE(FServico.pedidos.isEmpty());
  // The counter has moved although no file exists, unlike the run without municipal registration,
  // which ends while it is still at 9.
  EXPECT_EQ(NumeroLote(), 10);
}

TEST_F(LoteGinfes, WhatEndsTheRunBeforeAnyBatch) {
  {
    SCOPED_TRACE("no municipal registration");
    FConexao->ExecuteDirect("UPDATE ESTAB SET INSCRMUNIC = NULL WHERE CODIGOEMPRESA = 1");
    notaGinfes(1, 7);
    auto g = gerador(1, 1, true);
    g->Executar();
    const QString texto = g->GetMsgTreeLista()->toText();
    EXPECT_TRUE(texto.contains("Prestador dos servicos sem INSCRIÇÃO MUNICIPAL.")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Lote RPS não gerado"));
    // The run stops before a batch number is taken, so the counter keeps its starting value.
    EXPECT_EQ(NumeroLote(), 9);
    // Put back at once, because the following blocks must get past this check to reach their own.
    FConexao->ExecuteDirect("UPDATE ESTAB SET INSCRMUNIC = '12345' WHERE CODIGOEMPRESA = 1");
  }
  {
    SCOPED_TRACE("no note with items");
    // The note's header and complement remain; only its items go, which is how a cancelled note
    // looks to the generator.
    FConexao->ExecuteDirect("DELETE FROM SERVICONOTAITEM");
    auto g = gerador(1, 1, true);
    g->Executar();
    EXPECT_TRUE(g->GetMsgTreeLista()->toText().contains("Todos os RPS informados já foram cancelados."));
  }
  {
    SCOPED_TRACE("a character outside Latin-1");
    // Ł and Ź have no ISO-8859-1 code, while Ó has one. The run must refuse the text and name the
    // field rather than write a substitute character.
    FConexao->ExecuteDirect("UPDATE CLIENTE SET RAZAOSOCIALCLIENTE = 'ŁÓDŹ LTDA' WHERE CODIGOCLIENTE = 8");
    // A new note is needed because the block above deleted the items of note 1.
    notaGinfes(2, 8);
    auto g = gerador(2, 2, true);
    g->Executar();
    const QString texto = g->GetMsgTreeLista()->toText();
    EXPECT_TRUE(texto.contains("RazaoSocial")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Lote RPS não gerado"));
  }
  // Checked once at the end, for the three blocks together, as they share the folder and the
  // service.
  EXPECT_TRUE(arquivos().isEmpty());
  EXPECT_TRUE(FServico.pedidos.isEmpty());
}

TEST_F(LoteGinfes, AnAcceptedBatchIsSignedSentProtocolledAndQueriedOnce) {
  notaGinfes(1, 7);
  // The reply names lot 7 while the run sends lot 10. The difference shows which number is used
  // where: the message quotes the reply, while the stored row and the query use the lot sent.
  FServico.retorno = Aceite(7);
  auto g = gerador(1, 1, true);
  g->Executar();
  const QString texto = g->GetMsgTreeLista()->toText();
  EXPECT_TRUE(texto.contains(
      "O lote RPS nº 7 foi recebido com sucesso pelo site da prefeitura. O protocolo de recebimento é PROT7."))
      << texto.toStdString();
  const QStringList partes = FServico.partes();
  ASSERT_EQ(partes.size(), 2) << texto.toStdString();
  // Compared character by character, so the prefix, the attribute order and the absence of
  // whitespace in the header are all fixed here.
  EXPECT_EQ(partes[0], "arg0=<ns2:cabecalho xmlns:ns2=\"" + NsCab +
                           "\" versao=\"3\"><versaoDados>3</versaoDados></ns2:cabecalho>");
  // Drops the five characters of "arg1=" and leaves the batch document as it reached the service.
  const QString lote = partes[1].mid(5);
  EXPECT_EQ(ValidarXmlSchema(lote, Xsd).join('\n').toStdString(), "");
  TnXMLDocument doc;
  doc.LoadFromXML(lote);
  const QList<XmlNode> topo = doc.DocumentElement().ChildElements();
  ASSERT_EQ(topo.size(), 2);
  EXPECT_EQ(topo[1].LocalName(), "Signature") << "after LoteRps, where the schema puts it";
  const QStringList assinados = QDir(FPasta.path()).entryList({"GINFES_ENVIAR_LOTE_RPS_ENVIO_ASSINADO_10_*"});
  ASSERT_EQ(assinados.size(), 1);
  EXPECT_EQ(nfse_teste::VerificarAssinaturasDoArquivo(QDir(FPasta.path()).filePath(assinados[0])),
            QStringList{"LoteRps"});
  // Filed under the lot that was sent, with a warning naming the other one.
  EXPECT_EQ(protocolos(), QStringList{"10:PROT7"});
  EXPECT_TRUE(texto.contains("fala do lote RPS nº 7"));
  // One entry proves both that the query ran once and that it was given the lot that was sent, not
  // the 7 of the reply.
  EXPECT_EQ(Consultas::lotes, QList<qint64>{10});
  EXPECT_EQ(NumeroLote(), 10);
}

TEST_F(LoteGinfes, WhatIsNotAnAcceptanceRecordsNothing) {
  // One note serves all the runs below, because a failed send records nothing that would keep it
  // from going out again.
  notaGinfes(1, 7);
  // The root has no prefix and the messages have one of their own, so this reply also shows that
  // the reader does not depend on one fixed prefix.
  QString recusa = "<EnviarLoteRpsResposta><ns4:ListaMensagemRetorno xmlns:ns4=\"urn:t\">";
  for (int i = 1; i <= 3; ++i)
    recusa += QStringLiteral(
                  "<ns4:MensagemRetorno><ns4:Codigo>E%1</ns4:Codigo><ns4:Mensagem>Erro %1</ns4:Mensagem>"
                  "</ns4:MensagemRetorno>")
                  .arg(i);
  recusa += "</ns4:ListaMensagemRetorno></EnviarLoteRpsResposta>";
  // The third case is the subtle one: a 200 reply that names the lot but has no protocol counts as
  // a refusal with one problem. In the fault case retorno is unused, as the service builds the
  // fault by itself.
  const struct {
    const char* caso;
    int status;
    QString retorno;
    QStringList esperados;
  } casos[] = {
      {"refused with three messages",
       200,
       recusa,
       {"recusou o lote RPS devido a 3 problema(s).", "E1 - Erro 1", "E2 - Erro 2", "E3 - Erro 3"}},
      {"SOAP fault",
       500,
       QString(),
       {"Erro ao enviar o Lote RPS para o sistema da prefeitura: ", "Servico fora do ar"}},
      {"a reply without protocol",
       200,
       "<EnviarLoteRpsResposta><NumeroLote>10</NumeroLote></EnviarLoteRpsResposta>",
       {"recusou o lote RPS devido a 1 problema(s)."}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    FServico.status = c.status;
    FServico.retorno = c.retorno;
    auto g = gerador(1, 1, true);
    g->Executar();
    const QString texto = g->GetMsgTreeLista()->toText();
    for (const QString& e : c.esperados)
      EXPECT_TRUE(texto.contains(e)) << e.toStdString() << "\n" << texto.toStdString();
  }
  {
    SCOPED_TRACE("a refused connection");
    // Points the configuration at a loopback port where no service is expected, so the failure
    // happens while connecting and not in the reply.
    FConexao->ExecuteDirect("UPDATE CFGNFSE SET CONFIGURACOES = REPLACE(CONFIGURACOES, ?, 'http://127.0.0.1:1/x')",
                            {FServico.peer.url("/ServiceGinfesImpl", false)});
    auto g = gerador(1, 1, true);
    g->Executar();
    EXPECT_TRUE(g->GetMsgTreeLista()->toText().contains("Erro ao enviar o Lote RPS para o sistema da prefeitura: "));
  }
  {
    SCOPED_TRACE("no certificate chosen");
    const qsizetype antes = FServico.pedidos.size();
    auto g = gerador(1, 1, true);
    // The generator has to recognise this text as no choice made and end with a message of its own
    // instead of trying to sign.
    g->certificadoEscolhido = "Nenhum certificado selecionado";
    g->Executar();
    EXPECT_TRUE(
        g->GetMsgTreeLista()->toText().contains("Para enviar o Lote RPS, você deve escolher um certificado da lista."));
    EXPECT_EQ(FServico.pedidos.size(), antes);
  }
  // Checked after the whole series, so a row or a query left by one of the runs would be seen
  // here.
  EXPECT_TRUE(protocolos().isEmpty());
  EXPECT_TRUE(Consultas::lotes.isEmpty());
}

// ---- The batch query's requests and reader ------------------------------------

const QString NsConsultaLote = "http://www.ginfes.com.br/servico_consultar_lote_rps_envio_v03.xsd";
const QString NsConsultaSituacao = "http://www.ginfes.com.br/servico_consultar_situacao_lote_rps_envio_v03.xsd";

TEST_F(LoteGinfes, TheQueryRequestsMatchTheirGoldenFilesValidateAndVerifySigned) {
  // Appended to the text SetUp wrote. It starts with CRLF because that text ends without a line
  // break, and the first key would otherwise run into the last value.
  FConexao->ExecuteDirect("UPDATE CFGNFSE SET CONFIGURACOES = CONFIGURACOES || ?",
                          {QStringLiteral("\r\nNsConsultarLoteRpsEnvio=%1\r\nNsConsultarSituacaoLoteRpsEnvio=%2")
                               .arg(NsConsultaLote, NsConsultaSituacao)});
  auto g = gerador(1, 1, true);
  // The queries are built without Executar(), so the office is set directly.
  g->DefinirEscritorioConsulta(1);
  const QString cert = nfse_teste::pki().clientePfx();
  using Gerar =
      QString (TZuliDPGerarArqRPSGinfesGissOnline::*)(const QString&, const QString&, const QString&, const QString&);
  // The two builders have the same signature, so a member pointer lets both go through the same
  // checks. The second case passes a blank registration to cover its omission.
  const struct {
    Gerar gerar;
    const char* inscricao;
    const char* golden;
    const char* xsd;
  } casos[] = {
      {&TZuliDPGerarArqRPSGinfesGissOnline::GerarXMLConsultarLoteRPS, "12345", "ginfes_consultar_lote_rps.xml",
       "servico_consultar_lote_rps_envio_v03.xsd"},
      {&TZuliDPGerarArqRPSGinfesGissOnline::GerarXMLConsultarSituacaoLoteRPS, " ",
       "ginfes_consultar_situacao_lote_rps_sem_im.xml", "servico_consultar_situacao_lote_rps_envio_v03.xsd"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.golden);
    g->semAssinatura = true;
    // The protocol holds the characters XML reserves. They must be escaped in the request and read
    // back unchanged below.
    const QString pedido = ((*g).*c.gerar)("11444777000161", c.inscricao, "PROT<&>7", cert);
    EXPECT_FALSE(pedido.startsWith("<?xml"));
    EXPECT_TRUE(platform::test::XmlIgualAoGolden(c.golden, pedido));
    // The schema's namespace, the office, the protocol as given; a blank
    // registration is left out.
    const QString xsd = QString::fromLatin1(c.xsd);
    const QString inscricao = QString::fromLatin1(c.inscricao).trimmed();
    // The count and the text are both needed: in XPath the string of a missing node is empty, just
    // like that of an empty element, so only the count of 0 shows that the element was left out.
    EXPECT_TRUE(platform::test::XmlTemValores(
        pedido,
        {{"namespace-uri(/*)", "http://www.ginfes.com.br/" + xsd},
         {"Prestador/Cnpj", "11444777000161"},
         {"count(//*[local-name()='Prestador']/*[local-name()='InscricaoMunicipal'])", inscricao.isEmpty() ? "0" : "1"},
         {"string(//*[local-name()='Prestador']/*[local-name()='InscricaoMunicipal'])", inscricao},
         {"Protocolo", "PROT<&>7"}}));
    // Built again from the same arguments, this time through the real signing, as the schema and
    // signature checks are about the signed form.
    g->semAssinatura = false;
    const QString assinado = ((*g).*c.gerar)("11444777000161", c.inscricao, "PROT<&>7", cert);
    EXPECT_EQ(ValidarXmlSchema(assinado, QStringLiteral(ZULI_XSD_DIR "/GINFES/") + c.xsd), QStringList());
    EXPECT_EQ(nfse_teste::VerificarAssinaturas(assinado).size(), 1);
  }
}

TEST(RetornoConsultaGinfes, RepliesAreKnownByLocalNameAndWhatCannotBeReadIsRefused) {
  // Reading a reply needs neither the fixture nor a batch run, only the office, which is copied
  // into each NFS-e read: the 3 set here is the first value expected below.
  TZuliDPGerarArqRPSGinfesGissOnline g;
  g.DefinirEscritorioConsulta(3);
  // Numero occurs twice, 901 for the NFS-e and 1 inside IdentificacaoRps, so the reader must tell
  // them apart by their parent.
  const QString lista =
      "<ns3:ConsultarLoteRpsResposta xmlns:ns3=\"urn:r\" xmlns:ns4=\"urn:t\"><ns3:ListaNfse><ns3:CompNfse><ns4:Nfse>"
      "<ns4:InfNfse><ns4:Numero>901</ns4:Numero><ns4:CodigoVerificacao>CV1</ns4:CodigoVerificacao>"
      "<ns4:DataEmissao>2024-03-11T09:00:00</ns4:DataEmissao><ns4:IdentificacaoRps><ns4:Numero>1</ns4:Numero>"
      "<ns4:Serie>A</ns4:Serie></ns4:IdentificacaoRps></ns4:InfNfse></ns4:Nfse></ns3:CompNfse></ns3:ListaNfse>"
      "</ns3:ConsultarLoteRpsResposta>";
  // The second case renames the prefix in two steps, since the tags hold "ns3:" but the
  // declaration holds "ns3=". An unknown or missing first child is not an exception but a failed
  // result with a generic message.
  const struct {
    const char* caso;
    QString resposta;
    bool sucesso;
    QStringList mensagens;
  } casos[] = {
      {"the NFS-e list", lista, true, {}},
      {"the list under another prefix", QString(lista).replace("ns3:", "r:").replace("xmlns:ns3", "xmlns:r"), true, {}},
      {"messages, with and without the RPS",
       "<r:ConsultarLoteRpsResposta xmlns:r=\"urn:r\" xmlns:t=\"urn:t\"><r:ListaMensagemRetorno><t:MensagemRetorno>"
       "<t:IdentificacaoRps><t:Numero>2</t:Numero></t:IdentificacaoRps><t:Codigo>E10</t:Codigo><t:Mensagem>RPS ja "
       "informado</t:Mensagem></t:MensagemRetorno><t:MensagemRetorno><t:Codigo>E4</t:Codigo><t:Mensagem>Lote "
       "inexistente</t:Mensagem></t:MensagemRetorno></r:ListaMensagemRetorno></r:ConsultarLoteRpsResposta>",
       false,
       {"E10 - RPS ja informado", "E4 - Lote inexistente"}},
      {"another first child", "<r:Resposta xmlns:r=\"urn:r\"><r:Outra/></r:Resposta>", false, {"Erro Desconhecido"}},
      {"no child at all", "<Resposta/>", false, {"Erro Desconhecido"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const TRetornoWS r = g.CriarRetornoConsultarLoteRPS(c.resposta);
    EXPECT_EQ(r.sucesso, c.sucesso);
    EXPECT_EQ(r.mensagens, c.mensagens);
    // A query reply fills neither the lot nor the protocol, whether it succeeds or not.
    EXPECT_EQ(r.numeroLote, 0);
    EXPECT_TRUE(r.protocolo.isEmpty());
    if (c.sucesso) {
      ASSERT_EQ(r.nfses.size(), 1);
      const TNFSeGerada& n = r.nfses[0];
      EXPECT_EQ(QStringList({n.codigoEscrit, n.numeroRps, n.serieRps, n.status, n.codigoVerificacao, n.numeroNfse}),
                QStringList({"3", "1", "A", "1", "CV1", "901"}));
      EXPECT_EQ(n.dataEmissao, "2024-03-11T09:00:00");
    }
  }
  // Both kinds of refusal throw the same exception, and legivel() tells them apart: false for text
  // that is not well-formed XML, true for a document that parses but lacks the RPS identification
  // needed to match the NFS-e to its note.
  const struct {
    QString resposta;
    bool legivel;
  } recusas[] = {{"", false},
                 {"<a><b>", false},
                 {"texto", false},
                 {QString(lista).remove(QRegularExpression("<ns4:IdentificacaoRps>.*</ns4:IdentificacaoRps>")), true}};
  for (const auto& r : recusas) {
    try {
      g.CriarRetornoConsultarLoteRPS(r.resposta);
      // Reached only if nothing was thrown. An exception of another type is not caught here and
      // fails the test as well.
      ADD_FAILURE() << "aceita: " << r.resposta.toStdString();
    } catch (const zuli::nfse::ERespostaConsultaGinfes& e) {
      EXPECT_EQ(e.legivel(), r.legivel) << r.resposta.toStdString();
    }
  }
  // Mangled replies: read or refused by name, never anything else.
  const int lidas =
      platform::test::LerMutacoes(lista.toUtf8(), {.maximo = 400, .limiteMs = 3000}, [&](const QByteArray& copia) {
        try {
          const TRetornoWS r = g.CriarRetornoConsultarLoteRPS(QString::fromUtf8(copia));
          // A damaged copy that is still read must end as a success or carry a message, so that no
          // failure goes by without a reason.
          EXPECT_TRUE(r.sucesso || !r.mensagens.isEmpty());
        } catch (const zuli::nfse::ERespostaConsultaGinfes&) {
        }
      });
  // The loop is bounded by count and by time, so this lower limit keeps the test from passing
  // after trying next to nothing.
  EXPECT_GT(lidas, 50);
}

// A service that does not answer in time: the run stops with the send error,
// nothing recorded and no query, and the test takes a fraction of a second.
TEST_F(LoteGinfes, AServiceThatDoesNotAnswerInTimeRecordsNothing) {
  platform::test::FakeNfse lento;
  // The reply would be a valid acceptance of lot 10, so only its lateness can keep the run from
  // recording it.
  lento.Responder("/ServiceGinfesImpl", "", Aceite(10).toStdString(), 200, 500);
  Settings::current().setValue("HttpCAArquivo", nfse_teste::pki().caPem());
  Settings::current().setValue("HttpTempoLimiteMs", 150);
  // A scope guard: the pointer is there only because the deleter runs for a non-null one, and
  // lento itself is not freed. The short limit is thus removed on every way out of the test and
  // does not reach later ones.
  const std::unique_ptr<void, void (*)(void*)> restaurar(
      &lento, [](void*) { Settings::current().remove("HttpTempoLimiteMs"); });
  FConexao->ExecuteDirect("UPDATE CFGNFSE SET CONFIGURACOES = REPLACE(CONFIGURACOES, ?, ?)",
                          {FServico.peer.url("/ServiceGinfesImpl", false), lento.url("/ServiceGinfesImpl")});
  notaGinfes(1, 7);
  auto g = gerador(1, 1, true);
  // Measures real time. The platform clock is replaced by the fixture, so it could not show how
  // long the run took.
  QElapsedTimer relogioReal;
  relogioReal.start();
  g->Executar();
  EXPECT_LT(relogioReal.elapsed(), 2000);
  const QString texto = g->GetMsgTreeLista()->toText();
  EXPECT_TRUE(texto.contains("Erro ao enviar o Lote RPS para o sistema da prefeitura: ")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("tempo limite")) << texto.toStdString();
  // The timed-out request is not repeated; a second copy could register the batch twice if the
  // first had in fact been received.
  EXPECT_EQ(lento.Pedidos().size(), 1u);
  EXPECT_TRUE(protocolos().isEmpty());
  EXPECT_TRUE(Consultas::lotes.isEmpty());
}

}  // namespace

// The whole road of systems 6 and 58 from "Gerar RPS NFSe": the batch built,
// signed and sent to a loopback Ginfes service, its protocol kept, the batch
// queried through the query process, and the invoices marked with their NFS-e.
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/settings.h>
#include <platform/xml.h>

#include <mutex>

#include "ZuliDPGerarArqRPSBase.h"
#include "ZuliEnvioEmCurso.h"
#include "loopback_peer.h"
#include "rps_fixture.h"

using namespace platform;

namespace {

// Goes both into the office's configuration and into the ns4 prefix of the replies, so the two
// sides of the exchange agree on the namespace of the types.
const QString NsTipos = "http://www.ginfes.com.br/tipos_v03.xsd";

// Answers the send with protocol PROT10 and the query with one NFS-e per RPS sent.
struct Ginfes {
  platform::test::LoopbackPeer peer;
  // The HTTP library runs handlers on its own threads, so the handler holds this lock while it
  // touches the lists. The tests read the lists without it, once Executar has returned.
  std::mutex m;
  // Operation names in order of arrival; the tests compare the whole list, so an extra, missing or
  // swapped call fails.
  QStringList operacoes;
  // Filled by the send and read by the lot query, which therefore returns an NFS-e just for the
  // RPS that reached the service.
  QStringList rpsEnviados;
  // Asked by RPS: whether the service has the NFS-e of the RPS asked, and
  // what each request said against the published schema.
  bool temNfse = false;
  QStringList errosPedidoRps;
  // One handler takes a POST on any path and tells the requests apart by the name of the operation
  // in the SOAP body, not by the URL. The route is registered before the peer starts.
  Ginfes() {
    peer.srv->Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard l(m);
      const QString pedido = QString::fromStdString(req.body);
      TnXMLDocument doc;
      doc.LoadFromXML(pedido);
      // The first child of the SOAP Body is the operation. value(0) gives a default node when the
      // Body has no children, rather than reading out of range.
      const XmlNode op = PegarNodePorNome(doc.DocumentElement(), "Body").ChildElements().value(0);
      operacoes << op.LocalName();
      QString retorno;
      if (op.LocalName() == "RecepcionarLoteRpsV3") {
        TnXMLDocument lote;
        // The second child of the operation carries the batch as text, an XML document inside the
        // XML, so it has to be parsed again before its RPS numbers can be selected.
        lote.LoadFromXML(op.ChildElements().value(1).Text());
        for (const XmlNode& n :
             TnXmlUtils::SelectNodes(lote.DocumentElement(), TnXmlUtils::X({"IdentificacaoRps", "Numero"})))
          rpsEnviados << n.Text();
        retorno =
            "<ns3:EnviarLoteRpsResposta "
            "xmlns:ns3=\"http://www.ginfes.com.br/servico_enviar_lote_rps_resposta_v03.xsd\">"
            "<ns3:NumeroLote>10</ns3:NumeroLote><ns3:DataRecebimento>2024-03-10T10:00:00</ns3:DataRecebimento>"
            "<ns3:Protocolo>PROT10</ns3:Protocolo></ns3:EnviarLoteRpsResposta>";
      } else if (op.LocalName() == "ConsultarNfsePorRpsV3") {
        const QString envio = op.ChildElements().value(1).Text();
        // Adds nothing when the request is valid, so an empty list at the end means that each
        // query by RPS obeyed the schema.
        errosPedidoRps << ValidarXmlSchema(
            envio, QStringLiteral(ZULI_XSD_DIR "/GINFES/servico_consultar_nfse_rps_envio_v03.xsd"));
        TnXMLDocument pedidoRps;
        pedidoRps.LoadFromXML(envio);
        // The number asked is echoed in the reply: RPS 1 comes back as NFS-e 801 with code CR1.
        // The lot query answers 901 and CV1 for the same RPS, so the number stored on an invoice
        // tells which of the two replies marked it.
        const QString n =
            TnXmlUtils::SelectNodes(pedidoRps.DocumentElement(), TnXmlUtils::X({"IdentificacaoRps", "Numero"}))
                .value(0)
                .Text();
        retorno = "<ns3:ConsultarNfseRpsResposta xmlns:ns3=\"urn:r\" xmlns:ns4=\"" + NsTipos + "\">";
        if (temNfse)
          retorno += "<ns3:CompNfse><ns4:Nfse><ns4:InfNfse><ns4:Numero>80" + n +
                     "</ns4:Numero><ns4:CodigoVerificacao>CR" + n +
                     "</ns4:CodigoVerificacao><ns4:DataEmissao>2024-03-11T09:00:00</ns4:DataEmissao>"
                     "<ns4:IdentificacaoRps><ns4:Numero>" +
                     n +
                     "</ns4:Numero><ns4:Serie>A</ns4:Serie><ns4:Tipo>1</ns4:Tipo></ns4:IdentificacaoRps>"
                     "</ns4:InfNfse></ns4:Nfse></ns3:CompNfse>";
        else
          retorno +=
              "<ns3:ListaMensagemRetorno><ns4:MensagemRetorno><ns4:Codigo>E4</ns4:Codigo><ns4:Mensagem>RPS nao "
              "consta na base de dados</ns4:Mensagem></ns4:MensagemRetorno></ns3:ListaMensagemRetorno>";
        retorno += "</ns3:ConsultarNfseRpsResposta>";
      } else {
        // Any operation other than the two above is answered as a lot query. If no batch was
        // received before, the list of NFS-e is empty.
        retorno = "<ns3:ConsultarLoteRpsResposta xmlns:ns3=\"urn:r\" xmlns:ns4=\"" + NsTipos + "\"><ns3:ListaNfse>";
        for (const QString& n : rpsEnviados)
          retorno += "<ns3:CompNfse><ns4:Nfse><ns4:InfNfse><ns4:Numero>90" + n +
                     "</ns4:Numero><ns4:CodigoVerificacao>CV" + n +
                     "</ns4:CodigoVerificacao><ns4:DataEmissao>2024-03-11T09:00:00</ns4:DataEmissao>"
                     "<ns4:IdentificacaoRps><ns4:Numero>" +
                     n +
                     "</ns4:Numero><ns4:Serie>A</ns4:Serie></ns4:IdentificacaoRps></ns4:InfNfse></ns4:Nfse>"
                     "</ns3:CompNfse>";
        retorno += "</ns3:ListaNfse></ns3:ConsultarLoteRpsResposta>";
      }
      // The reply is escaped because it travels as the text of the return element, not as child
      // elements of it; the caller has to parse that text as a second document.
      res.set_content(("<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
                       "<ns1:Resposta xmlns:ns1=\"urn:x\"><return>" +
                       retorno.toHtmlEscaped() + "</return></ns1:Resposta></soapenv:Body></soapenv:Envelope>")
                          .toStdString(),
                      "text/xml; charset=utf-8");
    });
    peer.iniciar();
  }
};

using zuli::test::Relogio;

class CaminhoGinfes : public zuli::test::BaseRps {
 protected:
  static void SetUpTestSuite() {
    // The base suite is prepared first; the office's certificate and the schema folder are set
    // once and serve all the tests of the class.
    BaseRps::SetUpTestSuite();
    nfse_teste::UsarCertificadoDoEscritorio();
    UsarEsquemas(QStringLiteral(ZULI_XSD_DIR));
  }
  // The guard is built from the clock, so the clock must stay declared before it. Members are
  // destroyed in reverse order, which ends the guard while the clock still exists.
  Relogio relogio;
  ClockGuard guarda{relogio};
  // Systems 6 and 58 as the demo office has them, on the loopback service.
  void PrepararGinfes(int sistema, Ginfes& servico) {
    TnUtilNFSE::EsquecerCertificado();
    // The configuration is rebuilt on each pass: the old rows go away first so that code 1 can be
    // inserted again, and the office is pointed at it only after the row exists.
    FConexao->ExecuteDirect("DELETE FROM CFGNFSE");
    FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = NULL");
    FConexao->ExecuteDirect("UPDATE MUNICIPIO SET SISTEMANFSE = ? WHERE CODIGOMUNIC = 8105", {sistema});
    // Fortaleza names the service by its WSDL, which the call leaves out.
    const QString url = servico.peer.url("/ServiceGinfesImpl", false) + (sistema == 58 ? "?wsdl" : "");
    // CONFIGURACOES holds one key=value pair per line, separated by CR LF. The two-argument arg
    // fills %1 and %2 in a single pass, so a percent sign inside the URL is not taken for another
    // marker.
    FConexao->ExecuteDirect(
        "INSERT INTO CFGNFSE (CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE, CONFIGURACOES) VALUES (1, 'Ginfes', '2', ?)",
        {QStringLiteral("URLAmbiente=%1\r\nURLRegistro=http://registro.um/\r\n"
                        "NsEnviarLoteRpsEnvio=http://www.ginfes.com.br/servico_enviar_lote_rps_envio_v03.xsd\r\n"
                        "NsConsultarLoteRpsEnvio=http://www.ginfes.com.br/servico_consultar_lote_rps_envio_v03.xsd\r\n"
                        "NsTipos=%2\r\nNsCabecalho=http://www.ginfes.com.br/cabecalho_v03.xsd")
             .arg(url, NsTipos)});
    FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = 1 WHERE CODIGOESCRIT = 1");
  }
};

// A send of lot 10 that left without an answer, then "Gerar RPS NFSe" again:
// the service is asked by RPS, and the batch leaves again only when the
// service never had it.
TEST_F(CaminhoGinfes, AnUnansweredSendIsAskedByRpsBeforeAnythingLeavesAgain) {
  // Four passes: each system with the NFS-e already issued and with the RPS unknown to the
  // service.
  for (const int sistema : {6, 58})
    for (const bool temNfse : {true, false}) {
      SCOPED_TRACE(sistema);
      SCOPED_TRACE(temNfse);
      // The test framework calls SetUp once per test, not per pass. Calling it here starts each
      // pass from the fixture's state, so notes 1 and 2 can be created again.
      SetUp();
      Ginfes servico;
      servico.temNfse = temNfse;
      PrepararGinfes(sistema, servico);
      for (int n = 1; n <= 2; ++n) {
        nota("A", n, 7, {{1, "100.00", nullptr, nullptr, "1", "0101"}});
        FConexao->ExecuteDirect(
            "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO, "
            "OPTANTESIMPLESNACIONAL, INCENTIVADORCULTURAL) VALUES (1, 'A', ?, 1, '0', '0')",
            {n});
      }
      // Leaves the record of a pending send of lot 10, notes 1 to 2 of series A. It is what turns
      // this run into a question by RPS; the next test has no such record and sends at once.
      zuli::rps::RegistrarEnvio({1, 10, QStringLiteral("A"), 1, 2, {}});
      auto f = std::make_unique<TZuliDPGerarArqRPSBase>();
      f->DataModuleCreate();
      for (const auto& [alias, valor] :
           {std::pair{"pCodigoEscrit", QStringLiteral("1")}, std::pair{"pSerieNF", QStringLiteral("A")},
            std::pair{"pNumNotaInicio", QStringLiteral("1")}, std::pair{"pNumNotaFinal", QStringLiteral("2")},
            std::pair{"pLote", QStringLiteral("10")}, std::pair{"pPath", FPasta.path()}})
        f->Param(alias).SetAsString(valor);
      // The exit event of the office parameter runs after the values are filled in, and the lot is
      // set again after it, so the run uses lot 10 whatever the event does to that field.
      f->Param("pCodigoEscrit").DoExit();
      f->Param("pLote").SetAsString("10");
      f->Executar();
      const QString texto = f->GetMsgTreeLista()->toText();
      EXPECT_EQ(servico.errosPedidoRps, QStringList()) << texto.toStdString();
      // The service is asked once for each of the two RPS. If it has them, nothing is sent; if it
      // answers E4 for them, the batch leaves and its lot query follows.
      const QStringList esperadas = temNfse ? QStringList{"ConsultarNfsePorRpsV3", "ConsultarNfsePorRpsV3"}
                                            : QStringList{"ConsultarNfsePorRpsV3", "ConsultarNfsePorRpsV3",
                                                          "RecepcionarLoteRpsV3", "ConsultarLoteRpsV3"};
      EXPECT_EQ(servico.operacoes, esperadas) << texto.toStdString();
      EXPECT_FALSE(texto.contains("não tem, nesta instalação")) << texto.toStdString();
      auto marcadas = Nutildb::ExecutarSQL("SELECT NFSENUMERO FROM SERVICONOTACOMPLEM ORDER BY NUMERONS");
      QStringList r;
      for (marcadas->first(); !marcadas->eof(); marcadas->next()) r << marcadas->field(0).asString().trimmed();
      // Issued before: the NFS-e the service had; sent again: those of the lot query.
      EXPECT_EQ(r, temNfse ? QStringList({"801", "802"}) : QStringList({"901", "902"})) << texto.toStdString();
      // The pending record must be gone in both outcomes, or the next run would ask again. A
      // protocol is kept only when the batch was really sent, hence one row without the NFS-e and
      // none with it.
      EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("LOTERPSENVIO", "NUMEROLOTERPS", "CODIGOESCRIT = 1"), 0);
      EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("LOTERPSPROTOCOLO", "NUMEROLOTERPS", "CODIGOESCRIT = 1"),
                temNfse ? 0 : 1);
    }
}

// With no pending send on record, the road is the short one: one send, then one query of the lot.
TEST_F(CaminhoGinfes, TheBatchIsSentProtocolledQueriedAndTheInvoicesMarked) {
  for (const int sistema : {6, 58}) {
    SCOPED_TRACE(sistema);
    SetUp();
    Ginfes servico;
    // These steps match those of PrepararGinfes, so a change in the configuration keys has to be
    // made in both places.
    TnUtilNFSE::EsquecerCertificado();
    FConexao->ExecuteDirect("DELETE FROM CFGNFSE");
    FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = NULL");
    FConexao->ExecuteDirect("UPDATE MUNICIPIO SET SISTEMANFSE = ? WHERE CODIGOMUNIC = 8105", {sistema});
    // Fortaleza names the service by its WSDL, which the call leaves out.
    const QString url = servico.peer.url("/ServiceGinfesImpl", false) + (sistema == 58 ? "?wsdl" : "");
    FConexao->ExecuteDirect(
        "INSERT INTO CFGNFSE (CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE, CONFIGURACOES) VALUES (1, 'Ginfes', '2', ?)",
        {QStringLiteral("URLAmbiente=%1\r\nURLRegistro=http://registro.um/\r\n"
                        "NsEnviarLoteRpsEnvio=http://www.ginfes.com.br/servico_enviar_lote_rps_envio_v03.xsd\r\n"
                        "NsConsultarLoteRpsEnvio=http://www.ginfes.com.br/servico_consultar_lote_rps_envio_v03.xsd\r\n"
                        "NsTipos=%2\r\nNsCabecalho=http://www.ginfes.com.br/cabecalho_v03.xsd")
             .arg(url, NsTipos)});
    FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = 1 WHERE CODIGOESCRIT = 1");
    for (int n = 1; n <= 2; ++n) {
      nota("A", n, 7, {{1, "100.00", nullptr, nullptr, "1", "0101"}});
      // The NFS-e number, code and date are read back from these complement rows at the end, so
      // each note gets one before the run.
      FConexao->ExecuteDirect(
          "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO, OPTANTESIMPLESNACIONAL,"
          " INCENTIVADORCULTURAL) VALUES (1, 'A', ?, 1, '0', '0')",
          {n});
    }
    auto f = std::make_unique<TZuliDPGerarArqRPSBase>();
    f->DataModuleCreate();
    for (const auto& [alias, valor] :
         {std::pair{"pCodigoEscrit", QStringLiteral("1")}, std::pair{"pSerieNF", QStringLiteral("A")},
          std::pair{"pNumNotaInicio", QStringLiteral("1")}, std::pair{"pNumNotaFinal", QStringLiteral("2")},
          std::pair{"pLote", QStringLiteral("10")}, std::pair{"pPath", FPasta.path()}})
      f->Param(alias).SetAsString(valor);
    f->Param("pCodigoEscrit").DoExit();
    // Set again for the same reason as in the test above: the office's exit event comes between
    // the two.
    f->Param("pLote").SetAsString("10");
    f->Executar();
    const QString texto = f->GetMsgTreeLista()->toText();
    EXPECT_EQ(servico.operacoes, (QStringList{"RecepcionarLoteRpsV3", "ConsultarLoteRpsV3"})) << texto.toStdString();
    // These systems take the query at once after the protocol.
    EXPECT_TRUE(relogio.pausas.isEmpty());
    EXPECT_TRUE(texto.contains("O protocolo de recebimento é PROT10.")) << texto.toStdString();
    // Read from the table as well as from the messages, because the protocol has to survive the
    // run; the trim removes column padding.
    EXPECT_EQ(nDMSQLDataSet()
                  .PegarValorCampo("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 10")
                  .toString()
                  .trimmed(),
              "PROT10");
    auto marcadas = Nutildb::ExecutarSQL(
        "SELECT NUMERONS, NFSENUMERO, NFSECODIGOVERIF, NFSEDATAEMISSAO FROM SERVICONOTACOMPLEM ORDER BY NUMERONS");
    QStringList r;
    // Each invoice becomes number:NFS-e:code:date. RPS 1 is answered with 901, CV1 and
    // 2024-03-11T09:00:00, and left(10) drops the time, which gives "1:901:CV1:11/03/2024".
    for (marcadas->first(); !marcadas->eof(); marcadas->next())
      r << marcadas->field(0).asString() + ":" + marcadas->field(1).asString().trimmed() + ":" +
               marcadas->field(2).asString().trimmed() + ":" + marcadas->field(3).asString().left(10);
    EXPECT_EQ(r, (QStringList{"1:901:CV1:11/03/2024", "2:902:CV2:11/03/2024"})) << texto.toStdString();
  }
}

}  // namespace

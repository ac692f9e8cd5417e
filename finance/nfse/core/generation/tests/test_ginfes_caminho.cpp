// The whole road of systems 6 and 58 from "Gerar RPS NFSe": the batch built,
// signed and sent to a loopback Ginfes service, its protocol kept, the batch
// queried through the query process, and the invoices marked with their NFS-e.
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/settings.h>
#include <platform/xml.h>

#include <mutex>

#include "ZuliDPGerarArqRPSBase.h"
#include "loopback_peer.h"
#include "rps_fixture.h"

using namespace platform;

namespace {

const QString NsTipos = "http://www.ginfes.com.br/tipos_v03.xsd";

// Answers the send with protocol PROT10 and the query with one NFS-e per RPS sent.
struct Ginfes {
  platform::test::LoopbackPeer peer;
  std::mutex m;
  QStringList operacoes;
  QStringList rpsEnviados;
  Ginfes() {
    peer.srv->Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard l(m);
      const QString pedido = QString::fromStdString(req.body);
      TnXMLDocument doc;
      doc.LoadFromXML(pedido);
      const XmlNode op = PegarNodePorNome(doc.DocumentElement(), "Body").ChildElements().value(0);
      operacoes << op.LocalName();
      QString retorno;
      if (op.LocalName() == "RecepcionarLoteRpsV3") {
        TnXMLDocument lote;
        lote.LoadFromXML(op.ChildElements().value(1).Text());
        for (const XmlNode& n :
             TnXmlUtils::SelectNodes(lote.DocumentElement(), TnXmlUtils::X({"IdentificacaoRps", "Numero"})))
          rpsEnviados << n.Text();
        retorno =
            "<ns3:EnviarLoteRpsResposta "
            "xmlns:ns3=\"http://www.ginfes.com.br/servico_enviar_lote_rps_resposta_v03.xsd\">"
            "<ns3:NumeroLote>10</ns3:NumeroLote><ns3:DataRecebimento>2024-03-10T10:00:00</ns3:DataRecebimento>"
            "<ns3:Protocolo>PROT10</ns3:Protocolo></ns3:EnviarLoteRpsResposta>";
      } else {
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
    BaseRps::SetUpTestSuite();
    nfse_teste::UsarCertificadoDoEscritorio();
    UsarEsquemas(QStringLiteral(ZULI_XSD_DIR));
  }
  Relogio relogio;
  ClockGuard guarda{relogio};
};

TEST_F(CaminhoGinfes, TheBatchIsSentProtocolledQueriedAndTheInvoicesMarked) {
  for (const int sistema : {6, 58}) {
    SCOPED_TRACE(sistema);
    SetUp();
    Ginfes servico;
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
    f->Param("pLote").SetAsString("10");
    f->Executar();
    const QString texto = f->GetMsgTreeLista()->toText();
    EXPECT_EQ(servico.operacoes, (QStringList{"RecepcionarLoteRpsV3", "ConsultarLoteRpsV3"})) << texto.toStdString();
    // These systems take the query at once after the protocol.
    EXPECT_TRUE(relogio.pausas.isEmpty());
    EXPECT_TRUE(texto.contains("O protocolo de recebimento é PROT10.")) << texto.toStdString();
    EXPECT_EQ(nDMSQLDataSet()
                  .PegarValorCampo("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 10")
                  .toString()
                  .trimmed(),
              "PROT10");
    auto marcadas = Nutildb::ExecutarSQL(
        "SELECT NUMERONS, NFSENUMERO, NFSECODIGOVERIF, NFSEDATAEMISSAO FROM SERVICONOTACOMPLEM ORDER BY NUMERONS");
    QStringList r;
    for (marcadas->first(); !marcadas->eof(); marcadas->next())
      r << marcadas->field(0).asString() + ":" + marcadas->field(1).asString().trimmed() + ":" +
               marcadas->field(2).asString().trimmed() + ":" + marcadas->field(3).asString().left(10);
    EXPECT_EQ(r, (QStringList{"1:901:CV1:11/03/2024", "2:902:CV2:11/03/2024"})) << texto.toStdString();
  }
}

}  // namespace

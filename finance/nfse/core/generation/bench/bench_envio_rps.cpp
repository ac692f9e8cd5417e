// What sending an RPS batch costs beside what signing costs: the generic
// ABRASF chain over 50 invoices of a fresh database to a loopback
// municipality that checks the signed batch against nfse.xsd and answers a
// protocol at once, and the same batch text signed (50 InfRps and the
// LoteRps) and checked against the schema alone.
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/files.h>
#include <platform/nfse.h>
#include <platform/settings.h>
#include <platform/xml.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>

#include "ZuliDPGerarArqRPSAbrasfWS.h"
#include "bench_support.h"
#include "loopback_peer.h"

using namespace platform;

namespace {

constexpr int Notas = 50;
double gSegundosRun = 0, gSegundosDireto = 0;
QString gPasta, gLoteEscrito;
int gLote = 100;
const QString Xsd = QStringLiteral(ZULI_XSD_DIR "/ABRASF/nfse.xsd");

// The municipality's one-second courtesy is not what is measured.
class RelogioSemEspera : public Clock {
 public:
  QDateTime now() const override { return QDateTime::currentDateTime(); }
  void sleepFor(int) override {}
};

QString LoteDoPedido(const QString& pedido) {
  const qsizetype i = pedido.indexOf(QStringLiteral("<EnviarLoteRpsEnvio"));
  const QString fim = QStringLiteral("</EnviarLoteRpsEnvio>");
  const qsizetype j = pedido.indexOf(fim, i);
  return i < 0 || j < 0 ? QString() : pedido.mid(i, j + fim.size() - i);
}

void Popular(TnDMConexao& con, const QString& url) {
  for (const char* sql : {
           "INSERT INTO PAIS (CODIGOPAIS, NOMEPAIS) VALUES (1058, 'Brasil')",
           "INSERT INTO ESTADO (SIGLAESTADO, NOMEESTADO, CODIGOPAIS, ESTADOBRASIL, CODIGOIBGE)"
           " VALUES ('SC', 'SANTA CATARINA', 1058, 1, 42)",
           "INSERT INTO MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, CODIGOMUNICIPIO, NOMEMUNIC, CODIGOFEDERAL, CODIGORAIS,"
           " CODIGOESTAD, SISTEMANFSE) VALUES ('SC', 8105, 4205407, 'FLORIANOPOLIS', 4205407, 8105, 42, 13)",
           "INSERT INTO TIPOLOGRADOURO (CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD) VALUES (1, 'RUA')",
           "INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) VALUES (1, 'ESCRITORIO')",
           "INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, TIPOINSCR, INSCRFEDERAL, INSCRMUNIC,"
           " CODIGOTIPOLOGRAD, ENDERECOESTAB, NUMENDERESTAB, BAIRROENDERESTAB, CEPENDERESTAB, SIGLAESTADO,"
           " CODIGOMUNIC, EMAIL) VALUES (1, 1, 'CONTABIL ILHA LTDA', 2, '11.222.333/0001-81', '12345', 1,"
           " 'DAS FLORES', 10, 'CENTRO', '88010-000', 'SC', 8105, 'fiscal@ilha.com.br')",
           "INSERT INTO CFGNFSE (CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE) VALUES (1, 'Bench', '2')",
           "INSERT INTO ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB, CODIGOCFGNFSE)"
           " VALUES (1, 'ESCRITORIO ILHA', 1, 1, 1)",
           "INSERT INTO CFGESCRITORIO (CODIGOESCRIT, USALEITRANSPARENCIA, USAALIQUOTAPADRAOTRANSP, CODIGOHISTCRED,"
           " CODIGOHISTCONTCRED, NUMEROLOTE, ALIQUOTAISSPADRAO, LEITRANSPITEMNS, DEDUZIRRESSARCIMENTOS,"
           " SOMARDESCONTOS) VALUES (1, '0', '0', 1, 1, 99, 2, '0', '0', '0')",
           "INSERT INTO SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, TIPOSERVICO, PIS,"
           " COFINS, CSLL, HONORARIOSALARIO, FORMAQTDADE) VALUES (1, 'HONORARIOS', 1000, 1, '0', '0', '0', '0', 1)",
           "INSERT INTO CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE, TIPOINSCR, INSCRFEDERAL, EMAILCLIENTE, "
           "LOGRADCLIENTE,"
           " ENDERECOCLIENTE, NUMENDERCLIENTE, BAIRROENDERCLIENTE, CEPENDERCLIENTE, SIGLAESTADO, CODIGOMUNIC)"
           " VALUES (7, 'CLIENTE 7', 2, '11.444.777/0001-61', 'contas@cliente.com.br', 'RUA', 'BOCAIUVA', 100,"
           " 'CENTRO', '88015-100', 'SC', 8105)",
           "INSERT INTO SERVICOCONTRATO (CODIGOESCRIT, CODIGOCLIENTE, IRRF, PIS, COFINS, CSLL, INSS, HONORARIOBALANCO,"
           " CODIGOCAIXACONTA, DIAVCTO, VENCIMENTOFIXOVAR, VCTOSABDOMFER, CFPS) VALUES (1, 7, '0', '0', '0', '0', '0',"
           " '0', 1, 10, 0, 0, 'CFPS1')",
       })
    con.ExecuteDirect(QString::fromUtf8(sql));
  con.ExecuteDirect(
      "UPDATE CFGNFSE SET CONFIGURACOES = ? WHERE CODIGOCFGNFSE = 1",
      {"URLEnvio=" + url + "\r\nSoapActionEnvio=urn:RecepcionarLoteRps\r\nElementoRespostaEnvio=outputXML"});
  TransactionGuard g(con);
  for (int n = 1; n <= Notas; ++n) {
    con.ExecuteDirect(
        "INSERT INTO SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS,"
        " VISTAPRAZO, VALORBRUTO, VALORSERVICO, VALORBONIF, VALORLIQUIDO, BASEIRRF, BASECSLL, BASEPIS,"
        " BASECOFINS, BASEISS, BASEINSS, BASEISSRETIDO, VALORIRRF, VALORCSLL, VALORPIS, VALORCOFINS, VALORISS,"
        " VALORINSS, VALORISSRETIDO, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, ALIQIRRF, ALIQCSLL, ALIQPIS,"
        " ALIQCOFINS, ALIQISS, ALIQINSS, ALIQISSRETIDO) VALUES (1, 'A', ?, 7, ?, ?, 1, 1000, 1000, 0, 1000, 0, 0,"
        " 0, 0, 1000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, CURRENT_TIMESTAMP, 1, 0, 0, 0, 0, 0, 0, 0)",
        {n, QDate(2024, 3, n % 28 + 1), QDate(2024, 3, 1)});
    con.ExecuteDirect(
        "INSERT INTO SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT,"
        " QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM, CODIGOMUNICIPAL) VALUES (1, 'A', ?, 1,"
        " 1, 1, 1000, 1000, '0101')",
        {n});
    con.ExecuteDirect(
        "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO, OPTANTESIMPLESNACIONAL,"
        " INCENTIVADORCULTURAL) VALUES (1, 'A', ?, 51, '0', '0')",
        {n});
  }
  g.commit();
}

void BM_EnviarLote(benchmark::State& state) {
  for (auto _ : state) {
    const auto inicio = bench::Recomecar(state, [] { nDMConexao().ExecuteDirect("DELETE FROM LOTERPSPROTOCOLO"); });
    TZuliDPGerarArqRPSAbrasfWSGenerico g;
    g.DataModuleCreate();
    for (const auto& [alias, valor] :
         {std::pair{"pCodigoEscrit", QStringLiteral("1")}, std::pair{"pSerieNF", QStringLiteral("A")},
          std::pair{"pNumNotaInicio", QStringLiteral("1")}, std::pair{"pNumNotaFinal", QString::number(Notas)},
          std::pair{"pLote", QString::number(gLote)}, std::pair{"pPath", gPasta}})
      g.Param(alias).SetAsString(valor);
    // A failed exchange ends this line, never the whole run.
    try {
      g.Executar();
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
    gSegundosRun = bench::SegundosDesde(inicio);
    if (nDMSQLDataSet().PegarQtdRegistro("LOTERPSPROTOCOLO", "CODIGOESCRIT", "1 = 1") != 1)
      state.SkipWithError(g.GetMsgTreeLista()->toText().toStdString().c_str());
    gLoteEscrito = QDir(gPasta).filePath(QStringLiteral("Lote_RPS_%1.xml").arg(gLote));
  }
}

void BM_AssinarValidar(benchmark::State& state) {
  if (gLoteEscrito.isEmpty() || !QFileInfo::exists(gLoteEscrito)) {
    state.SkipWithError("no batch was written");
    return;
  }
  const QString texto = TnUtilNFSE::PegarConteudoArquivo(gLoteEscrito);
  const QString certificado = TnUtilNFSE::PegarCertificado(1);
  for (auto _ : state) {
    const auto inicio = std::chrono::steady_clock::now();
    TnXMLDocument doc;
    doc.LoadFromXML(texto);
    QString xml = doc.DocumentElement().XML();
    for (int i = 1; i <= Notas; ++i)
      xml = TnUtilNFSE::AssinarXml2(xml, QStringLiteral("XPath:(//*[local-name()='InfRps'])[%1]").arg(i), certificado);
    xml = TnUtilNFSE::AssinarXml2(xml, QStringLiteral("LoteRps"), certificado);
    if (!ValidarXmlSchema(xml, Xsd).isEmpty()) state.SkipWithError("schema");
    gSegundosDireto = bench::SegundosDesde(inicio);
  }
}

ZULI_BENCHMARK_PAR(BM_EnviarLote, BM_AssinarValidar);

}  // namespace

int main(int argc, char** argv) {
  bench::AmbienteBench ambiente(argc, argv);
  // The municipality's check needs the published schemas: a clone without them says so.
  if (!QFileInfo::exists(Xsd)) {
    std::printf("nfse-batch: left out, the published NFS-e schemas were not found (%s)\n",
                QFile::encodeName(Xsd).constData());
    return 0;
  }
  const auto& pki = nfse_teste::pki();
  Settings::current().setValue("HttpCAArquivo", pki.caPem());
  Settings::current().setValue("NfseCertificadosPasta", pki.pasta);
  Settings::current().setValue("NfseSenhaCertificado_cliente.p12", nfse_teste::kSenhaPfx);
  // The municipality checks the signed batch against the schema; the run's own
  // check of the unsigned file is left out of both sides.
  Settings::current().sync();
  gPasta = ambiente.arquivo(QStringLiteral("lotes"));
  QDir().mkpath(gPasta);

  test::LoopbackPeer prefeitura(test::ServidorTls(pki.servidorPem(), pki.servidorKey(), true));
  prefeitura.srv->Post("/ws", [](const httplib::Request& req, httplib::Response& res) {
    const QString lote = LoteDoPedido(QString::fromStdString(req.body));
    bool valido = false;
    try {
      valido = ValidarXmlSchema(lote, Xsd).isEmpty();
    } catch (const std::exception&) {
    }
    const QString numero = TnXmlUtils::GetTextTag(lote, TnXmlUtils::X({"LoteRps", "NumeroLote"}));
    const QString resposta =
        valido ? "<EnviarLoteRpsResposta><NumeroLote>" + numero + "</NumeroLote><Protocolo>P" + numero +
                     "</Protocolo></EnviarLoteRpsResposta>"
               : QStringLiteral(
                     "<EnviarLoteRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E1</Codigo>"
                     "<Mensagem>Schema</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
                     "</EnviarLoteRpsResposta>");
    res.set_content(("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                     "<RecepcionarLoteRpsResponse><outputXML>" +
                     resposta.toHtmlEscaped() + "</outputXML></RecepcionarLoteRpsResponse></soap:Body></soap:Envelope>")
                        .toStdString(),
                    "text/xml");
  });
  prefeitura.iniciar();

  TnDMConexao& con = ambiente.abrirBancoComSchema();
  Popular(con, prefeitura.url("/ws"));
  RelogioSemEspera relogio;
  ClockGuard guarda(relogio);
  bench::Rodar(argc, argv);
  bench::ImprimirRazao(QStringLiteral("nfse-batch: %1 rps").arg(Notas), gSegundosRun, gSegundosDireto,
                       "sign and validate alone");
  return 0;
}

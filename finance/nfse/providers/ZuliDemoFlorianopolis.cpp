// The demo office's invoices as Florianópolis's systems (18 and 108) take
// them. Their items carry the municipal code as federal activity code, "|"
// and CNAE identifier, where every other system reads the list item (17.19)
// from the same column: they are a series of their own, "2", to the third
// client, whose contract holds its CFPS. Nothing else of the demo changes.
#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/demo.h>

#include <QDate>

using namespace platform;

namespace {

constexpr int EscritorioDemo = 1;
const QString Serie = QStringLiteral("2");
// Accounting (list item 17.19), CNAE 6920-6/01.
const QString CodigoAtividadeCnae = QStringLiteral("1719|6920601");
// The municipality's fiscal code of a service provided within it.
const QString Cfps = QStringLiteral("9201");

int GravarNotas() {
  TnDMConexao& con = nDMConexao();
  if (nDMSQLDataSet().PegarTemRegistro(QStringLiteral("SERVICONOTA"), QStringLiteral("*"),
                                       QStringLiteral("CODIGOESCRIT = ? AND SERIENS = ?"), {EscritorioDemo, Serie}))
    return 0;
  auto clientes =
      con.ExecuteQueryView(QStringLiteral("SELECT FIRST 1 SKIP 2 CODIGOCLIENTE FROM CLIENTE ORDER BY CODIGOCLIENTE"));
  if (clientes->isEmpty()) return 0;
  const QVariant cliente = clientes->field(0).value();
  if (!nDMSQLDataSet().PegarTemRegistro(QStringLiteral("SERVICOCONTRATO"), QStringLiteral("*"),
                                        QStringLiteral("CODIGOESCRIT = ? AND CODIGOCLIENTE = ?"),
                                        {EscritorioDemo, cliente}))
    return 0;
  // The contract register lists CFPS from the codes of the municipality it
  // takes for Florianópolis (SC 88 in the suite's numbering), where the demo's
  // offices use 8105: the code goes into that list, under that number, so the
  // contract shows it with its name; the value goes in directly, the
  // register offering CFPS only to an office of SC 88.
  if (!nDMSQLDataSet().PegarTemRegistro(QStringLiteral("MUNICIPIO"), QStringLiteral("*"),
                                        QStringLiteral("SIGLAESTADO = 'SC' AND CODIGOMUNIC = 88")))
    con.ExecuteDirect(
        QStringLiteral("INSERT INTO MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, CODIGOMUNICIPIO, NOMEMUNIC)"
                       " SELECT 'SC', 88, COALESCE(MAX(CODIGOMUNICIPIO), 0) + 1, 'FLORIANOPOLIS'"
                       " FROM MUNICIPIO"));
  if (!nDMSQLDataSet().PegarTemRegistro(QStringLiteral("SERVICOMUNICIPAL"), QStringLiteral("*"),
                                        QStringLiteral("SIGLAESTADO = 'SC' AND CODIGOMUNIC = 88 AND CODIGO = ?"),
                                        {Cfps}))
    con.ExecuteDirect(QStringLiteral("INSERT INTO SERVICOMUNICIPAL (SIGLAESTADO, CODIGOMUNIC, CODIGO, DESCRICAO)"
                                     " VALUES ('SC', 88, ?, 'SERVICO PRESTADO NO MUNICIPIO')"),
                      {Cfps});
  int n = con.ExecuteDirect(QStringLiteral("UPDATE SERVICOCONTRATO SET CFPS = ? WHERE CODIGOESCRIT = ? AND"
                                           " CODIGOCLIENTE = ? AND CFPS IS NULL"),
                            {Cfps, EscritorioDemo, cliente});
  const Decimal bruto = Decimal::fromString(QStringLiteral("950.00"));
  const Decimal iss = bruto * Decimal::fromString(QStringLiteral("0.02"));
  // Before the tour's billing month: the billing run refuses an office holding a later invoice.
  const QDate emissoes[] = {QDate(2024, 1, 31), QDate(2024, 2, 29)};
  int numero = 0;
  for (const QDate& emissao : emissoes) {
    ++numero;
    con.ExecuteDirect(
        QStringLiteral(
            "INSERT INTO SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS,"
            " VISTAPRAZO, CODIGOCAIXACONTA, VALORBRUTO, VALORSERVICO, VALORBONIF, VALORLIQUIDO, PERIODONOTA, BASEIRRF,"
            " BASECSLL, BASEPIS, BASECOFINS, BASEISS, BASEINSS, BASEISSRETIDO, VALORIRRF, VALORCSLL, VALORPIS,"
            " VALORCOFINS, VALORISS, VALORINSS, VALORISSRETIDO, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, ALIQIRRF,"
            " ALIQCSLL, ALIQPIS, ALIQCOFINS, ALIQISS, ALIQINSS, ALIQISSRETIDO) VALUES (?, ?, ?, ?, ?, ?, 1, 1, ?, ?,"
            " 0, ?, ?, 0, 0, 0, 0, ?, 0, 0, 0, 0, 0, 0, ?, 0, 0, 1, CURRENT_TIMESTAMP, 1, 0, 0, 0, 0, 2, 0, 0)"),
        {EscritorioDemo, Serie, numero, cliente, emissao, QDate(emissao.year(), emissao.month(), 1), bruto.toVariant(),
         bruto.toVariant(), bruto.toVariant(), emissao.toString(QStringLiteral("MM/yyyy")), bruto.toVariant(),
         iss.toVariant()});
    con.ExecuteDirect(
        QStringLiteral(
            "INSERT INTO SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT,"
            " QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM, SITANTECIPACAO, CODIGOMUNICIPAL)"
            " VALUES (?, ?, ?, 1, 1, 1, ?, ?, 1, ?)"),
        {EscritorioDemo, Serie, numero, bruto.toVariant(), bruto.toVariant(), CodigoAtividadeCnae});
    con.ExecuteDirect(
        QStringLiteral("INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO,"
                       " REGIMEESPECIALTRIBUTACAO, OPTANTESIMPLESNACIONAL, INCENTIVADORCULTURAL, DATAPRESTACAOSERVICO)"
                       " VALUES (?, ?, ?, 1, 0, '0', '0', ?)"),
        {EscritorioDemo, Serie, numero, emissao});
    n += 3;
  }
  return n;
}

const DemoStep passo{157, QStringLiteral("Notas do escritório nos sistemas de Florianópolis"), GravarNotas};

}  // namespace

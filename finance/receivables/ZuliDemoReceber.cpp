// The demo office's cash accounts (one per demo bank) and the invoices it
// billed by hand, with their items, complement and receivables.
#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/demo.h>

#include <QDate>

using namespace platform;

namespace {

constexpr int ContaBancoDemo = 4;  // "Banco Conta Movimento" of the demo chart, analytic asset

int GravarContasCaixa() {
  struct Conta {
    int codigo, banco, agencia;
    qint64 numero;
    const char* digito;
    const char* descricao;
  };
  const Conta contas[] = {
      {1, 1, 3582, 123456, "7", "BANCO DO BRASIL - CONTA MOVIMENTO"},
      {2, 104, 1234, 5678, "9", "CAIXA - CONTA MOVIMENTO"},
      {3, 237, 1010, 445566, "1", "BRADESCO - CONTA MOVIMENTO"},
      {4, 341, 2020, 98765, "4", "ITAU - CONTA MOVIMENTO"},
  };
  int n = 0;
  for (const Conta& c : contas) {
    if (!nDMSQLDataSet().PegarTemRegistro(QStringLiteral("BANCO"), QStringLiteral("*"),
                                          QStringLiteral("CODIGOBANCO = ?"), {c.banco}))
      continue;
    n += GravarDemo(QStringLiteral("TZuliDMCaixaConta"),
                    {{QStringLiteral("CODIGOCAIXACONTA"), c.codigo},
                     {QStringLiteral("DESCRCAIXACONTA"), QString::fromUtf8(c.descricao)},
                     {QStringLiteral("CODIGOCAIXAPLANO"), ContaBancoDemo},
                     {QStringLiteral("CODIGOBANCO"), c.banco},
                     {QStringLiteral("NUMEROAGENCIA"), c.agencia},
                     {QStringLiteral("NUMEROCONTA"), c.numero},
                     {QStringLiteral("DIGITOCONTA"), QString::fromLatin1(c.digito)},
                     {QStringLiteral("TAXAMULTACONTA"), Decimal::fromString(QStringLiteral("2.00")).toVariant()},
                     {QStringLiteral("TAXAJUROCONTA"), Decimal::fromString(QStringLiteral("1.00")).toVariant()},
                     {QStringLiteral("TARIFABANCARIA"), Decimal::fromString(QStringLiteral("3.50")).toVariant()}})
             ? 1
             : 0;
  }
  return n;
}

// As the billing run writes them: header, one item, complement and receivables.
int GravarNotas() {
  TnDMConexao& con = nDMConexao();
  if (nDMSQLDataSet().PegarTemRegistro(QStringLiteral("SERVICONOTA"), QStringLiteral("*"),
                                       QStringLiteral("CODIGOESCRIT = 1")))
    return 0;
  auto clientes =
      con.ExecuteQueryView(QStringLiteral("select first 2 CODIGOCLIENTE from CLIENTE order by CODIGOCLIENTE"));
  if (clientes->recordCount() < 2) return 0;
  struct Parcela {
    const char* documento;
    QDate vcto;
    const char* valor;
  };
  struct Nota {
    int numero, vistaPrazo;
    const char* bruto;
    std::vector<Parcela> parcelas;
  };
  const Nota notas[] = {
      {1, 1, "850.00", {{"1", {2024, 2, 10}, "850.00"}}},
      {2,
       2,
       "970.00",
       {{"2-1", {2024, 2, 10}, "330.00"}, {"2-2", {2024, 3, 10}, "320.00"}, {"2-3", {2024, 4, 10}, "320.00"}}},
  };
  int n = 0;
  const QDate emissao(2024, 1, 31);
  clientes->first();
  for (const Nota& nota : notas) {
    const int cliente = clientes->field(0).asInteger();
    clientes->next();
    const QVariant bruto = Decimal::fromString(QString::fromLatin1(nota.bruto)).toVariant();
    const Decimal iss =
        Decimal::fromString(QString::fromLatin1(nota.bruto)) * Decimal::fromString(QStringLiteral("0.02"));
    con.ExecuteDirect(
        QStringLiteral(
            "insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS, "
            "VISTAPRAZO,"
            " CODIGOCAIXACONTA, VALORBRUTO, VALORSERVICO, VALORBONIF, VALORLIQUIDO, PERIODONOTA, BASEIRRF, BASECSLL,"
            " BASEPIS, BASECOFINS, BASEISS, BASEINSS, BASEISSRETIDO, VALORIRRF, VALORCSLL, VALORPIS, VALORCOFINS,"
            " VALORISS, VALORINSS, VALORISSRETIDO, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, ALIQIRRF, ALIQCSLL, "
            "ALIQPIS,"
            " ALIQCOFINS, ALIQISS, ALIQINSS, ALIQISSRETIDO) values (1, '1', ?, ?, ?, ?, ?, 1, ?, ?, 0, ?, '01/2024', 0,"
            " 0, 0, 0, ?, 0, 0, 0, 0, 0, 0, ?, 0, 0, 1, current_timestamp, 1, 0, 0, 0, 0, 2, 0, 0)"),
        {nota.numero, cliente, emissao, QDate(2024, 1, 1), nota.vistaPrazo, bruto, bruto, bruto, bruto,
         iss.toVariant()});
    con.ExecuteDirect(
        QStringLiteral(
            "insert into SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT,"
            " QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM, SITANTECIPACAO)"
            " values (1, '1', ?, 1, 1, 1, ?, ?, 1)"),
        {nota.numero, bruto, bruto});
    con.ExecuteDirect(
        QStringLiteral("insert into SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO,"
                       " REGIMEESPECIALTRIBUTACAO, OPTANTESIMPLESNACIONAL, INCENTIVADORCULTURAL, DATAPRESTACAOSERVICO)"
                       " values (1, '1', ?, 1, 0, '0', '0', ?)"),
        {nota.numero, emissao});
    for (const Parcela& p : nota.parcelas)
      con.ExecuteDirect(
          QStringLiteral("insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS,"
                         " DATAEMISSAOCR, DATAVCTOCR, VALORCR, STATUSCR, CODIGOCAIXACONTA, CODIGOUSUARIO, DATAHORALCTO,"
                         " ORIGEMDADO) values (1, ?, ?, '1', ?, ?, ?, ?, 1, 1, 1, current_timestamp, 1)"),
          {QString::fromLatin1(p.documento), cliente, nota.numero, emissao, p.vcto,
           Decimal::fromString(QString::fromLatin1(p.valor)).toVariant()});
    n += 3 + static_cast<int>(nota.parcelas.size());
  }
  return n;
}

const DemoStep passoContas{45, QStringLiteral("Contas caixa"), GravarContasCaixa};
const DemoStep passoNotas{50, QStringLiteral("Notas fiscais e contas a receber"), GravarNotas};

}  // namespace

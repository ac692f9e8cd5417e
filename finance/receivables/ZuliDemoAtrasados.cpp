// Receivables of the demo month that are past due, so that a new user sees the
// interest on open notes and the collective receipt list them.
#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/demo.h>

#include <QDate>

using namespace platform;

namespace {

int GravarAtrasados() {
  TnDMConexao& con = nDMConexao();
  if (nDMSQLDataSet().PegarTemRegistro(QStringLiteral("CONTARECEBER"), QStringLiteral("*"),
                                       QStringLiteral("CODIGOESCRIT = 1 and NUMERODCTOCR starting with 'AT-'")))
    return 0;
  // Clients with an active contract of the office: the interest reads only those.
  auto clientes =
      con.ExecuteQueryView(QStringLiteral("select first 2 CODIGOCLIENTE from SERVICOCONTRATO where CODIGOESCRIT = 1 and"
                                          " DATABAIXACLIENTE is null order by CODIGOCLIENTE"));
  const struct {
    const char* documento;
    QDate vcto;
    const char* valor;
  } atrasados[] = {{"AT-1", {2026, 12, 5}, "650.00"}, {"AT-2", {2026, 12, 15}, "480.00"}};
  int n = 0;
  clientes->first();
  for (const auto& a : atrasados) {
    if (clientes->eof()) break;
    con.ExecuteDirect(
        QStringLiteral("insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR,"
                       " VALORCR, STATUSCR, CODIGOCAIXAPLANO, CODIGOCAIXACONTA, OBSERVCR, CODIGOUSUARIO, DATAHORALCTO,"
                       " ORIGEMDADO) values (1, ?, ?, ?, ?, ?, 1, (select first 1 CODIGOCAIXAPLANO from CONTARECEBER"
                       " where CODIGOESCRIT = 1 and CODIGOCAIXAPLANO is not null), 1, 'Honorários em atraso', 1,"
                       " current_timestamp, 1)"),
        {QString::fromLatin1(a.documento), clientes->field(0).value(), QDate(2026, 12, 1), a.vcto,
         Decimal::fromString(QString::fromLatin1(a.valor)).toVariant()});
    clientes->next();
    ++n;
  }
  return n;
}

const DemoStep passo{152, QStringLiteral("Contas a receber em atraso no mês"), GravarAtrasados};

}  // namespace

// A part received on the demo office's instalment invoice, so that its print
// shows a partial receipt and the next invoices a previous balance.
#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/demo.h>

#include <QDate>

using namespace platform;

namespace {

int GravarRecebimento() {
  TnDMConexao& con = nDMConexao();
  // Runs only while receivable 2-1 is in status 1 and office 1 has no receipt. One run changes
  // both, so a second returns 0 and writes nothing.
  if (!nDMSQLDataSet().PegarTemRegistro(QStringLiteral("CONTARECEBER"), QStringLiteral("*"),
                                        QStringLiteral("CODIGOESCRIT = 1 and NUMERODCTOCR = '2-1' and STATUSCR = 1")) ||
      nDMSQLDataSet().PegarTemRegistro(QStringLiteral("CONTARECEBIDA"), QStringLiteral("*"),
                                       QStringLiteral("CODIGOESCRIT = 1")))
    return 0;
  // The invoice print adds receipt and discount, so this row counts as 200.00 + 10.00 = 210.00
  // settled.
  con.ExecuteDirect(
      QStringLiteral("insert into CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR,"
                     " DESCONTORCTOCR, CODIGOCAIXACONTA, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO)"
                     " values (1, '2-1', 1, ?, ?, ?, 1, 1, current_timestamp, 2)"),
      {QDate(2025, 2, 10), Decimal::fromString(QStringLiteral("200.00")).toVariant(),
       Decimal::fromString(QStringLiteral("10.00")).toVariant()});
  // Leaving status 1 also closes the first check above. The print's sum of receipts skips status
  // 3, so a receivable in status 2 is still counted.
  con.ExecuteDirect(
      QStringLiteral("update CONTARECEBER set STATUSCR = 2 where CODIGOESCRIT = 1 and NUMERODCTOCR = '2-1'"));
  return 1;
}

const DemoStep passoRecebimento{150, QStringLiteral("Recebimento parcial de uma nota a prazo"), GravarRecebimento};

}  // namespace

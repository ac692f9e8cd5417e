// The demo office's first fixed service was last adjusted a year before the
// current month: with "Considerar Tempo Reajuste" it falls due this month.
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/demo.h>

#include <QDate>

using namespace platform;

namespace {

int MarcarReajusteVencido() {
  const QDate hoje = Clock::current().today();
  const QDate mes(hoje.year(), hoje.month(), 1);
  // Only a service never adjusted (its register dates the last adjustment at its
  // start): a second run, or a user's adjustment, is left alone.
  return nDMConexao().ExecuteDirect(
      QStringLiteral("UPDATE SERVICOFIXO SET COMPETULTIMOREAJUSTE = ?"
                     " WHERE CODIGOESCRIT = 1 AND CODIGOSERVICOESCRIT = 1 AND COMPETULTIMOREAJUSTE = COMPETINICIALVALID"
                     " AND TEMPOREAJUSTE = 12 AND COMPETINICIALVALID <= ?"
                     " AND CODIGOCLIENTE = (SELECT MIN(CODIGOCLIENTE) FROM SERVICOFIXO WHERE CODIGOESCRIT = 1)"
                     " AND NOT EXISTS (SELECT 1 FROM SERVICOFIXOREAJUSTE R WHERE R.CODIGOESCRIT = 1)"),
      {mes.addMonths(-12), mes});
}

const DemoStep passo{144, QStringLiteral("Serviço fixo com reajuste no mês"), MarcarReajusteVencido};

}  // namespace

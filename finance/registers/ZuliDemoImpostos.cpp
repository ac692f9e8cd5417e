// The demo office's tax control: an assessment of 1.000,00 with a payment of
// 400,00, so that its status shows "Parcial" and a new payment proposes the rest.
#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/demo.h>
#include <platform/schema.h>

#include <QDate>

using namespace platform;

namespace {

int GravarControleImpostos() {
  // The ledger's tables come with the billing preparation; a program without it has none.
  if (!TabelaExiste(nDMConexao(), QStringLiteral("IMPOSTOCONTROLE")) ||
      !nDMSQLDataSet().PegarTemRegistro(QStringLiteral("IMPOSTO"), QStringLiteral("*"),
                                        QStringLiteral("CODIGOIMPOSTO = 1708 and VARIACAOIMPOSTO = 0")) ||
      !nDMSQLDataSet().PegarTemRegistro(QStringLiteral("EMPRESA"), QStringLiteral("*"),
                                        QStringLiteral("CODIGOEMPRESA = 1")))
    return 0;
  const QDate hoje = QDate::currentDate();
  const QDate inicio = QDate(hoje.year(), hoje.month(), 1).addMonths(-1);
  int n = GravarDemo(QStringLiteral("TZuliDMImpostoControle"),
                     {{QStringLiteral("CHAVECONTROLEIMPOSTO"), 1},
                      {QStringLiteral("CODIGOEMPRESA"), 1},
                      {QStringLiteral("CODIGOESTAB"), 1},
                      {QStringLiteral("CODIGOIMPOSTO"), 1708},
                      {QStringLiteral("VARIACAOIMPOSTO"), 0},
                      {QStringLiteral("DATAINICIALAPURACAO"), inicio},
                      {QStringLiteral("DATAFINALAPURACAO"), inicio.addMonths(1).addDays(-1)},
                      {QStringLiteral("DATAVCTOIMPOSTO"), QDate(hoje.year(), hoje.month(), 20)},
                      {QStringLiteral("VALORIMPOSTO"), Decimal::fromString(QStringLiteral("1000.00")).toVariant()}})
              ? 1
              : 0;
  n += GravarDemo(QStringLiteral("TZuliDMImpostoBaixa"),
                  {{QStringLiteral("CHAVECONTROLEIMPOSTO"), 1},
                   {QStringLiteral("SEQIMPOSTOBAIXA"), 1},
                   {QStringLiteral("DATAPGTOIMPOSTO"), QDate(hoje.year(), hoje.month(), 1)},
                   {QStringLiteral("VALORPGTOIMPOSTO"), Decimal::fromString(QStringLiteral("400.00")).toVariant()}})
           ? 1
           : 0;
  return n;
}

const DemoStep passo{53, QStringLiteral("Controle de impostos: uma apuração paga em parte"), GravarControleImpostos};

}  // namespace

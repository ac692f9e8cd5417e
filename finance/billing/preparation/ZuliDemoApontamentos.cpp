// The month's usage counts of the demo office's company, which the
// usage-count run turns into variable services; a second company without a
// client shows the report's list of counts not generated.
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/demo.h>

#include <QDate>

using namespace platform;

namespace {

int GravarApontamentos() {
  TnDMConexao& con = nDMConexao();
  if (nDMSQLDataSet().PegarTemRegistro(QStringLiteral("APONTAMENTOMODULO"), QStringLiteral("*"),
                                       QStringLiteral("1 = 1")))
    return 0;
  const QDate hoje = Clock::current().today();
  const QDate dia(hoje.year(), hoje.month(), std::min(10, hoje.daysInMonth()));
  const struct {
    int empresa, estab, servico, digitadas, importadas, automaticas, modulo;
    const char* nomeModulo;
  } contagens[] = {
      {1, 1, 2, 2, 1, 0, 1, "Escrita Fiscal"},
      {1, 1, 2, 0, 1, 1, 2, "Folha de Pagamento"},
      {2, 1, 2, 3, 1, 0, 1, "Escrita Fiscal"},
  };
  int n = 0;
  for (const auto& c : contagens) {
    ++n;
    con.ExecuteDirect(QStringLiteral("insert into APONTAMENTOMODULO (SEQAPONTAMENTO, CODIGOCFGAPONT, DATAAPONTAMENTO,"
                                     " CODIGOEMPRESA, CODIGOESTAB, CODIGOSERVICOESCRIT, QTDADEDIGIT, QTDADEIMPORT,"
                                     " QTDADEAUTOM, CODIGOUSUARIO, NOMEUSUARIO, CODIGOMODULO, NOMEMODULO)"
                                     " values (?, 1, ?, ?, ?, ?, ?, ?, ?, 1, 'admin', ?, ?)"),
                      {n, dia, c.empresa, c.estab, c.servico, c.digitadas, c.importadas, c.automaticas, c.modulo,
                       QString::fromUtf8(c.nomeModulo)});
  }
  return n;
}

const DemoStep passo{59, QStringLiteral("Apontamentos do mês para buscar dados de faturamento"), GravarApontamentos};

}  // namespace

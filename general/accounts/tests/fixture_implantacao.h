#pragma once
// The December books of fixture_saldos.h with the cash entries cleared, the
// settings of office 1 starting on 1 March 2026 and a few extra accounts:
//   12 "3.02" Juros recebidos (analytic), 13 "4.02" Juros pagos (analytic),
//   14 "4.03" Tarifas (synthetic), 15 "4.03.001" Tarifa bancária.
#include "fixture_saldos.h"

#include <platform/settings.h>

class ImplantacaoTeste : public SaldosTeste {
 protected:
  void SetUp() override {
    SaldosTeste::SetUp();
    FConexao->ExecuteDirect("delete from KUXCAIXACUSTO");
    FConexao->ExecuteDirect("delete from KUXCAIXA");
    FConexao->ExecuteDirect("delete from KUXCFGFINANCEIRO");
    FUltimo = 0;
    conta(12, 2, "3.02", "Juros recebidos");
    conta(13, 2, "4.02", "Juros pagos");
    conta(14, 1, "4.03", "Tarifas");
    conta(15, 2, "4.03.001", "Tarifa bancária");
    configurar(1, QDate(2026, 3, 1));
  }

  // Every account and history of the settings filled with valid codes.
  void configurar(int escrit, const QDate& inicio) {
    FConexao->ExecuteDirect(
        "insert into KUXCFGFINANCEIRO (CODIGOESCRIT, DATAINICIOUTILKUX, CONTABILIZA, UTILCENTROCUSTO,"
        " UTILCENTROCUSTOCTB, CONTAMULTACRED, CODIGOHISTMULTACRED, CONTAJUROSCRED, CODIGOHISTJUROCRED,"
        " CONTADESCONTOCRED, CODIGOHISTDESCONTOCRED, CONTATARIFACRED, CODIGOHISTTARIFACRED, CODIGOHISTCRED,"
        " CODIGOHISTCONTCRED, CONTAMULTADEB, CODIGOHISTMULTADEB, CONTAJUROSDEB, CODIGOHISTJURODEB,"
        " CONTADESCONTODEB, CODIGOHISTDESCONTODEB, CONTATARIFADEB, CODIGOHISTTARIFADEB, CODIGOHISTDEB,"
        " CODIGOHISTCONTDEB, CODIGOHISTMOVIMENTACAO, CODIGOHISTMVTOCONTRP)"
        " values (?, ?, '0', '0', '0', 12, 1, 12, 1, 12, 1, 12, 1, 1, 1, 13, 2, 13, 2, 13, 2, 15, 2, 2, 2, 1, 1)",
        {escrit, inicio});
  }

  static void produto(int p) { platform::Settings::current().setValue(QStringLiteral("produto"), p); }
  void TearDown() override {
    produto(0);
    SaldosTeste::TearDown();
  }

  QList<QDate> datasImplantacao(int escrit = 1) {
    QList<QDate> d;
    QSqlQuery q = FConexao->ExecuteQuery(
        "select DATACAIXA from KUXCAIXA where CODIGOESCRIT = ? and ORIGEMLCTOCAIXA = 9 order by CODIGOCAIXA", {escrit});
    while (q.next()) d << q.value(0).toDate();
    return d;
  }

  // No zeroing configured nor run; the result and retained-earnings accounts
  // the zeroings post to.
  void prepararZeramento() {
    FConexao->ExecuteDirect("delete from KUXCFGZERAMENTO");
    FConexao->ExecuteDirect("delete from KUXZERAMENTOGER");
    conta(16, 2, "2.02", "Resultado do exercício");
    conta(17, 2, "2.03", "Lucros acumulados");
  }
};

// The demo office's month in the ledger: every account's running balance
// ends on the balance builder's closing balance.
#include "../KuxDPConsultaConta.h"
#include "../KuxDPGerarSaldoContaIndividual.h"
#include "test_database.h"

#include <platform/clock.h>
#include <platform/process.h>
#include <platform/registry.h>

#include <gtest/gtest.h>

#include <map>

using namespace platform;

TEST(RazaoDemo, TheMonthsRunningBalancesEndOnTheBuildersBalances) {
  test::AbrirBancoDemo();
  test::EntrarComoAdministrador();
  const QDate hoje = Nutil::Date();
  // Stepping back by the day number less one lands on the first: on the 17th, 16 days back.
  const QString inicio = hoje.addDays(1 - hoje.day()).toString("dd/MM/yyyy");
  // From the first, one month on and one day back gives the last day whatever the month's length,
  // also across a year's end.
  const QString fim = hoje.addDays(1 - hoje.day()).addMonths(1).addDays(-1).toString("dd/MM/yyyy");

  auto saldos = CriarDMNovoAs<TnKuxDPGerarSaldoContaIndividual>("TnKuxDPGerarSaldoContaIndividual");
  for (auto [a, v] : {std::pair{"pDataInicial", inicio},
                      {"pDataFinal", fim},
                      {"pGerarSaldoAnterior", QString("1")},
                      {"pQuebra", QString("2")},
                      {"pCODIGOESCRIT", QString("1")}})
    saldos->Param(a).SetAsString(v);
  saldos->Executar();
  std::map<int, QString> fechamento;
  Dataset& s = saldos->nClientDataSet;
  // Rows with a TipoConta are skipped. The mask puts D on a positive balance when NaturSaldo is 1
  // and C on a negative one, and the other way round otherwise, so 1754.63 under nature 1 reads
  // 1.754,63D like the ledger's text.
  for (s.first(); !s.eof(); s.next())
    if (s["TipoConta"].asString().isEmpty())
      fechamento[int(s["CodigoConta"].asInteger())] = FormatarDecimal(
          s["Saldo"].asDecimal(), s["NaturSaldo"].asInteger() == 1 ? "#,##0.00D;#,##0.00C" : "#,##0.00C;#,##0.00D");

  auto razao = CriarDMNovoAs<TnKuxDPConsultaConta>("TnKuxDPConsultaConta");
  razao->Param("pDataInicial").SetAsString(inicio);
  razao->Param("pDataFinal").SetAsString(fim);
  razao->Param("pCodigoEscrit").SetAsString("1");
  ASSERT_EQ(ProcessRunner().run(*razao).status, RunResult::Status::Concluido);
  std::map<int, QString> ultimos;
  int entradas = 0;
  Dataset& ds = razao->nClientDataSet;
  for (ds.first(); !ds.eof(); ds.next())
    if (!ds["CONTA"].isNull()) {
      // Each row overwrites its account's earlier one, so the last row in ledger order stays.
      ultimos[int(ds["CONTA"].asInteger())] = ds["SALDO"].asString();
      entradas += ds["EHSALDOANTERIOR"].asInteger() == 0;
    }
  // Whole maps are compared, so an account present on one side alone fails too.
  EXPECT_EQ(ultimos, fechamento);
  EXPECT_EQ(entradas, 8);  // the demo's month: eight entries after its opening balances
  EXPECT_EQ(ultimos[3], "1.754,63D");
}

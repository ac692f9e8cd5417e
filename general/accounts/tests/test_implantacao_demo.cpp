// The demo office's financial start: its settings, the opening balances the
// screen shows and the zeroing configuration; a second run writes nothing.
#include "../KuxDPImplantarSaldo.h"
#include "test_database.h"

#include <platform/clock.h>
#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/demo.h>
#include <platform/process.h>
#include <platform/registry.h>

#include <gtest/gtest.h>

using namespace platform;

TEST(ImplantacaoDemo, SettingsOpeningBalanceAndZeroingConfiguration) {
  TnDMConexao& con = test::AbrirBancoDemo();
  test::EntrarComoAdministrador();
  const QDate hoje = Nutil::Date();
  // This month, or the documented month when the demo is made later.
  const QDate inicio = std::min(hoje.addDays(1 - hoje.day()), MesDoRoteiroDemo());
  auto cfg = con.ExecuteQueryView(
      "select DATAINICIOUTILKUX, CONTAJUROSDEB, CONTATARIFADEB from KUXCFGFINANCEIRO where CODIGOESCRIT = 1");
  ASSERT_FALSE(cfg->isEmpty());
  EXPECT_EQ(cfg->field(0).asDate(), inicio);
  EXPECT_EQ(cfg->field(1).asInteger(), 23);
  auto p = CriarDMNovoAs<TnKuxDPImplantarSaldo>("TnKuxDPImplantarSaldo");
  p->Param("pCodigoEscrit").SetAsString("1");
  ASSERT_EQ(ProcessRunner().run(*p).status, RunResult::Status::Concluido);
  EXPECT_EQ(p->Param("pDataInicioUtilKux").GetAsDate(), inicio.addDays(-1));
  for (auto [conta, saldo] : {std::pair{3, "1500.00"}, {4, "25000.00"}}) {
    ASSERT_TRUE(p->nClientDataSet.FindKey({conta}));
    EXPECT_EQ(p->nClientDataSet["DadoBanco"].asInteger(), 1) << conta;
    EXPECT_EQ(p->nClientDataSet["SaldoIncial"].asDecimal(), Decimal::fromString(saldo)) << conta;
  }
  EXPECT_TRUE(con.ExecuteQuery("select 1 from KUXCFGZERAMENTO where CODIGOCONTACONPART = 27").next());
  for (const DemoRegistry::Resultado& r : DemoRegistry::executar())
    if (r.nome.startsWith("Configuração financeira")) EXPECT_EQ(r.gravados, 0);
}

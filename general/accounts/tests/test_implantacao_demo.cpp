// The demo office's financial start: its settings, the opening balance the
// screen saved and the zeroing configuration; a second run writes nothing.
#include "test_database.h"

#include <platform/clock.h>
#include <platform/db.h>
#include <platform/demo.h>

#include <gtest/gtest.h>

using namespace platform;

TEST(ImplantacaoDemo, SettingsOpeningBalanceAndZeroingConfiguration) {
  TnDMConexao& con = test::AbrirBancoDemo();
  test::EntrarComoAdministrador();
  const QDate hoje = Nutil::Date();
  const QDate inicio = hoje.addDays(1 - hoje.day());
  auto cfg = con.ExecuteQueryView(
      "select DATAINICIOUTILKUX, CONTAJUROSDEB, CONTATARIFADEB from KUXCFGFINANCEIRO where CODIGOESCRIT = 1");
  ASSERT_FALSE(cfg->isEmpty());
  EXPECT_EQ(cfg->field(0).asDate(), inicio);
  EXPECT_EQ(cfg->field(1).asInteger(), 23);
  auto saldo = con.ExecuteQueryView(
      "select DATACAIXA, VALORCAIXA, HISTORICOCAIXA from KUXCAIXA where CODIGOESCRIT = 1 and ORIGEMLCTOCAIXA = 9"
      " and CODIGOCONTA = 6");
  ASSERT_EQ(saldo->recordCount(), 1);
  EXPECT_EQ(saldo->field(0).asDate(), inicio.addDays(-1));
  EXPECT_EQ(saldo->field(2).asString(), "Implantação de Saldo");
  EXPECT_TRUE(con.ExecuteQuery("select 1 from KUXCFGZERAMENTO where CODIGOCONTACONPART = 27").next());
  for (const DemoRegistry::Resultado& r : DemoRegistry::executar())
    if (r.nome.startsWith("Configuração financeira")) EXPECT_EQ(r.gravados, 0);
}

// The presumed billing's form on the demo office, painted once for a person to look at.
#include <gtest/gtest.h>
#include <platform/gui/TnFrmPowerParam.h>
#include <platform/registry.h>
#include <platform/session.h>

#include "ZuliDPGerarFatPresumido.h"
#include "screenshot.h"
#include "test_database.h"

using namespace platform;

TEST(FormFatPresumido, TheClientsServicesAndTheInvoicePage) {
  test::AbrirBancoDemo();
  nDMDBXDataModel().set("gCodigoEscrit", "1");
  auto dp = CriarDMNovoAs<TZuliDPGerarFatPresumido>("TZuliDPGerarFatPresumido");
  TnFrmPowerParam form(*dp);
  form.show();
  dp->Param("pCodigoCliente").SetTextoControle("2");
  ASSERT_FALSE(dp->Param("pServicos").itens().isEmpty());
  dp->Param("pServicos").SetTextoControle(dp->Param("pServicos").itens().front().value);
  EXPECT_NE(dp->Param("pTotal").GetAsString(), "0,00");
  EXPECT_TRUE(test::Fotografar(form, "TZuliDPGerarFatPresumido"));
}

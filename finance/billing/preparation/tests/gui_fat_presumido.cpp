// The presumed billing's and the client preview's forms on the demo office, painted once for a person to look at.
#include <gtest/gtest.h>
#include <platform/gui/TnFrmPowerParam.h>
#include <platform/gui/TnFrmPowerParamGrid.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/session.h>

#include "ZuliDPGerarFatPresumido.h"
#include "ZuliDPPreviaCliente.h"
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

TEST(FormPreviaCliente, TheGridWithItsGroupsAndHeader) {
  test::AbrirBancoDemo();
  auto dp = CriarDMNovoAs<TZuliDPPreviaCliente>("TZuliDPPreviaCliente");
  TnFrmPowerParamGrid form(*dp);
  form.resize(900, 700);
  form.show();
  const QDate hoje = QDate::currentDate();
  for (const auto& [alias, valor] :
       QList<QPair<const char*, QString>>{{"pCodigoCliente", "2"},
                                          {"pCodigoEscrit", "1"},
                                          {"pDataInicial", QDate(hoje.year(), hoje.month(), 1).toString("dd/MM/yyyy")},
                                          {"pDataFinal", hoje.addMonths(1).toString("dd/MM/yyyy")},
                                          {"pDataBase", hoje.toString("dd/MM/yyyy")},
                                          {"pSepararServicos", "1"},
                                          {"pMostarOrigem", "1"}})
    dp->Param(alias).SetAsString(valor);
  ASSERT_EQ(ProcessRunner().run(*dp).status, RunResult::Status::Concluido);
  EXPECT_FALSE(dp->nClientDataSet.isEmpty());
  EXPECT_FALSE(dp->Param("pInfoCliente").isEmpty());
  EXPECT_TRUE(test::Fotografar(form, "TZuliDPPreviaCliente"));
}

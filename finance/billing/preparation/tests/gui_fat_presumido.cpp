// The presumed billing's and the client preview's forms on the demo office, painted once for a person to look at.
#include <gtest/gtest.h>
#include <platform/gui/TnFrmPowerParam.h>
#include <platform/gui/TnFrmPowerParamGrid.h>
#include <platform/dialogs.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/session.h>

#include <QTabWidget>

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
  QTabWidget* abas = form.pgcParametros();
  ASSERT_TRUE(abas);
  ASSERT_EQ(abas->count(), 2);
  EXPECT_EQ(abas->tabText(0), "Seleção");
  EXPECT_EQ(abas->tabText(1), "Geração Nota Fiscal");
  EXPECT_TRUE(test::Fotografar(form, "TZuliDPGerarFatPresumido"));
  // Confirmed on the first tab, the form only moves to the second and stays open.
  EXPECT_FALSE(form.Executar());
  EXPECT_EQ(abas->currentIndex(), 1);
  EXPECT_EQ(dp->PaginaAtiva(), 1);
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(test::Fotografar(form, "TZuliDPGerarFatPresumido_nota"));
  abas->setCurrentIndex(0);
  EXPECT_EQ(dp->PaginaAtiva(), 0);
  // The cash note's button lists the invoice's fields, as in the billing run.
  auto roteiro = std::make_unique<ScriptedDialogs>();
  roteiro->expect("Dicionários", "Cliente [CODIGOCLIENTE]");
  {
    DialogsGuard guarda(std::move(roteiro));
    dp->Param("pObservacaoCaixa").SetTextoControle("Nota ");
    ASSERT_TRUE(dp->Param("pObservacaoCaixa").TemOnButtonClick());
    dp->Param("pObservacaoCaixa").ClicarBotao();
  }
  EXPECT_EQ(dp->Param("pObservacaoCaixa").GetAsString(), "Nota [CODIGOCLIENTE]");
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

// The cancellation's parameter form and the message tree of a run, offscreen;
// pictures are left in the build folder.
#include <gtest/gtest.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/gui/TnFrmPowerParam.h>
#include <platform/gui/TnParamControle.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/settings.h>

#include <QApplication>
#include <QTreeWidget>

#include "screenshot.h"
#include "test_database.h"

using namespace platform;

namespace {

// Drives the real form against the demo database, so its checks rest on the demo's own invoices.
TEST(FormCancelarNota, TheFolderFollowsTheOperationAndARunListsTheInvoicesLeftAlone) {
  TnDMConexao& con = test::AbrirBancoDemo();
  Settings::current().setValue("modoTeste", true);
  // The demo may already hold cancelled invoices, so the count is taken first and compared at the
  // end instead of expecting zero.
  const int antes = nDMSQLDataSet().PegarValorCampo("SERVICONOTA", "COUNT(*)", "CANCELADANS = '1'").toInt();
  auto dp = CriarDMNovoAs<TnDMPowerParam>("TZuliDPCancelarExcluirNotaFiscal");
  TnFrmPowerParam form(*dp);
  form.resize(640, 420);
  form.show();
  TnParamControle* pasta = form.EdFindFieldControl("pPathRetornoNFSe");
  ASSERT_NE(pasta, nullptr);
  EXPECT_FALSE(pasta->editor()->isEnabled());
  // Switching to 3 and back to 1 shows that the folder field is disabled again, not just enabled
  // once. It also leaves the run below on a plain cancellation.
  dp->Param("pOperacao").SetTextoControle("3");
  EXPECT_TRUE(pasta->editor()->isEnabled());
  dp->Param("pOperacao").SetTextoControle("1");
  EXPECT_FALSE(pasta->editor()->isEnabled());
  // The demo's invoice 2 of January 2024 has been received: it stays, and the tree says why.
  dp->Param("pCodigoEscrit").SetTextoControle("1");
  dp->Param("pDataInicial").SetTextoControle("01/01/2024");
  dp->Param("pDataFinal").SetTextoControle("31/01/2024");
  dp->Param("pSerieNS").SetTextoControle("1");
  dp->Param("pNumeroNS").SetTextoControle("2");
  QApplication::processEvents();
  test::Fotografar(form, "cancelar_nota_fiscal");

  // Scripted dialogs stand in for real ones during the run, since nobody is there to answer a
  // window offscreen.
  DialogsGuard guarda(std::make_unique<ScriptedDialogs>());
  // The run counts as successful even though its one selected invoice is refused; the refusal
  // appears in the tree, not in the result.
  EXPECT_TRUE(form.Executar());
  TnFrmMsgTree* janela = form.frmMsgTree();
  ASSERT_NE(janela, nullptr);
  QApplication::processEvents();
  test::Fotografar(*janela, "cancelar_nota_fiscal_mensagens");
  // Exactly two top-level lines are expected: the reason for the invoice left alone, then the
  // closing line that nothing was cancelled.
  ASSERT_EQ(janela->arvore()->topLevelItemCount(), 2);
  EXPECT_EQ(janela->arvore()->topLevelItem(0)->text(0),
            "1 Nota Fiscal não cancelada, existe recebimento para a mesma!");
  EXPECT_EQ(janela->arvore()->topLevelItem(1)->text(0), "Nenhuma Nota Fiscal foi cancelada!");
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("SERVICONOTA", "COUNT(*)", "CANCELADANS = '1'").toInt(), antes);
  (void)con;
}

}  // namespace

// The adjustment's parameter form, the message tree of a run and the client's
// grid of differentiated prices, offscreen; pictures are left in the build folder.
#include <gtest/gtest.h>
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/gui/TnFrmPowerParam.h>
#include <platform/gui/TnFrmPowerParamTab.h>
#include <platform/gui/TnParamControle.h>
#include <platform/registry.h>

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

#include "ZuliDPServicoDiferenciado.h"
#include "screenshot.h"
#include "test_database.h"

using namespace platform;

namespace {

TEST(FormReajuste, RoundingValueFollowsTheModeAndARunShowsItsLinesInTheTree) {
  TnDMConexao& con = test::AbrirBancoDemo();
  con.ExecuteDirect("delete from SERVICOFIXOREAJUSTE");
  auto dp = CriarDMNovoAs<TnDMPowerParam>("TZuliDPReajusteServicoFixo");
  TnFrmPowerParam form(*dp);
  form.resize(640, 520);
  form.show();
  TnParamControle* passo = form.EdFindFieldControl("pValorArred");
  ASSERT_NE(passo, nullptr);
  EXPECT_FALSE(passo->editor()->isEnabled());
  for (const auto& [modo, habilitado] : {std::pair{"2", true}, std::pair{"3", true}, std::pair{"1", false}}) {
    dp->Param("pArredondar").SetTextoControle(modo);
    EXPECT_EQ(passo->editor()->isEnabled(), habilitado) << modo;
    EXPECT_EQ(dp->Param("pValorArred").required(), habilitado) << modo;
  }
  dp->Param("pArredondar").SetTextoControle("2");
  dp->Param("pValorArred").SetTextoControle("5");
  QApplication::processEvents();  // the labels that turned bold are laid out again
  test::Fotografar(form, "reajuste_servico_fixo");

  // The demo's first fixed service falls due this month.
  const QDate hoje = Clock::current().today();
  const QDate mes(hoje.year(), hoje.month(), 1);
  dp->Param("DataIniReajuste").SetTextoControle(mes.toString("dd/MM/yyyy"));
  dp->Param("DataFimReajuste").SetTextoControle(mes.addMonths(1).addDays(-1).toString("dd/MM/yyyy"));
  dp->Param("Percentual").SetTextoControle("5");
  dp->Param("ConsiderarTempoReajuste").SetTextoControle("1");
  auto dialogos = std::make_unique<ScriptedDialogs>();
  dialogos->expect("reajuste dos serviços fixos", "Sim");
  DialogsGuard guarda(std::move(dialogos));
  EXPECT_TRUE(form.Executar());
  TnFrmMsgTree* janela = form.frmMsgTree();
  ASSERT_NE(janela, nullptr);
  ASSERT_EQ(janela->arvore()->topLevelItemCount(), 1);
  EXPECT_EQ(janela->arvore()->topLevelItem(0)->text(0), "Concluído!");
  // In January every demo contract, started the January before, falls due too.
  const QTreeWidgetItem* concluido = janela->arvore()->topLevelItem(0);
  ASSERT_GE(concluido->childCount(), 1);
  if (hoje.month() != 1) EXPECT_EQ(concluido->childCount(), 1);
  for (int i = 0; i < concluido->childCount(); ++i)
    EXPECT_TRUE(concluido->child(i)->text(0).contains("Vlr Novo: ")) << concluido->child(i)->text(0).toStdString();
  janela->arvore()->expandAll();
  janela->resize(760, 240);
  QApplication::processEvents();
  test::Fotografar(*janela, "reajuste_servico_fixo_mensagens");
}

TEST(FormServicoDiferenciado, TheGridShowsEveryServiceAndAChangedPriceInGreen) {
  TnDMConexao& con = test::AbrirBancoDemo();
  con.ExecuteDirect("delete from SERVICODIFERENCIADO");
  const QVariant cliente = nDMSQLDataSet().PegarValorCampo("CLIENTE", "min(CODIGOCLIENTE)", {});
  con.ExecuteDirect("insert into SERVICODIFERENCIADO values (?, 2, 95.5, 0)", {cliente});
  auto dp = CriarDMNovoAs<TZuliDPServicoDiferenciado>("TZuliDPServicoDiferenciado");
  dp->Param("pCodigoCliente").SetAsString(cliente.toString());
  dp->ValidarDado();
  dp->Executar();
  TnFrmPowerParamTab form(*dp);
  form.resize(720, 420);
  form.show();
  form.nPageControl()->setCurrentIndex(1);
  dp->SetActivePageIndexExecute(1);
  EXPECT_EQ(form.nPageControl()->tabText(1), "Serviços Diferenciados");
  QTableView* grade = form.nDBGrid();
  ASSERT_NE(grade, nullptr);
  ASSERT_EQ(grade->model()->rowCount(), 3);
  EXPECT_EQ(grade->model()->data(grade->model()->index(1, 2)).toString(), "95,50");
  // As the cell's editor posts it.
  dp->nClientDataSet.first();
  dp->nClientDataSet.edit();
  dp->nClientDataSet["VALORSERVICO"].setText("150,00");
  dp->nClientDataSet.post();
  EXPECT_EQ(grade->model()->data(grade->model()->index(0, 2), Qt::ForegroundRole).value<QBrush>().color(),
            QColor(0, 128, 0));
  EXPECT_FALSE(grade->model()->data(grade->model()->index(1, 2), Qt::ForegroundRole).isValid());
  EXPECT_TRUE(form.btnGravar()->isEnabled());
  QApplication::processEvents();
  test::Fotografar(form, "servico_diferenciado");
}

}  // namespace

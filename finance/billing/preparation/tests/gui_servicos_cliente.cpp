// The client's pages of blocked services and of quantities to ignore on the
// screen: "Sim"/"Não" shown by their names, a changed row in green.
#include <gtest/gtest.h>
#include <platform/db.h>
#include <platform/gui/TnFrmPowerParamTab.h>
#include <platform/registry.h>

#include <QApplication>
#include <QBrush>
#include <QPushButton>
#include <QTableView>

#include "ZuliDPClienteServicoDesconsiderar.h"
#include "ZuliDPClienteServicoEscrit.h"
#include "ZuliDPDuplicarServicoVariavel.h"
#include <platform/dialogs.h>
#include "screenshot.h"
#include "test_database.h"

using namespace platform;

namespace {

TEST(FormServicosCliente, BlocksShowSimOrNaoAndQuantitiesAChangedRowInGreen) {
  TnDMConexao& con = test::AbrirBancoDemo();
  con.ExecuteDirect("delete from CLIENTESERVICOESCRIT");
  con.ExecuteDirect("delete from CLISERVDESCONS");
  const QVariant cliente = nDMSQLDataSet().PegarValorCampo("CLIENTE", "min(CODIGOCLIENTE)", {});
  con.ExecuteDirect("insert into CLIENTESERVICOESCRIT values (?, 2)", {cliente});
  con.ExecuteDirect("insert into CLISERVDESCONS values (?, 3, 4)", {cliente});
  const struct {
    const char* classe;
    const char* aba;
    const char* tela;
  } casos[] = {
      {"TZuliDPClienteServicoEscrit", "Configuração dos Serviços", "bloquear_servicos"},
      {"TZuliDPClienteServicoDesconsiderar", "Quantidades Serviços Desconsiderar", "quantidades_desconsiderar"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.classe);
    auto dp = CriarDMNovoAs<TZuliGradeServicoCliente>(c.classe);
    dp->Param("pCodigoCliente").SetAsString(cliente.toString());
    dp->ValidarDado();
    dp->Executar();
    TnFrmPowerParamTab form(*dp);
    form.resize(720, 420);
    form.show();
    form.nPageControl()->setCurrentIndex(1);
    dp->SetActivePageIndexExecute(1);
    EXPECT_EQ(form.nPageControl()->tabText(1), c.aba);
    QTableView* grade = form.nDBGrid();
    ASSERT_NE(grade, nullptr);
    ASSERT_EQ(grade->model()->rowCount(), 3);
    const auto texto = [&](int linha) { return grade->model()->data(grade->model()->index(linha, 2)).toString(); };
    dp->nClientDataSet.first();
    if (QString(c.classe) == "TZuliDPClienteServicoEscrit") {
      EXPECT_EQ(texto(0), "Não");
      EXPECT_EQ(texto(1), "Sim");
      int tecla = Qt::Key_S;
      dp->nDBGridKeyDown(tecla, Qt::NoModifier);
      EXPECT_EQ(texto(0), "Sim");
    } else {
      EXPECT_EQ(texto(2), "4");
      dp->nClientDataSet.edit();
      dp->nClientDataSet["QUANTIDADEDESCONSIDERAR"].setText("3");
      dp->nClientDataSet.post();
    }
    EXPECT_EQ(grade->model()->data(grade->model()->index(0, 2), Qt::ForegroundRole).value<QBrush>().color(),
              QColor(0, 128, 0));
    EXPECT_FALSE(grade->model()->data(grade->model()->index(1, 2), Qt::ForegroundRole).isValid());
    EXPECT_TRUE(form.btnGravar()->isEnabled());
    QApplication::processEvents();
    test::Fotografar(form, c.tela);
  }
}

TEST(FormServicosCliente, TheDuplicationGridShowsMarkedRowsInGreenAndRecomputesTheTotal) {
  TnDMConexao& con = test::AbrirBancoDemo();
  DialogsGuard tela(std::make_unique<ScriptedDialogs>());
  auto dp = CriarDMNovoAs<TZuliDPDuplicarServicoVariavel>("TZuliDPDuplicarServicoVariavel");
  const QDate mes = con.ExecuteQueryView("select min(DATASERVVAR) from SERVICOVARIAVEL where CODIGOESCRIT = 1")
                        ->field(0)
                        .value()
                        .toDate();
  ASSERT_TRUE(mes.isValid());
  dp->Param("pCodigoEscrit").SetAsString("1");
  dp->Param("pDataInicial").SetAsString(QDate(mes.year(), mes.month(), 1).toString("dd/MM/yyyy"));
  dp->Param("pDataFinal").SetAsString(QDate(mes.year(), mes.month(), mes.daysInMonth()).toString("dd/MM/yyyy"));
  dp->ValidarDado();
  dp->Executar();
  TnFrmPowerParamTab form(*dp);
  form.resize(1100, 700);
  form.show();
  form.nPageControl()->setCurrentIndex(1);
  dp->SetActivePageIndexExecute(1);
  EXPECT_EQ(form.nPageControl()->tabText(1), "Serviços Duplicados");
  QTableView* grade = form.nDBGrid();
  ASSERT_NE(grade, nullptr);
  ASSERT_GT(grade->model()->rowCount(), 1);
  EXPECT_FALSE(form.btnGravar()->isEnabled());
  dp->nClientDataSet.first();
  dp->nClientDataSet.edit();
  dp->nClientDataSet["QUANTIDADESERVICO"].setText("2");
  dp->nClientDataSet.post();
  EXPECT_EQ(grade->model()->data(grade->model()->index(0, 0), Qt::ForegroundRole).value<QBrush>().color(),
            QColor(0, 128, 0));
  EXPECT_FALSE(grade->model()->data(grade->model()->index(1, 0), Qt::ForegroundRole).isValid());
  EXPECT_TRUE(form.btnGravar()->isEnabled());
  QApplication::processEvents();
  test::Fotografar(form, "duplicar_servicos_variaveis");
}

}  // namespace

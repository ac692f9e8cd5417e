// The collective receipt and the interest grids on the demo office, offscreen:
// a run from the form lists without saving, and a mark changed shows green.
// Pictures are left in the build folder.
#include <gtest/gtest.h>
#include <platform/db.h>
#include <platform/gui/TnFrmPowerParamTab.h>
#include <platform/registry.h>

#include <QApplication>
#include <QTabWidget>

#include "ZuliDPRecebimentoColet.h"
#include "screenshot.h"
#include "test_database.h"

using namespace platform;

namespace {

// Runs two grids from their parameter forms. The first part proves that listing adds no receipt
// and that changing a mark enables saving; the second lists interest on open invoices and takes
// its picture.
TEST(FormRecebimentoColetivo, ListsFromTheFormAndAChangedMarkShowsGreen) {
  TnDMConexao& con = test::AbrirBancoDemo();
  auto dp = CriarDMNovoAs<TZuliDPRecebimentoColet>("TZuliDPRecebimentoColet");
  TnFrmPowerParamTab form(*dp);
  dp->Param("pDataInicialVcto").SetAsString("01/01/2024");
  dp->Param("pDataFinalVcto").SetAsString("31/12/2026");
  dp->Param("pCodigoContaCaixa").SetAsString("1");
  dp->Param("pCodigoCaixaPlano").SetAsString("10");
  // The receipts are counted before and after the run, so the comparison does not depend on how
  // many the demo brings.
  QSqlQuery c0 = con.ExecuteQuery("select count(*) from CONTARECEBIDA");
  ASSERT_TRUE(c0.next());
  const int recebidas = c0.value(0).toInt();
  ASSERT_TRUE(form.Executar());
  QSqlQuery c1 = con.ExecuteQuery("select count(*) from CONTARECEBIDA");
  ASSERT_TRUE(c1.next());
  EXPECT_EQ(c1.value(0).toInt(), recebidas);  // the form's run only lists
  ASSERT_GE(dp->nClientDataSet.recordCount(), 2);
  dp->nClientDataSet.first();
  int tecla = Qt::Key_N;
  dp->nDBGridKeyDown(tecla, Qt::NoModifier);
  EXPECT_TRUE(dp->LinhaAlterada(0));
  EXPECT_TRUE(dp->PodeGravar());
  form.resize(820, 420);
  form.show();
  form.nPageControl()->setCurrentIndex(1);
  QApplication::processEvents();
  test::Fotografar(form, "recebimento_coletivo");

  auto juros = CriarDMNovoAs<TnDMPowerParamTab>("TZuliDPGerarJurosNotasAberto");
  TnFrmPowerParamTab formJuros(*juros);
  juros->Param("pCodigoEscrit").SetAsString("1");
  juros->Param("pCodigoServicoEscrit").SetAsString("1");
  juros->Param("pTipoCalculo").SetAsString("3");
  // The test calls the change handler itself, after the calculation type is set and before the
  // interest value is given.
  juros->npqPowerParamParamChange(juros->Param("pTipoCalculo"));
  juros->Param("pValorJuros").SetAsString("2");
  ASSERT_TRUE(formJuros.Executar());
  EXPECT_GE(juros->nClientDataSet.recordCount(), 1);
  formJuros.resize(720, 380);
  formJuros.show();
  formJuros.nPageControl()->setCurrentIndex(1);
  QApplication::processEvents();
  test::Fotografar(formJuros, "juros_notas_aberto");
}

}  // namespace

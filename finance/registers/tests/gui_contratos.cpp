// The contract register's form offscreen, on the demo office.
#include <gtest/gtest.h>
#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TnFrmCadastro.h>
#include <platform/gui/TnGradeDados.h>
#include <platform/registry.h>
#include <platform/ui_service.h>

#include <QScopeGuard>
#include <QTabWidget>

#include "ZuliDMServicoContrato.h"
#include "contratos_fixture.h"
#include "screenshot.h"

using namespace platform;

namespace {

TEST(FormContrato, OpensOnTheDemoWithItsDetailTabsFollowingTheContract) {
  test::AbrirBancoDemo();
  UiService::install(std::make_unique<TnDesktopUi>());
  // Declared before the register and the form, so it runs after both are destroyed, and also when
  // an ASSERT leaves the test early.
  const auto restaurar = qScopeGuard([] { UiService::install(nullptr); });
  TZuliDMServicoContrato dm;
  TnFrmCadastro form(dm);
  form.resize(1100, 760);
  form.show();
  ASSERT_GE(dm.nClientDataSet.recordCount(), 5);
  QTabWidget* abas = form.pgcDetalhes();
  QStringList legendas;
  for (int i = 0; i < abas->count(); ++i) legendas << abas->tabText(i);
  QStringList esperadas{"Dados"};  // the contract's own fields, then its pages
  // An exception tab is expected only when its class is registered, so the test holds whether or
  // not those classes are linked in. The class name yields the caption:
  // TZuliDMServicoContratoExcecaoISS becomes "Exceções ISS".
  for (const char* c :
       {"TZuliDMServicoContratoExcecaoISS", "TZuliDMServicoContratoExcecaoIRRF", "TZuliDMServicoContratoExcecaoINSS"})
    if (FindClassInfo(c)) esperadas << QString(c).replace("TZuliDMServicoContratoExcecao", "Exceções ");
  esperadas << "Documentos Diversos"
            << "Rateio Automático";
  // Compares whole lists, so a missing, extra or misplaced tab fails.
  EXPECT_EQ(legendas, esperadas);
  EXPECT_TRUE(form.controle("DETALHCONTRATO") != nullptr);
  test::Fotografar(form, "contrato");
}

}  // namespace

namespace {

// The fixed and variable services of the demo office open on their forms.
TEST(FormContrato, FixedAndVariableServicesShowTheDemoRows) {
  test::AbrirBancoDemo();
  for (const char* classe : {"TZuliDMServicoFixo", "TZuliDMServicoVariavel"}) {
    SCOPED_TRACE(classe);
    DMPtr<TnDMClientDataSet> dm = CriarDMNovoAs<TnDMClientDataSet>(classe);
    TnFrmCadastro form(*dm);
    form.resize(1100, 700);
    form.show();
    EXPECT_GE(dm->nClientDataSet.recordCount(), 3);
    // The two sides must differ: the fixed services have the dictionary button and the variable
    // services do not.
    EXPECT_NE(form.acao("actDicionarios") != nullptr, QString(classe) == "TZuliDMServicoVariavel");
    test::Fotografar(form, classe);
  }
}

}  // namespace

#include <platform/gui/TnFrmPowerParamTab.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>

#include "ZuliDPConfigurarExcecaoISS.h"

namespace {

TEST(FormConfigurarExcecao, TheGridOnItsPageTakesTheKeysAndShowsChangedRowsInGreen) {
  TnDMConexao& con = test::AbrirBancoDemo();
  // The rows that refer to an exception go first, then the exceptions, so none is left naming a
  // deleted one.
  con.ExecuteDirect("delete from EXCECAOISSSERVICOESCRIT");
  con.ExecuteDirect("delete from SERVICOCONTRATOEXCECAOISS");
  con.ExecuteDirect("delete from EXCECAOISS");
  con.ExecuteDirect(
      "insert into EXCECAOISS (CODIGOEXCECAOISS, DESCREXCECAOISS, SIGLAESTADO, CODIGOMUNIC, CODIGOIMPOSTO,"
      " VARIACAOIMPOSTO, ALIQISS, NORMALRETIDO, CFGVALORMINIMOISSRETIDO, VALORMINIMOISSRETIDO)"
      " values (1, 'ISS retido', 'SC', 8105, 8105, 0, 2, '2', 0, 0)");
  DMPtr<TZuliDPConfigurarExcecaoISS> dp = CriarDMNovoAs<TZuliDPConfigurarExcecaoISS>("TZuliDPConfigurarExcecaoISS");
  // The code is that of the row just inserted. The process is validated and run before the form is
  // built, so the grid already has its rows when its page opens.
  dp->Param("pCodigoExcecaoISS").SetAsString("1");
  dp->ValidarDado();
  dp->Executar();
  TnFrmPowerParamTab form(*dp);
  form.resize(900, 600);
  form.show();
  form.nPageControl()->setCurrentIndex(1);
  dp->SetActivePageIndexExecute(1);
  QTableView* grade = form.nDBGrid();
  ASSERT_NE(grade, nullptr);
  EXPECT_EQ(grade->model()->rowCount(), 3);
  EXPECT_EQ(form.nPageControl()->tabText(1), "Configurar Exceções ISS");
  grade->setFocus();
  // Row 1 is the second row, whose service is 2; the key acts on the current row, so this choice
  // decides which record changes.
  grade->setCurrentIndex(grade->model()->index(1, 0));
  QKeyEvent tecla(QEvent::KeyPress, Qt::Key_D, Qt::NoModifier, "d");
  // sendEvent delivers the key before it returns, so the record can be checked at once: D sets
  // BASEISS to -1.
  QApplication::sendEvent(grade, &tecla);
  EXPECT_EQ(dp->nClientDataSet["CODIGOSERVICOESCRIT"].asInteger(), 2);
  EXPECT_EQ(dp->nClientDataSet["BASEISS"].asInteger(), -1);
  EXPECT_EQ(grade->model()->data(grade->model()->index(1, 2), Qt::ForegroundRole).value<QBrush>().color(),
            QColor(0, 128, 0));
  // The untouched first row gives no colour at all, which shows that the green marks the change
  // and not the column.
  EXPECT_FALSE(grade->model()->data(grade->model()->index(0, 2), Qt::ForegroundRole).isValid());
  EXPECT_TRUE(form.btnGravar()->isEnabled());
  test::Fotografar(form, "configurar_excecao_iss");
}

}  // namespace

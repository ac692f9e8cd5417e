// The accounting screens offscreen over the demo: the tables with their
// rules, the per-account grid, the two processes and a transaction's
// generated entries; a picture of each for a person to look at.
#include "KuxDMTabelaCtb.h"
#include "KuxDPConfigurarTabelasContabeis.h"
#include "KuxPreviaContabil.h"
#include "screenshot.h"
#include "test_database.h"

#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TnFrmCadastro.h>
#include <platform/gui/TnFrmPowerParamTab.h>

#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/process_grid.h>
#include <platform/registry.h>

#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Every test works on the demo database as administrator; the connection is borrowed from the test
// helper, not owned here.
class TelasContabil : public ::testing::Test {
 protected:
  void SetUp() override {
    FConexao = &test::AbrirBancoDemo();
    test::EntrarComoAdministrador();
  }
  TnDMConexao* FConexao = nullptr;
};

TEST_F(TelasContabil, TableWithItsRules) {
  auto dm = CriarDMNovoAs<TnKuxDMTabelaCtb>("TnKuxDMTabelaCtb");
  dm->Abrir();
  // Finding the key makes table 9 the current record, which the form then shows.
  ASSERT_TRUE(dm->LocalizarChave({9}));
  TnFrmCadastro form(*dm);
  form.resize(1000, 700);
  form.show();
  // Lets the event loop run, so that pending layout and painting are done before the picture is
  // taken.
  QTest::qWait(50);
  EXPECT_TRUE(test::Fotografar(form, "tabela_contabil"));
  auto r = CriarDMNovoAs<TnDMClientDataSet>("TnKuxDMTabelaCtbRegra");
  // Opened through the base class with a condition, so the form holds just the two rules of table
  // 9.
  r->AbrirCondicao("T_T.CODIGOTABELACTB = ?", {9});
  EXPECT_EQ(r->nClientDataSet.recordCount(), 2);
  TnFrmCadastro formRegras(*r);
  formRegras.resize(1000, 700);
  formRegras.show();
  QTest::qWait(50);
  EXPECT_TRUE(test::Fotografar(formRegras, "regras_contabeis"));
}

TEST_F(TelasContabil, PerAccountGridShowsTheKindsTables) {
  auto p = CriarDMNovoAs<TnKuxDPConfigurarTabelasContabeis>("TnKuxDPConfigurarTabelasContabeis");
  p->Param("pTipo").SetAsString("2");
  // Declared after the process it shows, so the dialog is destroyed first.
  std::unique_ptr<QDialog> form(TnDesktopUi::CriarForm(*p));
  auto* tab = dynamic_cast<TnFrmPowerParamTab*>(form.get());
  ASSERT_NE(tab, nullptr);
  form->resize(1000, 700);
  form->show();
  p->Executar();
  // The process has to run before the switch to the grid page, whose rows are counted next.
  p->SetActivePageIndexExecute(p->PaginaGrade());
  QTest::qWait(100);
  EXPECT_GT(tab->nDBGrid()->model()->rowCount(), 10);
  EXPECT_TRUE(test::Fotografar(*form, "configurar_tabelas_contabeis"));
}

TEST_F(TelasContabil, ProcessesAndTheTransactionsEntries) {
  for (const char* classe : {"TnKuxDPGerarContabilizacao", "TnKuxDPGerarIntegracaoContabil"}) {
    DMPtr<> dm = CriarDMNovo(classe);
    // Creation by name gives a base pointer; the cast proves the class is a parameter process
    // before a form is built on it.
    auto* p = dynamic_cast<TnDMPowerParam*>(dm.get());
    ASSERT_NE(p, nullptr);
    std::unique_ptr<QDialog> form(TnDesktopUi::CriarForm(*p));
    form->show();
    QTest::qWait(50);
    EXPECT_TRUE(test::Fotografar(*form, QString::fromLatin1(classe)));
  }
  // Without an order the database may pick any transaction of office 1, so the test asks just for
  // some entries, not for a fixed number.
  QSqlQuery q = FConexao->ExecuteQuery("select first 1 CODIGOACERTO from KUXACERTOCTB where CODIGOESCRIT = 1");
  ASSERT_TRUE(q.next());
  DMPtr<> dm = CriarDMNovo("TnKuxDMKuxLctoCtb");
  auto* lcto = dynamic_cast<TnDMPowerParamGrid*>(dm.get());
  ASSERT_NE(lcto, nullptr);
  lcto->Param("pCodigoEscrit").SetAsInteger(1);
  // The parameter is added when the module doesn't have it yet, as its value is set right after.
  if (!lcto->npqPowerParam.ParamUnCheck("pCodigoCabecalho"))
    lcto->npqPowerParam.AddParam({.alias = "pCodigoCabecalho"});
  lcto->Param("pCodigoCabecalho").SetAsString(q.value(0).toString());
  lcto->Param("pOrigemCabecalho").SetAsString("KUXACERTO");
  // Runs before the form exists, so the dialog opens on entries already loaded.
  lcto->Executar();
  EXPECT_GT(lcto->nClientDataSet.recordCount(), 0);
  std::unique_ptr<QDialog> form(TnDesktopUi::CriarForm(*lcto));
  form->resize(900, 500);
  form->show();
  QTest::qWait(50);
  EXPECT_TRUE(test::Fotografar(*form, "integracao_contabil_transacao"));
}

// The rent's expense entry split 60/40 over two cost centres: the panel
// under the grid totals each side.
TEST_F(TelasContabil, ManagerialSplitShowsItsTotals) {
  // Takes the lowest key among office 1's entries with a split on the debit side, so the same
  // entry is chosen each time.
  QSqlQuery q = FConexao->ExecuteQuery(
      "select first 1 L.KUXCHAVELCTOCTB, L.CONTADEBITO, L.VALORLCTOCTB, L.DATALCTOCTB from KUXLCTOCTB L where"
      " L.CODIGOESCRIT = 1 and exists (select 1 from KUXLCTOGER G where G.KUXCHAVELCTOCTB = L.KUXCHAVELCTOCTB and"
      " G.LADOLCTOGER = 'D') order by L.KUXCHAVELCTOCTB");
  ASSERT_TRUE(q.next());
  auto dm = CriarDMNovoAs<TnKuxDMKuxLctoGer>("TnKuxDMKuxLctoGer");
  const Decimal valor = Decimal::fromVariant(q.value(2));
  // The debit account is passed with 0 after it, and the split's two rows are all on the debit
  // side. Were the entry 100, its 60 and 40 would total 100 there and the credit total would stay
  // at 0,00.
  dm->AbrirLancamento({1, q.value(0).toLongLong(), q.value(1).toLongLong(), 0, valor, q.value(3).toDate(), 3});
  EXPECT_EQ(dm->nClientDataSet.recordCount(), 2);
  TnFrmCadastro form(*dm);
  form.resize(900, 500);
  form.show();
  QTest::qWait(50);
  // The totals are found by object name, so renaming them in the form breaks this lookup.
  auto* debito = form.findChild<QLineEdit*>("EditTotal0");
  auto* credito = form.findChild<QLineEdit*>("EditTotal1");
  ASSERT_NE(debito, nullptr);
  ASSERT_NE(credito, nullptr);
  EXPECT_EQ(debito->text(), FormatarDecimal(valor));
  EXPECT_EQ(credito->text(), "0,00");
  EXPECT_TRUE(test::Fotografar(form, "rateio_gerencial_totais"));
}

}  // namespace

// The accounting screens offscreen over the demo: the tables with their
// rules, the per-account grid, the two processes and a transaction's
// generated entries; a picture of each for a person to look at.
#include "KuxDMTabelaCtb.h"
#include "KuxDPConfigurarTabelasContabeis.h"
#include "screenshot.h"
#include "test_database.h"

#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TnFrmCadastro.h>
#include <platform/gui/TnFrmPowerParamTab.h>

#include <platform/db.h>
#include <platform/process_grid.h>
#include <platform/registry.h>

#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform;

namespace {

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
  ASSERT_TRUE(dm->LocalizarChave({9}));
  TnFrmCadastro form(*dm);
  form.resize(1000, 700);
  form.show();
  QTest::qWait(50);
  EXPECT_TRUE(test::Fotografar(form, "tabela_contabil"));
  auto r = CriarDMNovoAs<TnDMClientDataSet>("TnKuxDMTabelaCtbRegra");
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
  std::unique_ptr<QDialog> form(TnDesktopUi::CriarForm(*p));
  auto* tab = dynamic_cast<TnFrmPowerParamTab*>(form.get());
  ASSERT_NE(tab, nullptr);
  form->resize(1000, 700);
  form->show();
  p->Executar();
  p->SetActivePageIndexExecute(p->PaginaGrade());
  QTest::qWait(100);
  EXPECT_GT(tab->nDBGrid()->model()->rowCount(), 10);
  EXPECT_TRUE(test::Fotografar(*form, "configurar_tabelas_contabeis"));
}

TEST_F(TelasContabil, ProcessesAndTheTransactionsEntries) {
  for (const char* classe : {"TnKuxDPGerarContabilizacao", "TnKuxDPGerarIntegracaoContabil"}) {
    DMPtr<> dm = CriarDMNovo(classe);
    auto* p = dynamic_cast<TnDMPowerParam*>(dm.get());
    ASSERT_NE(p, nullptr);
    std::unique_ptr<QDialog> form(TnDesktopUi::CriarForm(*p));
    form->show();
    QTest::qWait(50);
    EXPECT_TRUE(test::Fotografar(*form, QString::fromLatin1(classe)));
  }
  QSqlQuery q = FConexao->ExecuteQuery("select first 1 CODIGOACERTO from KUXACERTOCTB where CODIGOESCRIT = 1");
  ASSERT_TRUE(q.next());
  DMPtr<> dm = CriarDMNovo("TnKuxDMKuxLctoCtb");
  auto* lcto = dynamic_cast<TnDMPowerParamGrid*>(dm.get());
  ASSERT_NE(lcto, nullptr);
  lcto->Param("pCodigoEscrit").SetAsInteger(1);
  if (!lcto->npqPowerParam.ParamUnCheck("pCodigoCabecalho"))
    lcto->npqPowerParam.AddParam({.alias = "pCodigoCabecalho"});
  lcto->Param("pCodigoCabecalho").SetAsString(q.value(0).toString());
  lcto->Param("pOrigemCabecalho").SetAsString("KUXACERTO");
  lcto->Executar();
  EXPECT_GT(lcto->nClientDataSet.recordCount(), 0);
  std::unique_ptr<QDialog> form(TnDesktopUi::CriarForm(*lcto));
  form->resize(900, 500);
  form->show();
  QTest::qWait(50);
  EXPECT_TRUE(test::Fotografar(*form, "integracao_contabil_transacao"));
}

}  // namespace

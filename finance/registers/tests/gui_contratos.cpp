// The contract register's form offscreen, on the demo office.
#include <gtest/gtest.h>
#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TnFrmCadastro.h>
#include <platform/gui/TnGradeDados.h>

#include <QTabWidget>

#include "ZuliDMServicoContrato.h"
#include "contratos_fixture.h"

using namespace platform;

namespace {

TEST(FormContrato, OpensOnTheDemoWithItsDetailTabsFollowingTheContract) {
  zuli::test::BancoComDemo();
  UiService::install(std::make_unique<TnDesktopUi>());
  struct Restaurar {
    ~Restaurar() { UiService::install(nullptr); }
  } restaurar;
  TZuliDMServicoContrato dm;
  TnFrmCadastro form(dm);
  form.resize(1100, 760);
  form.show();
  ASSERT_GE(dm.nClientDataSet.recordCount(), 5);
  QTabWidget* abas = form.pgcDetalhes();
  QStringList legendas;
  for (int i = 0; i < abas->count(); ++i) legendas << abas->tabText(i);
  QStringList esperadas;
  for (const char* c : {"TZuliDMServicoContratoExcecaoISS", "TZuliDMServicoContratoExcecaoIRRF",
                        "TZuliDMServicoContratoExcecaoINSS"})
    if (FindClassInfo(c)) esperadas << QString(c).replace("TZuliDMServicoContratoExcecao", "Exceções ");
  esperadas << "Documentos Diversos" << "Rateio Automático";
  EXPECT_EQ(legendas, esperadas);
  EXPECT_TRUE(form.controle("DETALHCONTRATO") != nullptr);
  form.grab().save(qEnvironmentVariable("ZULI_TEST_DIR", ".") + "/contrato.png");
}

}  // namespace

namespace {

// The fixed and variable services of the demo office open on their forms.
TEST(FormContrato, FixedAndVariableServicesShowTheDemoRows) {
  zuli::test::BancoComDemo();
  for (const char* classe : {"TZuliDMServicoFixo", "TZuliDMServicoVariavel"}) {
    SCOPED_TRACE(classe);
    DMPtr<TnDMClientDataSet> dm = CriarDMNovoAs<TnDMClientDataSet>(classe);
    TnFrmCadastro form(*dm);
    form.resize(1100, 700);
    form.show();
    EXPECT_GE(dm->nClientDataSet.recordCount(), 3);
    EXPECT_NE(form.acao("actDicionarios") != nullptr, QString(classe) == "TZuliDMServicoVariavel");
    form.grab().save(qEnvironmentVariable("ZULI_TEST_DIR", ".") + "/" + classe + ".png");
  }
}

}  // namespace

// The finance menu on the offscreen platform: status-bar texts and widths,
// the module's toolbar and the two modal classes.
#include "ZuliSMenu.h"
#include "ZuliSMenuVisual.h"
#include "ZuliSSplash.h"

#include <platform/actions.h>
#include <platform/db.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/session.h>
#include <platform/ui_service.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

#include "test_database.h"

using namespace platform;

namespace {

// Classes of libraries still to come, so that every button has its class.
class TFalso : public DataModule {};
const ClassRegistrar falsos[] = {
    ClassRegistrar{{.name = "TZuliDMCaixaConta", .kind = "DM", .create = fabrica<TFalso>}},
    ClassRegistrar{{.name = "TZuliDMContaReceber", .kind = "DM", .create = fabrica<TFalso>}},
    ClassRegistrar{{.name = "TZuliDMContaRecebida", .kind = "DM", .create = fabrica<TFalso>}},
    ClassRegistrar{{.name = "TnKuxDMKUXContaPagarCab", .kind = "DM", .create = fabrica<TFalso>}},
    ClassRegistrar{{.name = "TnKuxDPAreaTrabalho", .kind = "DP", .create = fabrica<TFalso>}},
};

// The modal forms: a confirmation runs the movement period with the dates given.
class UiFalsa : public HeadlessUi {
 public:
  bool ShowFormModal(QObject*, const QString& name) override {
    abertos << name;
    if (!confirmar) return false;
    if (name == "TZuliDPPeriodoMovimento") {
      DMPtr<TnDMPowerParam> dp = CriarDMNovoAs<TnDMPowerParam>(name);
      dp->Param("pDATAMOVFIN_MAIORIGUAL").SetAsString(de);
      dp->Param("pDATAMOVFIN_MENORIGUAL").SetAsString(ate);
      return ProcessRunner().run(*dp).status == RunResult::Status::Concluido;
    }
    return true;
  }
  inline static QStringList abertos;
  inline static bool confirmar = false;
  inline static QString de, ate;
};

class MenuZuli : public test::BancoTeste {
 protected:
  static void SetUpTestSuite() {
    test::AbrirBancoTeste(true);
    TnDMConexao& con = nDMConexao();
    for (int codigo : {7, 12345})
      con.ExecuteDirect(
          "update or insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) "
          "values (?, 'ALFA', ?) matching (CODIGOPESSOAFIN)",
          {codigo, QString::number(codigo)});
    if (!Session::temUsuarios()) Session::criarPrimeiroAdministrador("admin", "segredo");
  }

  void SetUp() override {
    BancoTeste::SetUp();
    Session::current().login("admin", "segredo");
    TnSelecao::reset();
    nDMDBXDataModel().clear();
    UiFalsa::abertos.clear();
    UiFalsa::confirmar = false;
    UiService::install(std::make_unique<UiFalsa>());
    ASSERT_TRUE(FPasta.isValid());
    FMenu = std::make_unique<TZuliSMenu>();
    FMenu->SetPastaPrograma(FPasta.path());
  }
  void TearDown() override {
    FMenu.reset();
    UiService::install(nullptr);
    Session::current().logout();
    BancoTeste::TearDown();
  }

  QString painel(int i) const { return FMenu->nStatusBarPanel(i)->text(); }

  QTemporaryDir FPasta;
  std::unique_ptr<TZuliSMenu> FMenu;
};

TEST_F(MenuZuli, OfficePanelShowsTheFinancePersonOrDropsTheOffice) {
  const struct {
    const char* ativo;
    QString texto;
    bool mantido;  // the office selection stays
  } casos[] = {
      {"7", "0007 ALFA", true},
      {"12345", "12345 ALFA", true},  // at least four digits, not exactly four
      {"", "Escritório não selecionado", false},
      {"abc", "Escritório não selecionado", false},
      {"99", "Escritório não selecionado", false},  // no finance person
  };
  FMenu->FormCreate();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.ativo);
    TnSelecao::GetParams().setText("CodigoEscrit", "7");
    for (const char* n : {"gCodigoEscrit", "pCodigoEscrit", "pCodigoEscrit_Pad", "gCodigoEscritAtiva"})
      nDMDBXDataModel().set(n, c.ativo);
    FMenu->ConfigurarVisualMenu();
    EXPECT_EQ(painel(2), c.texto);
    EXPECT_EQ(TnSelecao::GetParams().value("CodigoEscrit").isNull(), !c.mantido);
    for (const char* n : {"gCodigoEscrit", "pCodigoEscrit", "pCodigoEscrit_Pad", "gCodigoEscritAtiva"})
      EXPECT_EQ(nDMDBXDataModel().ExternalVar(n), c.mantido ? QString(c.ativo) : QString()) << n;
  }
}

TEST_F(MenuZuli, PeriodPanelRefreshesOnlyWhenTheModalFormConfirms) {
  nDMDBXDataModel().set("gCodigoEscritAtiva", "7");
  FMenu->FormCreate();
  EXPECT_EQ(painel(3), "Período: Não Definido a Não Definido");

  UiFalsa::confirmar = true;
  UiFalsa::de = "01/01/2024";
  UiFalsa::ate = "31/01/2024";
  ASSERT_TRUE(FMenu->ExecutarAction("ACTTZULIDPPERIODOMOVIMENTO"));
  EXPECT_EQ(painel(3), "Período: 01/01/2024 a 31/01/2024");

  UiFalsa::confirmar = false;
  UiFalsa::de = "01/02/2024";
  UiFalsa::ate = "29/02/2024";
  FMenu->ExecutarAction("actTZuliDPPeriodoMovimento");
  EXPECT_EQ(painel(3), "Período: 01/01/2024 a 31/01/2024");

  // A period changed elsewhere shows only when the system options confirm.
  TnSelecao::GetParams().setText("DataMovFin_MENORIGUAL", "15/01/2024");
  Action opcoes{.Name = "actthirodmopcaosistema"};
  FMenu->actShowForm(opcoes);
  EXPECT_EQ(painel(3), "Período: 01/01/2024 a 31/01/2024");
  UiFalsa::confirmar = true;
  FMenu->actShowForm(opcoes);
  EXPECT_EQ(painel(3), "Período: 01/01/2024 a 15/01/2024");
  EXPECT_EQ(UiFalsa::abertos, QStringList({"TZuliDPPeriodoMovimento", "TZuliDPPeriodoMovimento", "THiroDMOpcaoSistema",
                                           "THiroDMOpcaoSistema"}));

  // F8 reaches the movement period.
  EXPECT_TRUE(FMenu->GetMenuAction("actTZuliDPPeriodoMovimento")->shortcuts().contains(QKeySequence(Qt::Key_F8)));
}

TEST_F(MenuZuli, OfficePanelTakesTheWidthTheOtherPanelsLeave) {
  const struct {
    int barra, p0, p1, p3, esperado;
  } casos[] = {{800, 70, 100, 230, 398}, {1000, 70, 100, 230, 598}, {300, 70, 100, 230, -102}};
  for (const auto& c : casos)
    EXPECT_EQ(ZuliSMenuVisual::LarguraPainelEscritorio(c.barra, c.p0, c.p1, c.p3), c.esperado);

  FMenu->FormCreate();
  EXPECT_EQ(FMenu->LarguraPanel(0), 70);
  EXPECT_EQ(FMenu->LarguraPanel(1), 100);
  EXPECT_EQ(FMenu->LarguraPanel(3), 230);
  FMenu->resize(800, 600);
  FMenu->show();
  QApplication::processEvents();
  ASSERT_EQ(FMenu->nStatusBar()->width(), 800);
  EXPECT_EQ(FMenu->LarguraPanel(2), 398);
}

TEST_F(MenuZuli, ToolbarHasTheReceiptsButtonOnlyBesideZuliPkPer) {
  const QStringList semRecebimentos{"actTnDMSelecao",
                                    "ToolBtnTZuliDPPeriodoMovimento",
                                    "ToolBtnTDabuDMPESSOA",
                                    "ToolBtnTZuliDMCaixaConta",
                                    "ToolBtnTZuliDMContaReceber",
                                    "ToolBtnTnKuxDMKUXContaPagarCab",
                                    "ToolBtnTnKuxDPAreaTrabalho",
                                    "ToolBtnTRuvoDPRuvoAgenda"};
  QStringList comRecebimentos = semRecebimentos;
  comRecebimentos.insert(5, "ToolBtnTZuliDMContaRecebida");

  const auto botoes = [this] {
    QStringList out;
    for (QAction* a : FMenu->nToolBar()->actions())
      if (!a->isSeparator()) out << a->objectName();
    return out;
  };
  FMenu->FormCreate();
  EXPECT_EQ(botoes(), semRecebimentos);
  EXPECT_EQ(FMenu->QuantidadeBotoesToolBar(), 8);  // the office button and seven of the module

  QFile marca(FPasta.filePath("ZuliPkPer.dll"));
  ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
  marca.close();
  FMenu->FormCreate();
  EXPECT_EQ(botoes(), comRecebimentos);
  EXPECT_EQ(FMenu->QuantidadeBotoesToolBar(), 9);

  const QAction* periodo = FMenu->nToolBar()->findChild<QAction*>("ToolBtnTZuliDPPeriodoMovimento");
  ASSERT_TRUE(periodo);
  EXPECT_EQ(periodo->text(), "Período");
  EXPECT_EQ(periodo->toolTip(), "Selecionar Período Movimento");
  EXPECT_EQ(FMenu->actTnDMSelecao()->iconText(), "Escritório");
  EXPECT_EQ(FMenu->windowTitle(), "Financeiro - Tarvelo");
}

TEST(SplashZuli, ListsTheModulesOfOneText) {
  TZuliSSplash splash;
  const QStringList itens = splash.GetListaSplashItens();
  EXPECT_EQ(itens.size(), 8);
  EXPECT_EQ(itens.first(), "Financeiro");
  EXPECT_FALSE(itens.contains(""));
}

}  // namespace

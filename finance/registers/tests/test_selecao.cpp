// The finance selection: one movement period that every date pair follows,
// the dialog's closing checks and the module's right actions.
#include "ZuliDMSelecao.h"
#include "ZuliDoGerarPrincAction.h"

#include <platform/actions.h>
#include <platform/dialogs.h>
#include <platform/dictionary.h>
#include <platform/menu.h>
#include <platform/messages.h>
#include <platform/module_slots.h>
#include <platform/modules.h>
#include <platform/session.h>

#include <gtest/gtest.h>
#include <functional>

using namespace platform;

namespace {

// The order matters: the scripts below answer the parameters in this sequence.
const QStringList kMostrados{"CodigoEscrit", "DataMovFin_MAIORIGUAL", "DataMovFin_MENORIGUAL"};

// The selection, the external values and the menu hook outlive a single test, so the fixture
// resets them around each one.
class Selecao : public ::testing::Test {
 protected:
  // Also called directly between the cases of a table-driven test, so it must stay repeatable. It
  // does not reset FMenusAtualizados, which starts at 0 with each fixture object.
  void SetUp() override {
    TnSelecao::reset();
    nDMDBXDataModel().clear();
    CarregarDataPeridoAtivo({}, {});
    MenuHooks::current().configurarVisualMenu = [this] { ++FMenusAtualizados; };
  }
  void TearDown() override {
    // The hook holds this fixture's address and must be gone before the object is destroyed.
    MenuHooks::current().configurarVisualMenu = {};
    TnSelecao::reset();
  }

  // The cast to a reference throws std::bad_cast if the instance is of another type, so a wrong
  // registration fails at once.
  static TZuliDMSelecao& selecao() { return dynamic_cast<TZuliDMSelecao&>(TnSelecao::GetInstance(7)); }

  // Answers the three shown parameters and confirms.
  static bool confirmar(const QString& escritorio, const QString& de, const QString& ate) {
    auto script = std::make_unique<ScriptedDialogs>();
    script->expect("CodigoEscrit", escritorio).expect("DataMovFin_MAIORIGUAL", de).expect("DataMovFin_MENORIGUAL", ate);
    // The guard lives until the function returns, so the script covers just this one dialog.
    DialogsGuard guarda(std::move(script));
    return selecao().ShowSelecionar(kMostrados);
  }

  // Every pair of the selection, lower and upper bound.
  static void esperarPares(const QVariant& de, const QVariant& ate) {
    const SelectionParams& p = selecao().nSelecao;
    // Index 0 is the office; the other 22 parameters are 11 pairs with the lower bound at odd and
    // the upper bound at even indexes. A failed ASSERT leaves only this helper, and the calling
    // test goes on.
    ASSERT_EQ(p.count(), 23);
    for (int i = 1; i < 23; ++i) EXPECT_EQ(p.at(i).value, i % 2 ? de : ate) << p.at(i).name.toStdString();
  }

  // Counts the calls of the menu hook that SetUp installs.
  int FMenusAtualizados = 0;
};

TEST_F(Selecao, ConfirmingOfficeAndPeriodFillsEveryPairAndTheRunningValues) {
  ASSERT_TRUE(confirmar("3", "01/01/2024", "31/01/2024"));

  esperarPares(QDate(2024, 1, 1), QDate(2024, 1, 31));
  const SelectionParams& p = selecao().nSelecao;
  EXPECT_EQ(p.value("CodigoEscrit"), QVariant(3));
  // These two names differ before the suffix as well, yet they take the two bounds of the same
  // period.
  EXPECT_EQ(p.value("CompetInicialValid_MAIORIGUAL"), QVariant(QDate(2024, 1, 1)));
  EXPECT_EQ(p.value("CompetFinalValid_MENORIGUAL"), QVariant(QDate(2024, 1, 31)));

  const ExternalValues& ev = nDMDBXDataModel();
  for (int i = 0; i < p.count(); ++i) {
    const QString n = p.at(i).name;
    // Running values are compared as text: i = 0 expects "3", i = 1 the first day and i = 2 the
    // last day.
    const QString esperado = i == 0 ? "3" : i % 2 ? "01/01/2024" : "31/01/2024";
    // Each parameter is published under four names; CodigoEscrit gives gCodigoEscrit,
    // pCodigoEscrit, pCodigoEscrit_Pad and gCodigoEscritAtiva.
    for (const QString& nome : {"g" + n, "p" + n, "p" + n + "_Pad", "g" + n + "Ativa"})
      EXPECT_EQ(ev.ExternalVar(nome), esperado) << nome.toStdString();
  }
  EXPECT_EQ(gCodigoEscritAtiva(), 3);
  EXPECT_EQ(Ntipos::gDataInicialAtivo(), QDate(2024, 1, 1));
  EXPECT_EQ(Ntipos::gDataFinalAtivo(), QDate(2024, 1, 31));
  // The menus are refreshed once per confirmation, not once per value written.
  EXPECT_EQ(FMenusAtualizados, 1);
}

TEST_F(Selecao, AnyDateNameIsAskedAsTheMovementPeriodsSameSide) {
  const struct {
    const char* pedido;
    const char* perguntado;
  } casos[] = {
      {"DataVctoCR_MENORIGUAL", "DataMovFin_MENORIGUAL"},
      {"datarctocr_maiorigual", "DataMovFin_MAIORIGUAL"},
      {"CompetFinalValid_MENORIGUAL", "DataMovFin_MENORIGUAL"},
      {"DataLancamentoPagCab_MAIORIGUAL", "DataMovFin_MAIORIGUAL"},
      {"CodigoEscrit", "CodigoEscrit"},
      {"NaoExiste", "NaoExiste"},
  };
  // The lower-case request shows that matching ignores case and answers in the canonical spelling.
  // The office and an unknown name come back unchanged.
  for (const auto& c : casos) EXPECT_EQ(TZuliDMSelecao::NomeDoPeriodo(c.pedido), QString(c.perguntado)) << c.pedido;

  ASSERT_TRUE(confirmar("3", "01/01/2024", "31/01/2024"));
  auto script = std::make_unique<ScriptedDialogs>();
  script->expect("DataMovFin_MENORIGUAL", "29/02/2024");
  DialogsGuard guarda(std::move(script));
  // The request names another date, but the script is asked for DataMovFin_MENORIGUAL, the same
  // side of the movement period.
  ASSERT_TRUE(selecao().ShowSelecionar({"DataVctoCR_MENORIGUAL"}));
  // Only the upper bounds move; every pair still equals the period.
  esperarPares(QDate(2024, 1, 1), QDate(2024, 2, 29));
  // The office was not asked this time, so it keeps the value from the first confirmation.
  EXPECT_EQ(selecao().nSelecao.value("CodigoEscrit"), QVariant(3));
}

TEST_F(Selecao, ClosingTheDialogChecksThePeriod) {
  const struct {
    const char* de;
    const char* ate;
    const char* recusa;  // message id; the dialog then stays open
  } casos[] = {
      {"31/01/2024", "01/01/2024", "SekoSPeriodoSelecaoInvalido"},
      {"32/01/2024", "31/01/2024", "SekoSPeriodoCtbInicialInvalido"},  // would have read as 30/12/1899
      {"01/01/2024", "1o/02/2024", "SekoSPeriodoCtbFinalInvalido"},
      {"15/01/2024", "15/01/2024", nullptr},
      {"01/01/2024", "", nullptr},
      {"", "31/01/2024", nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.de) + " a " + c.ate);
    // All cases run inside one test, so the state is reset here; otherwise the period of one case
    // could satisfy the checks of the next.
    SetUp();
    auto script = std::make_unique<ScriptedDialogs>();
    script->expect("CodigoEscrit", "3").expect("DataMovFin_MAIORIGUAL", c.de).expect("DataMovFin_MENORIGUAL", c.ate);
    // After a refusal the dialog asks all three parameters again. The second round gives a valid
    // February 2024, which lets the dialog close.
    if (c.recusa)
      script->expectMessage(Vdconsts::text(c.recusa))
          .expect("CodigoEscrit", "3")
          .expect("DataMovFin_MAIORIGUAL", "01/02/2024")
          .expect("DataMovFin_MENORIGUAL", "29/02/2024");
    script->setStrictMessages(true);
    {
      DialogsGuard guarda(std::move(script));
      ASSERT_TRUE(selecao().ShowSelecionar(kMostrados));
      // The guard took over the script, so it is reached through the guard. done() proves that no
      // step was left over: a refused case uses seven steps (three answers, the message, three
      // answers), an accepted one three.
      EXPECT_TRUE(static_cast<ScriptedDialogs&>(guarda.dialogs()).done());
    }
    // A refused case must end with the second round's dates, with nothing kept from the refused
    // ones.
    if (c.recusa)
      esperarPares(QDate(2024, 2, 1), QDate(2024, 2, 29));
    else if (QString(c.de).isEmpty() || QString(c.ate).isEmpty())
      esperarPares(QVariant(), QVariant());  // half a period is no period
    else
      esperarPares(QDate::fromString(c.de, "dd/MM/yyyy"), QDate::fromString(c.ate, "dd/MM/yyyy"));
  }
}

TEST(SelecaoDialogo, EveryShownParameterHasALabelOfItsOwn) {
  // The dialog titles "DataMovFin_MAIORIGUAL" by the entry "DATAMOVFIN"; without one it shows the name.
  for (QString nome : kMostrados) {
    // Both period bounds reduce to "DataMovFin", so the three parameters need two dictionary
    // entries.
    nome.remove("_MAIORIGUAL").remove("_MENORIGUAL");
    const DictEntry* e = DataDictionary::current().find(nome);
    // Stops the test before the next line would dereference a null entry.
    ASSERT_NE(e, nullptr) << nome.toStdString();
    EXPECT_FALSE(e->label.isEmpty()) << nome.toStdString();
  }
}

TEST_F(Selecao, CancellingRestoresTheSelectionAsItWas) {
  ASSERT_TRUE(confirmar("3", "01/01/2024", "31/01/2024"));
  // The first confirmation wrote "3" to the external values. Emptying them makes any write by the
  // cancelled dialog visible below.
  nDMDBXDataModel().clear();
  {
    auto script = std::make_unique<ScriptedDialogs>();
    // The office is answered with 9 before the cancel, so the selection has to give up a value
    // already typed.
    script->expect("CodigoEscrit", "9").expectCancel("DataMovFin_MAIORIGUAL");
    DialogsGuard guarda(std::move(script));
    EXPECT_FALSE(selecao().ShowSelecionar(kMostrados));
  }
  esperarPares(QDate(2024, 1, 1), QDate(2024, 1, 31));
  EXPECT_EQ(selecao().nSelecao.value("CodigoEscrit"), QVariant(3));
  EXPECT_EQ(nDMDBXDataModel().ExternalVar("gCodigoEscrit"), QString());  // nothing written
  // Still the one refresh from the confirmation; cancelling adds none.
  EXPECT_EQ(FMenusAtualizados, 1);
}

// What the rights screen offers an administrator for the module: the agenda's
// rights, then the module's fourteen, in order, each under its category. None
// is a menu entry a clerk could open, and running one does nothing.
TEST(DireitosZuli, TheRightsScreenOffersTheAgendasRightsThenTheFourteenOfTheModuleAndTheMenuNone) {
  ASSERT_TRUE(rightsGenerator(7));
  const QString receb = "02 Movimentos\\Área de Trabalho\\Transação\\Recebimento";
  const QString pagto = "02 Movimentos\\Área de Trabalho\\Transação\\Pagamento";
  const QString movim = "02 Movimentos\\Área de Trabalho\\Transação\\Movimentação";
  // One agenda right and the module's fourteen. The position in this table is the expected order;
  // index is a separate property that neither starts at 1 nor rises steadily (1, 1, 999, 5).
  const struct {
    QString nome, categoria, caption;
    int index;
  } esperadas[] = {
      {"dirAgendaTributariaBaixa", "900 Agenda Tributária", "Baixar Obrigações da Agenda Tributária", 1},
      {"dirValorServVariavel", "800 Outros", "Mostrar Valor Unitário e Valor Total no Serviço Variável", 1},
      {"dirLctoFatur", "03 Lançamento Faturamento", "Usuário pode Lançar Faturamento fora do Período Definido", 999},
      {"dirRecebimentoLeitura", receb, "Leitura", 5},
      {"dirRecebimentoInclusao", receb, "Inclusão", 6},
      {"dirRecebimentoAtualizacao", receb, "Atualização", 7},
      {"dirRecebimentoExclusao", receb, "Exclusão", 8},
      {"dirPagamentoLeitura", pagto, "Leitura", 20},
      {"dirPagamentoInclusao", pagto, "Inclusão", 21},
      {"dirPagamentoAtualizacao", pagto, "Atualização", 22},
      {"dirPagamentoExclusao", pagto, "Exclusão", 23},
      {"dirMovimentacaoLeitura", movim, "Leitura", 30},
      {"dirMovimentacaoInclusao", movim, "Inclusão", 31},
      {"dirMovimentacaoAtualizacao", movim, "Atualização", 32},
      {"dirMovimentacaoExclusao", movim, "Exclusão", 33},
  };
  MenuModel menu;
  menu.build({Modulo::Zuli});
  const std::vector<Action*> oferecidas = menu.rightActions();
  // Fatal on purpose: the loop uses the same index for both lists and would read past the table if
  // more rights came back.
  ASSERT_EQ(oferecidas.size(), std::size(esperadas));
  for (size_t i = 0; i < oferecidas.size(); ++i) {
    const Action& a = *oferecidas[i];
    EXPECT_EQ(a.Name, esperadas[i].nome);
    EXPECT_EQ(a.Category, esperadas[i].categoria) << a.Name.toStdString();
    EXPECT_EQ(a.Caption, esperadas[i].caption) << a.Name.toStdString();
    EXPECT_EQ(a.Index, esperadas[i].index) << a.Name.toStdString();
    EXPECT_FALSE(menu.execute(a.Name)) << a.Name.toStdString();
  }
  QStringList noMenu;
  // A std::function rather than auto, because the lambda calls itself by name to descend into the
  // child nodes.
  const std::function<void(const MenuModel::Node&)> andar = [&](const MenuModel::Node& n) {
    // Offending names are collected over the whole tree, so a failure lists all of them at once.
    for (const Action* a : n.items)
      if (a->Name.startsWith(QLatin1String("dir"))) noMenu << a->Name;
    for (const MenuModel::Node& f : n.children) andar(f);
  };
  andar(menu.root());
  EXPECT_TRUE(noMenu.isEmpty()) << noMenu.join(u',').toStdString();
}

// The texts the selection and the billing registers raise join the catalogue with its library.
TEST(MensagensCadastros, IdentifiersHaveTexts) {
  for (const char* id :
       {"SekoSPeriodoCtbFinalInvalido", "SekoSPeriodoCtbInicialInvalido", "SekoSPeriodoSelecaoInvalido",
        "ZuliSClienteBaixado", "ZuliSClienteServicoEscrit", "ZuliSServicoContratoDiaVcto", "ZuliSServicoFixo",
        "ZuliSChaveImpostoControleNull", "ZuliSImpostoPago", "ZuliSDataApuracao", "ZuliSDataVCtoImposto"}) {
    EXPECT_TRUE(Vdconsts::existe(id)) << id;
  }
}

}  // namespace

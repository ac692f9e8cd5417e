/*
 * Builds menus from test classes registered at namespace scope, which are in the registry before
 * any test runs. MenuModel::build asks the registered classes for their actions for a set of
 * modules, either through a generator function or from declared menus, and sorts them into a tree
 * of categories. Running an action by name then passes through the rights hook, the selection hook
 * and the action's handler, in that order. Hooks and screen service are process-wide, so what a
 * test installs has to be taken back before the next one.
 */
#include <platform/actions.h>
#include <platform/error.h>
#include <platform/menu.h>
#include <platform/module_slots.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/ui_service.h>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// One empty class stands behind each registration below; the menu goes by the registered names,
// not by the C++ type.
class TOutroDM : public DataModule {};

// The generator itself decides whether it applies: without module 7, the number of Modulo::Zuli,
// it adds nothing. In a category the backslash parts the levels, the leading number orders them,
// and a "-" before the caption asks for a separator.
void gerarZuli(ActionList& list, ActionHandler handler, const ModuleSet& modules) {
  if (!modules.count(7)) return;
  // Added before its sibling but with the higher Index, so an order taken from insertion would
  // fail the tree test.
  list.add({.Name = "actTTesteMenuZuli",
            .Category = "02 Movimentos\\03 Financeiro",
            .Caption = "Financeiro",
            .Index = 2,
            .OnExecute = handler});
  list.add({.Name = "actTTesteMenuZuliB",
            .Category = "02 Movimentos\\03 Financeiro",
            .Caption = "Primeiro",
            .Index = 1,
            .OnExecute = handler});
  list.add({.Name = "actTTesteMenuZuliC",
            .Category = "02 Movimentos\\05 -Baixas",
            .Caption = "Baixa",
            .OnExecute = handler});
  // Placed directly under Movimentos, so if CriarMenu were ignored it would show up in that
  // level's items.
  list.add({.Name = "actTTesteSemMenu",
            .Category = "02 Movimentos",
            .Caption = "Oculta",
            .CriarMenu = false,
            .OnExecute = handler});
}

void gerarKux(ActionList& list, ActionHandler handler, const ModuleSet& modules) {
  if (!modules.count(51)) return;
  list.add({.Name = "actTTesteMenuKux", .Category = "01 Cadastros", .Caption = "Kux", .OnExecute = handler});
}

// Registered with neither generator nor menus: it gives no action and is there for the class
// listing.
const ClassRegistrar regRps{{.name = "TZuliDPGerarArqRpsObj", .kind = "DP", .create = fabrica<TOutroDM>}};
const ClassRegistrar regZuli{
    {.name = "TTesteMenuZuli", .kind = "DM", .create = fabrica<TOutroDM>, .gerarPrincAction = gerarZuli}};
const ClassRegistrar regKux{
    {.name = "TTesteMenuKux", .kind = "DM", .create = fabrica<TOutroDM>, .gerarPrincAction = gerarKux}};
// A declared menu needs no generator. The action is named after the class, TTesteDeclarado giving
// actTTesteDeclarado, and gets the default handler. One of the two modules is enough for it to
// appear.
const ClassRegistrar regDeclarado{{
    .name = "TTesteDeclarado",
    .kind = "DM",
    .create = fabrica<TOutroDM>,
    .menus = {{.category = "10 Configurações",
               .caption = "Declarado",
               .shortCut = "F6",
               .modules = {Modulo::Zuli, Modulo::nKux}}},
}};
// No number before the category: it has to sort after the numbered ones.
const ClassRegistrar regSemNumero{{
    .name = "TTesteSemNumero",
    .create = fabrica<TOutroDM>,
    .menus = {{.category = "Área de Trabalho", .caption = "Sem número", .modules = {Modulo::Zuli}}},
}};

class MenuTree : public ::testing::Test {
 protected:
  // The hooks installed by the tests capture local variables by reference, so they must be dropped
  // before another test could call them.
  void TearDown() override {
    DestruirTodosDM();
    MenuHooks::current() = {};
  }
};

// Looks at direct children only and by the caption as shown, without number or "-". Null when
// there is no such level; the pointer belongs to the model's tree.
const MenuModel::Node* node(const MenuModel::Node& parent, const QString& caption) {
  for (const auto& c : parent.children)
    if (c.caption == caption) return &c;
  return nullptr;
}

QStringList captions(const MenuModel::Node& n) {
  QStringList out;
  for (const auto& c : n.children) out << c.caption;
  return out;
}

}  // namespace

TEST_F(MenuTree, ActionsFollowTheProgramsModules) {
  const struct {
    // Expected presence of the action from each registration. The declared one lists both modules,
    // so it appears with either, and with {0} nothing does.
    ModuleSet modules;
    bool zuli, kux, declarado;
  } cases[] = {
      {{7}, true, false, true},
      {{51}, false, true, true},
      {{7, 51}, true, true, true},
      {{0}, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.modules.size());
    MenuModel menu;
    menu.build(c.modules);
    EXPECT_EQ(menu.find("actTTesteMenuZuli") != nullptr, c.zuli);
    // Asked in capitals on purpose: names are found whatever their letter case.
    EXPECT_EQ(menu.find("ACTTTESTEMENUKUX") != nullptr, c.kux);
    EXPECT_EQ(menu.find("actTTesteDeclarado") != nullptr, c.declarado);
  }
}

TEST_F(MenuTree, MenuTreeOrdersLevelsByNumberAndItemsByIndex) {
  MenuModel menu;
  menu.build({Modulo::Zuli});
  // 02 comes before 10 and the unnumbered category comes last. "01 Cadastros" is missing because
  // its only action belongs to module 51, which is not in this build.
  EXPECT_EQ(captions(menu.root()), (QStringList{"Movimentos", "Configurações", "Área de Trabalho"}));
  const auto* mov = node(menu.root(), "Movimentos");
  ASSERT_NE(mov, nullptr);
  const auto* fin = node(*mov, "Financeiro");
  ASSERT_NE(fin, nullptr);
  EXPECT_EQ(captions(*mov), (QStringList{"Financeiro", "Baixas"}));
  EXPECT_FALSE(fin->separador);
  EXPECT_TRUE(node(*mov, "Baixas")->separador);  // "-" marks a line before it, it is not shown
  ASSERT_EQ(fin->items.size(), 2u);
  EXPECT_EQ(fin->items[0]->Caption, QString("Primeiro"));
  EXPECT_EQ(fin->items[1]->Caption, QString("Financeiro"));

  // CriarMenu false: out of the tree, still found by name.
  EXPECT_TRUE(mov->items.empty());
  ASSERT_NE(menu.find("acttTesteSemMenu"), nullptr);
  // The path is the category alone, split at the backslash with its numbers removed; the action's
  // caption is not part of it.
  EXPECT_EQ(MenuModel::categoryPath(*menu.find("actTTesteMenuZuli")), (QStringList{"Movimentos", "Financeiro"}));
  EXPECT_EQ(menu.find("actTTesteDeclarado")->ShortCut, QString("F6"));
}

TEST_F(MenuTree, RightActionsComeFromTheModuleSlotAndNeverRun) {
  // The registrar is a local that holds the slot while it lives, so it has to exist before build
  // and goes away with the test. TagDireito marks the action as a right to grant, not an item to
  // run.
  const RightsGeneratorRegistrar direitos(7, [](ActionList& list) {
    list.add({.Name = "dirLctoFatur",
              .Category = "03 Lançamento Faturamento",
              .Caption = "Fora do período",
              .Index = 999,
              .Tag = TagDireito});
  });
  MenuModel menu;
  menu.build({Modulo::Zuli});
  ASSERT_EQ(menu.rightActions().size(), 1u);
  EXPECT_EQ(menu.rightActions()[0]->Name, QString("dirLctoFatur"));
  EXPECT_EQ(node(menu.root(), "Lançamento Faturamento"), nullptr);
  // A right answers false, not an exception, and does so with no rights hook installed.
  EXPECT_FALSE(menu.execute("dirLctoFatur"));

  MenuModel outro;
  outro.build({51});
  EXPECT_TRUE(outro.rightActions().empty());
}

TEST_F(MenuTree, ExecuteChecksRightsThenSelectionThenRuns) {
  MenuModel menu;
  menu.build({Modulo::Zuli});
  int executadas = 0;
  // find gives the model's own action, not a copy, so handler and selection set here are what
  // execute uses.
  menu.find("actTTesteMenuZuli")->OnExecute = [&](Action&) { ++executadas; };
  menu.find("actTTesteMenuZuli")->VerificaSelecao = "CodigoEscrit";

  EXPECT_THROW(menu.execute("actTTesteMenuZuli"), Error);  // nobody logged in
  QStringList pedidos;
  // Refuses just this one action and records what was asked. The call below uses capitals, yet the
  // hook must receive the name as registered, and once.
  MenuHooks::current().temDireito = [&](const QString& d) {
    pedidos << d;
    return d != "actTTesteMenuZuli";
  };
  try {
    menu.execute("ACTTTESTEMENUZULI");
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.mensagem(), QString("Usuário sem permissão para acessar \"Financeiro\"."));
  }
  EXPECT_EQ(pedidos, QStringList{"actTTesteMenuZuli"});

  MenuHooks::current().temDireito = [](const QString&) { return true; };
  // Captured by reference, so changing the variable later changes the hook's answer. A cancelled
  // selection returns false and leaves the handler uncalled, while a missing right throws.
  bool selecionou = false;
  MenuHooks::current().verificarSelecao = [&](const Action&) { return selecionou; };
  EXPECT_FALSE(menu.execute("actTTesteMenuZuli"));  // selection cancelled
  EXPECT_EQ(executadas, 0);
  selecionou = true;
  EXPECT_TRUE(menu.execute("actTTesteMenuZuli"));
  EXPECT_EQ(executadas, 1);

  // Not under right control: runs with a refusing hook.
  menu.find("actTTesteMenuZuliB")->SetControlaDireito(false);
  menu.find("actTTesteMenuZuliB")->OnExecute = [&](Action&) { ++executadas; };
  MenuHooks::current().temDireito = [](const QString&) { return false; };
  EXPECT_TRUE(menu.execute("actTTesteMenuZuliB"));
  EXPECT_EQ(executadas, 2);

  // An unknown name throws, unlike a right action or a cancelled selection, which return false.
  EXPECT_THROW(menu.execute("actNaoExiste"), Error);
}

TEST_F(MenuTree, DefaultHandlerOpensTheClassThroughTheScreenService) {
  // Replaces only the opening of a class and inherits the rest of the headless service. The list
  // pointer has to be set before install, which takes ownership of the object.
  struct Ui : HeadlessUi {
    QStringList* abertas;
    void AbrirClasse(Action&, const QString& name) override { abertas->append(name); }
  };
  QStringList abertas;
  auto ui = std::make_unique<Ui>();
  ui->abertas = &abertas;
  UiService::install(std::move(ui));
  MenuHooks::current().temDireito = [](const QString&) { return true; };
  MenuModel menu;
  menu.build({Modulo::Zuli});
  menu.execute("actTTesteDeclarado");
  EXPECT_EQ(abertas, QStringList{"TTesteDeclarado"});
  // Installing null brings back the headless service and lets go of the one pointing at this
  // test's local list.
  UiService::install(nullptr);
  EXPECT_THROW(menu.execute("actTTesteDeclarado"), Error);  // headless refuses
}

TEST_F(MenuTree, ListingShowsKindLibraryAndMenuPath) {
  // The listing holds registered classes of other modules too; for those the menu path stays
  // empty, as with TTesteMenuKux.
  const auto list = ListarClasses({Modulo::Zuli});
  auto find = [&](const QString& n) {
    return std::find_if(list.begin(), list.end(), [&](const ClassListing& c) { return c.name == n; });
  };
  ASSERT_NE(find("TTesteMenuZuli"), list.end());
  // The first Financeiro is the category level and the last one the action's caption.
  EXPECT_EQ(find("TTesteMenuZuli")->menuPath, QString("Movimentos > Financeiro > Financeiro"));
  EXPECT_EQ(find("TZuliDPGerarArqRpsObj")->kind, QString("DP"));
  EXPECT_TRUE(find("TTesteMenuKux")->menuPath.isEmpty());
}

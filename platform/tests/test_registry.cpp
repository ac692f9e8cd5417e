#include <platform/modules.h>
#include <platform/registry.h>

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct Contadores {
  int criados = 0;
  int destruidos = 0;
  int atualizados = 0;
};
Contadores g;

class TTesteDM : public DataModule {
public:
  void DataModuleCreate() override { ++g.criados; }
  void DataModuleDestroy() override { ++g.destruidos; }
  void Refresh() override { ++g.atualizados; }
};
class TOutroDM : public DataModule {};

void gerarZuli(ActionList& list, ActionHandler handler, const ModuleSet& modules) {
  if (!modules.count(7)) return;
  list.add({.Name = "actTTesteMenuZuli", .Category = "02 Movimentos\\03 Financeiro", .Caption = "Financeiro",
            .Index = 2, .OnExecute = handler});
  list.add({.Name = "actTTesteMenuZuliB", .Category = "02 Movimentos\\03 Financeiro", .Caption = "Primeiro",
            .Index = 1, .OnExecute = handler});
  list.add({.Name = "actTTesteMenuZuliC", .Category = "02 Movimentos\\05 -Baixas", .Caption = "Baixa",
            .OnExecute = handler});
  list.add({.Name = "actTTesteSemMenu", .Category = "02 Movimentos", .Caption = "Oculta", .CriarMenu = false,
            .OnExecute = handler});
}

void gerarKux(ActionList& list, ActionHandler handler, const ModuleSet& modules) {
  if (!modules.count(51)) return;
  list.add({.Name = "actTTesteMenuKux", .Category = "01 Cadastros", .Caption = "Kux", .OnExecute = handler});
}

const ClassRegistrar regRps{{.name = "TZuliDPGerarArqRpsObj", .kind = "DP", .create = fabrica<TOutroDM>}};
const ClassRegistrar regConta{{.name = "TnKuxDCKUXCONTA", .kind = "DC", .create = fabrica<TOutroDM>}};
const ClassRegistrar regLista{{.name = "TnKuxDPListaPlanoConta", .kind = "DP", .create = fabrica<TOutroDM>}};
const ClassRegistrar regTeste{{.name = "TTesteDM", .kind = "DM", .create = fabrica<TTesteDM>}};
const ClassRegistrar regZuli{{.name = "TTesteMenuZuli", .kind = "DM", .create = fabrica<TOutroDM>,
                              .gerarPrincAction = gerarZuli}};
const ClassRegistrar regKux{{.name = "TTesteMenuKux", .kind = "DM", .create = fabrica<TOutroDM>,
                             .gerarPrincAction = gerarKux}};
const ClassRegistrar regDeclarado{{
    .name = "TTesteDeclarado",
    .kind = "DM",
    .create = fabrica<TOutroDM>,
    .menus = {{.category = "10 Configurações", .caption = "Declarado", .shortCut = "F6", .modules = {Modulo::Zuli, Modulo::nKux}}},
}};
const ClassRegistrar regSemNumero{{
    .name = "TTesteSemNumero",
    .create = fabrica<TOutroDM>,
    .menus = {{.category = "Área de Trabalho", .caption = "Sem número", .modules = {Modulo::Zuli}}},
}};

class Registry : public ::testing::Test {
protected:
  void SetUp() override { g = {}; }
  void TearDown() override {
    DestruirTodosDM();
    MenuHooks::current() = {};
  }
};

}  // namespace

TEST_F(Registry, LooksUpNamesWithoutRegardToCase) {
  const struct {
    const char* asked;
    const char* registered;
  } cases[] = {
      {"TZuliDPGerarArqRPSObj", "TZuliDPGerarArqRpsObj"},
      {"TnKuxDCKuxConta", "TnKuxDCKUXCONTA"},
      {"ttestedm", "TTesteDM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(CriarDMNovo(c.asked)->className(), QString(c.registered));
    EXPECT_EQ(CriarDM(c.asked).className(), QString(c.registered));
  }
}

TEST_F(Registry, HeldInstancePerNameAndSuffix) {
  bool created = false;
  Action acao{.Name = "actTTesteDM"};
  DataModule& a = CriarDM("TTesteDM", &acao, "Rps", &created);
  EXPECT_TRUE(created);
  EXPECT_EQ(a.action(), &acao);
  EXPECT_EQ(&CriarDM("ttestedm", nullptr, "RPS", &created), &a);
  EXPECT_FALSE(created);
  DataModule& b = CriarDM("TTesteDM", nullptr, "Processo", &created);
  EXPECT_TRUE(created);
  EXPECT_NE(&a, &b);
  EXPECT_NE(&CriarDM("TTesteDM"), &a);
  EXPECT_EQ(g.criados, 3);

  auto novo = CriarDMNovo("TTesteDM");
  EXPECT_NE(novo.get(), &a);
  novo.reset();
  EXPECT_EQ(g.destruidos, 1);  // caller-owned ones go through DataModuleDestroy too
}

TEST_F(Registry, InstanceNameIsClassLessTPlusSuffix) {
  EXPECT_EQ(FindGlobalDataModule("NKUXDPLISTAPLANOCONTACONTAPAG"), nullptr);  // finding never creates
  DataModule& dm = CriarDM("TnKuxDPListaPlanoConta", nullptr, "ContaPag");
  EXPECT_EQ(dm.instanceName().toUpper(), QString("NKUXDPLISTAPLANOCONTACONTAPAG"));
  EXPECT_EQ(FindGlobalDataModule("NKUXDPLISTAPLANOCONTACONTAPAG"), &dm);
  EXPECT_EQ(FindGlobalDataModule("nKuxDPListaPlanoConta"), nullptr);
}

TEST_F(Registry, UnknownNamesRaise) {
  try {
    CriarDMNovo("TNaoExiste");
    FAIL();
  } catch (const EClasseNaoRegistrada& e) {
    EXPECT_EQ(e.mensagem(), QString("Classe TNaoExiste não registrada."));
  }
  EXPECT_THROW(CriarDM("TNaoExiste"), EClasseNaoRegistrada);
  EXPECT_EQ(PrepararDM("TNaoExiste"), nullptr);
  EXPECT_EQ(PrepararDM("TTesteDM"), &CriarDM("TTesteDM"));
  EXPECT_THROW(CriarDMAs<TTesteDM>("TOutroInexistente"), EClasseNaoRegistrada);
  EXPECT_THROW(CriarDMAs<TTesteDM>("TnKuxDCKuxConta"), Error);  // registered, but of another type
  EXPECT_NO_THROW(CriarDMAs<TTesteDM>("TTesteDM"));
}

TEST_F(Registry, DestroyingHeldInstances) {
  DestruirDM("TTesteDM", "NaoMantido");  // not held: nothing happens
  DataModule* a = &CriarDM("TTesteDM", nullptr, "A");
  DestruirDM("ttestedm", "a");
  EXPECT_EQ(g.destruidos, 1);
  EXPECT_EQ(FindGlobalDataModule("TesteDMA"), nullptr);
  bool created = false;
  CriarDM("TTesteDM", nullptr, "A", &created);
  EXPECT_TRUE(created);

  a = &CriarDM("TTesteDM", nullptr, "B");
  DestruirDMDefinitivo(a);
  EXPECT_EQ(g.destruidos, 2);
  EXPECT_EQ(FindGlobalDataModule("TesteDMB"), nullptr);
}

TEST_F(Registry, AtualizarDMRefreshesEveryLiveInstance) {
  AtualizarDM("TTesteDM");  // none open
  AtualizarDM("TNaoExiste");
  EXPECT_EQ(g.atualizados, 0);

  CriarDM("TTesteDM", nullptr, "A");
  CriarDM("TTesteDM", nullptr, "B");
  auto proprio = CriarDMNovo("TTesteDM");
  AtualizarDM("ttestedm", {}, 0);
  EXPECT_EQ(g.atualizados, 3);

  proprio.reset();
  AtualizarDM("TTesteDM");
  EXPECT_EQ(g.atualizados, 5);
  AtualizarDM("TTesteDM", "b");
  EXPECT_EQ(g.atualizados, 6);
}

TEST_F(Registry, HandlesNameLiveObjectsOfTheExpectedType) {
  auto dm = CriarDMNovo("TTesteDM");
  const QString h = HandleFor(dm.get());
  EXPECT_EQ(HandleFor(dm.get()), h);
  EXPECT_EQ(FromHandle<TTesteDM>(h), dm.get());
  EXPECT_THROW(FromHandle<TOutroDM>(h), Error);
  for (const char* ruim : {"", "obj:", "obj:999999", "140737488355328", "obj:1; drop"}) {
    SCOPED_TRACE(ruim);
    EXPECT_THROW(FromHandle<DataModule>(ruim), Error);
  }
  dm.reset();
  EXPECT_THROW(FromHandle<DataModule>(h), Error);  // stale
  auto outro = CriarDMNovo("TTesteDM");
  EXPECT_NE(HandleFor(outro.get()), h);  // never reused, even at the same address
}

TEST_F(Registry, ScreenOperationsRefuseWithoutAScreen) {
  EXPECT_THROW(ShowFormModal(nullptr, "TTesteDM"), Error);
  EXPECT_THROW(CriarDetalhe("TTesteDM", "CODIGO", nullptr), Error);
}

// Menu and actions

namespace {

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

TEST_F(Registry, ActionsFollowTheProgramsModules) {
  const struct {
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
    EXPECT_EQ(menu.find("ACTTTESTEMENUKUX") != nullptr, c.kux);
    EXPECT_EQ(menu.find("actTTesteDeclarado") != nullptr, c.declarado);
  }
}

TEST_F(Registry, MenuTreeOrdersLevelsByNumberAndItemsByIndex) {
  MenuModel menu;
  menu.build({Modulo::Zuli});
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
  EXPECT_EQ(MenuModel::categoryPath(*menu.find("actTTesteMenuZuli")), (QStringList{"Movimentos", "Financeiro"}));
  EXPECT_EQ(menu.find("actTTesteDeclarado")->ShortCut, QKeySequence(Qt::Key_F6));
}

TEST_F(Registry, RightActionsComeFromTheModuleSlotAndNeverRun) {
  setRightsGenerator(7, [](ActionList& list) {
    list.add({.Name = "dirLctoFatur", .Category = "03 Lançamento Faturamento", .Caption = "Fora do período",
              .Index = 999, .Tag = TagDireito});
  });
  MenuModel menu;
  menu.build({Modulo::Zuli});
  ASSERT_EQ(menu.rightActions().size(), 1u);
  EXPECT_EQ(menu.rightActions()[0]->Name, QString("dirLctoFatur"));
  EXPECT_EQ(node(menu.root(), "Lançamento Faturamento"), nullptr);
  EXPECT_FALSE(menu.execute("dirLctoFatur"));

  MenuModel outro;
  outro.build({51});
  EXPECT_TRUE(outro.rightActions().empty());
  setRightsGenerator(7, {});
}

TEST_F(Registry, ExecuteChecksRightsThenSelectionThenRuns) {
  MenuModel menu;
  menu.build({Modulo::Zuli});
  int executadas = 0;
  menu.find("actTTesteMenuZuli")->OnExecute = [&](Action&) { ++executadas; };
  menu.find("actTTesteMenuZuli")->VerificaSelecao = "CodigoEscrit";

  EXPECT_THROW(menu.execute("actTTesteMenuZuli"), Error);  // nobody logged in
  QStringList pedidos;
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

  EXPECT_THROW(menu.execute("actNaoExiste"), Error);
}

TEST_F(Registry, DefaultHandlerOpensTheClassThroughTheScreenService) {
  struct Ui : HeadlessUi {
    QStringList *abertas;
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
  UiService::install(nullptr);
  EXPECT_THROW(menu.execute("actTTesteDeclarado"), Error);  // headless refuses
}

TEST_F(Registry, ListingShowsKindLibraryAndMenuPath) {
  const auto list = ListarClasses({Modulo::Zuli});
  auto find = [&](const QString& n) {
    return std::find_if(list.begin(), list.end(), [&](const ClassListing& c) { return c.name == n; });
  };
  ASSERT_NE(find("TTesteMenuZuli"), list.end());
  EXPECT_EQ(find("TTesteMenuZuli")->menuPath, QString("Movimentos > Financeiro > Financeiro"));
  EXPECT_EQ(find("TZuliDPGerarArqRpsObj")->kind, QString("DP"));
  EXPECT_TRUE(find("TTesteMenuKux")->menuPath.isEmpty());
}

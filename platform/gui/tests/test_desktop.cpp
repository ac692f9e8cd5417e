// The login form, the menu bar built from registered classes, right control
// and the toolbar, on the offscreen platform.
#include <platform/actions.h>
#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TnFrmLogin.h>
#include <platform/gui/TnFrmMenuTarvelo.h>
#include <platform/registry.h>

#include <platform/clock.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/modules.h>
#include <platform/schema.h>
#include <platform/session.h>

#include "test_database.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include <memory>

using namespace platform;

namespace {

class TnDMVazio : public DataModule {};

ClassInfo classe(const QString& nome, MenuEntry menu) {
  menu.modules = {Modulo::Zuli};
  return {.name = nome, .kind = "DM", .create = fabrica<TnDMVazio>, .menus = {menu}};
}

const ClassRegistrar regCadastro(classe("TTesteDMPessoa",
                                        {.category = "01 Cadastros\\05 Pessoas", .caption = "Pessoas", .index = 1}));
const ClassRegistrar regMovB(
    classe("TTesteDMRecibo", {.category = "02 Movimentos", .caption = "Recibos", .index = 20, .separador = true}));
const ClassRegistrar regMovA(
    classe("TTesteDMConta", {.category = "02 Movimentos", .caption = "Contas", .index = 10, .controlaDireito = false}));
const ClassRegistrar regOculto(
    classe("TTesteDMOculto",
           {.category = "02 Movimentos", .caption = "Oculto", .index = 5, .shortCut = "F6", .criarMenu = false}));
// Served only by another module program: never in this menu.
const ClassRegistrar regOutro({.name = "TTesteDMOutroModulo",
                               .kind = "DM",
                               .create = fabrica<TnDMVazio>,
                               .menus = {
                                   {.category = "02 Movimentos", .caption = "Outro", .modules = {Modulo::nKux}}}});

QStringList textos(const QList<QAction*>& acoes) {
  QStringList out;
  for (QAction* a : acoes) out << (a->isSeparator() ? QStringLiteral("-") : QString(a->text()).remove('&'));
  return out;
}

QMenu* submenu(const QList<QAction*>& acoes, const QString& texto) {
  for (QAction* a : acoes)
    if (QString(a->text()).remove('&') == texto) return a->menu();
  return nullptr;
}

// Records what the menu opens in place of opening forms.
class MenuTeste : public TnFrmMenuTarvelo {
 public:
  QStringList FAbertos;
  void actShowForm(Action& action) override { FAbertos << action.className(); }
};

class Desktop : public test::BancoTeste {
 protected:
  static void SetUpTestSuite() { test::AbrirBancoTeste(true); }
  void SetUp() override {
    test::BancoTeste::SetUp();
    Session::current().logout();
    // Each test makes the users it logs in with: it starts with none.
    for (const char* tabela : {"USUARIODIREITO", "USUARIOSELECAO", "USUARIO"})
      if (TabelaExiste(*FConexao, tabela)) FConexao->ExecuteDirect(QStringLiteral("delete from %1").arg(tabela));
  }
};

TEST_F(Desktop, LoginSetsFirstAdministratorThenRefusesWrongPasswordNeutrally) {
  ASSERT_FALSE(Session::temUsuarios());
  {
    TnFrmLogin form(QStringLiteral("admin"));
    ASSERT_TRUE(form.primeiroAdministrador());
    QTest::keyClicks(form.edSenha(), "segredo1");
    QTest::keyClicks(form.edConfirmacao(), "segredo2");
    QTest::mouseClick(form.btnEntrar(), Qt::LeftButton);
    EXPECT_EQ(form.lblMensagem()->text(), "As senhas não conferem.");
    EXPECT_FALSE(Session::temUsuarios());
    EXPECT_TRUE(form.edSenha()->text().isEmpty());  // nothing typed stays on screen
    QTest::keyClicks(form.edSenha(), "segredo1");
    QTest::keyClicks(form.edConfirmacao(), "segredo1");
    QTest::mouseClick(form.btnEntrar(), Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(Session::current().logado());
  }
  Session::current().logout();
  Session::criarUsuario(QStringLiteral("maria"), QStringLiteral("certa"), false);
  for (const auto& [usuario, senha] : {std::pair{"maria", "errada"}, std::pair{"ninguem", "certa"}}) {
    TnFrmLogin form(QString::fromUtf8(usuario));
    EXPECT_FALSE(form.primeiroAdministrador());
    EXPECT_FALSE(form.edConfirmacao()->isVisibleTo(&form));
    QTest::keyClicks(form.edSenha(), senha);
    QTest::mouseClick(form.btnEntrar(), Qt::LeftButton);
    // The same words for an unknown user and a wrong password.
    EXPECT_EQ(form.lblMensagem()->text(), "Usuário ou senha inválidos.") << usuario;
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_FALSE(Session::current().logado());
  }
  TnFrmLogin form(QStringLiteral("maria"));
  QTest::keyClicks(form.edSenha(), "certa");
  QTest::mouseClick(form.btnEntrar(), Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(Session::current().nomeUsuario(), "maria");
}

TEST_F(Desktop, MenuBarFollowsCategoriesIndexesSeparatorsAndKeepsOutHiddenEntries) {
  MenuTeste menu;
  menu.setModulos({Modulo::Zuli});
  menu.FormCreate();
  const QList<QAction*> barra = menu.menuBar()->actions();
  // "Configurações" holds the platform's own users and rights registers.
  EXPECT_EQ(textos(barra), (QStringList{"Cadastros", "Movimentos", "Configurações"}));
  // Each level has its own mnemonics, a letter apiece.
  EXPECT_EQ(barra.at(0)->text(), "&Cadastros");
  EXPECT_EQ(barra.at(2)->text(), "C&onfigurações");
  QMenu* config = submenu(barra, "Configurações");
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(textos(config->actions()), (QStringList{"Usuários", "Direitos dos usuários"}));
  QMenu* cadastros = submenu(barra, "Cadastros");
  ASSERT_NE(cadastros, nullptr);
  QMenu* pessoas = submenu(cadastros->actions(), "Pessoas");
  ASSERT_NE(pessoas, nullptr);
  EXPECT_EQ(textos(pessoas->actions()), QStringList{"Pessoas"});
  QMenu* movimentos = submenu(barra, "Movimentos");
  ASSERT_NE(movimentos, nullptr);
  EXPECT_EQ(textos(movimentos->actions()), (QStringList{"Contas", "-", "Recibos"}));
  // Without a menu item the action still answers its shortcut.
  QAction* oculto = menu.GetMenuAction("actttestedmoculto");
  ASSERT_NE(oculto, nullptr);
  EXPECT_EQ(oculto->shortcut(), QKeySequence("F6"));
  EXPECT_EQ(menu.GetMenuAction("actTTesteDMOutroModulo"), nullptr);
  // Menu actions run through the form's actShowForm.
  menu.GetMenuAction("actTTesteDMConta")->trigger();
  EXPECT_EQ(menu.FAbertos, QStringList{"TTesteDMConta"});
}

TEST_F(Desktop, ActionUnderRightControlIsRefusedWithoutTheRight) {
  const int codigo = Session::criarUsuario(QStringLiteral("joao"), QStringLiteral("senha"), false);
  Session::current().login(QStringLiteral("joao"), QStringLiteral("senha"));
  MenuTeste menu;
  menu.setModulos({Modulo::Zuli});
  menu.FormCreate();
  auto scripted = std::make_unique<ScriptedDialogs>();
  ScriptedDialogs* dialogos = scripted.get();
  DialogsGuard guarda(std::move(scripted));

  menu.GetMenuAction("actTTesteDMRecibo")->trigger();
  EXPECT_TRUE(menu.FAbertos.isEmpty());
  ASSERT_EQ(dialogos->shownMessages().size(), 1);
  EXPECT_TRUE(dialogos->shownMessages().first().contains("permissão"))
      << dialogos->shownMessages().first().toStdString();
  // An action outside right control opens for anybody.
  menu.GetMenuAction("actTTesteDMConta")->trigger();
  EXPECT_EQ(menu.FAbertos, QStringList{"TTesteDMConta"});

  Session::definirDireito(codigo, QStringLiteral("actTTesteDMRecibo"), QLatin1Char('8'));
  menu.GetMenuAction("actTTesteDMRecibo")->trigger();
  EXPECT_EQ(menu.FAbertos, (QStringList{"TTesteDMConta", "TTesteDMRecibo"}));
  EXPECT_EQ(dialogos->shownMessages().size(), 1);
}

// Ctrl+Enter on a link opens the linked register only for a user with its right.
TEST_F(Desktop, ALinkOpensItsRegisterOnlyWithTheRegistersRight) {
  const int codigo = Session::criarUsuario(QStringLiteral("lia"), QStringLiteral("senha"), false);
  Session::current().login(QStringLiteral("lia"), QStringLiteral("senha"));
  TnDesktopUi ui;
  auto mensagem = [&] {
    try {
      ui.AbrirRegistro(QStringLiteral("TTesteDMRecibo"), {});
    } catch (const Error& e) {
      return e.mensagem();
    }
    return QString();
  };
  EXPECT_EQ(mensagem(), "Usuário sem permissão para acessar \"Recibos\".");
  Session::definirDireito(codigo, QStringLiteral("actTTesteDMRecibo"), QLatin1Char('8'));
  EXPECT_FALSE(mensagem().contains("permissão"));  // past the right: this test class has no form
}

TEST_F(Desktop, ToolbarLeavesOutUnregisteredClassesAndOpensLikeTheMenu) {
  Session::criarUsuario(QStringLiteral("ana"), QStringLiteral("senha"), true);
  Session::current().login(QStringLiteral("ana"), QStringLiteral("senha"));
  MenuTeste menu;
  menu.setModulos({Modulo::Zuli});
  menu.FormCreate();
  const int base = menu.QuantidadeBotoesToolBar();
  EXPECT_EQ(base, 1);  // the office selection
  EXPECT_EQ(menu.CriarToolButtonMain("TTesteDMNaoRegistrado", "Nada", true, "Nada"), nullptr);
  QAction* conta = menu.CriarToolButtonMain("ttestedmconta", "Contas", true, "Contas");
  // Registered for another module program only: a button all the same.
  QAction* outro = menu.CriarToolButtonMain("TTesteDMOutroModulo", "", false, "");
  ASSERT_NE(conta, nullptr);
  ASSERT_NE(outro, nullptr);
  EXPECT_EQ(menu.QuantidadeBotoesToolBar(), base + 2);
  EXPECT_EQ(textos(menu.nToolBar()->actions()).mid(1), (QStringList{"-", "Contas", "Outro"}));
  EXPECT_EQ(conta->toolTip(), "Contas");
  conta->trigger();
  outro->trigger();
  EXPECT_EQ(menu.FAbertos, (QStringList{"TTesteDMConta", "TTesteDMOutroModulo"}));
}

TEST_F(Desktop, StatusBarPanelsOfTheBaseAndRoomForTheProgramsOwn) {
  Session::criarUsuario(QStringLiteral("bia"), QStringLiteral("senha"), false);
  Session::current().login(QStringLiteral("bia"), QStringLiteral("senha"));
  TnFrmMenuTarvelo menu;
  menu.setModulos({Modulo::Zuli});
  QLabel* escritorio = menu.AdicionarPanel(50);
  menu.AdicionarPanel(230);
  menu.FormCreate();
  ASSERT_EQ(menu.nStatusBarPanelCount(), 4);
  EXPECT_EQ(menu.nStatusBarPanel(0)->text(), "bia");
  EXPECT_EQ(QDate::fromString(menu.nStatusBarPanel(1)->text(), "dd/MM/yyyy"), Clock::current().today());
  menu.SetLarguraPanel(2, 398);
  EXPECT_EQ(menu.LarguraPanel(2), 398);
  EXPECT_EQ(escritorio, menu.nStatusBarPanel(2));
  // F8 as a second shortcut beside the first.
  menu.actTnDMSelecao()->setShortcut(QKeySequence("Ctrl+E"));
  TnFrmMenuTarvelo::AdicionarAtalhoSecundario(menu.actTnDMSelecao(), QKeySequence("F8"));
  EXPECT_EQ(menu.actTnDMSelecao()->shortcuts(), (QList<QKeySequence>{QKeySequence("Ctrl+E"), QKeySequence("F8")}));
}

}  // namespace

// A library's forms leave with it: once its registrar ends, the module opens
// on what was there before (here, nothing of its own).
TEST(FormRegistrar, AFormIsServedWhileItsRegistrarLivesAndTheEarlierOneAfter) {
  TnDMVazio dm;
  dm.setIdentity(QStringLiteral("TTesteDMComForm"), QString(), nullptr);
  auto fabrica = [](const QString& nome) {
    return [nome](DataModule&, QWidget* parent) -> QDialog* {
      auto* d = new QDialog(parent);
      d->setObjectName(nome);
      return d;
    };
  };
  EXPECT_EQ(TnDesktopUi::CriarForm(dm), nullptr);
  {
    const TnDesktopUi::FormRegistrar primeiro(QStringLiteral("ttestedmcomform"), fabrica(QStringLiteral("primeiro")));
    {
      const TnDesktopUi::FormRegistrar segundo(QStringLiteral("TTesteDMComForm"), fabrica(QStringLiteral("segundo")));
      std::unique_ptr<QDialog> f(TnDesktopUi::CriarForm(dm));
      ASSERT_TRUE(f);
      EXPECT_EQ(f->objectName(), QStringLiteral("segundo"));
    }
    std::unique_ptr<QDialog> f(TnDesktopUi::CriarForm(dm));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->objectName(), QStringLiteral("primeiro"));
  }
  EXPECT_EQ(TnDesktopUi::CriarForm(dm), nullptr);
}

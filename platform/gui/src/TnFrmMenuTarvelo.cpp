/*
 * Runs the main window: it turns the session's modules into a menu model, the model into menus,
 * shortcuts and toolbar buttons, and keeps the status bar's panels up to date. The constructor
 * builds only the fixed parts; FormCreate must follow to fill the menu. A click travels by name,
 * from the QAction to ExecutarAction, to FMenuModel and from there to the action's OnExecute,
 * which FormCreate points at actShowForm. On closing, open forms with pending work may each hold
 * the program back.
 */
#include <platform/actions.h>
#include <platform/gui/TnFrmMenuTarvelo.h>

#include <platform/gui/Mnemonico.h>
#include <platform/menu.h>
#include <platform/registry.h>
#include <platform/ui_service.h>

#include <platform/gui/MostrarErro.h>
#include <platform/gui/TnFrmCadastro.h>
#include <platform/gui/TnFrmPowerParam.h>

#include <platform/clock.h>
#include <platform/dialogs.h>
#include <platform/session.h>

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

namespace platform {

TnFrmMenuTarvelo::TnFrmMenuTarvelo(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("FrmMenuTarvelo"));
  FToolBar = addToolBar(QStringLiteral("Barra de ferramentas"));
  FToolBar->setObjectName(QStringLiteral("nToolBar"));
  FToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  FActTnDMSelecao = new QAction(QStringLiteral("Selecionar Escritório"), this);
  FActTnDMSelecao->setObjectName(QStringLiteral("actTnDMSelecao"));
  FActTnDMSelecao->setToolTip(QStringLiteral("Selecionar Escritório"));
  addAction(FActTnDMSelecao);
  connect(FActTnDMSelecao, &QAction::triggered, this, [this] { actTnDMSelecaoExecute(); });
  statusBar()->setObjectName(QStringLiteral("nStatusBar"));
  statusBar()->setSizeGripEnabled(false);
  // Resizes of the bar arrive at eventFilter, which hands them to nStatusBarResize.
  statusBar()->installEventFilter(this);
  // ConfigurarVisualMenu writes to these two by position: 0 is the user's name, 1 the date.
  AdicionarPanel(70);
  AdicionarPanel(100);
  resize(1000, 700);
}

TnFrmMenuTarvelo::~TnFrmMenuTarvelo() = default;

// QMainWindow::statusBar() is not const because it creates the bar on first use; here the
// constructor has already done so, and the cast changes nothing.
QStatusBar* TnFrmMenuTarvelo::nStatusBar() const { return const_cast<TnFrmMenuTarvelo*>(this)->statusBar(); }

void TnFrmMenuTarvelo::FormCreate() {
  // The model comes first: the handlers are set on its actions, and the menu bar is then made from
  // them. Modules given beforehand (FModulosDados) take the place of the session's.
  FMenuModel.build(FModulosDados ? FModulos : Session::current().modulos());
  // Every menu action runs through this form, so that programs can override it.
  for (Action* a : FMenuModel.actions().all())
    if (a->Tag != TagDireito) a->OnExecute = [this](Action& action) { actShowForm(action); };
  MontarMenuBar();
  // Clearing takes the actions off the bar without deleting them, so FActTnDMSelecao, which the
  // form owns, can be added again by CriarBtnToolBar.
  FToolBar->clear();
  CriarBtnToolBar();
  ConfigurarVisualMenu();
  nStatusBarResize();
}

// Function keys are the program's: they answer in every window, not only in the menu's.
static void AtalhoDoPrograma(QAction* qa) {
  // Only a lone function key without modifiers counts: F5 does, Ctrl+F5 or a sequence of two keys
  // does not. One match is enough, and the wider context then holds for all of the action's
  // shortcuts, since Qt keeps one context per action.
  for (const QKeySequence& k : qa->shortcuts()) {
    if (k.count() != 1) continue;
    const int tecla = k[0].key();
    if (tecla >= Qt::Key_F1 && tecla <= Qt::Key_F35 && k[0].keyboardModifiers() == Qt::NoModifier) {
      qa->setShortcutContext(Qt::ApplicationShortcut);
      return;
    }
  }
}

QAction* TnFrmMenuTarvelo::CriarQAction(Action& action) {
  auto* qa = new QAction(action.Caption, this);
  qa->setObjectName(action.Name);
  QList<QKeySequence> atalhos;
  if (!action.ShortCut.isEmpty()) atalhos << QKeySequence(action.ShortCut);
  for (const QString& s : action.SecondaryShortCuts) atalhos << QKeySequence(s);
  qa->setShortcuts(atalhos);
  AtalhoDoPrograma(qa);
  // The name is captured rather than the Action, so the model looks it up anew at each trigger and
  // no reference to its entry is held.
  const QString nome = action.Name;
  connect(qa, &QAction::triggered, this, [this, nome] { ExecutarAction(nome); });
  // Keys are kept in upper case, which makes the lookups in GetMenuAction and MontarMenuBar ignore
  // case.
  FQActions.insert(nome.toUpper(), qa);
  return qa;
}

static QString comMnemonico(const QString& caption, QString& usadas) { return ComMnemonico(caption, usadas); }

void TnFrmMenuTarvelo::MontarMenu(QMenu* menu, const MenuModel::Node& node) {
  // One string runs through all captions of this menu, submenus first and items after, and each
  // submenu starts its own: mnemonics need to differ only within one menu.
  QString usadas;
  for (const MenuModel::Node& filho : node.children) {
    // A separator asked for by the first entry is dropped, so that no menu opens with a line.
    if (filho.separador && !menu->isEmpty()) menu->addSeparator();
    MontarMenu(menu->addMenu(comMnemonico(filho.caption, usadas)), filho);
  }
  for (Action* a : node.items) {
    if (a->Separador && !menu->isEmpty()) menu->addSeparator();
    QAction* qa = CriarQAction(*a);
    // Replaces the plain caption CriarQAction has set; the items at the root of the bar keep
    // theirs plain.
    qa->setText(comMnemonico(a->Caption, usadas));
    menu->addAction(qa);
  }
}

void TnFrmMenuTarvelo::MontarMenuBar() {
  menuBar()->clear();
  // The old actions must be gone before new ones are made: with two live actions on the same
  // shortcut Qt finds the key ambiguous and triggers neither.
  qDeleteAll(FQActions);
  FQActions.clear();
  QString usadas;
  for (const MenuModel::Node& topo : FMenuModel.root().children)
    MontarMenu(menuBar()->addMenu(comMnemonico(topo.caption, usadas)), topo);
  // Items placed at the root of the tree (no category) go to the bar itself.
  for (Action* a : FMenuModel.root().items) menuBar()->addAction(CriarQAction(*a));
  // Actions without a menu item still answer their shortcuts.
  for (Action* a : FMenuModel.actions().all())
    if (!a->CriarMenu && a->Tag != TagDireito && !FQActions.contains(a->Name.toUpper()) &&
        (!a->ShortCut.isEmpty() || !a->SecondaryShortCuts.isEmpty()))
      addAction(CriarQAction(*a));
}

void TnFrmMenuTarvelo::actShowForm(Action& action) { UiService::current().AbrirClasse(action, action.className()); }

bool TnFrmMenuTarvelo::ExecutarAction(const QString& name) {
  // Triggers come from Qt's event loop, which an exception must not cross: it is shown here and
  // the caller gets false.
  try {
    return FMenuModel.execute(name);
  } catch (const std::exception& e) {
    MostrarErro(e);
  }
  return false;
}

void TnFrmMenuTarvelo::AdicionarAtalhoSecundario(QAction* action, const QKeySequence& atalho) {
  if (!action) return;
  // setShortcuts replaces the whole list, so the present keys are carried over; the first one
  // stays the primary, and a key already there is not repeated.
  QList<QKeySequence> atalhos = action->shortcuts();
  if (!atalhos.contains(atalho)) atalhos << atalho;
  action->setShortcuts(atalhos);
  AtalhoDoPrograma(action);
}

QAction* TnFrmMenuTarvelo::GetMenuAction(const QString& name) const {
  // The selection action is made by the constructor and is not in FQActions, hence its own test.
  // An unknown name gives null.
  if (name.compare(FActTnDMSelecao->objectName(), Qt::CaseInsensitive) == 0) return FActTnDMSelecao;
  return FQActions.value(name.toUpper());
}

void TnFrmMenuTarvelo::CriarBtnToolBar() { FToolBar->addAction(FActTnDMSelecao); }

QAction* TnFrmMenuTarvelo::CriarToolButtonMain(const QString& className, const QString& hint, bool novoGrupo,
                                               const QString& caption) {
  const ClassInfo* info = FindClassInfo(className);
  if (!info) return nullptr;  // its library is not there (yet)
  // A class registered as TnDMX yields the action "actTnDMX" and the button "ToolBtnTnDMX".
  const QString nome = QStringLiteral("act") + info->name;
  // A button without its own caption shows the class's menu caption, never its name.
  const QString texto = caption.isEmpty() ? CaptionDaClasse(info->name) : caption;
  if (!FMenuModel.find(nome)) {
    // Not in this module's menu: reachable from the button, under the same checks.
    Action a;
    a.Name = nome;
    a.Caption = texto;
    a.CriarMenu = false;
    a.OnExecute = [this](Action& action) { actShowForm(action); };
    FMenuModel.actions().add(std::move(a));
  }
  if (novoGrupo && !FToolBar->actions().isEmpty()) FToolBar->addSeparator();
  // The button has a QAction of its own, so its caption and hint can differ from the menu item's.
  // It is not entered in FQActions, and GetMenuAction does not return it.
  auto* qa = new QAction(texto, FToolBar);
  qa->setObjectName(QStringLiteral("ToolBtn") + info->name);
  qa->setToolTip(hint.isEmpty() ? qa->text() : hint);
  connect(qa, &QAction::triggered, this, [this, nome] { ExecutarAction(nome); });
  FToolBar->addAction(qa);
  return qa;
}

int TnFrmMenuTarvelo::QuantidadeBotoesToolBar() const {
  int n = 0;
  for (QAction* a : FToolBar->actions())
    if (!a->isSeparator()) ++n;
  return n;
}

void TnFrmMenuTarvelo::actTnDMSelecaoExecute() {
  try {
    TnDMSelecao& selecao = TnSelecao::GetInstance(Session::current().PegarModuloAtual());
    QStringList nomes;
    // The smaller of the two keeps at(i) within the list: 3 to show with 2 defined gives 2 names.
    const int mostrar = std::min(selecao.QuantidadeDeParametrosMostrar(), selecao.nSelecao.count());
    for (int i = 0; i < mostrar; ++i) nomes << selecao.nSelecao.at(i).name;
    if (nomes.isEmpty()) {
      Ndialogs::nShowMessage(QStringLiteral("Este módulo não tem seleção de escritório."));
      return;
    }
    if (selecao.ShowSelecionar(nomes)) ConfigurarVisualMenu();
  } catch (const std::exception& e) {
    MostrarErro(e);
  }
}

QLabel* TnFrmMenuTarvelo::AdicionarPanel(int largura) {
  auto* panel = new QLabel;
  // The number is the position the panel is about to take: the first is nStatusBarPanel0.
  panel->setObjectName(QStringLiteral("nStatusBarPanel%1").arg(FPanels.size()));
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setFixedWidth(largura);
  statusBar()->addWidget(panel);
  FPanels.push_back(panel);
  return panel;
}

void TnFrmMenuTarvelo::SetLarguraPanel(int i, int largura) { nStatusBarPanel(i)->setFixedWidth(std::max(0, largura)); }

// setFixedWidth sets the minimum and the maximum alike, so the minimum is the width asked for even
// before the layout has run, when width() may still differ.
int TnFrmMenuTarvelo::LarguraPanel(int i) const { return nStatusBarPanel(i)->minimumWidth(); }

void TnFrmMenuTarvelo::ConfigurarVisualMenu() {
  nStatusBarPanel(0)->setText(Session::current().nomeUsuario());
  nStatusBarPanel(1)->setText(Clock::current().today().toString(QStringLiteral("dd/MM/yyyy")));
}

// Does nothing here; FormCreate and the status bar's resize event call it.
void TnFrmMenuTarvelo::nStatusBarResize() {}

void TnFrmMenuTarvelo::closeEvent(QCloseEvent* event) {
  // Each registration form open as a window with pending changes is brought forward and asked in
  // turn; the first that may not close keeps the program open. Hidden forms and those embedded in
  // another window are passed over.
  for (TnFrmCadastro* form : findChildren<TnFrmCadastro*>()) {
    if (!form->isWindow() || !form->isVisible()) continue;
    if (!form->TemPendencias()) continue;
    form->raise();
    form->activateWindow();
    if (!form->PodeFechar()) {
      event->ignore();
      return;
    }
  }
  // A process form with typed values is not lost to Alt+F4 without a word.
  for (TnFrmPowerParam* form : findChildren<TnFrmPowerParam*>()) {
    if (!form->isWindow() || !form->isVisible() || !form->TemValoresDigitados()) continue;
    form->raise();
    form->activateWindow();
    // The answer is the index of the button: 0 is "Sim", and anything else keeps the program open.
    if (Ndialogs::nMessageDlg(
            QStringLiteral("\"%1\" está aberto com valores digitados. Deseja sair do programa assim mesmo?")
                .arg(form->windowTitle()),
            DlgKind::Confirmation, {QStringLiteral("Sim"), QStringLiteral("Não")}, 1) != 0) {
      event->ignore();
      return;
    }
    // One "Sim" answers for the whole program, so the remaining process forms are not asked about.
    break;
  }
  // Reached only when nothing has held the program back; done any earlier, it would also touch
  // forms that stay open after a "Não".
  for (TnFrmPowerParam* form : findChildren<TnFrmPowerParam*>()) form->DispensarPergunta();
  QMainWindow::closeEvent(event);
}

bool TnFrmMenuTarvelo::eventFilter(QObject* watched, QEvent* event) {
  if (watched == statusBar() && event->type() == QEvent::Resize) nStatusBarResize();
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace platform

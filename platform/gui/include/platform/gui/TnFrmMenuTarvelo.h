#pragma once
// The module menu form: the menu bar from the registered actions of the
// running program's modules, the toolbar, the status bar and the office
// selection. Programs derive from it and state only their difference.
#include <platform/actions.h>
#include <platform/menu.h>
#include <platform/modules.h>

#include <QHash>
#include <QMainWindow>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QToolBar;

namespace platform {

class TnFrmMenuTarvelo : public QMainWindow {
  Q_OBJECT
 public:
  explicit TnFrmMenuTarvelo(QWidget* parent = nullptr);
  ~TnFrmMenuTarvelo() override;

  // Modules whose actions the menu shows; default: the session's.
  void setModulos(const ModuleSet& modulos) {
    FModulos = modulos;
    FModulosDados = true;
  }

  /// Builds menu, toolbar and status bar. Overrides call the inherited one first.
  virtual void FormCreate();
  /// What every menu action runs: opens the class the action names.
  virtual void actShowForm(Action& action);
  /// Refreshes the look; the base fills status-bar panels 0 (user) and 1 (date).
  virtual void ConfigurarVisualMenu();
  /// Called when the status bar changes size.
  virtual void nStatusBarResize();
  /// The toolbar's buttons; the base gives the office-selection button.
  virtual void CriarBtnToolBar();
  /// The office selection of the running module.
  virtual void actTnDMSelecaoExecute();

  // A toolbar button that opens the class as its menu action does; null (and
  // no button) when the class is not registered. `novoGrupo` starts a group.
  QAction* CriarToolButtonMain(const QString& className, const QString& hint, bool novoGrupo, const QString& caption);
  // Runs an action through the rights and selection checks; a refusal is shown.
  bool ExecutarAction(const QString& name);
  // Adds a shortcut beside the ones the action has.
  static void AdicionarAtalhoSecundario(QAction* action, const QKeySequence& atalho);

  // The menu item or toolbar entry of an action, by name without regard to case.
  QAction* GetMenuAction(const QString& name) const;
  QAction* actTnDMSelecao() const { return FActTnDMSelecao; }
  QAction* ToolBtnnDMSelecao() const { return FActTnDMSelecao; }
  QToolBar* nToolBar() const { return FToolBar; }
  QStatusBar* nStatusBar() const;
  // Status-bar panels in order; 0 and 1 belong to the base.
  int nStatusBarPanelCount() const { return static_cast<int>(FPanels.size()); }
  QLabel* nStatusBarPanel(int i) const { return FPanels.at(static_cast<size_t>(i)); }
  QLabel* AdicionarPanel(int largura);
  void SetLarguraPanel(int i, int largura);
  int LarguraPanel(int i) const;
  // Buttons the toolbar shows (separators not counted).
  int QuantidadeBotoesToolBar() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Each open register settles its pending changes before anything closes;
  // a Cancelar there keeps the program and the forms as they were.
  void closeEvent(QCloseEvent* event) override;

 private:
  void MontarMenuBar();
  void MontarMenu(QMenu* menu, const MenuModel::Node& node);
  QAction* CriarQAction(Action& action);

  MenuModel FMenuModel;
  ModuleSet FModulos;
  bool FModulosDados = false;
  QHash<QString, QAction*> FQActions;  // upper action name
  QToolBar* FToolBar;
  QAction* FActTnDMSelecao;
  std::vector<QLabel*> FPanels;
};

}  // namespace platform

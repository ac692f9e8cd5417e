#pragma once
// The menu tree built from the registered classes' actions, the checks it runs
// before an action, and the listings made from it.
#include <platform/actions.h>
#include <platform/modules.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace platform {

// Checks the menu runs before an action; the session fills them.
struct MenuHooks {
  // Whether the logged user holds the right; unset: nobody logged in, refused.
  std::function<bool(const QString& right)> temDireito;
  // Makes sure the action's selection parameters are set; false cancels the opening.
  std::function<bool(const Action&)> verificarSelecao;
  // Refreshes the main menu's look (status bar) when a desktop runs; unset headless.
  std::function<void()> configurarVisualMenu;
  static MenuHooks& current();
};

class MenuModel {
 public:
  struct Node {
    QString caption;  // shown without its leading number
    int order = 0;
    bool separador = false;  // a line before the submenu
    std::vector<Node> children;
    std::vector<Action*> items;  // by Index
  };

  // Every class's actions for the modules, then the modules' right actions.
  void build(const ModuleSet& modules);
  ActionList& actions() { return FActions; }
  const ActionList& actions() const { return FActions; }
  const Node& root() const { return FRoot; }
  Action* find(const QString& name) const { return FActions.find(name); }
  std::vector<Action*> rightActions() const;  // Tag 3
  // Shown levels of the action's category.
  static QStringList categoryPath(const Action& action);
  // Rights, selection, then the handler. False when the selection was cancelled
  // or the action is a right action.
  bool execute(const QString& actionName);

 private:
  void rebuildTree();

  ActionList FActions;
  Node FRoot;
};

// One registered class as the program's --list shows it.
struct ClassListing {
  QString name;
  QString kind;
  QString library;
  QString menuPath;  // shown levels and caption joined by " > "; empty when it has no menu item
};
std::vector<ClassListing> ListarClasses(const ModuleSet& modules);
// Rows a library adds to --list besides its classes (a saved query, run by its
// class and code), asked while the library is loaded; the registrar takes
// them back when it unloads.
using ListagemAdicional = std::function<std::vector<ClassListing>()>;
std::vector<ClassListing> ListarAdicionais();
class ListagemRegistrar {
 public:
  explicit ListagemRegistrar(ListagemAdicional listar);
  ~ListagemRegistrar();
  ListagemRegistrar(const ListagemRegistrar&) = delete;
  ListagemRegistrar& operator=(const ListagemRegistrar&) = delete;
};
// The right the class's menu action checks for the modules ("actTZuliDMCliente");
// empty when the class has no such action or it is under no right control.
QString DireitoDaClasse(const QString& className, const ModuleSet& modules);

// What a class asks of a user who runs, imports or exports it. A class takes
// its own right-controlled action's right (in any module that offers it); a
// class without one takes its owners': a detail its masters', a lookup its
// register's, else the ClassInfo's `dono`. Open only by declaration: a menu
// item under no right control, or a module's selection class. A class with
// no owner asks for a right no user holds.
struct ExigenciaDeDireito {
  QStringList direitos;  // any one grants the class
  bool livre = false;
  QStringList donos;  // the classes the rights come from
  bool semDono() const { return !livre && direitos.isEmpty(); }
};
ExigenciaDeDireito ExigenciaDaClasse(const QString& className, const ModuleSet& modules);

}  // namespace platform

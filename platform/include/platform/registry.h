#pragma once
// Class registry: classes registered by name, the held instances per name and
// suffix, menu actions and the per-module slots, library loading and opaque
// handles for objects that other code names by text.
#include <platform/datamodule.h>
#include <platform/error.h>

#include <QKeySequence>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace platform {

using ModuleSet = std::set<int>;  // module numbers of the running program

class ActionList;
using ActionHandler = std::function<void(Action&)>;
// Called on every registered class without creating it; adds the class's
// actions to the list when the module set holds the class's module.
using GerarPrincActionFn = void (*)(ActionList&, ActionHandler, const ModuleSet&);
using DataModuleFactory = std::function<std::unique_ptr<DataModule>()>;

// TnAction. The right of an action is its name.
struct Action {
  QString Name{};             // "act" + class name
  QString Category{};         // "02 Movimentos\03 Financeiro": a leading number orders each level
  QString Caption{};
  QString VerificaSelecao{};  // selection parameters needed before it runs; empty: none
  int Index = 0;
  int ImageIndex = -1;
  int MenuIndex = -1;
  int Tag = 0;              // 3 marks a user-right action
  QKeySequence ShortCut{};
  QStringList SecondaryShortCuts{};
  bool Separador = false;   // separator before the item
  bool CriarMenu = true;    // false: no menu item, still found by name
  bool ControlaDireito = true;
  bool ControlaDemanda = false;
  ActionHandler OnExecute{};

  void SetControlaDireito(bool v) { ControlaDireito = v; }
  // Class name the action opens: its name less "act".
  QString className() const;
};

inline constexpr int TagDireito = 3;

class ActionList {
public:
  // A second action of a name already listed is not added: the first one is returned.
  Action& add(Action action);
  Action* find(const QString& name) const;  // without regard to case
  std::vector<Action*> all() const;
  int count() const { return static_cast<int>(FActions.size()); }
  void clear() { FActions.clear(); }

private:
  std::vector<std::unique_ptr<Action>> FActions;
};

// A menu entry declared with the registration, beside or instead of GerarPrincAction.
struct MenuEntry {
  QString category{};
  QString caption{};
  int index = 0;
  QString shortCut{};  // "Shift+Ctrl+E", "F6"
  int imageIndex = -1;
  bool separador = false;
  QString verificaSelecao{};
  bool criarMenu = true;
  bool controlaDireito = true;
  ModuleSet modules{};  // shown when the running program has one of them
};

struct ClassInfo {
  QString name{};  // equals the class name: "TZuliDMContaReceber"
  QString kind{};  // DM register, DC lookup, DP process, FP form, RR report ...
  DataModuleFactory create{};
  GerarPrincActionFn gerarPrincAction = nullptr;
  std::vector<MenuEntry> menus{};
  QString library{};  // filled by the registry from the library being loaded
};

// Factory of a registered class, for ClassInfo::create.
template <class T>
std::unique_ptr<DataModule> fabrica() {
  return std::make_unique<T>();
}

// Deleter of caller-owned modules: DataModuleDestroy runs before the object goes.
struct DestruirDataModule {
  void operator()(DataModule* dm) const;
};
template <class T = DataModule>
using DMPtr = std::unique_ptr<T, DestruirDataModule>;

void nRegisterClass(ClassInfo info);
void nUnRegisterClass(const QString& name);
const ClassInfo* FindClassInfo(const QString& name);  // without regard to case; null when unknown
// The caption of the class's first menu entry, for forms opened without an
// action; the class name when it has none.
QString CaptionDaClasse(const QString& name);

// Registers at construction and unregisters at destruction: a unit's .cpp
// ends with one static registrar.
class ClassRegistrar {
public:
  explicit ClassRegistrar(ClassInfo info);
  ~ClassRegistrar();
  ClassRegistrar(const ClassRegistrar&) = delete;
  ClassRegistrar& operator=(const ClassRegistrar&) = delete;

private:
  QString FName;
};

// The held instance under (name, suffix), created on first call; callers never
// free it. `created` tells whether this call created it.
DataModule& CriarDM(const QString& name, Action* action = nullptr, const QString& suffix = {},
                    bool* created = nullptr);
// A new instance that the caller owns.
DMPtr<> CriarDMNovo(const QString& name, Action* action = nullptr);
void DestruirDM(const QString& name, const QString& suffix = {});
// Ends a module for good, removing it from the held table when it is there.
// Only for held modules or modules released from their owner.
void DestruirDMDefinitivo(DataModule* dm);
// Ends every held instance (program end, library unload).
void DestruirTodosDM();
DataModule* FindGlobalDataModule(const QString& instanceName);
// The held instance of a registered class, or null when the name is not registered.
DataModule* PrepararDM(const QString& name);
// Refreshes every live instance of the class (held or caller-owned); with a
// suffix only the instances of that suffix.
void AtualizarDM(const QString& name, const QString& suffix = {}, int = 0);
// After the selection changed the parameters named (";"-list): every live
// module that depends on one of them opens again. The flag is kept for callers.
void ReconfigurarDM(const QString& nomes, bool = false);

template <class T>
T& CriarDMAs(const QString& name, const QString& suffix = {}, Action* action = nullptr) {
  DataModule& dm = CriarDM(name, action, suffix);
  if (auto* t = dynamic_cast<T*>(&dm)) return *t;
  throw Error(QStringLiteral("Classe %1 não é do tipo esperado.").arg(name));
}

template <class T>
DMPtr<T> CriarDMNovoAs(const QString& name, Action* action = nullptr) {
  DMPtr<> dm = CriarDMNovo(name, action);
  if (auto* t = dynamic_cast<T*>(dm.get())) {
    dm.release();
    return DMPtr<T>(t);
  }
  throw Error(QStringLiteral("Classe %1 não é do tipo esperado.").arg(name));
}

// One registered class as the program's --list shows it.
struct ClassListing {
  QString name;
  QString kind;
  QString library;
  QString menuPath;  // shown levels and caption joined by " > "; empty when it has no menu item
};
std::vector<ClassListing> ListarClasses(const ModuleSet& modules);
// The right the class's menu action checks for the modules ("actTZuliDMCliente");
// empty when the class has no such action or it is under no right control.
QString DireitoDaClasse(const QString& className, const ModuleSet& modules);

// Screen side of the registry, filled by the desktop; the default refuses.
class UiService {
public:
  virtual ~UiService() = default;
  virtual bool ShowFormModal(QObject* sender, const QString& name) = 0;
  // Shows the form of a module the caller holds, modally, at the size given
  // (0: the form's own); true when it was confirmed.
  virtual bool ShowFormModal(DataModule& dm, QObject* sender, int largura = 0, int altura = 0);
  virtual DataModule* CriarDetalhe(const QString& className, const QString& keys, QObject* form,
                                   const QString& suffix, QObject* pageControl, bool flag) = 0;
  // What a menu action does by default: open the class it names.
  virtual void AbrirClasse(Action& action, const QString& className) = 0;

  static UiService& current();
  static void install(std::unique_ptr<UiService> ui);  // null restores the headless one
};

class HeadlessUi : public UiService {
public:
  using UiService::ShowFormModal;
  bool ShowFormModal(QObject* sender, const QString& name) override;
  DataModule* CriarDetalhe(const QString& className, const QString& keys, QObject* form,
                           const QString& suffix, QObject* pageControl, bool flag) override;
  void AbrirClasse(Action& action, const QString& className) override;
};

bool ShowFormModal(QObject* sender, const QString& name);
bool ShowFormModal(DataModule& dm, QObject* sender = nullptr, int largura = 0, int altura = 0);
DataModule* CriarDetalhe(const QString& className, const QString& keys, QObject* form,
                         const QString& suffix = {}, QObject* pageControl = nullptr, bool flag = false);

// Per-module slots, filled when a library loads.
void setSelecaoClass(int module, DataModuleFactory factory);  // FnDMSelecaoClass
DataModuleFactory selecaoClass(int module);
using RightsGenerator = std::function<void(ActionList&)>;
void setRightsGenerator(int module, RightsGenerator fn);  // FOnGerarPrincActionMods
RightsGenerator rightsGenerator(int module);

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

// Loads the deliverable libraries that serve a program.
class LibraryLoader {
public:
  LibraryLoader();
  ~LibraryLoader();
  LibraryLoader(const LibraryLoader&) = delete;
  LibraryLoader& operator=(const LibraryLoader&) = delete;

  // Every lib*.so of the folder (default: the executable's); keeps those whose
  // programs list names the program. Returns the names of those kept.
  QStringList loadFor(const QString& program, const QString& folder = {});
  // Ends the held instances of their classes, unregisters them and unloads.
  void unloadAll();
  QStringList loaded() const;

private:
  struct Loaded;
  std::vector<std::unique_ptr<Loaded>> FLibraries;
};

// Opaque text naming a live object, in place of its address.
QString HandleFor(QObject* object);
// The live object of a handle; raises on an unknown, stale or empty handle.
QObject* ObjectFromHandle(const QString& handle);
template <class T>
T* FromHandle(const QString& handle) {
  if (auto* t = dynamic_cast<T*>(ObjectFromHandle(handle))) return t;
  throw Error(QStringLiteral("Referência %1 não é do tipo esperado.").arg(handle));
}

}  // namespace platform

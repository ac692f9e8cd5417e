#pragma once
// Class registry: classes registered by name, and the held instances the
// registry creates from them (one per name and suffix) until the class
// unregisters.
#include <platform/datamodule.h>
#include <platform/error.h>
#include <platform/modules.h>

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

struct Action;
class ActionList;
// Called on every registered class without creating it; adds the class's
// actions to the list when the module set holds the class's module. The
// handler is what the actions run by default (ActionHandler, actions.h).
using GerarPrincActionFn = void (*)(ActionList&, std::function<void(Action&)>, const ModuleSet&);
using DataModuleFactory = std::function<std::unique_ptr<DataModule>()>;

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
  // The class whose right this one takes, for one that no right-controlled
  // action, master, paired register or module slot ties to an owner.
  QString dono{};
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

// A class opened only by name or through a link (lookups, detail tabs): its
// entry keeps the place and caption, but makes no menu item and checks no
// right of its own; `dono` names the class whose right it takes, where no
// master or paired register says it.
ClassInfo ClasseOculta(QString name, QString kind, DataModuleFactory create, MenuEntry entrada, QString dono = {});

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
DataModule& CriarDM(const QString& name, Action* action = nullptr, const QString& suffix = {}, bool* created = nullptr);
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
// module that depends on one of them opens again.
void ReconfigurarDM(const QString& nomes);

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

}  // namespace platform

// The registered classes and the held instances made from them share one
// store: a class that unregisters ends its held instances first.
#include <platform/registry.h>

#include "registry_internal.h"

#include <QHash>
#include <QLoggingCategory>
#include <QPointer>
#include <algorithm>

namespace platform {

Q_LOGGING_CATEGORY(lcRegistry, "platform.registry")

namespace {

struct Held {
  QString key;
  std::unique_ptr<DataModule> dm;
};

struct Registry {
  QHash<QString, ClassInfo> classes;                 // by upper-cased name
  std::vector<Held> held;                            // in creation order
  QHash<QString, QList<QPointer<DataModule>>> live;  // every instance, held or not
  QString currentLibrary;
  quint64 generation = 0;

  ~Registry() {
    while (!held.empty()) {
      std::unique_ptr<DataModule> dm = std::move(held.back().dm);
      held.pop_back();
      DestruirDataModule{}(dm.release());
    }
  }
};

}  // namespace

static Registry& reg() {
  static Registry r;
  return r;
}

static QString chave(const QString& name, const QString& suffix) {
  return name.toUpper() + QLatin1Char('|') + suffix.toUpper();
}

static const ClassInfo& infoOrRaise(const QString& name) {
  const ClassInfo* info = FindClassInfo(name);
  if (!info) throw EClasseNaoRegistrada(name);
  return *info;
}

static std::unique_ptr<DataModule> instanciar(const QString& name, Action* action, const QString& suffix) {
  const ClassInfo& info = infoOrRaise(name);
  const QString className = info.name;
  const DataModuleFactory factory = info.create;
  if (!factory) throw Error(QStringLiteral("Classe %1 não pode ser criada.").arg(className));
  std::unique_ptr<DataModule> dm = factory();
  if (!dm) throw Error(QStringLiteral("Classe %1 não pode ser criada.").arg(className));
  dm->setIdentity(className, suffix, action);
  reg().live[className.toUpper()].append(QPointer<DataModule>(dm.get()));
  dm->DataModuleCreate();
  return dm;
}

static std::vector<Held>::iterator findHeld(const QString& key) {
  auto& held = reg().held;
  return std::find_if(held.begin(), held.end(), [&](const Held& h) { return h.key == key; });
}

// Takes the entry out of the table before ending it, so that what its
// DataModuleDestroy does never finds it half-gone.
static void destruirHeld(std::vector<Held>::iterator it) {
  std::unique_ptr<DataModule> dm = std::move(it->dm);
  reg().held.erase(it);
  DestruirDataModule{}(dm.release());
}

static void destruirHeldDaClasse(const QString& upperName) {
  const QString prefix = upperName + QLatin1Char('|');
  for (;;) {
    auto& held = reg().held;
    auto it = std::find_if(held.begin(), held.end(), [&](const Held& h) { return h.key.startsWith(prefix); });
    if (it == held.end()) break;
    destruirHeld(it);
  }
}

void DestruirDataModule::operator()(DataModule* dm) const {
  if (!dm) return;
  try {
    dm->DataModuleDestroy();
  } catch (const std::exception& e) {
    qCWarning(lcRegistry) << "DataModuleDestroy de" << dm->className() << "falhou:" << e.what();
  }
  delete dm;
}

void nRegisterClass(ClassInfo info) {
  if (info.name.isEmpty()) throw Error(QStringLiteral("Registro de classe sem nome."));
  if (info.library.isEmpty()) info.library = reg().currentLibrary;
  const QString key = info.name.toUpper();
  reg().classes.insert(key, std::move(info));
  ++reg().generation;
}

void nUnRegisterClass(const QString& name) {
  const QString key = name.toUpper();
  destruirHeldDaClasse(key);
  reg().classes.remove(key);
  ++reg().generation;
}

const ClassInfo* FindClassInfo(const QString& name) {
  auto it = reg().classes.constFind(name.toUpper());
  // Some links name a class without its leading "T" ("DabuDCEmpresa").
  if (it == reg().classes.constEnd() && !name.startsWith(QLatin1Char('T'), Qt::CaseInsensitive))
    it = reg().classes.constFind(QStringLiteral("T") + name.toUpper());
  return it == reg().classes.constEnd() ? nullptr : &*it;
}

QString CaptionDaClasse(const QString& name) {
  if (const ClassInfo* info = FindClassInfo(name))
    for (const MenuEntry& m : info->menus)
      if (!m.caption.isEmpty()) return m.caption;
  return name;
}

ClassInfo ClasseOculta(QString name, QString kind, DataModuleFactory create, MenuEntry entrada, QString dono) {
  entrada.criarMenu = false;
  entrada.controlaDireito = false;
  return {.name = std::move(name),
          .kind = std::move(kind),
          .create = std::move(create),
          .menus = {std::move(entrada)},
          .dono = std::move(dono)};
}

ClassRegistrar::ClassRegistrar(ClassInfo info) : FName(info.name) { nRegisterClass(std::move(info)); }

ClassRegistrar::~ClassRegistrar() { nUnRegisterClass(FName); }

DataModule& CriarDM(const QString& name, Action* action, const QString& suffix, bool* created) {
  if (created) *created = false;
  const ClassInfo* info = FindClassInfo(name);
  const QString key = chave(info ? info->name : name, suffix);
  auto it = findHeld(key);
  if (it != reg().held.end()) return *it->dm;
  std::unique_ptr<DataModule> dm = instanciar(name, action, suffix);
  DataModule& ref = *dm;
  reg().held.push_back({key, std::move(dm)});
  if (created) *created = true;
  return ref;
}

DMPtr<> CriarDMNovo(const QString& name, Action* action) {
  return DMPtr<>(instanciar(name, action, QString()).release());
}

void DestruirDM(const QString& name, const QString& suffix) {
  auto it = findHeld(chave(name, suffix));
  if (it != reg().held.end()) destruirHeld(it);
}

void DestruirDMDefinitivo(DataModule* dm) {
  if (!dm) return;
  auto& held = reg().held;
  auto it = std::find_if(held.begin(), held.end(), [&](const Held& h) { return h.dm.get() == dm; });
  if (it != held.end()) {
    destruirHeld(it);
    return;
  }
  DestruirDataModule{}(dm);
}

void DestruirTodosDM() {
  while (!reg().held.empty()) destruirHeld(std::prev(reg().held.end()));
}

DataModule* FindGlobalDataModule(const QString& instanceName) {
  for (const Held& h : reg().held)
    if (h.dm->instanceName().compare(instanceName, Qt::CaseInsensitive) == 0) return h.dm.get();
  return nullptr;
}

DataModule* PrepararDM(const QString& name) {
  if (name.isEmpty() || !FindClassInfo(name)) return nullptr;
  return &CriarDM(name);
}

void AtualizarDM(const QString& name, const QString& suffix, int) {
  auto it = reg().live.find(name.toUpper());
  if (it == reg().live.end()) return;
  it->removeIf([](const QPointer<DataModule>& p) { return p.isNull(); });
  // A refresh may open or end modules: work on a copy.
  const QList<QPointer<DataModule>> instancias = *it;
  for (const QPointer<DataModule>& p : instancias) {
    if (p.isNull()) continue;
    if (!suffix.isEmpty() && p->suffix().compare(suffix, Qt::CaseInsensitive) != 0) continue;
    p->Refresh();
  }
}

void ReconfigurarDM(const QString& nomes) {
  const QStringList lista = nomes.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  QList<QPointer<DataModule>> instancias;
  for (auto& lista_ : reg().live)
    for (const QPointer<DataModule>& p : lista_)
      if (!p.isNull()) instancias << p;
  for (const QPointer<DataModule>& p : instancias)
    if (!p.isNull()) p->ReconfigurarSelecao(lista);
}

// Used while a library loads

namespace registry_internal {

void setCurrentLibrary(const QString& name) { reg().currentLibrary = name; }

QString currentLibrary() { return reg().currentLibrary; }

void renameLibrary(const QString& from, const QString& to) {
  for (ClassInfo& info : reg().classes)
    if (info.library == from) info.library = to;
  renameLibrarySlots(from, to);
}

void dropLibrary(const QString& name) {
  dropLibrarySlots(name);
  QStringList names;
  for (const ClassInfo& info : reg().classes)
    if (info.library == name) names << info.name;
  for (const QString& n : names) nUnRegisterClass(n);
}

void endLibraryInstances(const QString& name) {
  QStringList names;
  for (const ClassInfo& info : reg().classes)
    if (info.library == name) names << info.name.toUpper();
  for (const QString& n : names) destruirHeldDaClasse(n);
}

LibraryRegistrations takeLibrary(const QString& name) {
  LibraryRegistrations out;
  takeLibrarySlots(name, out);
  for (auto it = reg().classes.begin(); it != reg().classes.end();) {
    if (it->library == name) {
      out.classes.push_back(std::move(*it));
      it = reg().classes.erase(it);
    } else {
      ++it;
    }
  }
  ++reg().generation;
  return out;
}

void restoreLibrary(LibraryRegistrations&& r) {
  restoreLibrarySlots(r);
  for (ClassInfo& info : r.classes) {
    info.library.clear();
    nRegisterClass(std::move(info));
  }
  r.classes.clear();
}

std::vector<ClassInfo> registeredClasses() {
  std::vector<ClassInfo> out(reg().classes.cbegin(), reg().classes.cend());
  std::sort(out.begin(), out.end(),
            [](const ClassInfo& a, const ClassInfo& b) { return a.name.compare(b.name, Qt::CaseInsensitive) < 0; });
  return out;
}

quint64 generation() { return reg().generation; }

}  // namespace registry_internal

}  // namespace platform

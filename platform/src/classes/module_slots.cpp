#include <platform/module_slots.h>

#include "registry_internal.h"

#include <QHash>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Each module keeps its registrations in order; the last one is served.
template <class T>
class SlotTable {
 public:
  quint64 add(int module, T value) {
    const quint64 id = FNext++;
    FSlots[module].push_back({id, registry_internal::currentLibrary(), std::move(value)});
    return id;
  }

  void remove(int module, quint64 id) {
    removeIf([&](int m, const Entry& e) { return m == module && e.id == id; });
  }

  T value(int module) const {
    auto it = FSlots.constFind(module);
    return it == FSlots.constEnd() ? T{} : it->back().value;
  }

  void renameLibrary(const QString& from, const QString& to) {
    for (auto& entries : FSlots)
      for (Entry& e : entries)
        if (e.library == from) e.library = to;
  }

  void dropLibrary(const QString& name) {
    removeIf([&](int, const Entry& e) { return e.library == name; });
  }

  // Moves the library's values out in their order, module by module.
  void takeLibrary(const QString& name, std::vector<std::pair<int, T>>& out) {
    for (auto it = FSlots.begin(); it != FSlots.end(); ++it)
      for (Entry& e : *it)
        if (e.library == name) out.emplace_back(it.key(), std::move(e.value));
    dropLibrary(name);
  }

 private:
  struct Entry {
    quint64 id;
    QString library;  // empty: registered outside a library load
    T value;
  };

  template <class Pred>
  void removeIf(Pred pred) {
    for (auto it = FSlots.begin(); it != FSlots.end();) {
      const int module = it.key();
      std::erase_if(*it, [&](const Entry& e) { return pred(module, e); });
      it = it->empty() ? FSlots.erase(it) : std::next(it);
    }
  }

  quint64 FNext = 1;
  QHash<int, std::vector<Entry>> FSlots;
};

}  // namespace

static SlotTable<DataModuleFactory>& selecaoSlots() {
  static SlotTable<DataModuleFactory> s;
  return s;
}

static SlotTable<RightsGenerator>& rightsSlots() {
  static SlotTable<RightsGenerator> s;
  return s;
}

DataModuleFactory selecaoClass(int module) { return selecaoSlots().value(module); }

RightsGenerator rightsGenerator(int module) { return rightsSlots().value(module); }

SelecaoClassRegistrar::SelecaoClassRegistrar(int module, DataModuleFactory factory)
    : FModule(module), FId(selecaoSlots().add(module, std::move(factory))) {}

SelecaoClassRegistrar::~SelecaoClassRegistrar() { selecaoSlots().remove(FModule, FId); }

RightsGeneratorRegistrar::RightsGeneratorRegistrar(int module, RightsGenerator generator)
    : FModule(module), FId(rightsSlots().add(module, std::move(generator))) {}

RightsGeneratorRegistrar::~RightsGeneratorRegistrar() { rightsSlots().remove(FModule, FId); }

namespace registry_internal {

void renameLibrarySlots(const QString& from, const QString& to) {
  selecaoSlots().renameLibrary(from, to);
  rightsSlots().renameLibrary(from, to);
}

void dropLibrarySlots(const QString& name) {
  selecaoSlots().dropLibrary(name);
  rightsSlots().dropLibrary(name);
}

void takeLibrarySlots(const QString& name, LibraryRegistrations& out) {
  selecaoSlots().takeLibrary(name, out.selecao);
  rightsSlots().takeLibrary(name, out.rights);
}

// The registrars that added these stay in the library and remove their own
// ids at its end; the values added again under new ids go with the tables.
void restoreLibrarySlots(LibraryRegistrations& r) {
  for (auto& [module, value] : r.selecao) selecaoSlots().add(module, std::move(value));
  for (auto& [module, value] : r.rights) rightsSlots().add(module, std::move(value));
  r.selecao.clear();
  r.rights.clear();
}

}  // namespace registry_internal

}  // namespace platform

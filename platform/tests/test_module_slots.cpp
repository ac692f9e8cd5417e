/*
 * Checks the per-module slots for a selection class and a rights generator, which registrar
 * objects fill for as long as they live. The helpers read a slot by using it, creating the module
 * or running the generator, so the tests see what a program would get. Several registrars may hold
 * the same module at once; the latest one still alive is served, and their order of ending is
 * free.
 */
#include <platform/actions.h>
#include <platform/module_slots.h>
#include <platform/modules.h>
#include <platform/registry.h>

#include <gtest/gtest.h>

using namespace platform;

namespace {

class TSelecaoA : public DataModule {};
class TSelecaoB : public DataModule {};

// Which of the two selection classes the module's slot creates: "A", "B", or "" when empty.
QString selecaoServida(int module) {
  const DataModuleFactory f = selecaoClass(module);
  if (!f) return {};
  const std::unique_ptr<DataModule> dm = f();
  // "?" stands for a class that is neither of the two, so a wrong registration does not look like
  // an empty slot.
  return dynamic_cast<TSelecaoA*>(dm.get()) ? "A" : dynamic_cast<TSelecaoB*>(dm.get()) ? "B" : "?";
}

// An empty slot gives an empty list, the same as a generator that adds nothing.
QStringList direitosServidos(int module) {
  ActionList lista;
  if (const RightsGenerator gen = rightsGenerator(module)) gen(lista);
  QStringList out;
  for (const Action* a : lista.all()) out << a->Name;
  return out;
}

RightsGenerator direito(const QString& nome) {
  // The name is captured by value because the generator is called after this function has
  // returned.
  return [nome](ActionList& lista) { lista.add({.Name = nome, .Tag = TagDireito}); };
}

}  // namespace

TEST(ModuleSlots, ARegistrationIsGoneOnceItsRegistrarEnds) {
  {
    const SelecaoClassRegistrar selecao(Modulo::Zuli, fabrica<TSelecaoA>);
    const RightsGeneratorRegistrar direitos(Modulo::Zuli, direito("dirA"));
    EXPECT_EQ(selecaoServida(Modulo::Zuli), QString("A"));
    EXPECT_EQ(direitosServidos(Modulo::Zuli), QStringList{"dirA"});
    EXPECT_FALSE(selecaoClass(Modulo::nKux));  // other modules stay empty
    EXPECT_FALSE(rightsGenerator(Modulo::nKux));
  }
  EXPECT_FALSE(selecaoClass(Modulo::Zuli));
  EXPECT_FALSE(rightsGenerator(Modulo::Zuli));
}

TEST(ModuleSlots, TheLastRegistrationIsServedAndEndingOneLeavesTheOthers) {
  // Held by pointer so that each registration can be ended at a chosen moment, not in the reverse
  // order of their declaration.
  auto a = std::make_unique<SelecaoClassRegistrar>(Modulo::Zuli, fabrica<TSelecaoA>);
  auto b = std::make_unique<SelecaoClassRegistrar>(Modulo::Zuli, fabrica<TSelecaoB>);
  EXPECT_EQ(selecaoServida(Modulo::Zuli), QString("B"));
  b.reset();
  EXPECT_EQ(selecaoServida(Modulo::Zuli), QString("A"));  // the one before is served again
  b = std::make_unique<SelecaoClassRegistrar>(Modulo::Zuli, fabrica<TSelecaoB>);
  // Ends the older one while the newer is served: removal has to take out its own entry, not
  // simply the last.
  a.reset();
  EXPECT_EQ(selecaoServida(Modulo::Zuli), QString("B"));  // an earlier one ending takes nothing else
  b.reset();
  EXPECT_EQ(selecaoServida(Modulo::Zuli), QString());

  auto d1 = std::make_unique<RightsGeneratorRegistrar>(Modulo::Zuli, direito("dir1"));
  auto d2 = std::make_unique<RightsGeneratorRegistrar>(Modulo::Zuli, direito("dir2"));
  d2.reset();
  EXPECT_EQ(direitosServidos(Modulo::Zuli), QStringList{"dir1"});
  d1.reset();
  EXPECT_TRUE(direitosServidos(Modulo::Zuli).isEmpty());
}

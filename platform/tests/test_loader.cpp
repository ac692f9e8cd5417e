/*
 * Loads small test libraries from a folder through LibraryLoader and checks what each load leaves
 * in the process-wide registries: classes, menu paths, module slots and live data modules. The
 * loader decides which libraries stay, the registries are then read through free functions such as
 * FindClassInfo and selecaoClass, and unloading must empty them again. Because that state is
 * shared by the whole process, each test relies on the earlier loader having taken its
 * registrations away, either by unloadAll or by going out of scope.
 */
#include <platform/actions.h>
#include <platform/library.h>
#include <platform/menu.h>
#include <platform/module_slots.h>
#include <platform/modules.h>
#include <platform/registry.h>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Compares the name exactly, letter case included, and gives null when the class is not listed.
// The pointer goes into the caller's vector, so that vector has to be a named variable that
// outlives it.
const ClassListing* listed(const std::vector<ClassListing>& list, const QString& name) {
  for (const ClassListing& c : list)
    if (c.name == name) return &c;
  return nullptr;
}

}  // namespace

TEST(LibraryLoader, KeepsLibrariesServingTheProgramAndDropsTheOthers) {
  LibraryLoader loader;
  // The program is asked for as "Zuli" while the library spells it "zuli" after a semicolon and a
  // space, so the match has to ignore case and trim each entry.
  const QStringList kept = loader.loadFor(QStringLiteral("Zuli"), QStringLiteral(TESTLIB_DIR));
  EXPECT_EQ(kept, QStringList{QStringLiteral("ZuliTeste")});  // programs list "Huva; zuli"
  EXPECT_EQ(loader.loaded(), kept);

  ASSERT_NE(FindClassInfo(QStringLiteral("tzulitestedmcarregado")), nullptr);
  // A library that does not serve the program must take its class registrations with it when it is
  // dropped; otherwise the registry would still offer a class whose code is gone.
  EXPECT_EQ(FindClassInfo(QStringLiteral("THuvaTesteDMCarregado")), nullptr);

  const auto list = ListarClasses({Modulo::Zuli});
  const ClassListing* c = listed(list, QStringLiteral("TZuliTesteDMCarregado"));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->library, QStringLiteral("ZuliTeste"));
  EXPECT_EQ(c->kind, QStringLiteral("DM"));
  EXPECT_EQ(c->menuPath, QStringLiteral("Movimentos > Carregado"));
}

// The program's way: only the listed files, only those listed for the
// program, and only when the library itself serves it.
TEST(LibraryLoader, ListedLoadsOnlyTheListedLibrariesThatServeTheProgram) {
  LibraryLoader loader;
  // ZuliTeste lies in the folder unlisted; HuvaTeste is listed for Zuli, which it does not serve itself.
  EXPECT_TRUE(loader
                  .loadListed(QStringLiteral("Zuli"), {{QStringLiteral("HuvaTeste"), {QStringLiteral("Zuli")}}},
                              QStringLiteral(TESTLIB_DIR))
                  .isEmpty());
  EXPECT_EQ(FindClassInfo(QStringLiteral("TZuliTesteDMCarregado")), nullptr);
  EXPECT_EQ(FindClassInfo(QStringLiteral("THuvaTesteDMCarregado")), nullptr);

  // Of the three entries only ZuliTeste passes both conditions. HuvaTeste is listed for another
  // program, and AusenteTeste is listed for Zuli yet must be left out of the result without
  // stopping the load.
  const std::vector<BibliotecaDoPrograma> lista{{QStringLiteral("HuvaTeste"), {QStringLiteral("Huva")}},
                                                {QStringLiteral("ZuliTeste"), {QStringLiteral("Zuli")}},
                                                {QStringLiteral("AusenteTeste"), {QStringLiteral("Zuli")}}};
  EXPECT_EQ(loader.loadListed(QStringLiteral("Zuli"), lista, QStringLiteral(TESTLIB_DIR)),
            QStringList{QStringLiteral("ZuliTeste")});
  EXPECT_NE(FindClassInfo(QStringLiteral("TZuliTesteDMCarregado")), nullptr);
  EXPECT_EQ(FindClassInfo(QStringLiteral("THuvaTesteDMCarregado")), nullptr);
  loader.unloadAll();
  EXPECT_EQ(FindClassInfo(QStringLiteral("TZuliTesteDMCarregado")), nullptr);
}

TEST(LibraryLoader, UnloadingEndsHeldInstancesAndUnregisters) {
  LibraryLoader loader;
  loader.loadFor(QStringLiteral("zuli"), QStringLiteral(TESTLIB_DIR));
  // The instance is held by the global list under the class name without its T plus the suffix:
  // TZuliTesteDMCarregado with "X" becomes ZuliTesteDMCarregadoX. The reference is good only until
  // unloadAll.
  DataModule& dm = CriarDM(QStringLiteral("TZuliTesteDMCarregado"), nullptr, QStringLiteral("X"));
  EXPECT_EQ(FindGlobalDataModule(QStringLiteral("ZuliTesteDMCarregadoX")), &dm);

  // Instances have to end before the library is unmapped, since their destructors and virtual
  // tables lie in its code.
  loader.unloadAll();
  EXPECT_EQ(FindGlobalDataModule(QStringLiteral("ZuliTesteDMCarregadoX")), nullptr);
  EXPECT_EQ(FindClassInfo(QStringLiteral("TZuliTesteDMCarregado")), nullptr);
  // Creating by name reports a class that has gone with an exception, where FindClassInfo answers
  // null.
  EXPECT_THROW(CriarDMNovo(QStringLiteral("TZuliTesteDMCarregado")), EClasseNaoRegistrada);
  EXPECT_TRUE(loader.loaded().isEmpty());
}

TEST(LibraryLoader, ModuleSlotsLastOnlyWhileTheirLibraryIsLoaded) {
  {
    LibraryLoader loader;
    loader.loadFor(QStringLiteral("Zuli"), QStringLiteral(TESTLIB_DIR));  // HuvaTeste loads and goes again
    ASSERT_TRUE(selecaoClass(Modulo::Zuli));
    // The created module is a temporary that ends with this statement, while the library holding
    // its class is still loaded.
    EXPECT_NE(selecaoClass(Modulo::Zuli)(), nullptr);
    // Declared after the loader and so destroyed before it: the actions filled in by the library's
    // generator go while its code is still there.
    ActionList lista;
    ASSERT_TRUE(rightsGenerator(Modulo::Zuli));
    rightsGenerator(Modulo::Zuli)(lista);
    ASSERT_EQ(lista.count(), 1);
    EXPECT_EQ(lista.all()[0]->Name, QStringLiteral("dirZuliTeste"));
  }
  // Nothing was unloaded by hand; the end of the loader's scope alone has to empty both slots.
  EXPECT_FALSE(selecaoClass(Modulo::Zuli));
  EXPECT_FALSE(rightsGenerator(Modulo::Zuli));
}

TEST(LibraryLoader, ProgramServedByNoLibraryLoadsNothing) {
  LibraryLoader loader;
  EXPECT_TRUE(loader.loadFor(QStringLiteral("Ivok"), QStringLiteral(TESTLIB_DIR)).isEmpty());
  EXPECT_EQ(FindClassInfo(QStringLiteral("TZuliTesteDMCarregado")), nullptr);
  EXPECT_EQ(FindClassInfo(QStringLiteral("THuvaTesteDMCarregado")), nullptr);
}

// A library that stays mapped once closed: the program that leaves it out
// and the programs that load it after, each load with its classes and slots.
TEST(LibraryLoader, ALibraryTheSystemKeepsMappedRegistersAtEveryLoad) {
  // Static initialisers run when a library is first mapped, not when it is opened again while
  // still mapped. Registration therefore cannot rest on them alone: the class and slots must come
  // back at each load.
  const QString classe = QStringLiteral("TRetidaTesteDMCarregado");
  {
    // The first open is for a program the library does not serve. It has to leave nothing
    // registered, even though the library stays in memory for the loads below.
    LibraryLoader loader;
    EXPECT_TRUE(loader.loadFor(QStringLiteral("Ivok"), QStringLiteral(RETIDA_DIR)).isEmpty());
    EXPECT_EQ(FindClassInfo(classe), nullptr);
    EXPECT_FALSE(selecaoClass(Modulo::Zuli));
  }
  // The first round follows a load that was refused, the second one that was accepted and
  // unloaded; both must register the same class and slots.
  for (int carga = 1; carga <= 2; ++carga) {
    SCOPED_TRACE(carga);
    LibraryLoader loader;
    EXPECT_EQ(loader.loadFor(QStringLiteral("Zuli"), QStringLiteral(RETIDA_DIR)),
              QStringList{QStringLiteral("RetidaTeste")});
    const auto classes = ListarClasses({Modulo::Zuli});
    const ClassListing* c = listed(classes, classe);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->library, QStringLiteral("RetidaTeste"));
    ASSERT_TRUE(selecaoClass(Modulo::Zuli));
    EXPECT_NE(selecaoClass(Modulo::Zuli)(), nullptr);
    ActionList lista;
    ASSERT_TRUE(rightsGenerator(Modulo::Zuli));
    rightsGenerator(Modulo::Zuli)(lista);
    ASSERT_EQ(lista.count(), 1);
    EXPECT_EQ(lista.all()[0]->Name, QStringLiteral("dirRetidaTeste"));

    // A live instance is left behind on purpose, so unloadAll has to end it here too, although the
    // code stays mapped.
    CriarDM(classe, nullptr, QStringLiteral("X"));
    loader.unloadAll();
    EXPECT_EQ(FindGlobalDataModule(QStringLiteral("RetidaTesteDMCarregadoX")), nullptr);
    EXPECT_EQ(FindClassInfo(classe), nullptr);
    EXPECT_FALSE(selecaoClass(Modulo::Zuli));
    EXPECT_FALSE(rightsGenerator(Modulo::Zuli));
  }
}

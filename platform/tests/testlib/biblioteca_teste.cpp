// A tiny deliverable for the loader test: one registered class and the
// module slots of the finance program.
#include <platform/actions.h>
#include <platform/library.h>
#include <platform/module_slots.h>
#include <platform/modules.h>
#include <platform/registry.h>

#ifdef TESTLIB_SERVE_ZULI
// The build chooses which pair of programs the library declares.
#define TESTLIB_PROGRAMS "Huva; zuli"
#else
#define TESTLIB_PROGRAMS "Huva;nKux"
#endif

namespace {
class TTesteDMCarregado : public platform::DataModule {};
}  // namespace

// TESTLIB_NAME and TESTLIB_CLASS have no default here, so the build has to define them; the name
// must be a string literal, as it is joined to "dir" below.
ZULI_LIBRARY(TESTLIB_NAME, TESTLIB_PROGRAMS)

static const platform::ClassRegistrar registro{{
    .name = TESTLIB_CLASS,
    .kind = "DM",
    .create = platform::fabrica<TTesteDMCarregado>,
    .menus = {{.category = "02 Movimentos", .caption = "Carregado", .modules = {platform::Modulo::Zuli}}},
}};

// Static objects: they register while the library is being loaded, before any function of it is
// called.
static const platform::SelecaoClassRegistrar selecao{platform::Modulo::Zuli, platform::fabrica<TTesteDMCarregado>};
static const platform::RightsGeneratorRegistrar direitos{
    platform::Modulo::Zuli,
    [](platform::ActionList& lista) { lista.add({.Name = "dir" TESTLIB_NAME, .Tag = platform::TagDireito}); }};

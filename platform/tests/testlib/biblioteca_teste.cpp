// A tiny deliverable for the loader test: one registered class.
#include <platform/library.h>
#include <platform/modules.h>
#include <platform/registry.h>

#ifdef TESTLIB_SERVE_ZULI
#define TESTLIB_PROGRAMS "Huva; zuli"
#else
#define TESTLIB_PROGRAMS "Huva;nKux"
#endif

namespace {
class TTesteDMCarregado : public platform::DataModule {};
}  // namespace

ZULI_LIBRARY(TESTLIB_NAME, TESTLIB_PROGRAMS)

static const platform::ClassRegistrar registro{{
    .name = TESTLIB_CLASS,
    .kind = "DM",
    .create = platform::fabrica<TTesteDMCarregado>,
    .menus = {{.category = "02 Movimentos", .caption = "Carregado", .modules = {platform::Modulo::Zuli}}},
}};

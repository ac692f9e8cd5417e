/*
 * Registers the INSS exceptions; table, tax control and validation come from the base.
 */
#include "ZuliDMExcecaoINSS.h"

using namespace platform;

static const ClassRegistrar registro({
    .name = "TZuliDMExcecaoINSS",
    .kind = "DM",
    .create = fabrica<TZuliDMExcecaoINSS>,
    .menus = {zuli::MenuExcecao(zuli::ExcecaoINSS, false)},
});

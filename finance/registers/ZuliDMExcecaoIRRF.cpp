/*
 * Registers the IRRF exceptions; table, tax control and validation come from the base.
 */
#include "ZuliDMExcecaoIRRF.h"

using namespace platform;

static const ClassRegistrar registro({
    .name = "TZuliDMExcecaoIRRF",
    .kind = "DM",
    .create = fabrica<TZuliDMExcecaoIRRF>,
    .menus = {zuli::MenuExcecao(zuli::ExcecaoIRRF, false)},
});

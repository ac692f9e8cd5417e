/*
 * Registers the service list of the IRRF exceptions; the base supplies the rest.
 */
#include "ZuliDMExcecaoIRRFServicoEscrit.h"

using namespace platform;

static const ClassRegistrar registro({
    .name = "TZuliDMExcecaoIRRFServicoEscrit",
    .kind = "DM",
    .create = fabrica<TZuliDMExcecaoIRRFServicoEscrit>,
    .menus = {zuli::MenuServicosExcecao(zuli::ExcecaoIRRF, false)},
});

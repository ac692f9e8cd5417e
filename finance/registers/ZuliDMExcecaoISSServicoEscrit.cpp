/*
 * Registers the service list of the ISS exceptions; the base supplies the rest.
 */
#include "ZuliDMExcecaoISSServicoEscrit.h"

using namespace platform;

static const ClassRegistrar registro({
    .name = "TZuliDMExcecaoISSServicoEscrit",
    .kind = "DM",
    .create = fabrica<TZuliDMExcecaoISSServicoEscrit>,
    .menus = {zuli::MenuServicosExcecao(zuli::ExcecaoISS, false)},
});

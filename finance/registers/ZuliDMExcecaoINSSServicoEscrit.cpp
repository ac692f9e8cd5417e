/*
 * Registers the service list of the INSS exceptions; the base supplies the rest.
 */
#include "ZuliDMExcecaoINSSServicoEscrit.h"

using namespace platform;

static const ClassRegistrar registro({
    .name = "TZuliDMExcecaoINSSServicoEscrit",
    .kind = "DM",
    .create = fabrica<TZuliDMExcecaoINSSServicoEscrit>,
    .menus = {zuli::MenuServicosExcecao(zuli::ExcecaoINSS, false)},
});

#include "ZuliDMServicoContratoExcecaoISS.h"

using namespace platform;

static const ClassRegistrar registro({
    .name = "TZuliDMServicoContratoExcecaoISS",
    .kind = "DM",
    .create = fabrica<TZuliDMServicoContratoExcecaoISS>,
    .menus = {zuli::MenuContratoExcecao(zuli::ExcecaoISS, false)},
});

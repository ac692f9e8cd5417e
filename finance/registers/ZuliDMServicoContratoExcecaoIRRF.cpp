#include "ZuliDMServicoContratoExcecaoIRRF.h"

using namespace platform;

static const ClassRegistrar registro({
    .name = "TZuliDMServicoContratoExcecaoIRRF",
    .kind = "DM",
    .create = fabrica<TZuliDMServicoContratoExcecaoIRRF>,
    .menus = {zuli::MenuContratoExcecao(zuli::ExcecaoIRRF, false)},
});

#include "ZuliDMServicoContratoExcecaoINSS.h"

using namespace platform;

static const ClassRegistrar registro({
    .name = "TZuliDMServicoContratoExcecaoINSS",
    .kind = "DM",
    .create = fabrica<TZuliDMServicoContratoExcecaoINSS>,
    .menus = {zuli::MenuContratoExcecao(zuli::ExcecaoINSS, false)},
});

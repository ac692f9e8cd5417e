#include "ZuliDPConfigurarExcecaoINSS.h"

#include <platform/registry.h>

using namespace platform;

static const ClassRegistrar registro({
    .name = "TZuliDPConfigurarExcecaoINSS",
    .kind = "DP",
    .create = fabrica<TZuliDPConfigurarExcecaoINSS>,
    .menus = {{.category = "10 Configurações", .caption = "Configurar Exceções INSS", .index = 35, .imageIndex = 0,
               .modules = {7}}},
});

#include "ZuliDPConfigurarExcecaoIRRF.h"

#include <platform/registry.h>

using namespace platform;

static const ClassRegistrar registro({
    .name = "TZuliDPConfigurarExcecaoIRRF",
    .kind = "DP",
    .create = fabrica<TZuliDPConfigurarExcecaoIRRF>,
    .menus = {{.category = "10 Configurações", .caption = "Configurar Exceções IRRF", .index = 30, .imageIndex = 0,
               .modules = {7}}},
});

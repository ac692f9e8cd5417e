/*
 * Registers the IRRF variant during static initialisation, giving the registry its class name,
 * factory and a Zuli menu entry at index 30.
 */
#include "ZuliDPConfigurarExcecaoIRRF.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

static const ClassRegistrar registro({
    .name = "TZuliDPConfigurarExcecaoIRRF",
    .kind = "DP",
    .create = fabrica<TZuliDPConfigurarExcecaoIRRF>,
    .menus = {{.category = Menu::Configuracoes10,
               .caption = "Configurar Exceções IRRF",
               .index = 30,
               .imageIndex = 0,
               .modules = {Modulo::Zuli}}},
});

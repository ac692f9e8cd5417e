/*
 * Registers the ISS variant during static initialisation, giving the registry its class name,
 * factory and a Zuli menu entry at index 25.
 */
#include "ZuliDPConfigurarExcecaoISS.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

static const ClassRegistrar registro({
    .name = "TZuliDPConfigurarExcecaoISS",
    .kind = "DP",
    .create = fabrica<TZuliDPConfigurarExcecaoISS>,
    .menus = {{.category = Menu::Configuracoes10,
               .caption = "Configurar Exceções ISS",
               .index = 25,
               .imageIndex = 0,
               .modules = {Modulo::Zuli}}},
});

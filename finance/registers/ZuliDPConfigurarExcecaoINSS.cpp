/*
 * Registers the INSS variant during static initialisation, giving the registry its class name,
 * factory and a Zuli menu entry at index 35.
 */
#include "ZuliDPConfigurarExcecaoINSS.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

static const ClassRegistrar registro({
    .name = "TZuliDPConfigurarExcecaoINSS",
    .kind = "DP",
    .create = fabrica<TZuliDPConfigurarExcecaoINSS>,
    .menus = {{.category = Menu::Configuracoes10,
               .caption = "Configurar Exceções INSS",
               .index = 35,
               .imageIndex = 0,
               .modules = {Modulo::Zuli}}},
});

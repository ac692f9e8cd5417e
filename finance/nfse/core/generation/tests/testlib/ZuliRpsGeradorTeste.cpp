// The tests' generator on the RPS base, registered for the program's headless runs.
#include <platform/library.h>
#include <platform/modules.h>
#include <platform/registry.h>

#include "gerador_rps_teste.h"

ZULI_LIBRARY("ZuliRpsGeradorTeste", "Zuli")

namespace {

const platform::ClassRegistrar registro({
    .name = "TZuliGerarArqRPSTeste",
    .kind = "DP",
    .create = platform::fabrica<zuli::test::GeradorRpsTeste>,
    .menus = {{.category = "110 Arquivos",
               .caption = "Gerar RPS NFSe (teste)",
               .criarMenu = false,
               .modules = {platform::Modulo::Zuli}}},
});

}  // namespace

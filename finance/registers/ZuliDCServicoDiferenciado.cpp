#include "ZuliDCServicoDiferenciado.h"
#include "ZuliDMServicoDiferenciado.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TZuliDCServicoDiferenciado::Definicao() const {
  // clang-format off
  static const RegisterDef def = ConsultaDoCadastro(TZuliDMServicoDiferenciado::Tabela(), "TZuliDMServicoDiferenciado", {});
  // clang-format on
  return def;
}

static const ClassRegistrar registro({
    .name = "TZuliDCServicoDiferenciado",
    .kind = "DC",
    .create = fabrica<TZuliDCServicoDiferenciado>,
    .menus = {{.category = Menu::Consultas03_Movimentos02,
               .caption = "Serviços Diferenciados",
               .index = 0,
               .imageIndex = 0,
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {Modulo::Zuli}}},
});

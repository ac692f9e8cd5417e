#include "ZuliDCServicoDiferenciado.h"
#include "ZuliDMServicoDiferenciado.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TZuliDCServicoDiferenciado::Definicao() const {
  static const RegisterDef def = ConsultaDoCadastro(TZuliDMServicoDiferenciado::Tabela(), "TZuliDMServicoDiferenciado", {});
  return def;
}

static const ClassRegistrar registro({
    .name = "TZuliDCServicoDiferenciado",
    .kind = "DC",
    .create = fabrica<TZuliDCServicoDiferenciado>,
    .menus = {{.category = Menu::Consultas03_Movimentos02, .caption = "Serviços Diferenciados", .index = 0, .imageIndex = 0, .criarMenu = false, .controlaDireito = false, .modules = {Modulo::Zuli}}},
});

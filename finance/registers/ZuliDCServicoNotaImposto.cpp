#include "ZuliDCServicoNotaImposto.h"
#include "ZuliDMServicoNotaImposto.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TZuliDCServicoNotaImposto::Definicao() const {
  // clang-format off
  static const RegisterDef def = ConsultaDoCadastro(TZuliDMServicoNotaImposto::Tabela(), "TZuliDMServicoNotaImposto", {});
  // clang-format on
  return def;
}

static const ClassRegistrar registro({
    .name = "TZuliDCServicoNotaImposto",
    .kind = "DC",
    .create = fabrica<TZuliDCServicoNotaImposto>,
    .menus = {{.category = Menu::Movimentos02_Faturamento02_Consultas00,
               .caption = "Impostos da Nota Fiscal",
               .index = 12,
               .imageIndex = 0,
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {Modulo::Zuli}}},
});

#include "ZuliDCExcecaoIRRF.h"
#include "ZuliDMExcecaoIRRF.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TZuliDCExcecaoIRRF::Definicao() const {
  // clang-format off
  static const RegisterDef def = [] {
    RegisterDef d = ConsultaDoCadastro(TZuliDMExcecaoIRRF::Tabela(), "TZuliDMExcecaoIRRF");
    return d;
  }();
  // clang-format on
  return def;
}

static const ClassRegistrar registro({
    .name = "TZuliDCExcecaoIRRF",
    .kind = "DC",
    .create = fabrica<TZuliDCExcecaoIRRF>,
    .menus = {{.category = Menu::Configuracoes10_Consultas00,
               .caption = "Exceções IRRF",
               .index = 20,
               .imageIndex = 0,
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {Modulo::Zuli}}},
});

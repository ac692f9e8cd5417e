#include "ZuliDCExcecaoIRRFServicoEscrit.h"
#include "ZuliDMExcecaoIRRFServicoEscrit.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TZuliDCExcecaoIRRFServicoEscrit::Definicao() const {
  // clang-format off
  static const RegisterDef def = [] {
    RegisterDef d = ConsultaDoCadastro(TZuliDMExcecaoIRRFServicoEscrit::Tabela(), "TZuliDMExcecaoIRRFServicoEscrit");
    return d;
  }();
  // clang-format on
  return def;
}

static const ClassRegistrar registro({
    .name = "TZuliDCExcecaoIRRFServicoEscrit",
    .kind = "DC",
    .create = fabrica<TZuliDCExcecaoIRRFServicoEscrit>,
    .menus = {{.category = Menu::Configuracoes10_Consultas00,
               .caption = "Exceção IRRF x ServicoEscrit",
               .index = 21,
               .imageIndex = 0,
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {Modulo::Zuli}}},
});

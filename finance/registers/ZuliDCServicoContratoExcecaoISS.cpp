#include "ZuliDCServicoContratoExcecaoISS.h"
#include "ZuliDMServicoContratoExcecaoISS.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TZuliDCServicoContratoExcecaoISS::Definicao() const {
  // clang-format off
  static const RegisterDef def = [] {
    RegisterDef d = ConsultaDoCadastro(TZuliDMServicoContratoExcecaoISS::Tabela(), "TZuliDMServicoContratoExcecaoISS");
    return d;
  }();
  // clang-format on
  return def;
}

static const ClassRegistrar registro({
    .name = "TZuliDCServicoContratoExcecaoISS",
    .kind = "DC",
    .create = fabrica<TZuliDCServicoContratoExcecaoISS>,
    .menus = {{.category = Menu::Cadastros01_Clientes20_Consultas00,
               .caption = "Servico Contrato x Exceção ISS",
               .index = 32,
               .imageIndex = 0,
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {Modulo::Zuli}}},
});

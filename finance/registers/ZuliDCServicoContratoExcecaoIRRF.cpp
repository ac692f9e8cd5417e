#include "ZuliDCServicoContratoExcecaoIRRF.h"
#include "ZuliDMServicoContratoExcecaoIRRF.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TZuliDCServicoContratoExcecaoIRRF::Definicao() const {
  // clang-format off
  static const RegisterDef def = [] {
    RegisterDef d = ConsultaDoCadastro(TZuliDMServicoContratoExcecaoIRRF::Tabela(), "TZuliDMServicoContratoExcecaoIRRF");
    return d;
  }();
  // clang-format on
  return def;
}

static const ClassRegistrar registro({
    .name = "TZuliDCServicoContratoExcecaoIRRF",
    .kind = "DC",
    .create = fabrica<TZuliDCServicoContratoExcecaoIRRF>,
    .menus = {{.category = Menu::Cadastros01_Clientes20_Consultas00,
               .caption = "Servico Contrato x Exceção IRRF",
               .index = 31,
               .imageIndex = 0,
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {Modulo::Zuli}}},
});

#include "ZuliDCServicoContratoExcecaoINSS.h"
#include "ZuliDMServicoContratoExcecaoINSS.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TZuliDCServicoContratoExcecaoINSS::Definicao() const {
  // clang-format off
  static const RegisterDef def = [] {
    RegisterDef d = ConsultaDoCadastro(TZuliDMServicoContratoExcecaoINSS::Tabela(), "TZuliDMServicoContratoExcecaoINSS");
    return d;
  }();
  // clang-format on
  return def;
}

static const ClassRegistrar registro({
    .name = "TZuliDCServicoContratoExcecaoINSS",
    .kind = "DC",
    .create = fabrica<TZuliDCServicoContratoExcecaoINSS>,
    .menus = {{.category = Menu::Cadastros01_Clientes20_Consultas00,
               .caption = "Servico Contrato x Exceção INSS",
               .index = 33,
               .imageIndex = 0,
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {Modulo::Zuli}}},
});

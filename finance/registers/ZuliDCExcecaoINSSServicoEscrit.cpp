#include "ZuliDCExcecaoINSSServicoEscrit.h"
#include "ZuliDMExcecaoINSSServicoEscrit.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TZuliDCExcecaoINSSServicoEscrit::Definicao() const {
  // clang-format off
  static const RegisterDef def = [] {
    RegisterDef d = ConsultaDoCadastro(TZuliDMExcecaoINSSServicoEscrit::Tabela(), "TZuliDMExcecaoINSSServicoEscrit");
    return d;
  }();
  // clang-format on
  return def;
}

static const ClassRegistrar registro({
    .name = "TZuliDCExcecaoINSSServicoEscrit",
    .kind = "DC",
    .create = fabrica<TZuliDCExcecaoINSSServicoEscrit>,
    .menus = {{.category = Menu::Configuracoes10_Consultas00,
               .caption = "Exceção INSS x ServicoEscrit",
               .index = 23,
               .imageIndex = 0,
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {Modulo::Zuli}}},
});

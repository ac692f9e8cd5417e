#include "ZuliDCExcecaoINSS.h"
#include "ZuliDMExcecaoINSS.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TZuliDCExcecaoINSS::Definicao() const {
  // clang-format off
  static const RegisterDef def = [] {
    RegisterDef d = ConsultaDoCadastro(TZuliDMExcecaoINSS::Tabela(), "TZuliDMExcecaoINSS");
    return d;
  }();
  // clang-format on
  return def;
}

static const ClassRegistrar registro({
    .name = "TZuliDCExcecaoINSS",
    .kind = "DC",
    .create = fabrica<TZuliDCExcecaoINSS>,
    .menus = {{.category = Menu::Configuracoes10_Consultas00,
               .caption = "Exceções INSS",
               .index = 22,
               .imageIndex = 0,
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {Modulo::Zuli}}},
});

#include "ZuliDCExcecaoISSServicoEscrit.h"
#include "ZuliDMExcecaoISSServicoEscrit.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TZuliDCExcecaoISSServicoEscrit::Definicao() const {
  // clang-format off
  static const RegisterDef def = [] {
    RegisterDef d = ConsultaDoCadastro(TZuliDMExcecaoISSServicoEscrit::Tabela(), "TZuliDMExcecaoISSServicoEscrit");
    return d;
  }();
  // clang-format on
  return def;
}

static const ClassRegistrar registro({
    .name = "TZuliDCExcecaoISSServicoEscrit",
    .kind = "DC",
    .create = fabrica<TZuliDCExcecaoISSServicoEscrit>,
    .menus = {{.category = Menu::Configuracoes10_Consultas00,
               .caption = "Exceção ISS x ServicoEscrit",
               .index = 16,
               .imageIndex = 0,
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {Modulo::Zuli}}},
});

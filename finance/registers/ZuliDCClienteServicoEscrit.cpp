#include "ZuliDCClienteServicoEscrit.h"
#include "ZuliDMClienteServicoEscrit.h"

#include <platform/registry.h>

using namespace platform;

const RegisterDef& TZuliDCClienteServicoEscrit::Definicao() const {
  static const RegisterDef def = ConsultaDoCadastro(TZuliDMClienteServicoEscrit::Tabela(), "TZuliDMClienteServicoEscrit", {});
  return def;
}

static const ClassRegistrar registro({
    .name = "TZuliDCClienteServicoEscrit",
    .kind = "DC",
    .create = fabrica<TZuliDCClienteServicoEscrit>,
    .menus = {{.category = "01 Cadastros\\20 Clientes\\00 Consultas", .caption = "Bloquear Serviços", .index = 15, .imageIndex = 0, .criarMenu = false, .controlaDireito = false, .modules = {7}}},
});

#include "ZuliDCExcecaoINSSServicoEscrit.h"
#include "ZuliDMExcecaoINSSServicoEscrit.h"

#include <platform/registry.h>

using namespace platform;

const RegisterDef& TZuliDCExcecaoINSSServicoEscrit::Definicao() const {
  static const RegisterDef def = [] {
    RegisterDef d = ConsultaDoCadastro(TZuliDMExcecaoINSSServicoEscrit::Tabela(), "TZuliDMExcecaoINSSServicoEscrit");
    return d;
  }();
  return def;
}

static const ClassRegistrar registro({
    .name = "TZuliDCExcecaoINSSServicoEscrit",
    .kind = "DC",
    .create = fabrica<TZuliDCExcecaoINSSServicoEscrit>,
    .menus = {{.category = "10 Configurações\\00 Consultas", .caption = "Exceção INSS x ServicoEscrit", .index = 23, .imageIndex = 0, .criarMenu = false, .controlaDireito = false, .modules = {7}}},
});

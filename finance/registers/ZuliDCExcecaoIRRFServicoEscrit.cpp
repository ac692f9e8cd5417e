#include "ZuliDCExcecaoIRRFServicoEscrit.h"
#include "ZuliDMExcecaoIRRFServicoEscrit.h"

#include <platform/registry.h>

using namespace platform;

const RegisterDef& TZuliDCExcecaoIRRFServicoEscrit::Definicao() const {
  static const RegisterDef def = [] {
    RegisterDef d = ConsultaDoCadastro(TZuliDMExcecaoIRRFServicoEscrit::Tabela(), "TZuliDMExcecaoIRRFServicoEscrit");
    return d;
  }();
  return def;
}

static const ClassRegistrar registro({
    .name = "TZuliDCExcecaoIRRFServicoEscrit",
    .kind = "DC",
    .create = fabrica<TZuliDCExcecaoIRRFServicoEscrit>,
    .menus = {{.category = "10 Configurações\\00 Consultas", .caption = "Exceção IRRF x ServicoEscrit", .index = 21, .imageIndex = 0, .criarMenu = false, .controlaDireito = false, .modules = {7}}},
});

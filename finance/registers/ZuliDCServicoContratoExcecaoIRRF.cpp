#include "ZuliDCServicoContratoExcecaoIRRF.h"
#include "ZuliDMServicoContratoExcecaoIRRF.h"

#include <platform/registry.h>

using namespace platform;

const RegisterDef& TZuliDCServicoContratoExcecaoIRRF::Definicao() const {
  static const RegisterDef def = [] {
    RegisterDef d = ConsultaDoCadastro(TZuliDMServicoContratoExcecaoIRRF::Tabela(), "TZuliDMServicoContratoExcecaoIRRF");
    return d;
  }();
  return def;
}

static const ClassRegistrar registro({
    .name = "TZuliDCServicoContratoExcecaoIRRF",
    .kind = "DC",
    .create = fabrica<TZuliDCServicoContratoExcecaoIRRF>,
    .menus = {{.category = "01 Cadastros\\20 Clientes\\00 Consultas", .caption = "Servico Contrato x Exceção IRRF", .index = 31, .imageIndex = 0, .criarMenu = false, .controlaDireito = false, .modules = {7}}},
});

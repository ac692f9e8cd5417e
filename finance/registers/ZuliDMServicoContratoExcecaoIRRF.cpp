#include "ZuliDMServicoContratoExcecaoIRRF.h"
#include "ZuliChavesMestre.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TZuliDMServicoContratoExcecaoIRRF::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "SERVICOCONTRATOEXCECAOIRRF",
      .chave = "CODIGOESCRIT;CODIGOCLIENTE;CODIGOEXCECAOIRRF",
      .campos =
          {
              {.name = "CODIGOESCRIT", .type = FieldType::SmallInt, .label = "Escritório", .dictionary = "CODIGOESCRIT",
               .required = true,
               .link = LinkDef{.lookupClass = "TDabuDCEscritorio", .keyFields = "CODIGOESCRIT"}},
              {.name = "CODIGOCLIENTE", .type = FieldType::Integer, .label = "Cliente", .required = true,
               .visible = false},
              {.name = "CODIGOEXCECAOIRRF", .type = FieldType::SmallInt, .label = "Exceção IRRF", .dictionary = "CODIGOEXCECAOIRRF",
               .required = true,
               .link = LinkDef{.lookupClass = "TZuliDCExcecaoIRRF", .keyFields = "CODIGOEXCECAOIRRF", .showDescription = true}},
          },
      .ordem = "T_T.CODIGOESCRIT, T_T.CODIGOCLIENTE, T_T.CODIGOEXCECAOIRRF",
      .cadCons = "TZuliDCServicoContratoExcecaoIRRF",
  };
  // clang-format on
  return def;
}

const RegisterDef& TZuliDMServicoContratoExcecaoIRRF::Definicao() const { return Tabela(); }

void TZuliDMServicoContratoExcecaoIRRF::nClientDataSetNewRecord() {
  TnDMClientDataSet::nClientDataSetNewRecord();
  zuli::CopiarChavesDoMestre(*this, {{"CODIGOESCRIT", "CODIGOESCRIT"}, {"CODIGOCLIENTE", "CODIGOCLIENTE"}});
}

static const ClassRegistrar registro({
    .name = "TZuliDMServicoContratoExcecaoIRRF",
    .kind = "DM",
    .create = fabrica<TZuliDMServicoContratoExcecaoIRRF>,
    .menus = {{.category = Menu::Cadastros01_Clientes20,
               .caption = "Servico Contrato x Exceção IRRF",
               .index = 31,
               .imageIndex = 0,
               .criarMenu = false,
               .modules = {Modulo::Zuli}}},
});

#include "ZuliDMServicoContratoExcecaoISS.h"
#include "ZuliChavesMestre.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TZuliDMServicoContratoExcecaoISS::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "SERVICOCONTRATOEXCECAOISS",
      .chave = "CODIGOESCRIT;CODIGOCLIENTE;CODIGOEXCECAOISS",
      .campos =
          {
              {.name = "CODIGOESCRIT", .type = FieldType::SmallInt, .label = "Escritório", .dictionary = "CODIGOESCRIT",
               .required = true,
               .link = LinkDef{.lookupClass = "TDabuDCEscritorio", .keyFields = "CODIGOESCRIT"}},
              {.name = "CODIGOCLIENTE", .type = FieldType::Integer, .label = "Cliente", .required = true,
               .visible = false},
              {.name = "CODIGOEXCECAOISS", .type = FieldType::SmallInt, .label = "Exceção ISS", .dictionary = "CODIGOEXCECAOISS",
               .required = true,
               .link = LinkDef{.lookupClass = "TZuliDCExcecaoISS", .keyFields = "CODIGOEXCECAOISS", .showDescription = true}},
          },
      .ordem = "T_T.CODIGOESCRIT, T_T.CODIGOCLIENTE, T_T.CODIGOEXCECAOISS",
      .cadCons = "TZuliDCServicoContratoExcecaoISS",
  };
  // clang-format on
  return def;
}

const RegisterDef& TZuliDMServicoContratoExcecaoISS::Definicao() const { return Tabela(); }

void TZuliDMServicoContratoExcecaoISS::nClientDataSetNewRecord() {
  TnDMClientDataSet::nClientDataSetNewRecord();
  zuli::CopiarChavesDoMestre(*this, {{"CODIGOESCRIT", "CODIGOESCRIT"}, {"CODIGOCLIENTE", "CODIGOCLIENTE"}});
}

static const ClassRegistrar registro({
    .name = "TZuliDMServicoContratoExcecaoISS",
    .kind = "DM",
    .create = fabrica<TZuliDMServicoContratoExcecaoISS>,
    .menus = {{.category = Menu::Cadastros01_Clientes20,
               .caption = "Servico Contrato x Exceção ISS",
               .index = 32,
               .imageIndex = 0,
               .criarMenu = false,
               .modules = {Modulo::Zuli}}},
});

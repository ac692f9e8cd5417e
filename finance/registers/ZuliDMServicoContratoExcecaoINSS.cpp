#include "ZuliDMServicoContratoExcecaoINSS.h"
#include "ZuliChavesMestre.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TZuliDMServicoContratoExcecaoINSS::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "SERVICOCONTRATOEXCECAOINSS",
      .chave = "CODIGOESCRIT;CODIGOCLIENTE;CODIGOEXCECAOINSS",
      .campos =
          {
              {.name = "CODIGOESCRIT", .type = FieldType::SmallInt, .label = "Escritório", .dictionary = "CODIGOESCRIT",
               .required = true,
               .link = LinkDef{.lookupClass = "TDabuDCEscritorio", .keyFields = "CODIGOESCRIT"}},
              {.name = "CODIGOCLIENTE", .type = FieldType::Integer, .label = "Cliente", .required = true,
               .visible = false},
              {.name = "CODIGOEXCECAOINSS", .type = FieldType::SmallInt, .label = "Exceção INSS", .dictionary = "CODIGOEXCECAOINSS",
               .required = true,
               .link = LinkDef{.lookupClass = "TZuliDCExcecaoINSS", .keyFields = "CODIGOEXCECAOINSS", .showDescription = true}},
          },
      .ordem = "T_T.CODIGOESCRIT, T_T.CODIGOCLIENTE, T_T.CODIGOEXCECAOINSS",
      .cadCons = "TZuliDCServicoContratoExcecaoINSS",
  };
  // clang-format on
  return def;
}

const RegisterDef& TZuliDMServicoContratoExcecaoINSS::Definicao() const { return Tabela(); }

void TZuliDMServicoContratoExcecaoINSS::nClientDataSetNewRecord() {
  TnDMClientDataSet::nClientDataSetNewRecord();
  zuli::CopiarChavesDoMestre(*this, {{"CODIGOESCRIT", "CODIGOESCRIT"}, {"CODIGOCLIENTE", "CODIGOCLIENTE"}});
}

static const ClassRegistrar registro({
    .name = "TZuliDMServicoContratoExcecaoINSS",
    .kind = "DM",
    .create = fabrica<TZuliDMServicoContratoExcecaoINSS>,
    .menus = {{.category = Menu::Cadastros01_Clientes20,
               .caption = "Servico Contrato x Exceção INSS",
               .index = 33,
               .imageIndex = 0,
               .criarMenu = false,
               .modules = {Modulo::Zuli}}},
});

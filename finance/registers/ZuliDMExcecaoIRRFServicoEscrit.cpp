#include "ZuliDMExcecaoIRRFServicoEscrit.h"
#include "ZuliChavesMestre.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TZuliDMExcecaoIRRFServicoEscrit::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "EXCECAOIRRFSERVICOESCRIT",
      .chave = "CODIGOEXCECAOIRRF;CODIGOSERVICOESCRIT",
      .campos =
          {
              {.name = "CODIGOEXCECAOIRRF", .type = FieldType::SmallInt, .label = "Exceção", .dictionary = "CODIGOEXCECAOIRRF",
               .required = true, .visible = false,
               .link = LinkDef{.lookupClass = "TZuliDCExcecaoIRRF", .keyFields = "CODIGOEXCECAOIRRF"}},
              {.name = "CODIGOSERVICOESCRIT", .type = FieldType::SmallInt, .label = "Serviço",
               .dictionary = "CODIGOSERVICOESCRIT", .required = true,
               .link = LinkDef{.lookupClass = "TZuliDCServicoEscrit", .keyFields = "CODIGOSERVICOESCRIT",
                               .showDescription = true}},
              {.name = "BASEIRRF", .type = FieldType::SmallInt, .label = "Base IRRF", .required = true,
               .pickList = "Soma=1;Diminui=-1;Ignora=0"},
          },
      .ordem = "T_T.CODIGOEXCECAOIRRF, T_T.CODIGOSERVICOESCRIT",
      .cadCons = "TZuliDCExcecaoIRRFServicoEscrit",
  };
  // clang-format on
  return def;
}

const RegisterDef& TZuliDMExcecaoIRRFServicoEscrit::Definicao() const { return Tabela(); }

void TZuliDMExcecaoIRRFServicoEscrit::nClientDataSetNewRecord() {
  TnDMClientDataSet::nClientDataSetNewRecord();
  zuli::CopiarChavesDoMestre(*this, {{"CODIGOEXCECAOIRRF", "CODIGOEXCECAOIRRF"}});
}

static const ClassRegistrar registro({
    .name = "TZuliDMExcecaoIRRFServicoEscrit",
    .kind = "DM",
    .create = fabrica<TZuliDMExcecaoIRRFServicoEscrit>,
    .menus = {{.category = Menu::Configuracoes10,
               .caption = "Exceção IRRF x ServicoEscrit",
               .index = 21,
               .imageIndex = 0,
               .criarMenu = false,
               .modules = {Modulo::Zuli}}},
});

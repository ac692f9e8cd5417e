#include "ZuliDMExcecaoISSServicoEscrit.h"
#include "ZuliChavesMestre.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TZuliDMExcecaoISSServicoEscrit::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "EXCECAOISSSERVICOESCRIT",
      .chave = "CODIGOEXCECAOISS;CODIGOSERVICOESCRIT",
      .campos =
          {
              {.name = "CODIGOEXCECAOISS", .type = FieldType::SmallInt, .label = "Exceção", .dictionary = "CODIGOEXCECAOISS",
               .required = true, .visible = false,
               .link = LinkDef{.lookupClass = "TZuliDCExcecaoISS", .keyFields = "CODIGOEXCECAOISS"}},
              {.name = "CODIGOSERVICOESCRIT", .type = FieldType::SmallInt, .label = "Serviço",
               .dictionary = "CODIGOSERVICOESCRIT", .required = true,
               .link = LinkDef{.lookupClass = "TZuliDCServicoEscrit", .keyFields = "CODIGOSERVICOESCRIT",
                               .showDescription = true}},
              {.name = "BASEISS", .type = FieldType::SmallInt, .label = "Base ISS", .required = true,
               .pickList = "Soma=1;Diminui=-1;Ignora=0"},
          },
      .ordem = "T_T.CODIGOEXCECAOISS, T_T.CODIGOSERVICOESCRIT",
      .cadCons = "TZuliDCExcecaoISSServicoEscrit",
  };
  // clang-format on
  return def;
}

const RegisterDef& TZuliDMExcecaoISSServicoEscrit::Definicao() const { return Tabela(); }

void TZuliDMExcecaoISSServicoEscrit::nClientDataSetNewRecord() {
  TnDMClientDataSet::nClientDataSetNewRecord();
  zuli::CopiarChavesDoMestre(*this, {{"CODIGOEXCECAOISS", "CODIGOEXCECAOISS"}});
}

static const ClassRegistrar registro({
    .name = "TZuliDMExcecaoISSServicoEscrit",
    .kind = "DM",
    .create = fabrica<TZuliDMExcecaoISSServicoEscrit>,
    .menus = {{.category = Menu::Configuracoes10,
               .caption = "Exceção ISS x ServicoEscrit",
               .index = 16,
               .imageIndex = 0,
               .criarMenu = false,
               .modules = {Modulo::Zuli}}},
});

#include "ZuliDMExcecaoINSSServicoEscrit.h"
#include "ZuliChavesMestre.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TZuliDMExcecaoINSSServicoEscrit::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "EXCECAOINSSSERVICOESCRIT",
      .chave = "CODIGOEXCECAOINSS;CODIGOSERVICOESCRIT",
      .campos =
          {
              {.name = "CODIGOEXCECAOINSS", .type = FieldType::SmallInt, .label = "Exceção", .dictionary = "CODIGOEXCECAOINSS",
               .required = true, .visible = false,
               .link = LinkDef{.lookupClass = "TZuliDCExcecaoINSS", .keyFields = "CODIGOEXCECAOINSS"}},
              {.name = "CODIGOSERVICOESCRIT", .type = FieldType::SmallInt, .label = "Serviço",
               .dictionary = "CODIGOSERVICOESCRIT", .required = true,
               .link = LinkDef{.lookupClass = "TZuliDCServicoEscrit", .keyFields = "CODIGOSERVICOESCRIT",
                               .showDescription = true}},
              {.name = "BASEINSS", .type = FieldType::SmallInt, .label = "Base INSS", .required = true,
               .pickList = "Soma=1;Diminui=-1;Ignora=0"},
          },
      .ordem = "T_T.CODIGOEXCECAOINSS, T_T.CODIGOSERVICOESCRIT",
      .cadCons = "TZuliDCExcecaoINSSServicoEscrit",
  };
  // clang-format on
  return def;
}

const RegisterDef& TZuliDMExcecaoINSSServicoEscrit::Definicao() const { return Tabela(); }

void TZuliDMExcecaoINSSServicoEscrit::nClientDataSetNewRecord() {
  TnDMClientDataSet::nClientDataSetNewRecord();
  zuli::CopiarChavesDoMestre(*this, {{"CODIGOEXCECAOINSS", "CODIGOEXCECAOINSS"}});
}

static const ClassRegistrar registro({
    .name = "TZuliDMExcecaoINSSServicoEscrit",
    .kind = "DM",
    .create = fabrica<TZuliDMExcecaoINSSServicoEscrit>,
    .menus = {{.category = Menu::Configuracoes10,
               .caption = "Exceção INSS x ServicoEscrit",
               .index = 23,
               .imageIndex = 0,
               .criarMenu = false,
               .modules = {Modulo::Zuli}}},
});

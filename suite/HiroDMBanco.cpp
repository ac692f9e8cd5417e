#include "HiroDMBanco.h"
#include "SuitePkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

THiroDMBanco::THiroDMBanco(QObject* parent) : TnDMClientDataSet(parent) {
  AddInfoDetalhe("THiroDMAgencia", "CODIGOBANCO", "Agências");
}

const RegisterDef& THiroDMBanco::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "BANCO",
      .chave = "CODIGOBANCO",
      .campos = {
          {.name = "CODIGOBANCO", .type = FieldType::SmallInt, .label = "Banco", .required = true, .rangeMin = 1,
           .rangeMax = 999, .rangeMessage = "Código do banco inválido!"},
          {.name = "NOMEBANCO", .type = FieldType::String, .size = 100, .label = "Nome", .required = true},
          {.name = "POSTOBENEFICIARIO", .type = FieldType::FixedString, .size = 1, .label = "Posto do Beneficiário",
           .defaultValue = "0", .pickList = "Sim=1;Não=0"},
      },
      .ordem = "T_T.CODIGOBANCO",
      .cadCons = "THiroDCBanco",
  };
  // clang-format on
  return def;
}

static const ClassRegistrar registro{{
    .name = "THiroDMBanco",
    .kind = "DM",
    .create = fabrica<THiroDMBanco>,
    .menus = {{.category = SuitePkMenu::Cadastros01_TabelasGerais90,
               .caption = "Bancos",
               .index = 30,
               .modules = {Modulo::Zuli}}},
}};

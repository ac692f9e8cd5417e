#include "HiroDMAgencia.h"
#include "SuitePkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& THiroDMAgencia::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "AGENCIA",
      .chave = "CODIGOAGENCIABANC",
      .campos = {
          {.name = "CODIGOAGENCIABANC", .type = FieldType::Integer, .label = "Código", .required = true,
           .readOnly = true, .autoIncrement = true},
          {.name = "CODIGOBANCO", .type = FieldType::SmallInt, .label = "Banco", .required = true,
           .link = LinkDef{.lookupClass = "THiroDCBanco", .keyFields = "CODIGOBANCO", .showDescription = true}},
          {.name = "NUMEROAGENCIA", .type = FieldType::Integer, .label = "Agência", .required = true, .rangeMin = 1,
           .rangeMax = 99999, .rangeMessage = "Número da agência inválido!"},
          {.name = "DIGITOAGENCIA", .type = FieldType::String, .size = 2, .label = "Dígito"},
          {.name = "NOMEAGENCIA", .type = FieldType::String, .size = 100, .label = "Nome"},
      },
      .ordem = "T_T.CODIGOBANCO, T_T.NUMEROAGENCIA",
      .cadCons = "THiroDCAgencia",
  };
  // clang-format on
  return def;
}

static const ClassRegistrar registro{{
    .name = "THiroDMAgencia",
    .kind = "DM",
    .create = fabrica<THiroDMAgencia>,
    .menus = {{.category = SuitePkMenu::Cadastros01_TabelasGerais90,
               .caption = "Agências",
               .index = 40,
               .modules = {Modulo::Zuli}}},
}};

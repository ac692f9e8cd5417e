/*
 * Describes the FERIADO table, the days that belong to a holiday table; THiroDMTabFeriado opens it
 * as a detail by CODIGOTABFERIADO.
 */
#include "HiroDMFeriado.h"
#include "SuitePkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

// The key is table plus date, so table 1 and table 2 can both hold 25 December, but one table
// holds a given date once. ANUAL is a one-character text column: its default is the string "0",
// not the number used for the Sim/Não columns in THiroDMEstado.
const RegisterDef& THiroDMFeriado::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "FERIADO",
      .chave = "CODIGOTABFERIADO;DATAFERIADO",
      .campos = {
          {.name = "CODIGOTABFERIADO", .type = FieldType::Integer, .label = "Tabela", .required = true,
           .link = LinkDef{.lookupClass = "THiroDMTabFeriado", .keyFields = "CODIGOTABFERIADO"}},
          {.name = "DATAFERIADO", .type = FieldType::Date, .label = "Data", .dictionary = "DICDATA", .required = true},
          {.name = "DESCRFERIADO", .type = FieldType::String, .size = 100, .label = "Descrição", .required = true},
          {.name = "ANUAL", .type = FieldType::FixedString, .size = 1, .label = "Repete Todo Ano", .defaultValue = "0",
           .pickList = "Sim=1;Não=0"},
      },
      .ordem = "T_T.CODIGOTABFERIADO, T_T.DATAFERIADO",
  };
  // clang-format on
  return def;
}

static const ClassRegistrar registro{{
    .name = "THiroDMFeriado",
    .kind = "DM",
    .create = fabrica<THiroDMFeriado>,
    .menus = {{.category = SuitePkMenu::Cadastros01_TabelasGerais90,
               .caption = "Feriados",
               .index = 100,
               .modules = {Modulo::Zuli}}},
}};

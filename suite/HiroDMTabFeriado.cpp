/*
 * Describes the TABFERIADO table, a named set of holidays, and attaches its days as a detail.
 */
#include "HiroDMTabFeriado.h"
#include "SuitePkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

THiroDMTabFeriado::THiroDMTabFeriado(QObject* parent) : TnDMClientDataSet(parent) {
  // CODIGOTABFERIADO opens the key of THiroDMFeriado, so table 2 pairs with the days stored under
  // 2.
  AddInfoDetalhe("THiroDMFeriado", "CODIGOTABFERIADO", "Feriados");
}

// Codes are auto-incremented and start at 1. THiroDMEstab stores the same code in an optional
// column, so an establishment may have no table at all.
const RegisterDef& THiroDMTabFeriado::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "TABFERIADO",
      .chave = "CODIGOTABFERIADO",
      .campos = {
          {.name = "CODIGOTABFERIADO", .type = FieldType::Integer, .label = "Tabela", .required = true, .rangeMin = 1,
           .autoIncrement = true},
          {.name = "DESCRTABFERIADO", .type = FieldType::String, .size = 100, .label = "Descrição", .required = true},
      },
      .ordem = "T_T.CODIGOTABFERIADO",
  };
  // clang-format on
  return def;
}

static const ClassRegistrar registro{{
    .name = "THiroDMTabFeriado",
    .kind = "DM",
    .create = fabrica<THiroDMTabFeriado>,
    .menus = {{.category = SuitePkMenu::Cadastros01_TabelasGerais90,
               .caption = "Tabelas de Feriados",
               .index = 90,
               .modules = {Modulo::Zuli}}},
}};

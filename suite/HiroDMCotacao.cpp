#include "HiroDMCotacao.h"
#include "SuitePkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& THiroDMCotacao::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "COTACAO",
      .chave = "CODIGOMOEDA;DATACOTACAO",
      .campos = {
          {.name = "CODIGOMOEDA", .type = FieldType::Integer, .label = "Moeda", .required = true,
           .link = LinkDef{.lookupClass = "THiroDMMoeda", .keyFields = "CODIGOMOEDA"}},
          {.name = "DATACOTACAO", .type = FieldType::Date, .label = "Data", .dictionary = "DICDATA", .required = true},
          {.name = "VALORCOTACAO", .type = FieldType::Decimal, .precision = 18, .scale = 6, .label = "Valor",
           .required = true, .displayFormat = "#,##0.000000", .rangeMin = 0,
           .rangeMessage = "O valor da cotação não pode ser negativo."},
      },
      .ordem = "T_T.CODIGOMOEDA, T_T.DATACOTACAO",
  };
  // clang-format on
  return def;
}

static const ClassRegistrar registro{{
    .name = "THiroDMCotacao",
    .kind = "DM",
    .create = fabrica<THiroDMCotacao>,
    .menus = {{.category = SuitePkMenu::Cadastros01_TabelasGerais90,
               .caption = "Cotações",
               .index = 80,
               .modules = {Modulo::Zuli}}},
}};

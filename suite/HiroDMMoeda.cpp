/*
 * Describes the MOEDA table and attaches the quotations of a currency as its detail, matched on
 * CODIGOMOEDA.
 */
#include "HiroDMMoeda.h"
#include "SuitePkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

THiroDMMoeda::THiroDMMoeda(QObject* parent) : TnDMClientDataSet(parent) {
  // The detail class is named by string, so the compiler does not notice when THiroDMCotacao is
  // renamed.
  AddInfoDetalhe("THiroDMCotacao", "CODIGOMOEDA", "Cotações");
}

// TIPOCOTACAO stores the number after the equals sign, not the position in the list: Anual is
// saved as 7 although it is the third choice. Code that reads the column must compare with 1, 2
// and 7.
const RegisterDef& THiroDMMoeda::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "MOEDA",
      .chave = "CODIGOMOEDA",
      .campos = {
          {.name = "CODIGOMOEDA", .type = FieldType::Integer, .label = "Moeda", .required = true, .rangeMin = 1,
           .rangeMessage = "Código da moeda inválido!", .autoIncrement = true},
          {.name = "NOMEMOEDA", .type = FieldType::String, .size = 50, .label = "Nome", .required = true},
          {.name = "SIGLAMOEDA", .type = FieldType::String, .size = 5, .label = "Sigla"},
          {.name = "TIPOCOTACAO", .type = FieldType::SmallInt, .label = "Cotação", .required = true,
           .defaultValue = 1, .pickList = "Diária=1;Mensal=2;Anual=7"},
      },
      .ordem = "T_T.CODIGOMOEDA",
  };
  // clang-format on
  return def;
}

static const ClassRegistrar registro{{
    .name = "THiroDMMoeda",
    .kind = "DM",
    .create = fabrica<THiroDMMoeda>,
    .menus = {{.category = SuitePkMenu::Cadastros01_TabelasGerais90,
               .caption = "Moedas e Índices",
               .index = 70,
               .modules = {Modulo::Zuli}}},
}};

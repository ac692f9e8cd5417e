/*
 * Describes the IMPOSTO table, where a tax is identified by its code together with a variation.
 * Definicao ties each tax to a group and optionally to a currency, through the registered names of
 * THiroDMImpostoGrupo and THiroDMMoeda. The cadCons entry names a further class by string, so that
 * name has to stay in step as well.
 */
#include "HiroDMImposto.h"
#include "SuitePkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

// Neither key column is auto-incremented, so the code is entered by hand, from 1 to 999999999,
// which still fits a 32-bit integer. The variation starts at 0, and a second form of tax 1234
// would be 1234 with variation 1. The three DCTF columns are not required and have no default, so
// readers must expect nulls.
const RegisterDef& THiroDMImposto::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "IMPOSTO",
      .chave = "CODIGOIMPOSTO;VARIACAOIMPOSTO",
      .campos = {
          {.name = "CODIGOIMPOSTO", .type = FieldType::Integer, .label = "Imposto", .required = true, .rangeMin = 1,
           .rangeMax = 999999999, .rangeMessage = "Código do imposto inválido!"},
          {.name = "VARIACAOIMPOSTO", .type = FieldType::SmallInt, .label = "Variação", .required = true,
           .defaultValue = 0, .rangeMin = 0},
          {.name = "DESCRIMPOSTO", .type = FieldType::String, .size = 100, .label = "Descrição", .required = true},
          {.name = "CODIGOGRUPOIMPOSTO", .type = FieldType::String, .size = 10, .label = "Grupo", .required = true,
           .link = LinkDef{.lookupClass = "THiroDMImpostoGrupo", .keyFields = "CODIGOGRUPOIMPOSTO"}},
          {.name = "PERIODOAPURACAO", .type = FieldType::SmallInt, .label = "Período de Apuração", .rangeMin = 0},
          {.name = "CODIGOMOEDA", .type = FieldType::Integer, .label = "Moeda",
           .link = LinkDef{.lookupClass = "THiroDMMoeda", .keyFields = "CODIGOMOEDA"}},
          {.name = "VCTOSABDOMFER", .type = FieldType::SmallInt, .label = "Vencimento em Sábado, Domingo e Feriado",
           .defaultValue = 0, .rangeMin = 0},
          {.name = "CODIGOIMPOSTODCTF", .type = FieldType::Integer, .label = "Imposto na DCTF"},
          {.name = "VARIACAOIMPOSTODCTF", .type = FieldType::SmallInt, .label = "Variação na DCTF"},
          {.name = "PERIODOAPURACAODCTF", .type = FieldType::SmallInt, .label = "Período na DCTF"},
      },
      .ordem = "T_T.CODIGOIMPOSTO, T_T.VARIACAOIMPOSTO",
      .cadCons = "THiroDCImposto",
  };
  // clang-format on
  return def;
}

static const ClassRegistrar registro{{
    .name = "THiroDMImposto",
    .kind = "DM",
    .create = fabrica<THiroDMImposto>,
    .menus = {{.category = SuitePkMenu::Cadastros01_TabelasGerais90,
               .caption = "Impostos",
               .index = 60,
               .modules = {Modulo::Zuli}}},
}};

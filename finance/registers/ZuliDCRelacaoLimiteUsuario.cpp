/*
 * Lists the offices with the first and last date allowed for users' billing entries. The
 * definition is written out here over the ESCRITORIO table instead of being derived from a
 * register, and it names no register class to open.
 */
#include "ZuliDCRelacaoLimiteUsuario.h"
#include "ZuliPkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

// Office codes run from 1 to 9999, so 0 and 10000 fall outside the range. The two dates are not
// required, unlike the code and the name.
const RegisterDef& TZuliDCRelacaoLimiteUsuario::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "ESCRITORIO",
      .chave = "CODIGOESCRIT",
      .campos = {
          {.name = "CODIGOESCRIT", .type = FieldType::SmallInt, .label = "Escritório", .required = true,
           .rangeMin = 1, .rangeMax = 9999, .rangeMessage = "Código do escritório inválido!"},
          {.name = "NOMEESCRIT", .type = FieldType::String, .size = 50, .label = "Nome", .required = true},
          {.name = "DATAINICIALFATUSU", .type = FieldType::Date, .label = "Data Inicial para Lançamentos do Usuário"},
          {.name = "DATAFINALFATUSU", .type = FieldType::Date, .label = "Data Final para Lançamentos do Usuário"},
      },
      .ordem = "T_T.CODIGOESCRIT",
  };
  // clang-format on
  return def;
}

// Filled in field by field, with the menu entry given as a list of one.
static const ClassRegistrar registro({
    .name = "TZuliDCRelacaoLimiteUsuario",
    .kind = "DC",
    .create = fabrica<TZuliDCRelacaoLimiteUsuario>,
    .menus = {{.category = ZuliPkMenu::Utilitarios15_Usuarios01,
               .caption = "Relação de Limites para Lançamentos do Faturamento",
               .index = 11,
               .imageIndex = 0,
               .modules = {Modulo::Zuli}}},
});

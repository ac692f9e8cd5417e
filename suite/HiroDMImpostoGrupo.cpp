/*
 * Describes the IMPOSTOGRUPO table, the groups that THiroDMImposto links its taxes to.
 */
#include "HiroDMImpostoGrupo.h"
#include "SuitePkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

// The key is text, so rows sort as text: "10.01" comes before "3.01". Its 10 characters match
// CODIGOGRUPOIMPOSTO in THiroDMImposto; widening one column without the other would leave group
// codes that a tax cannot store.
const RegisterDef& THiroDMImpostoGrupo::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "IMPOSTOGRUPO",
      .chave = "CODIGOGRUPOIMPOSTO",
      .campos = {
          {.name = "CODIGOGRUPOIMPOSTO", .type = FieldType::String, .size = 10, .label = "Grupo", .required = true},
          {.name = "DESCRGRUPOIMPOSTO", .type = FieldType::String, .size = 100, .label = "Descrição", .required = true},
      },
      .ordem = "T_T.CODIGOGRUPOIMPOSTO",
  };
  // clang-format on
  return def;
}

static const ClassRegistrar registro{{
    .name = "THiroDMImpostoGrupo",
    .kind = "DM",
    .create = fabrica<THiroDMImpostoGrupo>,
    .menus = {{.category = SuitePkMenu::Cadastros01_TabelasGerais90,
               .caption = "Grupos de Impostos",
               .index = 50,
               .modules = {Modulo::Zuli}}},
}};

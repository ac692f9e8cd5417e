/*
 * Describes the PAIS table, which THiroDMEstado links to by CODIGOPAIS.
 */
#include "HiroDMPais.h"
#include "SuitePkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

// The code is an outside numbering, so it is typed in rather than auto-incremented, and must be at
// least 1. New states default to country 1058, which finds a name once that row exists here.
const RegisterDef& THiroDMPais::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "PAIS",
      .chave = "CODIGOPAIS",
      .campos = {
          {.name = "CODIGOPAIS", .type = FieldType::Integer, .label = "Código", .required = true, .rangeMin = 1,
           .rangeMessage = "Código do país inválido!"},
          {.name = "NOMEPAIS", .type = FieldType::String, .size = 100, .label = "Nome", .required = true},
      },
      .ordem = "T_T.NOMEPAIS",
  };
  // clang-format on
  return def;
}

static const ClassRegistrar registro{{
    .name = "THiroDMPais",
    .kind = "DM",
    .create = fabrica<THiroDMPais>,
    .menus = {{.category = SuitePkMenu::Cadastros01_TabelasGerais90,
               .caption = "Países",
               .index = 5,
               .modules = {Modulo::Zuli}}},
}};

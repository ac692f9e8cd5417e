/*
 * Lists the rows of LEITRANSPARENCIA whose description has no bracketed tag, and registers the
 * lookup for two modules. The filter is part of the static definition, so it applies to all
 * instances alike.
 */
#include "ZuliDCLeiTransparenciaUsuario.h"
#include "ZuliPkPbMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

TZuliDCLeiTransparenciaUsuario::TZuliDCLeiTransparenciaUsuario(QObject* parent) : TnDMLookup(parent) {}

// With condicao, "Texto [X]" is left out and "Texto" stays. A null description is left out too,
// since NOT LIKE on null is not true in SQL.
const RegisterDef& TZuliDCLeiTransparenciaUsuario::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "LEITRANSPARENCIA",
      .chave = "CODIGOLEITRANSP",
      .campos = {
          {.name = "CODIGOLEITRANSP", .type = FieldType::Integer, .label = "Código", .required = true,
           .maxLength = 9, .autoIncrement = true},
          {.name = "DESCRLEITRANSP", .type = FieldType::String, .size = 300, .label = "Descrição", .required = true},
      },
      .condicao = "T_T.DESCRLEITRANSP not like '%[%' and T_T.DESCRLEITRANSP not like '%]%'",
      .ordem = "T_T.CODIGOLEITRANSP",
      .cadCons = "TZuliDMLeiTransparencia",
  };
  // clang-format on
  return def;
}

// Zuli and Ivok get different captions and categories, and only the Zuli entry turns
// controlaDireito off.
static const ClassRegistrar registro({
    .name = "TZuliDCLeiTransparenciaUsuario",
    .kind = "DC",
    .create = fabrica<TZuliDCLeiTransparenciaUsuario>,
    .menus = {{.category = ZuliPkPbMenu::Cadastros02_Servicos55_Consultas00,
               .caption = "Lei Transparência",
               .index = 0,
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {Modulo::Zuli}},
              {.category = ZuliPkPbMenu::Cadastros01,
               .caption = "Serviços",
               .index = 2,
               .separador = true,
               .criarMenu = false,
               .modules = {Modulo::Ivok}}},
});

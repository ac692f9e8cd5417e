/*
 * Describes the ESTADO table, keyed by the two-letter state code, with defaults that suit a
 * Brazilian state. THiroDMMunicipio and THiroDMServicoMunicipal link to this class by its
 * registered name and by SIGLAESTADO.
 */
#include "HiroDMEstado.h"
#include "SuitePkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

// A new row starts with country 1058 and ESTADOBRASIL 1 (Sim). These are two separate columns, so
// a foreign state needs both changed. CODIGOPAIS is looked up in THiroDMPais, whose key has the
// same name.
const RegisterDef& THiroDMEstado::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "ESTADO",
      .chave = "SIGLAESTADO",
      .campos = {
          {.name = "SIGLAESTADO", .type = FieldType::FixedString, .size = 2, .label = "UF", .required = true,
           .maxLength = 2},
          {.name = "NOMEESTADO", .type = FieldType::String, .size = 50, .label = "Nome", .required = true},
          {.name = "CODIGOPAIS", .type = FieldType::Integer, .label = "País", .defaultValue = 1058,
           .link = LinkDef{.lookupClass = "THiroDMPais", .keyFields = "CODIGOPAIS"}},
          {.name = "ESTADOBRASIL", .type = FieldType::SmallInt, .label = "Estado do Brasil", .defaultValue = 1,
           .pickList = "Sim=1;Não=0"},
          {.name = "CODIGOIBGE", .type = FieldType::Integer, .label = "Código IBGE"},
          {.name = "MASCINSCRESTAD", .type = FieldType::String, .size = 30, .label = "Máscara da Inscrição Estadual"},
      },
      .ordem = "T_T.SIGLAESTADO",
  };
  // clang-format on
  return def;
}

static const ClassRegistrar registro{{
    .name = "THiroDMEstado",
    .kind = "DM",
    .create = fabrica<THiroDMEstado>,
    .menus = {{.category = SuitePkMenu::Cadastros01_TabelasGerais90,
               .caption = "Estados",
               .index = 10,
               .modules = {Modulo::Zuli}}},
}};

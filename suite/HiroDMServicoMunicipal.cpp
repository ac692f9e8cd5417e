/*
 * Describes the SERVICOMUNICIPAL table, the service codes that belong to one municipality.
 */
#include "HiroDMServicoMunicipal.h"
#include "SuitePkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

// The key has three parts because a code has meaning just within its municipality: "0107" in one
// city is unrelated to "0107" in another. CODIGO is text, so leading zeros count and "0107"
// differs from "107"; it also sorts as text, "10" before "9". The municipality lookup needs
// SIGLAESTADO as well as CODIGOMUNIC, since the municipal number alone does not identify a row.
const RegisterDef& THiroDMServicoMunicipal::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "SERVICOMUNICIPAL",
      .chave = "SIGLAESTADO;CODIGOMUNIC;CODIGO",
      .campos = {
          {.name = "SIGLAESTADO", .type = FieldType::FixedString, .size = 2, .label = "UF", .required = true,
           .link = LinkDef{.lookupClass = "THiroDMEstado", .keyFields = "SIGLAESTADO"}},
          {.name = "CODIGOMUNIC", .type = FieldType::Integer, .label = "Município", .required = true,
           .link = LinkDef{.lookupClass = "THiroDCMunicipio", .keyFields = "SIGLAESTADO;CODIGOMUNIC",
                           .resultField = "CODIGOMUNIC", .showDescription = true}},
          {.name = "CODIGO", .type = FieldType::String, .size = 15, .label = "Código Municipal", .required = true},
          {.name = "DESCRICAO", .type = FieldType::String, .size = 200, .label = "Descrição", .required = true},
      },
      .ordem = "T_T.SIGLAESTADO, T_T.CODIGOMUNIC, T_T.CODIGO",
      .cadCons = "THiroDCServicoMunicipal",
  };
  // clang-format on
  return def;
}

static const ClassRegistrar registro{{
    .name = "THiroDMServicoMunicipal",
    .kind = "DM",
    .create = fabrica<THiroDMServicoMunicipal>,
    .menus = {{.category = SuitePkMenu::Cadastros01_TabelasGerais90,
               .caption = "Códigos de Serviço Municipais",
               .index = 25,
               .modules = {Modulo::Zuli}}},
}};

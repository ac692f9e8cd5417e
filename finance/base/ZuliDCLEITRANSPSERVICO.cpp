/*
 * Describes the service codes in table LEITRANSPSERVICO and registers the lookup for the Zuli and
 * Ivok modules. The definition is static data shared by all instances.
 */
#include "ZuliDCLEITRANSPSERVICO.h"
#include "ZuliPkPbMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

TZuliDCLEITRANSPSERVICO::TZuliDCLEITRANSPSERVICO(QObject* parent) : TnDMLookup(parent) {}

// Code, description and type are all required. The key is the code alone, so the same code cannot
// be kept once per type. Rows come sorted by that code.
const RegisterDef& TZuliDCLEITRANSPSERVICO::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "LEITRANSPSERVICO",
      .chave = "CODIGOSERVICOIBPT",
      .campos = {
          {.name = "CODIGOSERVICOIBPT", .type = FieldType::Integer, .label = "Serviço IBPT",
           .dictionary = "CODIGOSERVICOIBPT", .required = true, .maxLength = 9},
          {.name = "DESCRSERVICOIBPT", .type = FieldType::String, .size = 500, .label = "Descrição", .required = true},
          {.name = "TIPOSERVICOIBPT", .type = FieldType::SmallInt, .label = "Tipo", .dictionary = "TIPOSERVICOIBPT",
           .required = true},
      },
      .ordem = "T_T.CODIGOSERVICOIBPT",
      .cadCons = "TZuliDMLEITRANSPSERVICO",
  };
  // clang-format on
  return def;
}

// One entry covers both modules, so a change to its caption or index shows in each.
static const ClassRegistrar registro({
    .name = "TZuliDCLEITRANSPSERVICO",
    .kind = "DC",
    .create = fabrica<TZuliDCLEITRANSPSERVICO>,
    .menus = {{.category = ZuliPkPbMenu::Cadastros01_Consultas00,
               .caption = "Índices (%) IBPT-Lei Transparência",
               .index = 10,
               .criarMenu = false,
               .modules = {Modulo::Zuli, Modulo::Ivok}}},
});

/*
 * Describes the office services in table SERVICOESCRIT and registers the lookup for the billing
 * and finance menus. Other lookups reach it by its registered name, as the module lookup does
 * through its CODIGOSERVICOESCRIT link.
 */
#include "ZuliDCServicoEscrit.h"
#include "ZuliPkPbMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

TZuliDCServicoEscrit::TZuliDCServicoEscrit(QObject* parent) : TnDMLookup(parent) {}

// TIPOSERVICO needs a signed type: 1 and 2 are charges, while -1 and -2 are a discount and a
// credit. Rows are sorted by description and not by code.
const RegisterDef& TZuliDCServicoEscrit::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "SERVICOESCRIT",
      .chave = "CODIGOSERVICOESCRIT",
      .campos = {
          {.name = "CODIGOSERVICOESCRIT", .type = FieldType::SmallInt, .label = "Código",
           .dictionary = "CODIGOSERVICOESCRIT", .required = true},
          {.name = "DESCRSERVICOESCRIT", .type = FieldType::String, .size = 50, .label = "Descrição"},
          {.name = "TIPOSERVICO", .type = FieldType::SmallInt, .label = "Tipo Serviço",
           .pickList = "Faturamento (Normal)=1;Ressarcimento=2;Bonificação/Desconto=-1;Troco/Crédito Mês Anterior=-2"},
      },
      .ordem = "T_T.DESCRSERVICOESCRIT",
      .cadCons = "TZuliDMServicoEscrit",
  };
  // clang-format on
  return def;
}

// The name is matched as text by links, so renaming the class means changing those strings as
// well.
static const ClassRegistrar registro({
    .name = "TZuliDCServicoEscrit",
    .kind = "DC",
    .create = fabrica<TZuliDCServicoEscrit>,
    .menus = {{.category = ZuliPkPbMenu::Cadastros01_Consultas00,
               .caption = "Serviços",
               .index = 16,
               .criarMenu = false,
               .modules = {Modulo::Zuli}},
              {.category = ZuliPkPbMenu::Cadastros01_Consultas00_Financeiro10,
               .caption = "Serviços",
               .index = 50,
               .criarMenu = false,
               .modules = {Modulo::Hiro, Modulo::Huva, Modulo::Ivok}}},
});

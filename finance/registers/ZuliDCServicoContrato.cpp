/*
 * Describes a lookup over SERVICOCONTRATO joined to CLIENTE and registers the class that serves
 * it. Definicao hands the platform one description with the fields, select list, join, sort order
 * and the name of the register behind it. The client's names, registration and e-mail come from
 * the client's row, while the office, closing date and CFPS are read from the contract.
 */
#include "ZuliDCServicoContrato.h"
#include "ZuliPkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

// The static is built on the first call and shared by all instances afterwards. Fields marked
// inTable = false come from CLIENTE and depend on the join. It is an inner join, so a contract
// without a client row is not listed. The select list follows the order of campos; keep the two in
// step when a column is added.
const RegisterDef& TZuliDCServicoContrato::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "SERVICOCONTRATO",
      .chave = "CODIGOESCRIT;CODIGOCLIENTE",
      .campos =
          {
              {.name = "CODIGOESCRIT", .type = FieldType::SmallInt, .label = "Escritório", .visible = false},
              {.name = "CODIGOCLIENTE", .type = FieldType::Integer, .label = "Cliente"},
              {.name = "RAZAOSOCIALCLIENTE", .type = FieldType::String, .size = 100, .label = "Razão Social",
               .inTable = false},
              {.name = "NOMEFANTASIACLIENTE", .type = FieldType::String, .size = 50, .label = "Nome Fantasia",
               .inTable = false},
              {.name = "TIPOINSCR", .type = FieldType::SmallInt, .label = "Inscrição", .pickList = "CPF=1;CNPJ=2;CNO=3",
               .inTable = false},
              {.name = "INSCRFEDERAL", .type = FieldType::String, .size = 18, .label = "Inscr. Federal",
               .inTable = false},
              {.name = "EMAILCLIENTE", .type = FieldType::String, .size = 1000, .label = "E-mail", .inTable = false},
              {.name = "DATABAIXACLIENTE", .type = FieldType::Date, .label = "Data Baixa", .dictionary = "DICDATA"},
              {.name = "CFPS", .type = FieldType::String, .size = 15, .label = "CFPS"},
          },
      .selecao = "T_T.CODIGOESCRIT, C.CODIGOCLIENTE, C.RAZAOSOCIALCLIENTE, C.NOMEFANTASIACLIENTE, C.TIPOINSCR, "
                 "C.INSCRFEDERAL, C.EMAILCLIENTE, T_T.DATABAIXACLIENTE, T_T.CFPS",
      .origem = "SERVICOCONTRATO T_T JOIN CLIENTE C ON C.CODIGOCLIENTE = T_T.CODIGOCLIENTE",
      .ordem = "T_T.CODIGOESCRIT, T_T.CODIGOCLIENTE",
      .cadCons = "TZuliDMServicoContrato",
  };
  // clang-format on
  return def;
}

static const ClassRegistrar registro({
    .name = "TZuliDCServicoContrato",
    .kind = "DC",
    .create = fabrica<TZuliDCServicoContrato>,
    .menus = {{.category = ZuliPkMenu::Cadastros01_Clientes20_Consultas00,
               .caption = "Contratos Clientes",
               .index = 14,
               .imageIndex = 0,
               .criarMenu = false,
               .modules = {Modulo::Zuli}}},
});

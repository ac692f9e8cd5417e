/*
 * Defines the table SERVICOFIXOREAJUSTE for the register and makes the class known to the platform
 * by name. Nothing here computes: the definition is handed to the base class through Definicao,
 * and the rows are read back, restored and deleted by TZuliDPCancelaReajusteServFixo through SQL
 * of its own, so a change of column names must be made there too.
 */
#include "ZuliDMServicoFixoReajuste.h"
#include "ZuliPkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

// The first four key columns name one fixed-service period and SEQ numbers the adjustments within
// it, so a period may have many rows. The cancelling process takes the highest SEQ as the latest
// adjustment, so the numbers must keep growing with time. Amounts hold six decimals, as the column
// serves for a value or a quantity.
const RegisterDef& TZuliDMServicoFixoReajuste::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "SERVICOFIXOREAJUSTE",
      .chave = "CODIGOESCRIT;CODIGOCLIENTE;CODIGOSERVICOESCRIT;COMPETINICIALVALID;SEQ",
      .campos =
          {
              {.name = "CODIGOESCRIT", .type = FieldType::SmallInt, .label = "Escritório", .dictionary = "CODIGOESCRIT",
               .required = true},
              {.name = "CODIGOCLIENTE", .type = FieldType::Integer, .label = "Cliente", .required = true},
              {.name = "CODIGOSERVICOESCRIT", .type = FieldType::SmallInt, .label = "Serviço", .required = true},
              {.name = "COMPETINICIALVALID", .type = FieldType::Date, .label = "Data Início Contrato",
               .dictionary = "DICDATA", .required = true},
              {.name = "SEQ", .type = FieldType::SmallInt, .label = "Sequência", .required = true,
               .autoIncrement = true},
              {.name = "DATAREAJUSTE", .type = FieldType::Date, .label = "Data Reajuste", .dictionary = "DICDATA"},
              {.name = "VALORSERVICOFIXO", .type = FieldType::Decimal, .precision = 18, .scale = 6,
               .label = "Valor/Quantidade", .displayFormat = "##,###,##0.000000"},
              {.name = "COMPETULTIMOREAJUSTE", .type = FieldType::Date, .label = "Data Último Reajuste",
               .dictionary = "DICDATA"},
              {.name = "VALORANTERIORSERVICO", .type = FieldType::Decimal, .precision = 18, .scale = 6,
               .label = "Valor Anterior Reajuste", .displayFormat = "##,###,##0.000000"},
              {.name = "COMPETANTERIORULTIMOREAJUSTE", .type = FieldType::Date,
               .label = "Data Anterior Último Reajuste", .dictionary = "DICDATA"},
          },
      .ordem = "T_T.CODIGOESCRIT, T_T.CODIGOCLIENTE, T_T.CODIGOSERVICOESCRIT, T_T.COMPETINICIALVALID, T_T.SEQ",
  };
  // clang-format on
  return def;
}

// A static object at file level: its constructor does the registration during static
// initialisation, without a call from other code.
static const ClassRegistrar registro(ClasseOculta("TZuliDMServicoFixoReajuste", "DM",
                                                  fabrica<TZuliDMServicoFixoReajuste>,
                                                  {.category = ZuliPkMenu::Cadastros00,
                                                   .caption = "Reajuste de Serviço Fixo",
                                                   .index = 1,
                                                   .imageIndex = 0,
                                                   .modules = {Modulo::Zuli}},
                                                  "TZuliDMServicoFixo"));

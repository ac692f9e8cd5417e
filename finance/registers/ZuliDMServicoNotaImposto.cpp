/*
 * Describes the table SERVICONOTAIMPOSTO, which holds the taxes of an invoice, and registers the
 * class under the billing menu category. The definition lives in a static method, so it can be
 * read without an instance, and the virtual Definicao hands the same object to the base class. No
 * checks or calculations are added here: amounts are stored as they are given.
 */
#include "ZuliDMServicoNotaImposto.h"
#include "ZuliPkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

// Built on the first call and shared from then on by reference. All columns are required, so a tax
// without a bonus must carry 0 in VALORBONIF, not null. SEQNOTAIMPOSTO is not marked
// autoIncrement, so whoever writes the rows supplies it. The pick list pairs a label with the
// stored number: a row with TIPOIMPOSTO 3 shows as IRRF. A tax is looked up by code and variation
// together, which is why the link sits on the second of the two.
const RegisterDef& TZuliDMServicoNotaImposto::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "SERVICONOTAIMPOSTO",
      .chave = "CODIGOESCRIT;SERIENS;NUMERONS;SEQNOTAIMPOSTO",
      .campos =
          {
              {.name = "CODIGOESCRIT", .type = FieldType::SmallInt, .label = "Escritório", .dictionary = "CODIGOESCRIT",
               .required = true},
              {.name = "SERIENS", .type = FieldType::FixedString, .size = 4, .label = "Série Nota", .required = true},
              {.name = "NUMERONS", .type = FieldType::Integer, .label = "Número Nota", .required = true, .maxLength = 9},
              {.name = "SEQNOTAIMPOSTO", .type = FieldType::SmallInt, .label = "Sequência", .required = true},
              {.name = "TIPOIMPOSTO", .type = FieldType::SmallInt, .label = "Tipo Imposto", .required = true,
               .pickList = "ISS=1;ISS Retido=2;IRRF=3;PIS=4;COFINS=5;CSLL=6;PIS/COFINS/CSLL=7;INSS=8"},
              {.name = "CODIGOIMPOSTO", .type = FieldType::Integer, .label = "Imposto", .dictionary = "CODIGOIMPOSTO",
               .required = true, .maxLength = 9},
              {.name = "VARIACAOIMPOSTO", .type = FieldType::SmallInt, .label = "Variação",
               .dictionary = "VARIACAOIMPOSTO", .required = true,
               .link = LinkDef{.lookupClass = "THiroDCImposto", .keyFields = "CODIGOIMPOSTO;VARIACAOIMPOSTO"}},
              {.name = "VALORBRUTO", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Valor Bruto",
               .required = true, .displayFormat = "#,##0.00"},
              {.name = "VALORSERVICO", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Valor Serviço",
               .required = true, .displayFormat = "#,##0.00"},
              {.name = "VALORBONIF", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Valor Bonificação",
               .required = true, .displayFormat = "#,##0.00"},
              {.name = "BASEIMPOSTO", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Base Imposto",
               .required = true, .displayFormat = "#,##0.00"},
              {.name = "VALORIMPOSTO", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Valor Imposto",
               .required = true, .displayFormat = "#,##0.00"},
              {.name = "ALIQIMPOSTO", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Alíquota (%)",
               .dictionary = "DICALIQUOTA", .required = true, .displayFormat = "#,##0.00"},
          },
      .ordem = "T_T.CODIGOESCRIT, T_T.SERIENS, T_T.NUMERONS, T_T.SEQNOTAIMPOSTO",
      .cadCons = "TZuliDCServicoNotaImposto",
  };
  // clang-format on
  return def;
}

// Instance access and static access must give one definition, so this forwards instead of building
// another.
const RegisterDef& TZuliDMServicoNotaImposto::Definicao() const { return Tabela(); }

// The entry has a category and a caption, but criarMenu is false, unlike the entry of the variable
// services.
static const ClassRegistrar registro({
    .name = "TZuliDMServicoNotaImposto",
    .kind = "DM",
    .create = fabrica<TZuliDMServicoNotaImposto>,
    .menus = {{.category = ZuliPkMenu::Movimentos02_Faturamento02,
               .caption = "Impostos da Nota Fiscal",
               .index = 12,
               .imageIndex = 0,
               .criarMenu = false,
               .modules = {Modulo::Zuli}}},
});

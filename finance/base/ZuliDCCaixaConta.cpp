/*
 * Supplies the definition of table CAIXACONTA, its bank data and charge rates, and registers the
 * lookup for two modules. Definicao returns a static that lives until the program ends, so callers
 * may keep the reference.
 */
#include "ZuliDCCaixaConta.h"
#include "ZuliPkPbMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TZuliDCCaixaConta::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "CAIXACONTA",
      .chave = "CODIGOCAIXACONTA",
      .campos =
          {
              {.name = "CODIGOCAIXACONTA", .type = FieldType::SmallInt, .label = "Conta Caixa", .required = true,
               .rangeMin = 1, .rangeMax = 9999, .rangeMessage = "Código da conta inválido!"},
              {.name = "DESCRCAIXACONTA", .type = FieldType::String, .size = 50, .label = "Descrição"},
              {.name = "CODIGOBANCO", .type = FieldType::SmallInt, .label = "Banco"},
              {.name = "NUMEROAGENCIA", .type = FieldType::Integer, .label = "Agência"},
              {.name = "NUMEROCONTA", .type = FieldType::LargeInt, .label = "Número Conta Bancária"},
              {.name = "DIGITOCONTA", .type = FieldType::FixedString, .size = 2, .label = "Dígito Conta Bancária"},
              {.name = "TAXAMULTACONTA", .type = FieldType::Decimal, .precision = 18, .scale = 2,
               .label = "Taxa Multa (%)", .displayFormat = "##0.00"},
              {.name = "TAXAJUROCONTA", .type = FieldType::Decimal, .precision = 18, .scale = 2,
               .label = "Taxa Juro (%)", .displayFormat = "##0.00"},
              {.name = "TARIFABANCARIA", .type = FieldType::Decimal, .precision = 18, .scale = 2,
               .label = "Tarifa Bancária", .displayFormat = "##0.00"},
          },
      .ordem = "T_T.CODIGOCAIXACONTA",
      .cadCons = "TZuliDMCaixaConta",
  };
  // clang-format on
  return def;
}

// Both entries set criarMenu to false. The nKux one also has no category or index and turns
// controlaDireito off, so the two are not interchangeable.
static const ClassRegistrar registro({
    .name = "TZuliDCCaixaConta",
    .kind = "DC",
    .create = fabrica<TZuliDCCaixaConta>,
    .menus = {{.category = ZuliPkPbMenu::Cadastros01_ContasCaixa30_Consultas00,
               .caption = "Contas",
               .index = 12,
               .criarMenu = false,
               .modules = {Modulo::Zuli}},
              {.caption = "Contas", .criarMenu = false, .controlaDireito = false, .modules = {Modulo::nKux}}},
});

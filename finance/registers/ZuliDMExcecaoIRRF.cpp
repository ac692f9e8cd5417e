#include "ZuliDMExcecaoIRRF.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TZuliDMExcecaoIRRF::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "EXCECAOIRRF",
      .chave = "CODIGOEXCECAOIRRF",
      .campos =
          {
              {.name = "CODIGOEXCECAOIRRF", .type = FieldType::SmallInt, .label = "Código", .dictionary = "CODIGOEXCECAOIRRF",
               .required = true, .autoIncrement = true},
              {.name = "CODIGOIMPOSTO", .type = FieldType::Integer, .label = "Imposto", .dictionary = "CODIGOIMPOSTO",
               .required = true, .maxLength = 9},
              {.name = "VARIACAOIMPOSTO", .type = FieldType::SmallInt, .label = "Variação",
               .dictionary = "VARIACAOIMPOSTO", .required = true,
               .link = LinkDef{.lookupClass = "THiroDCImposto", .keyFields = "CODIGOIMPOSTO;VARIACAOIMPOSTO",
                               .showDescription = true}},
              {.name = "DESCREXCECAOIRRF", .type = FieldType::String, .size = 50, .label = "Descrição Exceção IRRF",
               .required = true},
              {.name = "ALIQIRRF", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Alíquota IRRF (%)",
               .dictionary = "DICALIQUOTA", .required = true, .displayFormat = "##0.00"},
          },
      .ordem = "T_T.CODIGOEXCECAOIRRF",
      .cadCons = "TZuliDCExcecaoIRRF",
  };
  // clang-format on
  return def;
}

const RegisterDef& TZuliDMExcecaoIRRF::Definicao() const { return Tabela(); }

static const ClassRegistrar registro({
    .name = "TZuliDMExcecaoIRRF",
    .kind = "DM",
    .create = fabrica<TZuliDMExcecaoIRRF>,
    .menus = {{.category = Menu::Configuracoes10,
               .caption = "Exceções IRRF",
               .index = 20,
               .imageIndex = 0,
               .modules = {Modulo::Zuli}}},
});

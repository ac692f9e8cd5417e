#include "ZuliDMExcecaoINSS.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TZuliDMExcecaoINSS::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "EXCECAOINSS",
      .chave = "CODIGOEXCECAOINSS",
      .campos =
          {
              {.name = "CODIGOEXCECAOINSS", .type = FieldType::SmallInt, .label = "Código", .dictionary = "CODIGOEXCECAOINSS",
               .required = true, .autoIncrement = true},
              {.name = "CODIGOIMPOSTO", .type = FieldType::Integer, .label = "Código Imposto", .dictionary = "CODIGOIMPOSTO",
               .required = true, .maxLength = 9},
              {.name = "VARIACAOIMPOSTO", .type = FieldType::SmallInt, .label = "Variação",
               .dictionary = "VARIACAOIMPOSTO", .required = true,
               .link = LinkDef{.lookupClass = "THiroDCImposto", .keyFields = "CODIGOIMPOSTO;VARIACAOIMPOSTO",
                               .showDescription = true}},
              {.name = "DESCREXCECAOINSS", .type = FieldType::String, .size = 50, .label = "Descrição Exceção INSS",
               .required = true},
              {.name = "ALIQINSS", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Alíquota INSS (%)",
               .dictionary = "DICALIQUOTA", .required = true, .displayFormat = "##0.00"},
          },
      .ordem = "T_T.CODIGOEXCECAOINSS",
      .cadCons = "TZuliDCExcecaoINSS",
  };
  // clang-format on
  return def;
}

const RegisterDef& TZuliDMExcecaoINSS::Definicao() const { return Tabela(); }

static const ClassRegistrar registro({
    .name = "TZuliDMExcecaoINSS",
    .kind = "DM",
    .create = fabrica<TZuliDMExcecaoINSS>,
    .menus = {{.category = Menu::Configuracoes10,
               .caption = "Exceções INSS",
               .index = 22,
               .imageIndex = 0,
               .modules = {Modulo::Zuli}}},
});

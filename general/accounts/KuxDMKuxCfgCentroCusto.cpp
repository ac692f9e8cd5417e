#include "KuxDMKuxCfgCentroCusto.h"
#include "KuxPkPbMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

static std::vector<ColumnDef> colunas() {
  std::vector<ColumnDef> c{
      {.name = "CODIGOCFGCUSTO", .type = FieldType::FixedString, .size = 1, .required = true, .visible = false}};
  for (int n = 1; n <= 9; ++n) {
    const QString g = QString::number(n);
    c.push_back({.name = "MASCGRUPO" + g,
                 .size = 30,
                 .label = "Classificação do Grupo nr. " + g,
                 .hint = "Máscara do grupo número " + g,
                 .required = true,
                 .validChars = ".9"});
    c.push_back({.name = "NATURGRUPO" + g,
                 .type = FieldType::SmallInt,
                 .label = "Natureza do Grupo " + g,
                 .hint = "Informe a natureza do grupo " + g + " sendo Devedor ou Credor",
                 .required = true,
                 .defaultValue = 1,
                 .pickList = "Devedor=1;Credor=-1",
                 .control = ControlKind::Combo});
  }
  return c;
}

const RegisterDef& TnKuxDMKuxCfgCentroCusto::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "KUXCFGCENTROCUSTO",
      .chave = "CODIGOCFGCUSTO",
      .campos = colunas(),
      .ordem = "T_T.CODIGOCFGCUSTO",
  };
  // clang-format on
  return def;
}

static ClassRegistrar registro({
    .name = "TnKuxDMKuxCfgCentroCusto",
    .kind = "DM",
    .create = fabrica<TnKuxDMKuxCfgCentroCusto>,
    .menus = {{.category = KuxPkPbMenu::Cadastros01_Contas40_CentroDeCustos,
               .caption = "Configuração do Centro de Custos",
               .index = 20,
               .modules = {Modulo::nKux}},
              {.category = KuxPkPbMenu::Cadastros01_Contas45_CentroDeCustos,
               .caption = "Configuração do Centro de Custos",
               .index = 25,
               .modules = {Modulo::Zuli}}},
});

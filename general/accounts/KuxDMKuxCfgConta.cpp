#include "KuxDMKuxCfgConta.h"
#include "KuxPkPbMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

static std::vector<ColumnDef> colunas() {
  std::vector<ColumnDef> c{
      {.name = "CODIGOCFGCONTA", .type = FieldType::FixedString, .size = 1, .required = true, .visible = false}};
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
                 .label = "Natureza do Grupo nr. " + g,
                 .hint = "Natureza do grupo número " + g + " (Devedor/Credor)",
                 .required = true,
                 .pickList = "Devedor=1;Credor=-1",
                 .control = ControlKind::Combo});
    c.push_back({.name = "TIPOGRUPO" + g,
                 .type = FieldType::SmallInt,
                 .label = "Tipo do Grupo nr. " + g,
                 .hint = "Tipo do grupo número " + g + " (Ativo/Passivo/Demonstrativo)",
                 .required = true,
                 .pickList = "Ativo=1;Passivo=2;Demonstrativo=3",
                 .control = ControlKind::Combo});
  }
  return c;
}

const RegisterDef& TnKuxDMKUXCFGCONTA::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "KUXCFGCONTA",
      .chave = "CODIGOCFGCONTA",
      .campos = colunas(),
      .ordem = "T_T.CODIGOCFGCONTA",
  };
  // clang-format on
  return def;
}

static ClassRegistrar registro({
    .name = "TnKuxDMKUXCFGCONTA",
    .kind = "DM",
    .create = fabrica<TnKuxDMKUXCFGCONTA>,
    .menus = {{.category = KuxPkPbMenu::Cadastros01_Contas40_CentroDeCustos,
               .caption = "Configuração do Plano de Contas",
               .index = 10,
               .modules = {Modulo::nKux}},
              {.category = KuxPkPbMenu::Cadastros01_Contas45_CentroDeCustos,
               .caption = "Configuração do Plano de Contas",
               .index = 10,
               .modules = {Modulo::Zuli}}},
});

/*
 * Gives the shared classification configuration its cost centre table, KUXCFGCENTROCUSTO, with a
 * mask and a nature for each group.
 */
#include "KuxDMKuxCfgCentroCusto.h"
#include "KuxPkPbMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TnKuxDMKuxCfgCentroCusto::Definicao() const {
  // tipoGrupo must agree with TemTipoGrupo, or the automatic fill would look for TIPOGRUPO fields
  // that this table does not define. The default nature 1 is Devedor; the fill then sets group 2
  // to -1, group 3 to 1 and so on, leaving group 1 as the user has it.
  static const RegisterDef def = Tabela({.tabela = "KUXCFGCENTROCUSTO",
                                         .chave = "CODIGOCFGCUSTO",
                                         .rotuloNatureza = "Natureza do Grupo %1",
                                         .dicaNatureza = "Informe a natureza do grupo %1 sendo Devedor ou Credor",
                                         .naturezaPadrao = 1,
                                         .tipoGrupo = false});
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

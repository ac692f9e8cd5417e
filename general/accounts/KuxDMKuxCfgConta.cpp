#include "KuxDMKuxCfgConta.h"
#include "KuxPkPbMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TnKuxDMKUXCFGCONTA::Definicao() const {
  static const RegisterDef def = Tabela({.tabela = "KUXCFGCONTA",
                                         .chave = "CODIGOCFGCONTA",
                                         .rotuloNatureza = "Natureza do Grupo nr. %1",
                                         .dicaNatureza = "Natureza do grupo número %1 (Devedor/Credor)",
                                         .naturezaPadrao = {},
                                         .tipoGrupo = true});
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

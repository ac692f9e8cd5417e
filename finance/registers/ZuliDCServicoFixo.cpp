/*
 * Builds the fixed services' lookup from their register's description, with fewer columns and
 * another link on the client, and registers it.
 */
#include "ZuliDCServicoFixo.h"
#include "ZuliDMServicoFixo.h"
#include "ZuliPkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TZuliDCServicoFixo::Definicao() const {
  // clang-format off
  static const RegisterDef def = [] {
    // The list names the columns the lookup does without. The loop below changes this local copy
    // by reference, so the register keeps its own client link. Assigning a whole LinkDef also
    // drops whatever else the old link carried, such as a filter.
    RegisterDef d = ConsultaDoCadastro(
        TZuliDMServicoFixo::Tabela(), "TZuliDMServicoFixo",
        {"COMPETULTIMOREAJUSTE", "COMPETANTERIORULTIMOREAJUSTE", "CODIGOMOEDA", "VALORANTERIORSERVICO",
         "PERIODOSERVICOFIXO", "COMPLDESCR", "OBSERVACAOSERVICOFIXO", "CODIGOUSUARIO", "DATAHORALCTO",
         "PODEDUPLICARSN", "ORIGEMDADO"});
    // The client is chosen among the clients, not the contracts.
    for (ColumnDef& c : d.campos)
      if (c.name == QLatin1String("CODIGOCLIENTE"))
        c.link = LinkDef{.lookupClass = "TZuliDCCliente", .keyFields = "CODIGOCLIENTE", .showDescription = true};
    return d;
  }();
  // clang-format on
  return def;
}

static const ClassRegistrar registro({
    .name = "TZuliDCServicoFixo",
    .kind = "DC",
    .create = fabrica<TZuliDCServicoFixo>,
    .menus = {{.category = ZuliPkMenu::Movimentos02_Faturamento03_Consultas00,
               .caption = "Serviço Fixo",
               .index = 13,
               .imageIndex = 0,
               .criarMenu = false,
               .modules = {Modulo::Zuli}}},
});

/*
 * Serves the invoices' tax rows as a lookup that takes its description from
 * TZuliDMServicoNotaImposto::Tabela, so the columns are maintained there.
 */
#include "ZuliDCServicoNotaImposto.h"
#include "ZuliDMServicoNotaImposto.h"
#include "ZuliPkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

// No column is named for exclusion. The static is initialised once, so Tabela is read on the first
// call and its result reused after that.
const RegisterDef& TZuliDCServicoNotaImposto::Definicao() const {
  // clang-format off
  static const RegisterDef def = ConsultaDoCadastro(TZuliDMServicoNotaImposto::Tabela(), "TZuliDMServicoNotaImposto", {});
  // clang-format on
  return def;
}

static const ClassRegistrar registro(ClasseOculta("TZuliDCServicoNotaImposto", "DC", fabrica<TZuliDCServicoNotaImposto>,
                                                  {.category = ZuliPkMenu::Movimentos02_Faturamento02_Consultas00,
                                                   .caption = "Impostos da Nota Fiscal",
                                                   .index = 12,
                                                   .imageIndex = 0,
                                                   .modules = {Modulo::Zuli}}));

/*
 * Offers the clients' cost-centre splits as a lookup derived from TZuliDMPESSOAFINCLIENTECUSTO, so
 * the register's table stays the single source of the columns.
 */
#include "ZuliDCPESSOAFINCLIENTECUSTO.h"
#include "ZuliDMPESSOAFINCLIENTECUSTO.h"
#include "ZuliPkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TZuliDCPESSOAFINCLIENTECUSTO::Definicao() const {
  // clang-format off
  static const RegisterDef def = [] {
    // The derived definition is returned as it comes; d is a local copy, so adjusting it would
    // affect this lookup and not the register.
    RegisterDef d = ConsultaDoCadastro(TZuliDMPESSOAFINCLIENTECUSTO::Tabela(), "TZuliDMPESSOAFINCLIENTECUSTO", {});
    return d;
  }();
  // clang-format on
  return def;
}

// Registered in the root movements category, during static initialization.
static const ClassRegistrar registro(ClasseOculta("TZuliDCPESSOAFINCLIENTECUSTO", "DC",
                                                  fabrica<TZuliDCPESSOAFINCLIENTECUSTO>,
                                                  {.category = ZuliPkMenu::Movimentos02_Raiz,
                                                   .caption = "Centro de Custos",
                                                   .index = 0,
                                                   .imageIndex = 0,
                                                   .modules = {Modulo::Zuli}}));

/*
 * Offers the contract services' cost splits as a lookup derived from TZuliDMSERVICOCONTRATOCUSTO,
 * so columns are changed in that register's table.
 */
#include "ZuliDCSERVICOCONTRATOCUSTO.h"
#include "ZuliDMSERVICOCONTRATOCUSTO.h"
#include "ZuliPkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TZuliDCSERVICOCONTRATOCUSTO::Definicao() const {
  // clang-format off
  static const RegisterDef def = [] {
    // The lambda runs once, when the static is initialized, and returns the derived definition
    // unaltered; every instance then shares it.
    RegisterDef d = ConsultaDoCadastro(TZuliDMSERVICOCONTRATOCUSTO::Tabela(), "TZuliDMSERVICOCONTRATOCUSTO", {});
    return d;
  }();
  // clang-format on
  return def;
}

// Shares category and index with the clients' cost-centre lookup, so the caption distinguishes
// them.
static const ClassRegistrar registro(ClasseOculta("TZuliDCSERVICOCONTRATOCUSTO", "DC",
                                                  fabrica<TZuliDCSERVICOCONTRATOCUSTO>,
                                                  {.category = ZuliPkMenu::Movimentos02_Raiz,
                                                   .caption = "Rateio Automático",
                                                   .index = 0,
                                                   .imageIndex = 0,
                                                   .modules = {Modulo::Zuli}}));

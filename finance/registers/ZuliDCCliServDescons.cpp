/*
 * Derives a lookup from the table of TZuliDMCliServDescons and registers it under the clients'
 * query menu category.
 */
#include "ZuliDCCliServDescons.h"
#include "ZuliDMCliServDescons.h"
#include "ZuliPkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TZuliDCCliServDescons::Definicao() const {
  // Runs once, on the first call; later calls return the same object, so changes to Tabela()
  // belong in the register class.
  static const RegisterDef def = ConsultaDoCadastro(TZuliDMCliServDescons::Tabela(), "TZuliDMCliServDescons", {});
  return def;
}

// Constructed during static initialization, before any lookup object is needed.
static const ClassRegistrar registro(ClasseOculta("TZuliDCCliServDescons", "DC", fabrica<TZuliDCCliServDescons>,
                                                  {.category = ZuliPkMenu::Cadastros01_Clientes20_Consultas00,
                                                   .caption = "Quantidades Serviços Desconsiderar",
                                                   .index = 16,
                                                   .imageIndex = 0,
                                                   .modules = {Modulo::Zuli}}));

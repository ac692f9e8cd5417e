/*
 * Offers the RPS ids of each batch as a lookup derived from the matching register, with IDTOTAL
 * passed along to the derivation.
 */
#include "ZuliDCLOTERPSAPITERCEIROS.h"
#include "ZuliDMLOTERPSAPITERCEIROS.h"
#include "ZuliPkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

TZuliDCLOTERPSAPITERCEIROS::TZuliDCLOTERPSAPITERCEIROS(QObject* parent) : TnDMLookup(parent) {}

// IDTOTAL is matched as text, so renaming that column in the register means changing it here too.
// The result is built once and shared.
const RegisterDef& TZuliDCLOTERPSAPITERCEIROS::Definicao() const {
  // clang-format off
  static const RegisterDef def = ConsultaDoCadastro(TZuliDMLOTERPSAPITERCEIROS::Tabela(), "TZuliDMLOTERPSAPITERCEIROS", {"IDTOTAL"});
  // clang-format on
  return def;
}

// Registration stores a factory; the definition waits for the first Definicao() call.
static const ClassRegistrar registro(ClasseOculta("TZuliDCLOTERPSAPITERCEIROS", "DC",
                                                  fabrica<TZuliDCLOTERPSAPITERCEIROS>,
                                                  {.category = ZuliPkMenu::Consultas03,
                                                   .caption = "RPSs de Lotes Emitidos Via API de Terceiros",
                                                   .index = 0,
                                                   .modules = {Modulo::Zuli}}));

/*
 * Offers the clients' gateway ids as a lookup whose definition is derived from the matching
 * register. Columns are therefore maintained in TZuliDMCLIENTEAPITERCEIROS::Tabela().
 */
#include "ZuliDCCLIENTEAPITERCEIROS.h"
#include "ZuliDMCLIENTEAPITERCEIROS.h"
#include "ZuliPkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

TZuliDCCLIENTEAPITERCEIROS::TZuliDCCLIENTEAPITERCEIROS(QObject* parent) : TnDMLookup(parent) {}

// The local static delays Tabela() until the first call, and the returned reference stays valid
// afterwards.
const RegisterDef& TZuliDCCLIENTEAPITERCEIROS::Definicao() const {
  // clang-format off
  static const RegisterDef def = ConsultaDoCadastro(TZuliDMCLIENTEAPITERCEIROS::Tabela(), "TZuliDMCLIENTEAPITERCEIROS");
  // clang-format on
  return def;
}

// The class name is plain text here, so renaming the class does not update it.
static const ClassRegistrar registro(ClasseOculta("TZuliDCCLIENTEAPITERCEIROS", "DC",
                                                  fabrica<TZuliDCCLIENTEAPITERCEIROS>,
                                                  {.category = ZuliPkMenu::Consultas03,
                                                   .caption = "Ids de Clientes - API de Terceiros",
                                                   .index = 0,
                                                   .modules = {Modulo::Zuli}}));

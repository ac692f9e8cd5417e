/*
 * Offers the offices' gateway ids as a lookup whose definition comes from the matching register. A
 * column changed in TZuliDMESCRITORIOAPITERCEIROS::Tabela() reaches this lookup through
 * ConsultaDoCadastro.
 */
#include "ZuliDCESCRITORIOAPITERCEIROS.h"
#include "ZuliDMESCRITORIOAPITERCEIROS.h"
#include "ZuliPkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

TZuliDCESCRITORIOAPITERCEIROS::TZuliDCESCRITORIOAPITERCEIROS(QObject* parent) : TnDMLookup(parent) {}

// Derived once per run, so a later change in what Tabela() returns would not be picked up.
const RegisterDef& TZuliDCESCRITORIOAPITERCEIROS::Definicao() const {
  // clang-format off
  static const RegisterDef def = ConsultaDoCadastro(TZuliDMESCRITORIOAPITERCEIROS::Tabela(), "TZuliDMESCRITORIOAPITERCEIROS");
  // clang-format on
  return def;
}

// Category, index and module match those of the clients' id lookup; the caption tells the two
// apart.
static const ClassRegistrar registro(ClasseOculta("TZuliDCESCRITORIOAPITERCEIROS", "DC",
                                                  fabrica<TZuliDCESCRITORIOAPITERCEIROS>,
                                                  {.category = ZuliPkMenu::Consultas03,
                                                   .caption = "Ids de Escritório - API de Terceiros",
                                                   .index = 0,
                                                   .modules = {Modulo::Zuli}}));

/*
 * Offers the IBPT rates as a lookup whose definition is derived from the matching register. The
 * register class owns the column list, and this class only adapts it for choosing a row.
 */
#include "ZuliDCLEITRANSPSERVICOALIQUOTA.h"
#include "ZuliDMLEITRANSPSERVICOALIQUOTA.h"
#include "ZuliPkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

TZuliDCLEITRANSPSERVICOALIQUOTA::TZuliDCLEITRANSPSERVICOALIQUOTA(QObject* parent) : TnDMLookup(parent) {}

// The static is filled on the first call and serves every instance, so callers may keep the
// reference.
const RegisterDef& TZuliDCLEITRANSPSERVICOALIQUOTA::Definicao() const {
  // clang-format off
  static const RegisterDef def = ConsultaDoCadastro(TZuliDMLEITRANSPSERVICOALIQUOTA::Tabela(), "TZuliDMLEITRANSPSERVICOALIQUOTA");
  // clang-format on
  return def;
}

// The text name and the factory's type must be changed together when the class is renamed.
static const ClassRegistrar registro(ClasseOculta("TZuliDCLEITRANSPSERVICOALIQUOTA", "DC",
                                                  fabrica<TZuliDCLEITRANSPSERVICOALIQUOTA>,
                                                  {.category = ZuliPkMenu::Cadastros01_Consultas00,
                                                   .caption = "Índices (%) IBPT-Lei Transparência",
                                                   .index = 10,
                                                   .modules = {Modulo::Zuli}}));

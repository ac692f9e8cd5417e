/*
 * Derives a lookup from the table of TZuliDMClienteServicoEscrit, so the blocked services have one
 * column list for both editing and choosing.
 */
#include "ZuliDCClienteServicoEscrit.h"
#include "ZuliDMClienteServicoEscrit.h"
#include "ZuliPkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

// The definition is computed on the first call and shared by all instances; it cannot depend on
// the state of one lookup.
const RegisterDef& TZuliDCClienteServicoEscrit::Definicao() const {
  // clang-format off
  static const RegisterDef def = ConsultaDoCadastro(TZuliDMClienteServicoEscrit::Tabela(), "TZuliDMClienteServicoEscrit", {});
  // clang-format on
  return def;
}

// The factory creates the object on request; registering it does not build the definition.
static const ClassRegistrar registro(ClasseOculta("TZuliDCClienteServicoEscrit", "DC",
                                                  fabrica<TZuliDCClienteServicoEscrit>,
                                                  {.category = ZuliPkMenu::Cadastros01_Clientes20_Consultas00,
                                                   .caption = "Bloquear Serviços",
                                                   .index = 15,
                                                   .imageIndex = 0,
                                                   .modules = {Modulo::Zuli}}));

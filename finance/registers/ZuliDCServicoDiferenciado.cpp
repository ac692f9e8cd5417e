/*
 * Gives the differentiated services a lookup whose description is derived from their register, so
 * a column is declared in one place for both.
 */
#include "ZuliDCServicoDiferenciado.h"
#include "ZuliDMServicoDiferenciado.h"
#include "ZuliPkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

// The exclusion list is empty, so no column is named to be left out. The result is computed on the
// first call and kept for later ones.
const RegisterDef& TZuliDCServicoDiferenciado::Definicao() const {
  // clang-format off
  static const RegisterDef def = ConsultaDoCadastro(TZuliDMServicoDiferenciado::Tabela(), "TZuliDMServicoDiferenciado", {});
  // clang-format on
  return def;
}

static const ClassRegistrar registro(ClasseOculta("TZuliDCServicoDiferenciado", "DC",
                                                  fabrica<TZuliDCServicoDiferenciado>,
                                                  {.category = ZuliPkMenu::Consultas03_Movimentos02,
                                                   .caption = "Serviços Diferenciados",
                                                   .index = 0,
                                                   .imageIndex = 0,
                                                   .modules = {Modulo::Zuli}}));

/*
 * Derives a lookup from the table of TZuliDMImpostoBaixa and registers it under the tax-control
 * query menu category.
 */
#include "ZuliDCImpostoBaixa.h"
#include "ZuliDMImpostoBaixa.h"
#include "ZuliPkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TZuliDCImpostoBaixa::Definicao() const {
  // Initialized once even if several threads make the first call together; the reference remains
  // valid for later callers.
  static const RegisterDef def = ConsultaDoCadastro(TZuliDMImpostoBaixa::Tabela(), "TZuliDMImpostoBaixa", {});
  return def;
}

static const ClassRegistrar registro(ClasseOculta("TZuliDCImpostoBaixa", "DC", fabrica<TZuliDCImpostoBaixa>,
                                                  {.category = ZuliPkMenu::Movimentos02_ControleImpostos03_Consultas00,
                                                   .caption = "Recebimentos Clientes",
                                                   .index = 11,
                                                   .modules = {Modulo::Zuli}}));

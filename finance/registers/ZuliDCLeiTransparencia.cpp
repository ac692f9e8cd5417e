/*
 * Offers the transparency-law texts as a lookup derived from TZuliDMLeiTransparencia, whose table
 * also feeds the variant that adds a kind column.
 */
#include "ZuliDCLeiTransparencia.h"
#include "ZuliDMLeiTransparencia.h"
#include "ZuliPkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

TZuliDCLeiTransparencia::TZuliDCLeiTransparencia(QObject* parent) : TnDMLookup(parent) {}

// Built once and returned by const reference, so that variant works on its own copy and leaves
// this one unchanged.
const RegisterDef& TZuliDCLeiTransparencia::Definicao() const {
  // clang-format off
  static const RegisterDef def = ConsultaDoCadastro(TZuliDMLeiTransparencia::Tabela(), "TZuliDMLeiTransparencia");
  // clang-format on
  return def;
}

// Shares its category and caption with that variant; only the class name differs.
static const ClassRegistrar registro(ClasseOculta("TZuliDCLeiTransparencia", "DC", fabrica<TZuliDCLeiTransparencia>,
                                                  {.category = ZuliPkMenu::Cadastros02_Servicos55_Consultas00,
                                                   .caption = "Lei Transparência",
                                                   .index = 0,
                                                   .modules = {Modulo::Zuli}}));

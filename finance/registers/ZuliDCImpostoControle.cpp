#include "ZuliDCImpostoControle.h"
#include "ZuliDMImpostoControle.h"
#include "ZuliPkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TZuliDCImpostoControle::Definicao() const {
  static const RegisterDef def = ConsultaDoCadastro(TZuliDMImpostoControle::Tabela(), "TZuliDMImpostoControle", {});
  return def;
}

static const ClassRegistrar registro(ClasseOculta("TZuliDCImpostoControle", "DC", fabrica<TZuliDCImpostoControle>,
                                                  {.category = ZuliPkMenu::Movimentos02_ControleImpostos01_Consultas00,
                                                   .caption = "Pagamentos Impostos",
                                                   .index = 10,
                                                   .modules = {Modulo::Zuli}}));

#include "KuxPkPbMenus.h"
#include "KuxRegrasConciliacao.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TnKuxDCKUXCBCOMPLEMENTOEX::Definicao() const {
  static const RegisterDef def =
      ConsultaDoCadastro(TnKuxDMKUXCBCOMPLEMENTOEX().Definicao(), QStringLiteral("TnKuxDMKUXCBCOMPLEMENTOEX"));
  return def;
}

static const ClassRegistrar registro{{
    .name = "TnKuxDCKUXCBCOMPLEMENTOEX",
    .kind = "DC",
    .create = fabrica<TnKuxDCKUXCBCOMPLEMENTOEX>,
    .menus = {{.category = KuxPkPbMenu::Cadastros01_ConciliacaoBancaria50,
               .caption = "Ligação Extrato",
               .index = 10,
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {Modulo::Zuli, Modulo::nKux}}},
    .dono = "TnKuxDMKUXCBCOMPLEMENTOEX",
}};

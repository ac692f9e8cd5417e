#include "KuxPkPbMenus.h"
#include "KuxRegrasConciliacao.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TnKuxDCKUXCBCOMPLEMENTOCX::Definicao() const {
  static const RegisterDef def =
      ConsultaDoCadastro(TnKuxDMKUXCBCOMPLEMENTOCX().Definicao(), QStringLiteral("TnKuxDMKUXCBCOMPLEMENTOCX"));
  return def;
}

static const ClassRegistrar registro{{
    .name = "TnKuxDCKUXCBCOMPLEMENTOCX",
    .kind = "DC",
    .create = fabrica<TnKuxDCKUXCBCOMPLEMENTOCX>,
    .menus = {{.category = KuxPkPbMenu::Cadastros01_ConciliacaoBancaria50,
               .caption = "Ligação Caixa",
               .index = 10,
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {Modulo::Zuli, Modulo::nKux}}},
    .dono = "TnKuxDMKUXCBCOMPLEMENTOCX",
}};

#include "KuxPkPbMenus.h"
#include "KuxRegrasConciliacao.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TnKuxDCKUXCBCOMPLEMENTO::Definicao() const {
  static const RegisterDef def =
      ConsultaDoCadastro(TnKuxDMKUXCBCOMPLEMENTO().Definicao(), QStringLiteral("TnKuxDMKUXCBCOMPLEMENTO"));
  return def;
}

static const ClassRegistrar registro{{
    .name = "TnKuxDCKUXCBCOMPLEMENTO",
    .kind = "DC",
    .create = fabrica<TnKuxDCKUXCBCOMPLEMENTO>,
    .menus = {{.category = KuxPkPbMenu::Cadastros01_ConciliacaoBancaria50,
               .caption = "Ligações Caixa/Extrato para Conciliação",
               .index = 40,
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {Modulo::Zuli, Modulo::nKux}}},
    .dono = "TnKuxDMKUXCBCOMPLEMENTO",
}};

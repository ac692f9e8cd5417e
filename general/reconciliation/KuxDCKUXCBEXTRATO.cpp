#include "KuxPkPbMenus.h"
#include "KuxRegrasConciliacao.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TnKuxDCKUXCBEXTRATO::Definicao() const {
  static const RegisterDef def =
      ConsultaDoCadastro(TnKuxDMKUXCBEXTRATO().Definicao(), QStringLiteral("TnKuxDMKUXCBEXTRATO"));
  return def;
}

static const ClassRegistrar registro{{
    .name = "TnKuxDCKUXCBEXTRATO",
    .kind = "DC",
    .create = fabrica<TnKuxDCKUXCBEXTRATO>,
    .menus = {{.category = KuxPkPbMenu::Cadastros01_ConciliacaoBancaria50,
               .caption = "Descrições Bancárias para Conciliação",
               .index = 10,
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {Modulo::Zuli, Modulo::nKux}}},
    .dono = "TnKuxDMKUXCBEXTRATO",
}};

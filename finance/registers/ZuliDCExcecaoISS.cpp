#include "ZuliDCExcecaoISS.h"
#include "ZuliDMExcecaoISS.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TZuliDCExcecaoISS::Definicao() const {
  // clang-format off
  static const RegisterDef def = [] {
    RegisterDef d = ConsultaDoCadastro(TZuliDMExcecaoISS::Tabela(), "TZuliDMExcecaoISS");
    for (ColumnDef& c : d.campos)
      if (c.name == QLatin1String("ALIQISS")) c.displayFormat = QStringLiteral("##0.00");
    return d;
  }();
  // clang-format on
  return def;
}

static const ClassRegistrar registro({
    .name = "TZuliDCExcecaoISS",
    .kind = "DC",
    .create = fabrica<TZuliDCExcecaoISS>,
    .menus = {{.category = Menu::Configuracoes10_Consultas00,
               .caption = "Exceções ISS",
               .index = 15,
               .imageIndex = 0,
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {Modulo::Zuli}}},
});

#include "ZuliDCLeiTransparencia.h"
#include "ZuliDMLeiTransparencia.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

TZuliDCLeiTransparencia::TZuliDCLeiTransparencia(QObject* parent) : TnDMLookup(parent) {}

const RegisterDef& TZuliDCLeiTransparencia::Definicao() const {
  // clang-format off
  static const RegisterDef def = ConsultaDoCadastro(TZuliDMLeiTransparencia::Tabela(), "TZuliDMLeiTransparencia");
  // clang-format on
  return def;
}

static const ClassRegistrar registro({
    .name = "TZuliDCLeiTransparencia",
    .kind = "DC",
    .create = fabrica<TZuliDCLeiTransparencia>,
    .menus = {{.category = Menu::Cadastros02_Servicos55_Consultas00,
               .caption = "Lei Transparência",
               .index = 0,
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {Modulo::Zuli}}},
});

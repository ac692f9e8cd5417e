#include "ZuliDCClienteGexo.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

TZuliDCClienteGexo::TZuliDCClienteGexo(QObject* parent)
    : TZuliDCCliente(parent), FConexao(nSQLConnectionConfigurada(QString::fromLatin1(SettingBanco))) {
  nDataSetProvider.setConexao(*FConexao);
}

static const ClassRegistrar registro({
    .name = "TZuliDCClienteGexo",
    .kind = "DC",
    .create = fabrica<TZuliDCClienteGexo>,
    .menus = {{.category = Menu::Cadastros01_Consultas00,
               .caption = "Clientes",
               .index = 13,
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {Modulo::Hiro}}},
    .dono = "THiroDMCliente",
});

/*
 * Reuses the TZuliDCCliente definition as it is and points its data set provider at a connection
 * this class owns.
 */
#include "ZuliDCClienteGexo.h"
#include "ZuliPkPbMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

TZuliDCClienteGexo::TZuliDCClienteGexo(QObject* parent)
    : TZuliDCCliente(parent), FConexao(nSQLConnectionConfigurada(QString::fromLatin1(SettingBanco))) {
  // The initialiser list has already filled FConexao, which is dereferenced here.
  nDataSetProvider.setConexao(*FConexao);
}

static const ClassRegistrar registro(ClasseOculta(
    "TZuliDCClienteGexo", "DC", fabrica<TZuliDCClienteGexo>,
    {.category = ZuliPkPbMenu::Cadastros01_Consultas00, .caption = "Clientes", .index = 13, .modules = {Modulo::Hiro}},
    "THiroDMCliente"));

/*
 * Stores pairs of account and cost centre, with the two codes together as the key, so a centre can
 * be listed once per account. It adds no validation of its own: what it asks of a row comes from
 * the definition and the base class. Its notifications are passed on to the observers of Sujeito.
 */
#include "KuxDMKuxContaRateioRestr.h"
#include "KuxPkPbMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

// clang-format off
static const RegisterDef definicao{
    .tabela = "KUXCONTARATEIORESTR",
    .chave = "CODIGOCONTA;CODIGOCENTROCUSTO",
    .campos = {{.name = "CODIGOCONTA", .type = FieldType::Integer, .dictionary = "CODIGOCONTA", .required = true,
                .visible = false, .link = LinkDef{.lookupClass = "TnKuxDCKUXCONTA", .keyFields = "CODIGOCONTA"}},
               {.name = "CODIGOCENTROCUSTO", .type = FieldType::LargeInt, .dictionary = "KUXCODIGOCENTROCUSTO",
                .required = true,
                .link = LinkDef{.lookupClass = "TnKuxDCKUXCENTROCUSTO", .keyFields = "CODIGOCENTROCUSTO"}}},
    .ordem = "T_T.CODIGOCONTA, T_T.CODIGOCENTROCUSTO",
};
// clang-format on

// The chart's observers hear of each post and delete.
TnKuxDMKUXCONTARATEIORESTR::TnKuxDMKUXCONTARATEIORESTR(QObject* parent) : TnDMClientDataSet(parent) {
  // The subject is a member of this instance, so observers have to attach to the instance whose
  // changes they follow.
  Notify.connect([this](TnDMClientDataSet&) { NotificarObservadores(Sujeito); });
}

const RegisterDef& TnKuxDMKUXCONTARATEIORESTR::Definicao() const { return definicao; }

// CODIGOCONTA is hidden in the definition because the page is registered under the chart's class,
// where the account is already on screen.
static const ClassRegistrar registro(ClasseOculta("TnKuxDMKUXCONTARATEIORESTR", "DM",
                                                  fabrica<TnKuxDMKUXCONTARATEIORESTR>,
                                                  {.category = KuxPkPbMenu::Cadastros01_Contas30_CentroDeCustos,
                                                   .caption = "Restrição de Contas",
                                                   .index = 99,
                                                   .modules = {Modulo::Zuli, Modulo::nKux, Modulo::Wemo, Modulo::Lavo}},
                                                  "TnKuxDMKUXCONTA"));

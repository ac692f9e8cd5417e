/*
 * Registers accounts in a one-column table where the account is the whole key, so each can be
 * listed once. ValidarDado looks up the account's type in KUXCONTA and refuses an analytic one,
 * and each notification of the register is passed on to the observers of Sujeito.
 */
#include "KuxDMKuxContaRateioAutor.h"
#include "KuxPkPbMenus.h"

#include <platform/finance/texts.h>
#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;
using kux::TKuxMensagens;

// clang-format off
static const RegisterDef definicao{
    .tabela = "KUXCONTARATEIOAUTOR",
    .chave = "CODIGOCONTA",
    .campos = {{.name = "CODIGOCONTA", .type = FieldType::Integer, .dictionary = "CODIGOCONTA", .required = true,
                .link = LinkDef{.lookupClass = "TnKuxDCKUXCONTA", .keyFields = "CODIGOCONTA"}}},
    .ordem = "T_T.CODIGOCONTA",
};
// clang-format on

// The chart's observers hear of each post and delete.
TnKuxDMKuxContaRateioAutor::TnKuxDMKuxContaRateioAutor(QObject* parent) : TnDMClientDataSet(parent) {
  Notify.connect([this](TnDMClientDataSet&) { NotificarObservadores(Sujeito); });
}

const RegisterDef& TnKuxDMKuxContaRateioAutor::Definicao() const { return definicao; }

void TnKuxDMKuxContaRateioAutor::ValidarDado() {
  TnDMClientDataSet::ValidarDado();
  const QVariant tipo = nDMSQLDataSet().PegarValorCampo(QStringLiteral("KUXCONTA"), QStringLiteral("TIPOCONTA"),
                                                        QStringLiteral("CODIGOCONTA = ?"),
                                                        {nClientDataSet.field(QStringLiteral("CODIGOCONTA")).value()});
  // Type 2 marks an analytic account, which takes entries itself and groups nothing. The error is
  // tied to CODIGOCONTA, the field the user has to change.
  if (tipo.toInt() == 2) throw EnField(QStringLiteral("CODIGOCONTA"), TKuxMensagens::RelContaCenCustoValConta());
}

// The same class appears under two menu categories, one for nKux and one for Zuli, each with its
// own index; only the nKux entry turns controlaDireito off.
static ClassRegistrar registro({
    .name = "TnKuxDMKuxContaRateioAutor",
    .kind = "DM",
    .create = fabrica<TnKuxDMKuxContaRateioAutor>,
    .menus = {{.category = KuxPkPbMenu::Cadastros01_Contas30_CentroDeCustos,
               .caption = "Contas com Rateio",
               .index = 25,
               .controlaDireito = false,
               .modules = {Modulo::nKux}},
              {.category = KuxPkPbMenu::Cadastros01_Contas45_CentroDeCustos,
               .caption = "Contas com Rateio",
               .index = 20,
               .modules = {Modulo::Zuli}}},
});

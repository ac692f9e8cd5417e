#include "KuxDialogosConciliacao.h"

#include "KuxPkPbMenus.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/finance/functions.h>
#include <platform/finance/texts.h>
#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;
using kux::TKuxMensagens;

namespace {

Decimal valorDe(const TnpqParamItem& p) { return Decimal::tryParseBr(p.GetAsString().trimmed()).value_or(Decimal()); }

}  // namespace

// ---- Conciliação Caixa Parcial --------------------------------------------

void TnKuxDPConciliacaoBancariaParcial::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  params.AddParam({.alias = "pCodigoEscrit", .kind = TnTipoParam::ntpInteiro, .position = 0, .visible = false});
  params.AddParam(
      {.alias = "pCodigoCaixa", .caption = "Caixa", .kind = TnTipoParam::ntpInteiro, .position = 1, .enabled = false});
  params.AddParam({.alias = "pValorCaixa",
                   .caption = "Valor Caixa",
                   .kind = TnTipoParam::ntpDecimal,
                   .position = 2,
                   .dictionary = "DICVALOR",
                   .enabled = false});
  params.AddParam({.alias = "pValorConciliado",
                   .caption = "Valor Conciliado",
                   .kind = TnTipoParam::ntpDecimal,
                   .position = 3,
                   .group = "( - )",
                   .dictionary = "DICVALOR",
                   .enabled = false});
  params.AddParam({.alias = "pValorConciliar",
                   .caption = "Valor Conciliar",
                   .kind = TnTipoParam::ntpDecimal,
                   .position = 4,
                   .dictionary = "DICVALOR",
                   .required = true});
  params.AddParam({.alias = "pSaldo",
                   .caption = "Saldo",
                   .kind = TnTipoParam::ntpDecimal,
                   .position = 5,
                   .group = "( = )",
                   .dictionary = "DICVALOR",
                   .enabled = false});
}

void TnKuxDPConciliacaoBancariaParcial::AtualizarSaldo() {
  const Decimal saldo =
      valorDe(Param("pValorCaixa")) - valorDe(Param("pValorConciliado")) - valorDe(Param("pValorConciliar"));
  Param("pSaldo").SetAsDecimal(saldo);
}

void TnKuxDPConciliacaoBancariaParcial::npqPowerParamParamChange(TnpqParamItem& item) {
  if (item.alias() == QLatin1String("pValorConciliar")) AtualizarSaldo();
}

void TnKuxDPConciliacaoBancariaParcial::ValidarDado() {
  TnDMPowerParam::ValidarDado();
  if (valorDe(Param("pValorConciliado")) + valorDe(Param("pValorConciliar")) > valorDe(Param("pValorCaixa")))
    throw EnParam(QStringLiteral("pValorConciliar"),
                  QStringLiteral("Valor a ser conciliado não pode ser superior ao valor do caixa, verifique!"));
}

static const ClassRegistrar registro{{
    .name = "TnKuxDPConciliacaoBancariaParcial",
    .kind = "DP",
    .create = fabrica<TnKuxDPConciliacaoBancariaParcial>,
    .menus = {{.category = KuxPkPbMenu::Movimentos02_AreaDeTrabalho,
               .caption = "Conciliação Caixa Parcial",
               .index = 15,
               .separador = true,
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {Modulo::Zuli, Modulo::nKux}}},
    .dono = "TnKuxDPConciliacaoBancaria",
}};

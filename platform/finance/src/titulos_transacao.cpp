/*
 * Prepares a read-only parameter grid set to execute when it opens, and adds to the parameters
 * configured by the base class one hidden parameter, pCodigoEscrit, which stays off the visible
 * form.
 */
#include <platform/finance/titulos_transacao.h>

using namespace platform;

namespace kux {

TnKuxDPTitulosTransacao::TnKuxDPTitulosTransacao(QObject* parent) : TnDMPowerParamGrid(parent) {
  FNaoCriarTrans = true;
  SetDBGridReadOnly(true);
  SetExecutarAoAbrir(true);
}

void TnKuxDPTitulosTransacao::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParamGrid::ConfigurarParametros(params);
  params.AddParam({.alias = "pCodigoEscrit",
                   .caption = "Empresa",
                   .kind = TnTipoParam::ntpOculto,
                   .position = 0,
                   .dictionary = "CodigoEscrit",
                   .visible = false});
}

}  // namespace kux

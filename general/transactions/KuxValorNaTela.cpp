#include "KuxValorNaTela.h"

using platform::Decimal;

namespace KuxPkPbFuncoes {

Decimal ValorNaTela(const kux::TConta& c) {
  const bool titulo = c.Titulo && c.Titulo->Tipo != kux::TipoTituloFaturamento;
  return (titulo ? c.ValorConta + c.ValorDesconto : c.ValorConta) + c.ValorTroco;
}

void GravarValorDaTela(kux::TConta& c, const Decimal& valor) {
  const bool titulo = c.Titulo && c.Titulo->Tipo != kux::TipoTituloFaturamento;
  // The change goes back to the client: only the rest settles the title.
  c.SetValorConta((titulo ? valor - c.ValorDesconto : valor) - c.ValorTroco);
}

}  // namespace KuxPkPbFuncoes

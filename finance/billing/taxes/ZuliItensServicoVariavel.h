#pragma once
// Gives each variable-service link row the invoice number and item sequence
// of the item that billed it, by the office's service-detail mode.
#include <platform/dataset.h>

#include <functional>

namespace zuli::faturamento {

// `servicoVariavel`: CODIGOCLIENTE, CODIGOSERVICOESCRIT, CODIGOSERVICOORIGINAL,
// DATASERVVAR, SEQSERVVAR, VALORUNITSERVNOTAITEM, NUMERONS, SEQSERVNOTAITEM;
// its index is left in the mode's order. `itens`: the same keys plus
// FIXOVARIAVEL, NUMERONS, SEQSERVNOTAITEM. Modes other than 1, 2, 3 assign nothing;
// `porItem` is called before each item is looked at (the run's progress).
void AtualizarItensServicoVariavel(platform::Dataset& servicoVariavel, platform::Dataset& itens, int modoDetalhe,
                                   const std::function<void()>& porItem = {});

}  // namespace zuli::faturamento

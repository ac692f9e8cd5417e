#pragma once
// A line's value as the transaction screens show and take it.
#include <platform/finance_model.h>

namespace KuxPkPbFuncoes {

// A title line's value as the screens show it, the part of the title it
// settles; the model keeps what is paid toward the title, that part less the
// discount. Any other line shows its value as it is. A billing receipt's
// change is shown in the value typed and kept out of the value received.
// Discount and change must be set before GravarValorDaTela.
platform::Decimal ValorNaTela(const kux::TConta& c);
void GravarValorDaTela(kux::TConta& c, const platform::Decimal& valor);

}  // namespace KuxPkPbFuncoes

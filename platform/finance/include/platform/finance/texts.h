#pragma once
// The model's user texts live with the framework's message texts, so that
// registers which do not link the model can raise them too.
#include <platform/messages.h>

namespace kux {
using platform::TKuxListDescricao;
using platform::TKuxMensagens;
using platform::TKuxPercentual;
}  // namespace kux

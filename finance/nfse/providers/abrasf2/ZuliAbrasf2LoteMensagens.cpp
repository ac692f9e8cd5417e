// Texts of the ABRASF 2.0x providers that send the whole range in one batch.
#include <platform/messages.h>

namespace {

const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSProvLoteEmitido", "O lote RPS nº %d foi recebido com sucesso pelo site da prefeitura. "},
};

}  // namespace

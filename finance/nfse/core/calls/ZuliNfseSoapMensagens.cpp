// Texts of the NFS-e SOAP calls.
#include <platform/messages.h>

namespace {

// TEnviadorLoteRPSPR0094 looks these up by id. %s takes the number as the answer wrote it; the
// tests compare the first two texts literally.
const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSNfseRespostaIlegivel", "A resposta da prefeitura não é um retorno de envio de lote RPS reconhecido."},
    {"ZuliSNfseRespostaSemProtocolo",
     "A resposta da prefeitura não traz mensagens nem o protocolo de recebimento: o lote RPS não pode ser dado como "
     "recebido."},
    {"ZuliSNfseNumeroLoteInvalido", "A resposta da prefeitura traz um número de lote RPS inválido: %s"},
};

}  // namespace

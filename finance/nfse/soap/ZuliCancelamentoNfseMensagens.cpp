// Texts of the NFS-e cancellation calls.
#include <platform/messages.h>

namespace {

// Callers fetch these by key through Vdconsts::text, as the IssWeb and Conam cancellers do, and
// each %s takes one argument in order, so a key or its placeholders can only change together with
// its callers.
const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSCancelarObjSemNumeroNfse", "RPS nº %s série %s não possui o número de NFS-e informado no complemento"},
    {"ZuliSCancelarObjSemCancelador", "Nenhum objeto de cancelamento do provedor foi informado."},
    {"ZuliSCancelarObjRpsInvalido", "O número do RPS \"%s\" não é um número inteiro."},
    {"ZuliSCancelarSenhaSemTls",
     "O endereço de cancelamento \"%s\" não usa https: a senha do escritório não é enviada sem conexão segura."},
    {"ZuliSCancelarRespostaIlegivel", "A resposta da prefeitura não pôde ser lida: %s"},
};

}  // namespace

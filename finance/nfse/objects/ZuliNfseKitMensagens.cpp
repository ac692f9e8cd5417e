// Texts of the providers' shared exchange path.
#include <platform/messages.h>

namespace {

// Nothing here reads this constant again: constructing it during static initialization is what
// hands over the texts. The keys and the order of the %s marks form a contract with the callers.
// In ZuliSNfseKitRespostaIlegivel the file comes first, while ZuliSNfseKitFalhaServico has the
// refusal first and the file second, so swapping marks would compile and still mislead the user.
// Adjacent literals are joined as they stand, hence the blank that ends each broken line.
const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSNfseKitSemConfiguracao", "O escritório não tem configuração de NFS-e: informe-a antes de enviar."},
    {"ZuliSNfseKitSemElemento", "o elemento \"%s\" não veio na resposta"},
    {"ZuliSNfseKitRespostaIlegivel",
     "A resposta do serviço da prefeitura não pôde ser lida; veja o arquivo %s (%s). Nada foi gravado."},
    {"ZuliSNfseKitFalhaServico", "O serviço da prefeitura recusou o pedido: %s. Veja o arquivo %s. Nada foi gravado."},
    {"ZuliSNfseKitSemHttps",
     "O endereço \"%s\" da configuração de NFS-e (%s) não é seguro: informe um endereço https, pois o pedido leva "
     "a senha do usuário."},
    {"ZuliSNfseKitJsonSemHttps",
     "O endereço \"%s\" do serviço de NFS-e não é seguro ou não foi informado: informe um endereço https."},
    {"ZuliSNfseKitToken",
     "O serviço de NFS-e não deu o token de acesso (veja o arquivo %s): nada foi enviado. Verifique o endereço do "
     "serviço e tente novamente."},
    {"ZuliSNfseKitNumeroInvalido", "O número de NFS-e \"%s\" da resposta do serviço não é um número inteiro."},
    {"ZuliSNfseKitRpsInvalido", "O número de RPS \"%s\" da resposta do serviço não é um número inteiro."},
    {"ZuliSNfseTinusSemCertificado",
     "Para gerar a assinatura do lote RPS, é necessário escolher um certificado digital"},
    {"ZuliSNfsePublicaLoteNaoRecebido", "Lote não recebido"},
    {"ZuliSNfsePublicaLoteNaoProcessado", "Lote ainda não processado"},
};

}  // namespace

// Texts of the process providers' shared layer.
#include <platform/messages.h>

namespace {

// Callers fill the placeholders by position, so an edited text must keep their order and kind.
// ZuliSProvEnvioIndisponivel takes the system as an integer, then the client's registered name:
// for system 59 the text says "NFS-e 59" and ends with that name in parentheses.
// ZuliSProvEnvioFalhou takes only the caught error's message. Texts are looked up by key, so
// renaming one means changing its callers too.
const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSProvEnvioIndisponivel",
     "Envio de lote RPS do sistema de NFS-e %d não está disponível nesta instalação (%s)."},
    {"ZuliSProvEnvioFalhou", "O envio do lote RPS não foi concluído: %s"},
    {"ZuliSProvNamespaceAusente",
     "A chave \"%s\" não está preenchida na configuração de NFS-e do escritório %d: informe o namespace publicado "
     "pelo fornecedor do sistema da prefeitura."},
    {"ZuliSProvForaLatin1",
     "RPS %s: o elemento %s contém o caractere \"%s\", que a codificação ISO-8859-1 do arquivo não representa."},
    {"ZuliSProvForaLatin1Lote",
     "Lote RPS: o elemento %s contém o caractere \"%s\", que a codificação ISO-8859-1 do arquivo não representa."},
    {"ZuliSProvEnderecoVazio",
     "A chave \"%s\" não está preenchida na configuração de NFS-e do escritório: informe o endereço do serviço da "
     "prefeitura."},
    {"ZuliSProvRespostaNaoReconhecida", "Resposta não reconhecida."},
    {"ZuliSProvOutroLote",
     "A prefeitura respondeu com o lote %s; o protocolo foi registrado para o lote %d, que foi o enviado."},
    {"ZuliSProvNfseIncompleta", "A NFS-e do RPS %s veio sem número ou código de verificação."},
    {"ZuliSProvArquivoNaoGravado", "O arquivo \"%s\" não pôde ser gravado: %s"},
};

}  // namespace

// Texts of the NFS-e cancellation routines.
#include <platform/messages.h>

namespace {

// Registers the message templates of the cancellation routines, each under a key that the routines
// give to Vdconsts::text. The object sits at namespace scope, so its constructor does the
// registering and no routine has to call it. Keys are plain strings, so the compiler can't catch
// one that is renamed here but not at its callers. The %s and %d places are filled with the values
// a call passes, so their number, order and kind must agree with it: the unreadable-answer text
// has one %s, and its callers pass the parser's error message.
const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSCancNotaRespostaIlegivel", "A resposta da prefeitura não pôde ser lida: %s"},
    {"ZuliSCancNotaSemCfgNfse", "O escritório não possui configuração de NFSe."},
    {"ZuliSCancNotaAcesseSite", "Você precisará acessar o site da prefeitura para cancelar as seguintes NFSe: "},
    {"ZuliSCancNotaSemConexao", "Não foi possível conectar ao sistema da prefeitura."},
    {"ZuliSCancNotaDsfNaoEnviado", "O pedido de cancelamento não foi enviado à prefeitura:"},
    {"ZuliSCancNotaSemConexaoTente",
     "Não foi possível conectar ao sistema da prefeitura. Verifique sua conexão ou tente novamente mais tarde."},
    {"ZuliSCancNotaNaoEfetuado", "Não foi possível efetuar o cancelamento da NFSe nº ."},
    {"ZuliSCancNotaSemMotivo", "a prefeitura não informou o motivo."},
    {"ZuliSCancNotaSemNumeroNfse", "%d nota(s) não está(ão) vinculada(s) a um número de NFSe."},
    {"ZuliSCancNotaConsulteLote",
     "Por favor, efetue a consulta do lote RPS que contém estas notas ou informe os números de NFSe nos seus "
     "respectivos complementos de nota."},
    {"ZuliSCancNotaDsfErroDesconhecido",
     "Ocorreu um erro desconhecido na tentativa de cancelar a NFSe relativo ao RPS %s %s. Por favor tente novamente"},
    {"ZuliSCancNotaRetornoNaoGravado", "A resposta da prefeitura não pôde ser guardada em %s. %s"},
    {"ZuliSCancNotaArquivoNaoGravado", "Não foi possível gravar o arquivo %s: %s"},
    {"ZuliSCancNotaParentOk", "NFSe cancelada(s) com sucesso"},
    {"ZuliSCancNotaParentFalha", "NFSe não puderam ser canceladas"},
    {"ZuliSCancNotaIpmSemEletron",
     "Para realizar o cancelamento das NFSe, você deve executar e logar no sistema Eletron."},
    {"ZuliSCancNotaIpmNaoProcessada",
     "Solicitação de cancelamento da NFSe nº %s ainda não foi processada pelo sistema da prefeitura. Tente novamente "
     "mais tarde."},
    {"ZuliSCancNotaIpmErroDesconhecido",
     "Ocorreu um erro desconhecido durante o processamento da solicitação de cancelamento da NFSe nº %s. Tente "
     "novamente mais tarde."},
    {"ZuliSCancNotaIpmCancelada", "NFSe nº %s (RPS \"%s %s\") foi cancelado pelo sistema da prefeitura com sucesso."},
    {"ZuliSCancNotaIpmProblemas", "Houveram problemas ao tentar cancelar a NFSe nº %s"},
    {"ZuliSCancNotaIpmConsulte", "Para mais informações consulte o arquivo %s"},
};

}  // namespace

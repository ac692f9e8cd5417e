// Texts of the older systems' batch queries.
#include <platform/messages.h>

namespace {

const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSConsultaLegadoConfirmou", "A consulta confirmou a geração de %d NFSe a partir do lote selecionado."},
    {"ZuliSConsultaIpmNaoProcessado", "RPS \"%s %d\" ainda não foram processados pelo sistema da prefeitura:"},
    {"ZuliSConsultaIpmProblema",
     "RPS \"%s %d\" apresentou problemas ao ser processado pelo sistema da prefeitura. NFSe não gerada"},
    {"ZuliSConsultaIpmGerada", "NFSe nº %s gerada pelo sistema da prefeitura com sucesso"},
    {"ZuliSConsultaIpmRps", "RPS %s %d"},
    {"ZuliSConsultaIpmIlegivel",
     "O arquivo de retorno \"%s\" do RPS %d não pôde ser lido (%s): nenhuma NFSe do lote foi gravada."},
    {"ZuliSConsultaSemUrlAmbiente",
     "Não encontrada configuração de webservice para URLAmbiente, acesse: Cadastros \\ NFSe / Configuração de "
     "Sistema NFSe"},
    {"ZuliSConsultaSemUrl",
     "Não encontrada configuração de webservice para %s, acesse: Cadastros \\ NFSe / Configuração de Sistema NFSe"},
    {"ZuliSConsultaDsfRps", "RPS %s, Série %s: "},
    {"ZuliSConsultaLegIlegivel",
     "A resposta do sistema da prefeitura não pôde ser lida (%s). Nada foi gravado. Consulte o arquivo: %s"},
    {"ZuliSConsultaLegInvalida",
     "A resposta do sistema da prefeitura não tem o elemento esperado (%s). Nada foi gravado. Consulte o arquivo: %s"},
    {"ZuliSConsultaLegFalhaSoap",
     "O sistema da prefeitura respondeu com uma falha (%s). Nada foi gravado. Consulte o arquivo: %s"},
    {"ZuliSConsultaBethaSemConexao",
     "Não foi possível conectar ao sistema da prefeitura. Você precisará acessar o site da prefeitura para consultar "
     "o lote RPS selecionado. O protocolo é: %s."},
    {"ZuliSConsultaBethaNenhuma",
     "Nenhuma nota foi gerada a partir do lote RPS selecionado. O lote pode não ter sido recebido/processado até o "
     "momento."},
    {"ZuliSConsultaLegTenteMaisTarde", "Tente novamente mais tarde"},
    {"ZuliSConsultaNcSemEstab", "Escritório precisa estar vinculado a uma empresa/filial."},
    {"ZuliSConsultaNcSemProtocolo", "Lote RPS Informado não está vinculado a nenhum protocolo de recebimento."},
    {"ZuliSConsultaNcErroDesconhecido", "Erro Desconhecido"},
    {"ZuliSConsultaNcArquivo", "Para mais informações, consulte o arquivo "},
    {"ZuliSConsultaNcNaoProcessado", "Lote RPS nº %d ainda não foi processado pelo sistema da prefeitura."},
    {"ZuliSConsultaNcSituacao", "Situação do lote RPS no sistema da prefeitura: %d."},
    {"ZuliSConsultaArquivoRetorno", "Para maiores informações, consulte o arquivo de retorno: "},
};

}  // namespace

// Texts of the readers of the batch-query answers.
#include <platform/messages.h>

namespace {

// The two "Problemas" texts are headlines for TRetornoWS::mensagem; the unreadable and try-later
// texts go to the mensagens list below them. In the confirmation %d takes the count of invoices
// read, which the caller casts to int to match the placeholder.
const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSConsultaSituacaoProblemas", "Ocorreram problemas durante a consulta da situação do lote RPS."},
    {"ZuliSConsultaSituacaoIlegivel",
     "A resposta da consulta da situação do lote RPS não traz a situação do lote nem mensagens de retorno."},
    {"ZuliSConsultaLoteProblemas", "A consulta do lote detectou problemas durante o processamento do lote RPS."},
    {"ZuliSConsultaLoteConfirmou", "A consulta do lote confirmou a geração de %d NFSe a partir do lote informado. "},
    {"ZuliSConsultaTenteMaisTarde",
     "A consulta não conseguiu obter no momento informações sobre problemas no processamento do lote. Por favor "
     "tente mais tarde."},
    {"ZuliSConsultaRespostaIlegivel",
     "A resposta da prefeitura não contém o elemento ConsultarLoteRpsResposta: a consulta do lote não pôde ser lida."},
};

}  // namespace

// Texts of the bank return: the reading of its files and the settlement of its titles.
#include <platform/messages.h>

static const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSRetornoLinha", "Arquivo de retorno recusado, linha %s: %s Nenhum título foi baixado."},
    {"ZuliSRetornoAbrir", "Não foi possível abrir o arquivo de retorno %s: %s"},
    {"ZuliSRetornoVazio", "O arquivo de retorno %s está vazio."},
    {"ZuliSRetornoTamanho", "a linha tem %s caracteres, o leiaute exige %s."},
    {"ZuliSRetornoCampo", "o campo %s (posições %s a %s) não é numérico: \"%s\"."},
    {"ZuliSRetornoBancoInvalido", "Arquivo Inválido!"},
    {"ZuliSRetornoDepoisTrailer", "há registros depois do trailer (tipo 9)."},
    {"ZuliSRetornoClasseAusente", "O leiaute de retorno %s (%s) não está disponível nesta instalação."},
    {"ZuliSRetornoContaNaoLocalizada",
     "Nenhuma conta caixa localizada para o banco %s, agência %s e conta %s, verifique!"},
    {"ZuliSRetornoCedenteNaoLocalizado", "Nenhuma conta caixa localizada para o código cedente %s, verifique!"},
    {"ZuliSRetornoNaoLocalizado", "Título não localizado (Nosso Número %s)."},
    {"ZuliSRetornoDuplicado",
     "O Nosso Número %s pertence a mais de uma conta a receber (%s): nenhuma delas foi baixada."},
    {"ZuliSRetornoSemData", "Nosso Número %s sem data de pagamento válida: informe a Data Baixa."},
    {"ZuliSRetornoSemValor", "Nosso Número %s sem valor pago."},
    {"ZuliSRetornoOcorrencia", "Ocorrência %s: não é liquidação."},
    {"ZuliSRetornoBaixado", "Recebido"},
    {"ZuliSRetornoNaoAberta", "Conta a receber não está em aberto"},
    {"ZuliSRetornoJaRecebido", "Já recebido anteriormente"},
    {"ZuliSRetornoSemPlanoSit", "Conta a receber sem Plano Despesa/Receita"},
    {"ZuliSRetornoChaveEmUso", "Recebimento em conflito com outro do mesmo documento"},
    {"ZuliSRetornoErroGravacao", "Erro ao gravar o recebimento"},
    {"ZuliSRetornoNaoIntegra",
     "Configuração Escritório %s, definida para não integrar recebimentos. Para importar o arquivo de retorno "
     "bancário, informe sim no campo Integrar Recebimentos e informe as Contas do Plano de Despesas e Receitas."},
    {"ZuliSRetornoLeiauteInvalido", "O parâmetro Leiaute (%s) não é um leiaute de retorno disponível."},
    {"ZuliSRetornoEmitirRelatorio", "Deseja emitir relatório do arquivo de retorno?"},
};

// Texts of the CNAB 240 remittances and returns.
#include <platform/messages.h>

static const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSCnab240NaoCabe", "%s: o campo %s não cabe nas %s posições do arquivo de remessa."},
    {"ZuliSCnab240Tamanho", "%s: registro de %s posições em vez de %s."},
    {"ZuliSCnab240ParametroInteiro", "O parâmetro %s deve ser um número inteiro (informado: \"%s\")."},
    {"ZuliSCnab240Data", "O parâmetro Data (\"%s\") não é uma data válida."},
    {"ZuliSCnab240ContaCaixa", "A conta caixa %s não foi encontrada."},
    {"ZuliSCnab240Gravar", "Não foi possível gravar o arquivo de remessa %s."},
    {"ZuliSCnab240SemRegistros", "Não possui registros!"},
    {"ZuliSCnab240USemT", "segmento U sem o segmento T do seu título."},
    {"ZuliSCnab240ContaNaoConfigurada",
     "Verifique se o Banco: %s / Agência: %s / Conta: %s do arquivo estão configurados em Cadastros/Conta Caixa. Os "
     "retornos com esses dados foram ignorados."},
    {"ZuliSCnab240Ocorrencia",
     "O parâmetro Identificação da Ocorrência deve ser 01, 02, 06, 09, 18 ou 19 (informado: \"%s\")."},
    {"ZuliSCnab240ContaSemCaixa", "Conta do arquivo sem Conta Caixa (Banco %s / Agência %s / Conta %s)."},
    {"ZuliSBB250Ler",
     "O arquivo de 250 posições não possui o método ler pois este é o mesmo  do arquivo de 240 posições, utilize o 240 "
     "para leitura do retorno."},
    {"ZuliSBB250SemEspacoMensagem",
     "Título %s: Existem lançamentos que não foram gerados com a mensagem do campo 'Mensagem Boleto' por falta de "
     "espaços."},
    {"ZuliSBB250ServicoNaoEnviado",
     "Título %s: o serviço \"%s\" não coube no detalhamento do pagador (máximo de 8 linhas) e não foi enviado."},
    {"ZuliSBB250ImpostosNaoEnviados",
     "Título %s: a linha \"%s\" não coube no detalhamento do pagador (máximo de 8 linhas) e não foi enviada."},
    {"ZuliSGerarRemessaNossoNumero", "A conta %s não tem Nosso Número e não foi incluída na remessa."},
    {"ZuliSRemessaConvenio", "A conta não tem número de convênio informado."},
    {"ZuliSRemessaConvenioRemessa", "A conta não tem convênio de remessa informado."},
};

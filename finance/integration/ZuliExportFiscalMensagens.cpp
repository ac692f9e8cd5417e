// Texts of the finance-to-fiscal export.
#include <platform/messages.h>

// Registers the texts of the finance-to-fiscal export under their keys in one static object, built
// during the program's static initialisation, so no call is needed to set the table up. Callers
// name a key to Vdconsts::text and pass the values in the order of the placeholders:
// ZuliSFiscalNaturezaNaoExiste, for instance, gets company, establishment and CFOP for its three
// %s. A reworded text must therefore keep the number and order of its placeholders. Keys are plain
// strings that the compiler does not check against their callers, so a renamed key has to be
// renamed at each place that asks for it.
static const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSFiscalNaturezaInvalida", "Natureza inválida para este tipo de operação!"},
    {"ZuliSFiscalPeriodoInvertido", "A Data Inicial é posterior à Data Final."},
    {"ZuliSFiscalSemEstab", "É necessário configurar Empresa/Filial para o Escritório!"},
    {"ZuliSFiscalSemNotas", "Não foram encontradas notas fiscais neste escritório/período!"},
    {"ZuliSFiscalClientesSemEndereco",
     "Foram encontrados clientes sem endereço padrão cadastrado, suas notas fiscais não foram integradas. Efetue a "
     "correção em: Cadastros / Pessoas "},
    {"ZuliSFiscalSemSeletorCst", "O seletor de CST do módulo fiscal não está disponível."},
    {"ZuliSFiscalCriarPasta", "A Pasta da Nota informada não existe, deseja criar?"},
    {"ZuliSFiscalPastaNaoCriada", "A Pasta Destino \"%s\" não existe: nenhum arquivo foi gerado."},
    {"ZuliSFiscalPastaFalhou", "Não foi possível criar a Pasta Destino \"%s\"."},
    {"ZuliSFiscalArquivosNaoGerados", "Os arquivos não puderam ser gerados!"},
    {"ZuliSFiscalMensagemOriginal", "Mensagem original: "},
    {"ZuliSFiscalArquivoEmUso", "O arquivo \"%s\" não pôde ser substituído."},
    {"ZuliSFiscalArquivosGerados", "Arquivos gerados com sucesso!"},
    {"ZuliSFiscalLiquidoNegativo", "Nota %s deixada de fora: valor líquido negativo (%s)."},
    {"ZuliSFiscalNotaRecusada", "Nota %s não exportada: %s"},
    {"ZuliSFiscalCampoLongo", "o campo %s (%s) não cabe em %d posições."},
    {"ZuliSFiscalValorNegativo", "o campo %s não pode ser negativo (%s)."},
    {"ZuliSFiscalNaturezaNaoExiste", "Natureza não existente no destino! \r\nEmpresa: %s\r\nFilial: %s\r\nCFOP: %s"},
    {"ZuliSFiscalPessoaSemEndereco",
     "Pessoa %s - %s sem endereço padrão cadastrado, corrija para prosseguir, acesse: Cadastros / Pessoas"},
    {"ZuliSFiscalProcessoCancelado", "Processo cancelado! Não foi possível criar os registros no banco de dados."},
    {"ZuliSFiscalGeradosSaidas", "Registros gerados nas saídas: "},
    {"ZuliSFiscalGeradosEntradas", "Registros gerados nas entradas: "},
    {"ZuliSFiscalRegistrosComErro", "Alguns registros não foram gravados devido a erros, verificar!"},
    {"ZuliSFiscalNadaGravado", "Nenhum lançamento foi gravado: a integração foi desfeita por inteiro."},
};

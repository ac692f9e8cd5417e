// Texts of the remittance run and the posting of a return's receipts.
#include <platform/messages.h>

// Pairs each message key with its Portuguese text in one file-local object built during static
// initialization, so no other file's static initializer can count on these texts being there yet.
// Code asks for a text by its key, a plain string the compiler doesn't check, so a key renamed
// here must be renamed at its callers too. The %s marks carry no names, so their order is part of
// the contract: ZuliSMudouDeContaCaixa takes the document, the account it leaves, then the account
// it enters, and ZuliSRemessaValorLembrado takes five values.
static const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSRemessaSemRecebimentos",
     "O cadastro de recebimentos (%s) não está disponível: nenhum recebimento do retorno foi lançado."},
    {"ZuliSRemessaSemPlano",
     "A Conta Receber com Escritório = %s e Documento = %s, não possui Plano Despesa/Receita informado!"},
    {"ZuliSRemessaNossoNumeroEmUso",
     "O Nosso Número %s já está em uso na Conta Caixa %s (documento %s). Informe outro Nosso Número Inicial."},
    {"ZuliSRemessaSemTitulos", "Nenhum título foi selecionado para a remessa: o arquivo não foi gerado."},
    {"ZuliSRemessaNossoNumeroZero", "O parâmetro Nosso Número Inicial deve ser maior que zero."},
    {"ZuliSOutraContaCaixa", "Documento %s deixado de fora: o seu Nosso Número é da Conta Caixa %s."},
    {"ZuliSMudouDeContaCaixa", "Documento %s passa da Conta Caixa %s para a Conta Caixa %s."},
    {"ZuliSCaixaContaBanco", "Conta não encontrada ou sem banco informado."},
    {"ZuliSCaixaContaLayout", "Layout de remessa não suportado para o banco da conta."},
    {"ZuliSGerarRemessaNossoNumero", "A conta %s não tem Nosso Número e não foi incluída na remessa."},
    {"ZuliSRemessaBoletoEmitido", "O boleto deste título já foi emitido. Deseja enviá-lo na remessa mesmo assim?"},
    {"ZuliSRemessaBoletoNaoEmitido", "Títulos sem boleto emitido não são enviados na remessa:"},
    {"ZuliSRemessaConvenio", "A conta não tem número de convênio informado."},
    {"ZuliSRemessaConvenioRemessa", "A conta não tem convênio de remessa informado."},
    {"ZuliSRemessaImpRelatorio", "Deseja imprimir o relatório da remessa?"},
    {"ZuliSRemessaValorLembrado", "Leiaute %s: %s = %s, lembrado da última remessa deste leiaute (%s=%s)."},
};

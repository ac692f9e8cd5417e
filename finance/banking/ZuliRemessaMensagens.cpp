// Texts of the remittance run and the posting of a return's receipts.
#include <platform/messages.h>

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
};

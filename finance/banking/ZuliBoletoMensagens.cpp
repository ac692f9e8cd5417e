// Texts of the graphic boleto (the banks' rules, the boleto service and the
// boleto print keep theirs in the financial model).
#include <platform/messages.h>

// Built when the library's static objects are, before a screen can ask for a text. The first
// string of each pair is the key and must stay as it is; the wording may change, but the number
// and order of the %s must keep matching the arguments given. ZuliSBoletoInicioEmUso, for one,
// takes four: number, account, last number and new start. In ZuliSBoletoNaoImpresso the inserted
// reason is followed by another sentence, so it has to bring its own full stop.
static const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSBoletoSemNossoNumero",
     "Documento %s: sem Nosso Número; informe o Primeiro Nosso Número para numerá-lo. Nenhum boleto foi gerado."},
    {"ZuliSBoletoInicioEmUso",
     "O Primeiro Nosso Número %s já foi dado na conta caixa %s, que vai até %s: os boletos são numerados a partir "
     "de %s."},
    {"ZuliSBoletoRecusados", "Não foi possível gerar os Boletos abaixo."},
    {"ZuliSBoletoExcluirAntigos",
     "Para gerar os boletos com esta conta bancária, por favor exclua os antigos em "
     "Movimentos/Financeiro/Excluir Boletos."},
    {"ZuliSBoletoLeiaute", "Conta informada não confere com o banco do Leiaute!!"},
    {"ZuliSBoletoNaoImpresso",
     "Os boletos foram gerados e gravados nas contas a receber, mas não foram impressos: %s Imprima-os pelo "
     "relatório Boleto Bancário Gráfico."},
};

// Texts of the pre-printed boleto run.
static const platform::Vdconsts::RegistroMensagens mensagensPreImpresso{
    {"ZuliSPreImpressoSemNumero", "Informe o Primeiro Nosso Número (1 ou mais): 0 significa \"sem número\"."},
    {"ZuliSPreImpressoNumeroUsado",
     "O Nosso Número %s do documento %s já é usado pelo documento %s na conta caixa %s; informe outro Primeiro "
     "Nosso Número. Nenhum boleto foi gerado."},
    {"ZuliSPreImpressoSemConta", "A conta caixa %s não foi encontrada."},
    {"ZuliSPreImpressoNaoImpresso",
     "Os boletos foram numerados e gravados nas contas a receber, mas não foram impressos: %s"},
};

#include <platform/messages.h>

// Texts the billing run raises, added to the catalogue when the library is loaded.
// The users' billing period is also the maintenance processes' text: each part
// that raises a text declares it, with the same words, so that either stands alone.
static const platform::Vdconsts::RegistroMensagens mensagens{
    {"SekoSDataLctoForaDoLimiteUsu", "Data do lançamento fora do período permitido ao usuário: de %s a %s."},
    {"ZuliSGIVDataIniMaior", "A data inicial não pode ser posterior à data final."},
    {"ZuliSGerNotaHonBalanco", "O serviço de honorário de balanço não pode estar marcado como honorário por salário."},
    {"ZuliSGerNotaSeqNumInicial",
     "O número inicial informado é maior que o próximo número da sequência de notas. Deseja usar o número "
     "informado?"},
    {"ZuliSGerNotaServHonBalanco",
     "O serviço de honorário de balanço consta entre os serviços fixos ou variáveis desta geração."},
    {"ZuliSPeriodoFatUsuNaoEspecificado", "Período de faturamento dos usuários não especificado no escritório."},
    {"ZuliSServicoContratoDiaVctoNF", "Contrato com vencimento fixo sem dia de vencimento informado."},
    {"ZuliSServicoNotaDataMaior", "Existe nota fiscal do escritório com data posterior à data de emissão informada."},
};

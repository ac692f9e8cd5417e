#include <platform/messages.h>

// Texts the selection and the billing registers raise, added to the catalogue
// when the library is loaded. The period checks are also the maintenance
// processes': each part that raises a text declares it, with the same words.
static const platform::Vdconsts::RegistroMensagens mensagens{
    {"SekoSPeriodoCtbFinalInvalido", "Data final do período inválida."},
    {"SekoSPeriodoCtbInicialInvalido", "Data inicial do período inválida."},
    {"SekoSPeriodoSelecaoInvalido", "Período inválido: a data inicial é posterior à data final."},
    {"ZuliSClienteBaixado", "O cliente tem data de baixa no contrato de serviços. Deseja continuar?"},
    {"ZuliSChaveImpostoControleNull", "Informe o imposto do controle."},
    {"ZuliSClienteServicoEscrit", "Este serviço está bloqueado para o cliente."},
    {"ZuliSDataApuracao", "A data final da apuração não pode ser anterior à data inicial."},
    {"ZuliSDataVCtoImposto", "A data de vencimento do imposto não pode ser anterior ao fim da apuração."},
    {"ZuliSImpostoPago", "Este imposto já está totalmente pago."},
    {"ZuliSServicoContratoDiaVcto", "O dia de vencimento deve ser de 1 a 31, ou 98 ou 99."},
    {"ZuliSServicoFixo", "A competência inicial não pode ser posterior à competência final."},
};

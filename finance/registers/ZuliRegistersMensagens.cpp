#include <platform/messages.h>

// Texts the selection and the billing registers raise, added to the catalogue
// when the library is loaded. The period checks are also the maintenance
// processes': each part that raises a text declares it, with the same words.
static const platform::Vdconsts::RegistroMensagens mensagens{
    {"SekoSPeriodoCtbFinalInvalido", "Data final do período inválida."},
    {"SekoSPeriodoCtbInicialInvalido", "Data inicial do período inválida."},
    {"SekoSPeriodoSelecaoInvalido", "Período inválido: a data inicial é posterior à data final."},
    {"ZuliSClienteBaixado", "O cliente tem data de baixa no contrato de serviços. Deseja continuar?"},
    {"ZuliSChaveImpostoControleNull", "Informe a chave do controle de impostos."},
    {"ZuliSClienteServicoEscrit", "Este serviço está bloqueado para o cliente."},
    {"ZuliSDataApuracao", "A data inicial de apuração não pode ser posterior à data final de apuração."},
    {"ZuliSDataVCtoImposto", "A data de vencimento não pode anteceder a data final de apuração."},
    {"ZuliSImpostoPago", "Este imposto já está totalmente pago."},
    {"ZuliSServicoContratoDiaVcto", "O dia de vencimento deve ser de 1 a 31, ou 98 ou 99."},
    {"ZuliSServicoFixo", "A competência inicial não pode ser posterior à competência final."},
};

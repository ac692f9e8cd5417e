#include <platform/messages.h>

// Texts the receivables and the cash accounts raise, added to the catalogue when
// the library is loaded.
static const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSCaixaPlanoSintetico", "A conta do plano de contas deve ser analítica."},
    {"ZuliSDataVctoDataEmiss", "A data de vencimento não pode ser anterior à data de emissão."},
    {"ZuliSGrupoPlanoCaixaContaNaoExistente", "Grupo do plano de contas não configurado."},
    {"ZuliSTipoGrupoPlanoCaixaConta", "O grupo %s do plano de contas não é do tipo Ativo."},
};

#include <platform/messages.h>

// Texts the receivables and the cash accounts raise, added to the catalogue when
// the library is loaded.
static const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSCaixaPlanoSintetico", "A conta do plano de contas deve ser analítica."},
    {"ZuliSDataVctoDataEmiss", "A data de vencimento não pode ser anterior à data de emissão."},
    {"ZuliSGrupoPlanoCaixaContaNaoExistente", "Grupo do plano de contas não configurado."},
    {"ZuliSTipoGrupoPlanoCaixaConta", "O grupo %s do plano de contas não é do tipo Ativo."},
    {"ZuliSCodigoServicoEscritDev", "O serviço de devolução deve ser do tipo \"Troco/Crédito Mês Anterior\"."},
    {"ZuliSContaPagarReceberEstaPaga", "Esta conta já está totalmente paga."},
    {"ZuliSDctoNaoPodeSerNulo", "O número do documento deve ser informado."},
    {"ZuliSExclusaoServicoVariavel", "O serviço variável já foi faturado em nota fiscal e não pode ser excluído."},
    {"ZuliSRecebimentoMenorEmissao", "A data do recebimento não pode ser anterior à data de emissão da conta."},
    {"ZuliSSitAntecipacaoErrada", "Tipo de antecipação inválido para conta de %s."},
};

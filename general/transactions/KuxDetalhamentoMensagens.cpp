#include <platform/messages.h>

// Texts of the line's companions: detailing, cost-centre split and cheques.
static const platform::Vdconsts::RegistroMensagens mensagens{
    {"KuxSReplicarHistorico", "Deseja replicar o histórico para os dos demais títulos?"},
    {"KuxSJurosMenorQueNegociacao", "Os juros não podem ser menores que os juros negociados do título."},
    {"KuxSMultaMenorQueNegociacao", "A multa não pode ser menor que a multa negociada do título."},
    {"KuxSDescontoMenorQueNegociacao", "O desconto não pode ser menor que o desconto negociado do título."},
    {"KuxSInformeDataDevTroco", "Informe a data de devolução do troco (Data Dev. Troco)."},
    {"KuxSRemoverRateio", "Deseja remover o rateio de centro de custo?"},
    {"KuxSCodigoCentroCustoInvalido", "Informe o centro de custo do rateio."},
    {"KuxSCentroCustoNaoPermitido", "Centro de custo não permitido para a conta %s (restrição de rateio da conta)."},
    {"KuxSContaBancNaoLocalizada", "Conta bancária não localizada para o titular informado."},
    {"KuxSAgenciaNaoLocalizada", "Agência não localizada."},
    {"KuxSExcluirRegistroAtual", "Deseja excluir o registro atual?"},
    {"KuxSTotalChequesDifere", "O total dos cheques difere do total da conta, verifique!"},
    {"KuxSCompanheiroSemTela",
     "%s abre só pela tela da transação, sobre uma das suas linhas. Sem tela, use --run TnKuxDPTransacao "
     "pCodigoEscrit=N pCodigoAcerto=N pDataOper=dd/mm/aaaa, que mostra as linhas com seus encargos, cheques e "
     "rateios."},
    {"KuxSChequeMovimentadoPosterior",
     "Não é possível manipular o cheque pois está sendo movimentado em transação posterior: "},
};

#include <platform/messages.h>

// Texts of the office's financial settings, the opening balances, the
// zeroings and the reconciliation of prior entries.
static const platform::Vdconsts::RegistroMensagens mensagens{
    {"KuxSCfgFinLancamentosAnteriores",
     "Existem lançamentos anteriores a nova data, favor excluir os mesmos ou informar outra data."},
    {"KuxSCfgFinConfirmaImplantacao",
     "Existem contas com implantação de saldos, a data da implantação será modificada. Confirma alteração?"},
    {"KuxSCfgFinSemCotacao",
     "Não é possível atualizar os lançamentos de implantação de saldo. \r\nNão há cotações na data %s para as "
     "moedas: \r\n%s\r\n\r\nFavor cadastrar, acesse o menu: Cadastros \\ Tabelas / Cotações das Moedas"},
    {"KuxSCfgFinImplantacaoAtualizada", "Data da implantação de saldo atualizada com sucesso."},
    {"KuxSImplantarSemConfiguracao",
     "É necessário fazer a configuração da empresa.\r\nAcesse: Configurações / Gerais da Empresa"},
    {"KuxSImplantarInserir", "Não é permitido inserir registros."},
    {"KuxSImplantarSintetica", "Não é permitido inserir saldo inicial em contas sintéticas!"},
    {"KuxSImplantarNegativo", "O saldo inicial não pode ser negativo: informe o valor e a natureza do saldo."},
    {"KuxSImplantarNatureza", "Informe a natureza do saldo inicial da conta %s."},
    {"KuxSImplantarRemover", "Deseja remover o saldo inicial?"},
    {"KuxSImplantarHistorico", "Implantação de Saldo"},
    {"KuxSImplantarGravado", "Saldos iniciais gravados."},
    {"KuxSImplantarSemCotacao",
     "Erro nos lançamentos das contas: %s\r\nNão há cotações na data %s para as moedas: %s\r\nFavor cadastrar, "
     "acesse o menu: Cadastros \\ Tabelas / Cotações das Moedas"},
    {"KuxSZeramentoSemConfiguracao",
     "É necessário fazer a configuração do zeramento.\r\nAcesse: Configurações \\ Zeramento / Configuração"},
    {"KuxSZeramentoConfirma", "Deseja continuar com o zeramento para esta Data Base?"},
    {"KuxSZeramentoGerConfirmaCancelar", "Deseja continuar com o cancelamento do zeramento para esta Data Base?"},
    {"KuxSZeramentoJaRealizado", "Não houve lançamentos para o zeramento. Verifique se o zeramento já foi realizado."},
    {"KuxSZeramentoContrapartida", "A conta de contrapartida não pode pertencer a um grupo que será zerado!"},
    {"KuxSZeramentoSemGrupos", "Não há grupos configurados para o zeramento!"},
    {"KuxSZeramentoSemLancamentos", "Não houve lançamentos para o zeramento. "},
    {"KuxSZeramentoSucesso", "Zeramento com sucesso! Foram criados %d lançamentos automáticos."},
    {"KuxSZeramentoGerSucesso", "Zeramento com sucesso! Foram criados %d  lançamentos automáticos."},
    {"KuxSZeramentoNaoEncontrado", "Não foram encontrados lançamentos de zeramento nesta data."},
    {"KuxSZeramentoCancelado", "Foram cancelados %d lançamentos de zeramento."},
    {"KuxSZeramentoGerAntesInicio", "Data Base é menor que a data incial de utilização do financeiro. Verifique!"},
    {"KuxSConciliarContaSintetica", "Conta selecionada é sintética, verifique!"},
    {"KuxSConciliarGravado", "%d lançamentos conciliados."},
};

// Texts of the invoice cancellation and deletion, and of its NFS-e loop.
#include <platform/messages.h>

namespace {

const platform::Vdconsts::RegistroMensagens mensagens{
    {"ZuliSCancNotaSelecaoInvalida", "%s: seleção inválida \"%s\". Informe números e faixas, como 10;12-15."},
    {"ZuliSCancNotaOperacaoInvalida", "Informe a Operação: Cancelar, Excluir ou Cancelar NFSe/RPS."},
    {"ZuliSCancNotaProtocolados",
     "Atenção, estes débitos já foram protocolados! Com a limpeza todos os respectivos protocolos serão "
     "cancelados, deseja continuar?"},
    {"ZuliSCancNotaCanceladaUsuario", "Operação cancelada pelo usuário!"},
    {"ZuliSCancNotaErroTransacao", "Erro ao tentar remover transação!"},
    {"ZuliSCancNotaTransacaoRecusada", "Erro ao tentar remover a transação Nº %d."},
    {"ZuliSCancNotaTransacaoRemovida", "A Transação Nº %d foi removida com o cancelamento dos cheques selecionados!"},
    {"ZuliSCancNotaComRecebimento", "%d Nota Fiscal não %s, existe recebimento para a mesma!"},
    {"ZuliSCancNotasComRecebimento", "%d Notas Fiscais não %s, existem recebimentos para as mesmas!"},
    {"ZuliSCancNotaAnteriorRecebida", "%d Nota Fiscal não excluída por ser anterior a última recebida!"},
    {"ZuliSCancNotasAnterioresRecebida", "%d Notas Fiscais não excluídas por serem anteriores a última recebida!"},
    {"ZuliSCancNotaPosterior", "%d Nota Fiscal não excluída, existe nota posterior na série!"},
    {"ZuliSCancNotasPosteriores", "%d Notas Fiscais não excluídas, existem notas posteriores na série!"},
    {"ZuliSCancNotaNenhuma", "Nenhuma Nota Fiscal foi %s!"},
    {"ZuliSCancNotaProcessada", "%d Nota Fiscal %s"},
    {"ZuliSCancNotasProcessadas", "%d Notas Fiscais %s"},
    {"ZuliSCancNotaSistemaSemCancelamento", "Operação não disponível para o sistema NFSe associado a este escritório."},
    {"ZuliSCancNotaInformeNumero", "Informe o número da nota fiscal!"},
    {"ZuliSCancNotaNumeroUnico",
     "Informe em Número uma única nota fiscal: este sistema de NFS-e cancela uma nota por vez."},
    {"ZuliSCancNotaSemComplemento",
     "A nota %s série %s não possui complemento, favor acessar o menu Arquivos \\ Consulta lote RPS e realize a "
     "consulta da NFS-e para carregamento dos dados."},
    {"ZuliSCancNotaNfseCanceladas", "%d NFSe cancelada(s) com sucesso."},
    {"ZuliSCancNotaAtencaoFiscal",
     "ATENÇÃO: O cancelamento definitivo dessa NFS-e requer aprovação do fiscal da prefeitura. Acesse o site da "
     "prefeitura para monitorar o status da nota."},
    {"ZuliSCancNotaPrefixoNfse", "Não foi possível excluir a NFSe relativa ao RPS Nº %s; Série %s: "},
    {"ZuliSCancNotaNfseNaoCancelada", "Não foi possível excluir a NFSe %s: %s"},
    {"ZuliSCancNotaArquivoGravado", "Arquivo gravado: %s"},
    {"ZuliSCancNotaConsulteArquivo", "Para mais informações, consulte o arquivo %s"},
    {"ZuliSCancNotaRpsSemNfse", "RPS não possui Número de NFSe. Por favor, confira o complemento do RPS."},
    {"ZuliSCancNotaNfseNaoPuderam", "%d NFSe não puderam ser canceladas."},
    {"ZuliSConsequenciasCancelamentoExclusao",
     "Atenção: o cancelamento ou a exclusão das notas não pode ser desfeito e atinge as contas a receber "
     "geradas por elas. Deseja continuar?"},
};

}  // namespace

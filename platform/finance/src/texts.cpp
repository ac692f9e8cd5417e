#include <platform/finance/texts.h>

namespace kux {

QString TKuxMensagens::AgruparItensInversaTipoOperacao() {
  return QStringLiteral("Os itens agrupados devem ter tipos de operação inversos.");
}
QString TKuxMensagens::AgruparItensMesmoTipoOperacao() {
  return QStringLiteral("Não é possível agrupar itens do mesmo tipo de operação.");
}
QString TKuxMensagens::CentroCustoAnalitica() { return QStringLiteral("O centro de custo deve ser analítico."); }
QString TKuxMensagens::ClienteFornecedorNaoLocalizada() { return QStringLiteral("Cliente/fornecedor não localizado."); }
QString TKuxMensagens::ConfiguracaoBoletoNaoLocalizada() {
  return QStringLiteral("Configuração de boleto não localizada.");
}
QString TKuxMensagens::ConfiguracaoNaoLocalizada() { return QStringLiteral("Configuração não localizada."); }
QString TKuxMensagens::ContaAnalitica() { return QStringLiteral("A conta deve ser analítica."); }
QString TKuxMensagens::ContaNaoLocalizada() { return QStringLiteral("Conta não localizada."); }
QString TKuxMensagens::ContaPlanoNaoPossuiContaBancaria() {
  return QStringLiteral("A conta do plano de contas não tem conta bancária vinculada.");
}
QString TKuxMensagens::ContaSelecionadaJaEstaVinculada(const QString& codigoConta) {
  return QStringLiteral("A conta selecionada já está vinculada à conta %1.").arg(codigoConta);
}
QString TKuxMensagens::ContaSemRateio() { return QStringLiteral("A conta não aceita rateio por centro de custo."); }
QString TKuxMensagens::DataLctoMenorVcto() {
  return QStringLiteral("A data de vencimento não pode ser anterior à data do lançamento.");
}
QString TKuxMensagens::DataMenorQueInicialControleCaixa() {
  return QStringLiteral("A data é anterior à data inicial do controle de caixa.");
}
QString TKuxMensagens::DescricaoBancariaJaExiste() { return QStringLiteral("Descrição bancária já cadastrada."); }
QString TKuxMensagens::ExtratoApenasUmLcto() { return QStringLiteral("Selecione apenas um lançamento do extrato."); }
QString TKuxMensagens::HistoricoNaoLocalizado() { return QStringLiteral("Histórico não localizado."); }
QString TKuxMensagens::MoedaSemCotacao(const QString& moeda, const QDate& data) {
  return QStringLiteral("A moeda %1 não tem cotação em %2.").arg(moeda, data.toString(QStringLiteral("dd/MM/yyyy")));
}
QString TKuxMensagens::MovimentacaoInversaExtrato() {
  return QStringLiteral("A movimentação deve ser inversa à do lançamento do extrato.");
}
QString TKuxMensagens::NaoEhNegociacao() { return QStringLiteral("O código informado não é de uma negociação."); }
QString TKuxMensagens::NaoEhTransacao() { return QStringLiteral("O código informado não é de uma transação."); }
QString TKuxMensagens::NaoPodeTrocarValor() {
  return QStringLiteral("O valor não pode ser alterado: o título já tem pagamentos.");
}
QString TKuxMensagens::NegociacaoNaoLocalizada() { return QStringLiteral("Negociação não localizada."); }
QString TKuxMensagens::NumeroDeParcelasMaiorQueZero() {
  return QStringLiteral("O número de parcelas deve ser maior que zero.");
}
QString TKuxMensagens::PrazoEntreParcelasMaiorQueZero() {
  return QStringLiteral("O prazo entre as parcelas deve ser maior que zero.");
}
QString TKuxMensagens::RelContaCenCustoValConta() {
  return QStringLiteral("Relação de contas com valor rateado por centro de custo");
}
QString TKuxMensagens::StatusNaoPodeSerIgual() {
  return QStringLiteral("A nova situação não pode ser igual à situação atual.");
}
QString TKuxMensagens::TipoContaSintetica() { return QStringLiteral("Conta sintética não pode receber lançamentos."); }
QString TKuxMensagens::TipoLancamentoNaoDevePossuirItensCaixa() {
  return QStringLiteral("Este tipo de lançamento não deve ter itens de caixa.");
}
QString TKuxMensagens::TipoLancamentoNaoPossuiCaixa() {
  return QStringLiteral("Este tipo de lançamento não movimenta caixa.");
}
QString TKuxMensagens::TransacaoNaoLocalizada() { return QStringLiteral("Transação não localizada."); }
QString TKuxMensagens::TrocarModalidadeContaComLcto() {
  return QStringLiteral("A modalidade da conta não pode ser alterada: a conta tem lançamentos.");
}
QString TKuxMensagens::TrocarTipoCentroCustoComLcto() {
  return QStringLiteral("O tipo do centro de custo não pode ser alterado: o centro de custo tem lançamentos.");
}
QString TKuxMensagens::TrocarTipoContaComLcto() {
  return QStringLiteral("O tipo da conta não pode ser alterado: a conta tem lançamentos.");
}
QString TKuxMensagens::ValorCaixaDiferenteValorExtrato() {
  return QStringLiteral("O valor do caixa é diferente do valor do extrato.");
}
QString TKuxMensagens::ZeroNegativoTitulo() { return QStringLiteral("O valor do título deve ser maior que zero."); }

QString TKuxPercentual::MaximoPercentual() { return QStringLiteral("O percentual total não pode passar de 100%."); }

QString TKuxListDescricao::PegarSituacaoDoc(int situacao) {
  switch (situacao) {
    case 0:
      return QStringLiteral("Aberta (local)");
    case 1:
      return QStringLiteral("Aberto");
    case 2:
      return QStringLiteral("Parcial");
    case 3:
      return QStringLiteral("Quitado");
    case 4:
      return QStringLiteral("Negociado");
    case 5:
      return QStringLiteral("Cancelado");
    default:
      return QString();
  }
}

QString TKuxMensagens::UsuarioSemDireito(int acao, int operacao) {
  static const char* const acoes[] = {"consultar", "incluir", "alterar", "excluir"};
  const QString a = acao >= 0 && acao <= 3 ? QString::fromLatin1(acoes[acao]) : QString::number(acao);
  const QString o = TKuxListDescricao::DescricaoFinalidadeAcertoExtenso(operacao);
  return QStringLiteral("Usuário sem direito de %1 transações de %2.")
      .arg(a, o.isEmpty() ? QString::number(operacao) : o.toLower());
}

QString TKuxListDescricao::DescricaoFinalidadeAcerto(int finalidade) {
  switch (finalidade) {
    case 1:
      return QStringLiteral("Receber");
    case 2:
      return QStringLiteral("Pagar");
    case 3:
      return QStringLiteral("Movimentar");
    default:
      return QString();
  }
}

QString TKuxListDescricao::DescricaoFinalidadeAcertoExtenso(int finalidade) {
  switch (finalidade) {
    case 1:
      return QStringLiteral("Recebimento");
    case 2:
      return QStringLiteral("Pagamento");
    case 3:
      return QStringLiteral("Movimentação");
    default:
      return QString();
  }
}

QString TKuxListDescricao::SiglaGerarContabilizacao(int codigo) {
  static const char* const siglas[] = {"CR", "CP", "RE", "PG", "TR", "FA", "VE", "IN", "NE"};
  return codigo >= 0 && codigo <= 8 ? QString::fromLatin1(siglas[codigo]) : QString();
}

QString TKuxListDescricao::DescricaoModalidadeConta(int modalidade) {
  switch (modalidade) {
    case 0:
      return QStringLiteral("Não se aplica");
    case 1:
      return QStringLiteral("Conta Caixa");
    case 2:
      return QStringLiteral("Conta Cheque Pré-Datado");
    case 3:
      return QStringLiteral("Conta Cheque");
    case 4:
      return QStringLiteral("Conta Bancária");
    case 5:
      return QStringLiteral("Conta Moeda");
    default:
      return QString();
  }
}

QString TKuxMensagens::ZeroNegativo() { return QStringLiteral("O valor deve ser maior que zero."); }
QString TKuxMensagens::ContaMaiorQueTitulo() {
  return QStringLiteral("O valor informado é maior que o saldo em aberto do título.");
}
QString TKuxMensagens::TituloNaoLocalizado() { return QStringLiteral("Título não localizado."); }
QString TKuxMensagens::RateioMaiorLimite() {
  return QStringLiteral("A soma do rateio por centro de custo não pode passar do valor da conta.");
}
QString TKuxMensagens::CentroCustoJaCadastrado() { return QStringLiteral("Centro de custo já informado no rateio."); }
QString TKuxMensagens::CodigoCentroCustoNaoLocalizado() { return QStringLiteral("Centro de custo não localizado."); }
QString TKuxMensagens::TransacaoDesbalanceada(const QString& diferenca) {
  return QStringLiteral("Transação desbalanceada: diferença de %1 entre origens e destinos.").arg(diferenca);
}
QString TKuxMensagens::TransacaoBloqueada() {
  return QStringLiteral("Transação integrada de outro módulo: só pode ser alterada ou excluída no módulo de origem.");
}
QString TKuxMensagens::TransacaoSemOrigemDestino() {
  return QStringLiteral("Informe ao menos uma conta de origem e uma de destino.");
}
QString TKuxMensagens::TransacaoAlteradaOutroUsuario() {
  return QStringLiteral("A transação foi alterada por outro usuário depois de aberta. Abra-a de novo.");
}
QString TKuxMensagens::TituloRepetido() { return QStringLiteral("O mesmo título foi informado em mais de uma conta."); }

QString TKuxMensagens::ChequesDiferemConta() { return QStringLiteral("A soma dos cheques difere do valor da conta."); }
QString TKuxMensagens::ChequeAlteradoOutroUsuario(int numeroCheque) {
  return QStringLiteral("O cheque %1 foi movimentado por outro usuário. Atualize a lista de cheques.")
      .arg(numeroCheque);
}
QString TKuxMensagens::ChequeMovimentadoDepois(int numeroCheque, int codigoAcerto) {
  return codigoAcerto > 0 ? QStringLiteral("O cheque %1 foi movimentado depois pela transação Nº %2.")
                                .arg(numeroCheque)
                                .arg(codigoAcerto)
                          : QStringLiteral("O cheque %1 foi movimentado depois por uma compensação.").arg(numeroCheque);
}

}  // namespace kux

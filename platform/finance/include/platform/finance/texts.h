#pragma once
// User texts of the general financial module: the model raises them, and so
// do the registers of ZuliPk, ZuliPkPb and KuxPkPb that check the same rules.
#include <QDate>
#include <QString>

namespace kux {

struct TKuxMensagens {
  static QString AgruparItensInversaTipoOperacao();
  static QString AgruparItensMesmoTipoOperacao();
  static QString CentroCustoAnalitica();
  static QString ClienteFornecedorNaoLocalizada();
  static QString ConfiguracaoBoletoNaoLocalizada();
  static QString ConfiguracaoNaoLocalizada();
  static QString ContaAnalitica();
  static QString ContaNaoLocalizada();
  static QString ContaPlanoNaoPossuiContaBancaria();
  static QString ContaSelecionadaJaEstaVinculada(const QString& codigoConta);
  static QString ContaSemRateio();
  static QString DataLctoMenorVcto();
  static QString DataMenorQueInicialControleCaixa();
  static QString DescricaoBancariaJaExiste();
  static QString ExtratoApenasUmLcto();
  static QString HistoricoNaoLocalizado();
  static QString MoedaSemCotacao(const QString& moeda, const QDate& data);
  static QString MovimentacaoInversaExtrato();
  static QString NaoEhNegociacao();
  static QString NaoEhTransacao();
  static QString NaoPodeTrocarValor();
  static QString NegociacaoNaoLocalizada();
  static QString NumeroDeParcelasMaiorQueZero();
  static QString PrazoEntreParcelasMaiorQueZero();
  static QString RelContaCenCustoValConta();
  static QString StatusNaoPodeSerIgual();
  static QString TipoContaSintetica();
  static QString TipoLancamentoNaoDevePossuirItensCaixa();
  static QString TipoLancamentoNaoPossuiCaixa();
  static QString TransacaoNaoLocalizada();
  static QString TrocarModalidadeContaComLcto();
  static QString TrocarTipoCentroCustoComLcto();
  static QString TrocarTipoContaComLcto();
  static QString ValorCaixaDiferenteValorExtrato();
  static QString ZeroNegativoTitulo();
  // Rights of the transaction screens: action 0-3, operation 1-3.
  static QString UsuarioSemDireito(int acao, int operacao);
  // Refusals of a transaction's save and deletion.
  static QString ZeroNegativo();
  static QString ContaMaiorQueTitulo();
  static QString TituloNaoLocalizado();
  static QString RateioMaiorLimite();
  static QString CentroCustoJaCadastrado();
  static QString CodigoCentroCustoNaoLocalizado();
  static QString TransacaoDesbalanceada(const QString& diferenca);
  static QString TransacaoBloqueada();
  static QString TransacaoSemOrigemDestino();
  static QString TransacaoAlteradaOutroUsuario();
  static QString TituloRepetido();
  static QString ChequesDiferemConta();
  static QString ChequeAlteradoOutroUsuario(int numeroCheque);
  // A later move of the cheque (transaction 0: a compensation) keeps it.
  static QString ChequeMovimentadoDepois(int numeroCheque, int codigoAcerto);
};

struct TKuxPercentual {
  static QString MaximoPercentual();
};

struct TKuxListDescricao {
  // Situation of a document: 0 open (local), 1 open, 2 partial, 3 settled, 4 negotiated, 5 cancelled.
  static QString PegarSituacaoDoc(int situacao);
  // Operation 1 receipt, 2 payment, 3 movement: short ("Receber") and full ("Recebimento").
  static QString DescricaoFinalidadeAcerto(int finalidade);
  static QString DescricaoFinalidadeAcertoExtenso(int finalidade);
  // Abbreviation of an accounting source code (0 receivables ... 8 inbound invoices).
  static QString SiglaGerarContabilizacao(int codigo);
  // Account modality 0-5.
  static QString DescricaoModalidadeConta(int modalidade);
};

}  // namespace kux

#pragma once
// A financial transaction (KUXACERTO): origin lines, calculated origin lines
// (interest, fine, fee and discount of the titles) and destination lines,
// saved, loaded and deleted as one database transaction each.
#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/finance/lines.h>
#include <platform/finance/types.h>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <memory>
#include <optional>
#include <vector>

namespace kux {

class TTransacao {
 public:
  // The instance the transaction page shares with its companions: created on
  // demand, freed by Destruir, created again by the next GetInstance.
  static TTransacao& GetInstance();
  static void Destruir();

  explicit TTransacao(platform::TnDMConexao& conexao = platform::nDMConexao());
  TTransacao(const TTransacao&) = delete;
  TTransacao& operator=(const TTransacao&) = delete;

  int CodigoEscrit = 0;
  int CodigoTransacao = 0;  // 0: new
  QDate DataTransacao;
  TFinalidadeAcerto Finalidade = TFinalidadeAcerto::tsRecebimento;
  TTipoAcerto TipoAcerto = TTipoAcerto::taTransacao;
  int CodigoPessoaFin = 0;
  int OrigemDado = 2;  // 2 typed, 3 imported, 1 by integration
  bool CancelarCheques = false;
  // A new transaction settling several titles into its one destination is
  // written as one transaction per title, all in one database transaction.
  bool GerarUmaTransacaoPorTitulo = false;
  QList<TListaBaixar> ListaTitulosBaixar;
  // Set while a companion builds title lines, so that the page does not take
  // the lines it appends for lines the user typed.
  int Movimentacao = 0;
  // The finance module's receipts register, reached by name: a billing
  // receipt's receivables are received through it (origin 4, linked by
  // KUXACERTOCXFINCR) in the transaction's own database transaction.
  static inline const QString ClasseRecebimentos = QStringLiteral("TZuliDMContaRecebida");

  // Lines, marks and messages empty; code 0.
  void Clear();
  // Header, lines, titles and shares of CodigoEscrit / CodigoTransacao.
  bool CarregarTransacao();

  TConta& NovaContaOrigem();
  TConta& NovaContaDestino();
  // A saved line is kept as removed (its cash entry goes at the save).
  void RemoverConta(int hash);
  // A saved line removed in this edit comes back, its cash entry kept.
  bool RestaurarConta(int hash);
  TConta* GetContaOrigem(int hash) const;
  TConta* GetContaDestino(int hash) const;
  TConta* GetContaOrigemCalc(int hash) const;
  QList<TConta*> ContasOrigem() const { return vivas(FOrigens); }
  QList<TConta*> ContasDestino() const { return vivas(FDestinos); }
  QList<TConta*> ContasOrigemCalc() const { return vivas(FOrigensCalc); }

  // Rebuilds the calculated lines and the totals (movement type x local amount).
  void RecalcularTotais();
  platform::Decimal TotalOrigem() const { return FTotalOrigem; }
  platform::Decimal TotalDestino() const { return FTotalDestino; }
  platform::Decimal Saldo() const { return FTotalOrigem + FTotalDestino; }

  // Only fill the messages (emptied first); an empty list means accepted.
  void ValidarTransacao();
  void ValidarDeletar();
  // Never raise for a refusal or a database failure: false, and the reason
  // among the messages.
  bool Salvar();
  // Set by a caller inside transaction 1 that undoes its own level whenever
  // Salvar answers false or raises: the save then writes in that level, with
  // no savepoint of its own.
  bool NivelDoChamador = false;
  bool Deletar();
  const TListaMensagens& Mensagens() const { return FMensagens; }

  bool Salvo() const { return FSalvo; }
  bool Bloqueado() const;
  // Salvar's first step after validation: new lines without a history code
  // or text take the settings' ones for the operation and side.
  void AplicarHistoricosPadrao();
  // A cheque's refusal text, empty when acceptable. Sim: a cheque stored by
  // this transaction that a later transaction or a compensation moved; Não: a
  // portfolio cheque no longer in the status the list showed.
  QString ValidarCheque(const TnCheque& cheque, TDicSimNao movimentadoDepois) const;
  // Distinct titles among the live origin lines.
  int QuantidadeTituloSelecionado() const;
  // Origin lines of a title as loaded, removed ones included (the picker
  // restores them when the title is marked again); by header too when given.
  QList<TConta*> PegarContasOrigemTitulo(int codigoTitulo, std::optional<int> codigoCab = {}) const;
  bool PossuiTituloOriginalmente(int codigoTitulo) const { return !PegarContasOrigemTitulo(codigoTitulo).isEmpty(); }
  // A stored transaction of an office that keeps accounts ("CONTABILIZA").
  bool GetPodeContabilizar() const;
  // The accounting source the accounting module is given: the integration's
  // own for billing, sales and developments, otherwise by operation.
  TnGerarContabilizacao GerarContabilizacao() const;
  // Whether Salvar will write one transaction per title.
  bool DividePorTitulo() const;
  // A receipt of the finance module's receivables (kind 7).
  bool EhRecebimentoFaturamento() const {
    return TipoAcerto == TTipoAcerto::taIntegracaoFaturamento && Finalidade == TFinalidadeAcerto::tsRecebimento;
  }
  // The accounts of the unified lines behind the live origin lines, each once,
  // in the order the origins first name them.
  QList<int> PegarContasUnificadas() const;
  // Default movement types of new lines: receipt origins -1, destinations 1; payments the reverse.
  int TipoMovOrigem() const { return Finalidade == TFinalidadeAcerto::tsPagamento ? MovDebito : MovCredito; }
  int TipoMovDestino() const { return -TipoMovOrigem(); }
  // The base currency's quotation.
  static platform::Decimal GetReal() { return 1; }

 private:
  struct Configuracao;
  static QList<TConta*> vivas(const std::vector<std::unique_ptr<TConta>>& lista);
  std::vector<TConta*> todasAsLinhas() const;
  bool lerConfiguracao(Configuracao& cfg) const;
  platform::Decimal cotacao(int moeda, const QDate& data, bool* achou) const;
  void validarLinha(const TConta& c);
  void erro(const QString& texto) { FMensagens.push_back({texto, TnTipoMensagem::ntMsgErro}); }
  void gravar(class KeyDrawer& chaves, QHash<int, int>& novosCaixas, QHash<int, int>& novosCheques, int& codigo,
              QDateTime& carimbo);
  void gravarPorTitulo(class KeyDrawer& chaves, QList<int>& codigos);
  void desfazerTitulos(int codigoAcerto);
  void recalcularTitulo(int tipo, int escrit, int cab, int titulo, bool conferir);
  void apagarLinhas(int codigoAcerto, bool tudo);
  void desfazerCheques(int codigoAcerto);
  void gravarCheques(const TConta& c, int caixa, int codigo, class KeyDrawer& chaves, QHash<int, int>& novosCheques);
  struct Recebimento;
  std::vector<Recebimento> recebimentos() const;
  void validarRecebimentos();
  void removerRecebimentos(int codigoAcerto);
  void gravarRecebimentos(int codigoAcerto);
  void carregarRecebimentos();

  platform::TnDMConexao& FConexao;
  std::vector<std::unique_ptr<TConta>> FOrigens, FOrigensCalc, FDestinos;
  std::vector<int> FCaixasRemovidos;
  TListaMensagens FMensagens;
  platform::Decimal FTotalOrigem, FTotalDestino;
  QDateTime FDataHoraAlteracao;  // edit token of the stored version
  bool FSalvo = false;
};

}  // namespace kux

#pragma once
// Lines of a transaction and cash entries (KUXCAIXA rows). A TConta is both:
// the transaction writes its line, TnContas writes plain cash entries.
#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/finance/types.h>

#include <QDate>
#include <QString>
#include <memory>
#include <vector>

namespace kux {

// A finance-module receivable (CONTARECEBER, by its Documento): settled
// through the finance module's receipts, never by a write-off of the model.
inline constexpr int TipoTituloFaturamento = 3;

// The title a line settles: a payable or general-receivable instalment.
struct TTitulo {
  int CodigoEscrit = 0;
  int Tipo = 2;  // 1 receivable, 2 payable, TipoTituloFaturamento the finance module's receivable
  int CodigoCab = 0;
  int CodigoTitulo = 0;
  int CodigoConta = 0;
  int CodigoPessoaFin = 0;
  QString Documento;
  QDate DataVencimento;
  platform::Decimal ValorNominal;
  platform::Decimal Saldo;  // open balance as loaded, this transaction's write-offs counted back
  // What the history complement's tokens are replaced with.
  QString NomePessoa;
  QString DescricaoDocumento;
  QString Observacao;
  int QuantidadeParcelas = 0;
  // A negotiated title (2) may not be settled below the charges agreed.
  int Negociacao = 0;
  platform::Decimal JuroNegociado, MultaNegociada, DescontoNegociado;
};

// A cost-centre share of a line; state 2 counts nowhere.
struct TRateioCentroCusto {
  TRateioCentroCusto() : HashCode(nextHashCode()) {}
  int HashCode;
  qint64 CodigoCentroCusto = 0;
  QString Descricao;
  platform::Decimal Percentual;
  platform::Decimal Valor;
  int Estado = 0;
  void SetValor(const platform::Decimal& v) { Valor = v; }
};

// A cheque of a line, or of a compensation batch.
struct TnCheque {
  TnCheque() : HashCode(nextHashCode()) {}
  int HashCode;
  int HashConta = 0;
  int CodigoEscrit = 0;
  int CodigoTransacao = 0;
  int CodigoCheque = 0;  // 0 until stored
  int CodigoPessoaFin = 0;
  int CodigoBanco = 0;
  int CodigoAgenciaBanc = 0;
  QString NrContaBanc;
  QString DgContaBanco;
  int CodigoContaBanco = 0;
  int NumeroCheque = 0;
  QDate DataEmissao;
  QDate DataPrevisao;
  QString Nominal;
  platform::Decimal Valor;
  int Situacao = 0;
  int TipoCheque = 2;     // 1 own, 2 received
  bool Inserido = false;  // already in KUXCHEQUE before this transaction
  int StatusCheque = 1;   // the status this transaction gives it
  int StatusAtual = 0;    // the status it had before
  QString Historico;
  int Estado = 0;  // 0 new, 1 saved, 2 removed
  // Of a compensation's history row, when the user detailed it: its date
  // (empty: the batch's) and CodigoPessoaFin as its person.
  QDate DataDetalhe;
  bool Detalhado = false;
};

// What SalvarNoDB does with an entry.
enum class TTipoAlteracao : int16_t { taInserir = 1, taAlterar = 2, taExcluir = 3 };

class TConta {
 public:
  TConta() : FHashCode(nextHashCode()) {}
  virtual ~TConta() = default;
  TConta(const TConta&) = delete;
  TConta& operator=(const TConta&) = delete;

  int HashCode() const { return FHashCode; }

  // Cash-entry facet, the columns of its KUXCAIXA row.
  int CodigoEscrit = 0;
  int CodigoCaixa = 0;
  QDate DataCaixa;
  int CodigoConta = 0;
  int TipoMovimento = MovDebito;  // 1 debit, -1 credit
  int OrigemLctoCaixa = static_cast<int>(TOrigemLctoCaixa::lcFinanceiro);
  int CodigoHistCtb = 0;
  QString HistoricoCaixa;
  // The complement with its tokens ([NRDOCUMENTO], [NOMECLIFOR], [CODPAGAR],
  // [DESCRDOC], [OBSERV], [QTDPARC]) before ConverterObservacao.
  QString ComplementoHistorico;
  platform::Decimal ValorConta;  // in the account's currency
  int CodigoUsuario = 0;         // 0: the connection's user
  TTipoAlteracao TipoAlter = TTipoAlteracao::taInserir;

  // Line facet.
  TTipoChamada Tipo = TTipoChamada::Origem;
  QString DescrConta;
  int TipoConta = 0;
  int Modalidade = 0;
  int CodigoMoeda = 0;
  platform::Decimal Cotacao = 1;
  platform::Decimal ValorJuro, ValorMulta, ValorDesconto, ValorTarifa;
  // Shown only (kind-6 transactions); the change a billing receipt gives
  // back over the title's value (as the office's change service), and the
  // day it is given back.
  platform::Decimal ValorAcrescimo, ValorTroco;
  QDate DataDevTroco;
  int Indice = 0;
  int Estado = 0;  // 0 new, 1 saved, 2 removed
  std::unique_ptr<TTitulo> Titulo;
  // On a billing receipt, the receipt of the line's title as the user sees
  // and edits it; every line built from that receipt shares it. It is not
  // one of the transaction's lines and counts in no total.
  std::shared_ptr<TConta> ContaUnificada;

  // The account's description, type, modality and currency from the chart;
  // false when the chart has no such account. When the office splits by cost
  // centre on the line's date and the account takes a split, its shares are
  // proposed from the account's apportionment (KUXCONTACUSTO).
  bool SetCodigoConta(int codigo, platform::TnDMConexao& conexao = platform::nDMConexao());
  // Proposed shares follow the value until the user edits the split.
  void SetValorConta(const platform::Decimal& valor);
  bool GetTemRateioCentroCusto() const { return FTemRateio; }
  bool RateioAutomatico() const { return FRateioAutomatico; }
  void MarcarRateioEditado() { FRateioAutomatico = false; }
  void LimparRateio() {
    FRateios.clear();
    FPercentuais.clear();
    FRateioAutomatico = false;
  }
  // HistoricoCaixa := the complement, cut to 300, with the tokens replaced
  // from the title for an origin line; tokens nothing answers are removed.
  void ConverterObservacao(TTipoChamada tipo);
  // In reais: RoundValor(value x quotation, 2).
  platform::Decimal valorLocal() const;
  // What the line's account moves. A title line's value is what is paid
  // toward the title; the title drops by it plus the discount, and the
  // calculated discount line carries that discount to the other side.
  platform::Decimal ValorMovimento() const { return Titulo ? ValorConta + ValorDesconto : ValorConta; }
  platform::Decimal valorLocalMovimento() const;
  // Value plus interest and fine, less the discount.
  platform::Decimal Total() const { return ValorConta + ValorJuro + ValorMulta - ValorDesconto; }

  void AddRateioCC(std::unique_ptr<TRateioCentroCusto> rateio) {
    FRateioAutomatico = false;
    FRateios.push_back(std::move(rateio));
  }
  void DelRateioCC(int hash);
  const std::vector<std::unique_ptr<TRateioCentroCusto>>& Rateios() const { return FRateios; }
  bool TemRateioVivo() const;

  void AddCheque(std::unique_ptr<TnCheque> cheque);
  void DelCheque(int hash);
  TnCheque* GetCheque(int hash) const;
  const std::vector<std::unique_ptr<TnCheque>>& Cheques() const { return FCheques; }

 private:
  void distribuirRateio();

  int FHashCode;
  bool FTemRateio = false;
  bool FRateioAutomatico = false;
  // Percentages of the proposed shares, by cost centre.
  std::vector<std::pair<qint64, platform::Decimal>> FPercentuais;
  std::vector<std::unique_ptr<TRateioCentroCusto>> FRateios;
  std::vector<std::unique_ptr<TnCheque>> FCheques;
};

// A list of cash entries written together.
class TnContas {
 public:
  void Add(std::unique_ptr<TConta> conta) { FContas.push_back(std::move(conta)); }
  int Count() const { return static_cast<int>(FContas.size()); }
  TConta& operator[](int i) const { return *FContas[static_cast<size_t>(i)]; }
  void Clear() { FContas.clear(); }

  // One database transaction (a savepoint inside the caller's): inserts get
  // their numbers drawn inside it, whatever number the caller put, and the
  // numbers used are written back once it committed; updates set value,
  // nature and date by (office, number); deletes go by (office, number). Any
  // failure rolls everything back and raises.
  void SalvarNoDB(platform::TnDMConexao& conexao = platform::nDMConexao());

 private:
  std::vector<std::unique_ptr<TConta>> FContas;
};

}  // namespace kux

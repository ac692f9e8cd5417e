#pragma once
// The debt negotiation: a client's open titles (general receivables, rental
// titles, sale commissions) recalculated and turned into the instalments of
// a new receivable, stored as a transaction of the negotiation kind.
#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/finance_model.h>

#include <QDate>
#include <QString>
#include <vector>

namespace kux {

// Where an offered title comes from (ORIGEMLCTOCAIXA of the offer).
enum class TOrigemNegociacao : int { Locacao = 1, Receber = 2, Comissao = 3 };

struct TnNegociacaoTitulos {
  int HashCode = 0;
  int CodigoRecibo = 0;
  int CodigoEscrit = 0;
  int CodigoCabecalho = 0;  // receivable header, or sale of a commission
  int CodigoTitulo = 0;     // instalment, rental title or commission
  int CODIGOPESSOAFIN = 0;
  QString CodigoImovel;
  QString Documento;
  int SituacaoDoc = 0;
  QDate DataLcto;
  QDate DataVencto;
  platform::Decimal ValorNominal;
  platform::Decimal Desconto;
  platform::Decimal TaxaJuros;
  platform::Decimal ValorJuros;
  platform::Decimal Tarifa;
  platform::Decimal Multa;
  platform::Decimal ValorTotal;
  QString Historico;
  int CodigoConta = 0;
  int OrigemLcto = 0;
  int Parcela = 0;
  int Boleto = 0;
};

class TnNegociacao {
 public:
  static TnNegociacao& GetInstance();

  int CodigoEscrit = 0;
  int CODIGOACERTO = 0;  // 0: a new negotiation
  int CodigoCabecalho = 0;
  int CODIGOPESSOAFIN = 0;
  int CodigoConta = 0;
  QDate DataAcerto;
  int CodigoHistorico = 0;
  QString COMPLEMENTO;
  QDate PrimeiroVencimento;
  int Parcelas = 0;
  platform::Decimal TaxaJuros;
  platform::Decimal Tarifa;
  int TipoVencimento = 0;  // 0 the same day each month, 1 every Prazo days
  int Prazo = 0;
  int ConfigBoleto = 0;

  std::vector<TnNegociacaoTitulos> ListaTitulosEntrada;
  std::vector<TnNegociacaoTitulos> ListaTitulosSaida;
  TListaMensagens ListaMensagens;
  bool CommitTransacao = false;
  TnNegociacaoTitulos TituloAtual;

  void Clear();
  TnNegociacaoTitulos* PegarEntrada(int hashCode);
  void AddEntrada(const TnNegociacaoTitulos& titulo);
  void DelEntrada(int hashCode);
  void AddSaida(const TnNegociacaoTitulos& titulo) { ListaTitulosSaida.push_back(titulo); }
  platform::Decimal GetTotalEntrada() const;
  platform::Decimal GetTotalSaida() const;

  // Simple interest for the days from the due date to the date of the
  // negotiation: the monthly rate (percent) pro rata per day of a 30-day
  // month, rounded half up to the cent; 0 when not overdue.
  static platform::Decimal CalcularJuro(const QDate& dataAcerto, const QDate& dataVencto, const platform::Decimal& base,
                                        const platform::Decimal& taxaMensal);

  // Replaces the plan: the selected titles' total split in Parcelas shares
  // (the last takes the remainder), dated by TipoVencimento from
  // PrimeiroVencimento, each with the interest of its days since the
  // negotiation at TaxaJuros and the fee.
  void GerarParcelamento();

  // Writes the negotiation in one database transaction; the messages say
  // what happened, CommitTransacao whether it was committed.
  bool Salvar(platform::TnDMConexao& conexao = platform::nDMConexao());
  // Undoes a stored negotiation (CodigoEscrit, CODIGOACERTO): the new
  // receivable goes and the titles take back their previous situations.
  // Refused once a new instalment was paid.
  bool Excluir(platform::TnDMConexao& conexao = platform::nDMConexao());

 private:
  void mensagem(const QString& texto, TnTipoMensagem tipo) { ListaMensagens.push_back({texto, tipo}); }
  void gravar(platform::TnDMConexao& conexao, KeyDrawer& chaves, int& codigo, int& cabecalho);
  void avisarTitulos() const;
};

}  // namespace kux

#pragma once
// The title list: a header register hands its plan to the instalment-plan
// process and back, then writes or removes the header's instalments.
#include <platform/db.h>
#include <platform/decimal.h>

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <vector>

namespace platform {
class DataModule;
}

namespace kux {

// One instalment as the plan process builds it.
struct TnTitulosFinanceiro {
  int CodigoEscrit = 0;
  int CodigoTitulo = 0;  // drawn at the save
  int CodigoConta = 0;
  int CodigoPessoaFin = 0;
  QString Documento;
  QString Historico;
  QDate DataEmissao;
  QDate DataVencimento;
  platform::Decimal Valor;
  platform::Decimal Juro, Multa, Desconto;
  int Parcela = 0;
  int CodigoBoleto = 0;
};

// The instalments of a total: equal shares rounded to the cent, the last one
// taking the difference, so that the sum is the total.
std::vector<platform::Decimal> DividirEmParcelas(const platform::Decimal& total, int parcelas);

class TnListaTitulos {
 public:
  static TnListaTitulos& GetInstance();

  // The boleto service of the bank-collection library, reached by this
  // registered name when it is installed. Its invokable operations:
  // int GerarBoletos(QVariantMap title) answers the new boleto's code;
  // void RecriarBoleto(QVariantMap title); void ExcluirBoleto(int code);
  // void AtualizarNossoNumero(); void FinalizarConfiguracoesBoleto(). The
  // header part is on its properties (CodigoEscrit, CodigoCab,
  // CodigoPessoaFin, CodigoCfgBoleto, DataEmissao, Observacao, Especie,
  // Serie, NumeroNF); a title's values are in the map under the names of
  // TnTitulosFinanceiro, money as exact text.
  static const QString ClasseServicoBoleto;

  // Header part.
  int CodigoEscrit = 0;
  int CodigoCab = 0;
  int CodigoPessoaFin = 0;
  QDate DataEmissao;
  QDate DataEntrada;
  int NumeroNF = 0;
  QString Serie, Especie, ChaveNFe;
  int TipoDoc = 0;
  QString DescrTipoDoc;
  int Parcelas = 0;
  platform::Decimal ValorTotal;
  QDate PrimeiroVencimento;
  int TipoVencimento = 0;  // 0 fixed date, 1 every n days, 2 "A Vista"
  int DiasVencimento = 0;
  int CodigoConta = 0;
  QString Observacao;
  int Origem = 1;
  int CodigoCfgBoleto = 0;
  int CodigoHistorico = 0;
  int TipoLista = 2;  // 1 receivables, 2 payables
  bool Promissoria = false;
  QString Mensagem;  // why the last save or removal refused
  bool Confirmado = false;

  std::vector<TnTitulosFinanceiro> Titulos;

  void Clear();
  // Writes the titles in one database transaction (a savepoint inside the
  // register's apply), their codes drawn inside it and written back. False
  // with Mensagem when refused or failed.
  bool Salvar(platform::TnDMConexao& conexao = platform::nDMConexao());
  // Removes the header's instalments with their promissory notes and
  // boletos, or refuses (Mensagem) when one of them has a payment, a
  // transaction or was negotiated.
  bool RemoverTitulos(platform::TnDMConexao& conexao = platform::nDMConexao());

  // One boleto batch through the service; each raises without it.
  int GerarBoletos(const TnTitulosFinanceiro& titulo);
  void AtualizarNossoNumero();
  // Ends the batch, whatever happened in it.
  void FinalizarConfiguracoesBoleto();
  // The listed titles' boletos again, with their current value and due date.
  void RecriarBoleto();
  static bool ServicoBoletoInstalado();

 private:
  platform::DataModule& servicoBoleto();
  std::shared_ptr<platform::DataModule> FServicoBoleto;
};

}  // namespace kux

#pragma once
// Late-payment interest of one open value up to a base date. Kind 0: the
// cash account's fine (TAXAMULTACONTA %) once, and its interest
// (TAXAJUROCONTA % a month) pro rata by days, a month counting 30 days.
// Kind 1: the change of the currency's quotation from the start to the base
// date (the latest quotation on or before each). Nothing is due on or before
// the start date. The result is rounded to the cent.
#include <platform/db.h>
#include <platform/decimal.h>

#include <QDate>

class TnCalculoInadimplencia {
 public:
  TnCalculoInadimplencia(bool ativo, const QDate& dataBase, int codigoMoeda, int tipo,
                         platform::TnDMConexao& conexao = platform::nDMConexao())
      : FAtivo(ativo), FDataBase(dataBase), FMoeda(codigoMoeda), FTipo(tipo), FConexao(conexao) {}
  virtual ~TnCalculoInadimplencia() = default;

  virtual platform::Decimal CalcularJuro(const QDate& inicio, const platform::Decimal& valor, int codigoCaixaConta);

 private:
  platform::Decimal Cotacao(const QDate& data) const;
  bool FAtivo;
  QDate FDataBase;
  int FMoeda, FTipo;
  platform::TnDMConexao& FConexao;
};

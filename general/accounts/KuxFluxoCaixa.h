#pragma once
// What the cash-flow forecast arranges: the office's current accounts with
// their balance and credit limit, the balance before the period, and the
// period's items (payables and receivables to pay, paid, to receive and
// received), in due-date order.
#include <platform/db.h>
#include <platform/decimal.h>

#include <QDate>
#include <QString>
#include <vector>

namespace kux {

struct TnParametrosFluxo {
  int CodigoEscrit = 0;
  QDate DataInicial, DataFinal;
  QString Contas;   // selection of current accounts ("3;4-6"); empty: every cash and bank account
  QString Origens;  // selection of cash-entry origins; empty: every one
};

struct TnContaCorrente {
  int CodigoConta = 0;
  QString Descricao;
  platform::Decimal Saldo, Limite;
};

struct TnItemFluxo {
  QDate Vencimento;
  QString Descricao;
  platform::Decimal Receber, Recebido, Pagar, Pago;
};

// The current accounts and their balance the day before the period.
class TnDadosContasCorrentes {
 public:
  explicit TnDadosContasCorrentes(TnParametrosFluxo p, platform::TnDMConexao& con = platform::nDMConexao())
      : FParam(std::move(p)), FConexao(con) {}
  void CarregarItensCC();
  std::vector<TnContaCorrente> Contas;

 private:
  TnParametrosFluxo FParam;
  platform::TnDMConexao& FConexao;
};

// The period's items: open balances by due date, write-offs by their date.
class TnItensFluxoCaixa {
 public:
  explicit TnItensFluxoCaixa(TnParametrosFluxo p, platform::TnDMConexao& con = platform::nDMConexao())
      : FParam(std::move(p)), FConexao(con) {}
  void CarregarItens();
  void CarregarSaldoAnterior();
  std::vector<TnItemFluxo> Itens;
  platform::Decimal SaldoAnterior;

 private:
  TnParametrosFluxo FParam;
  platform::TnDMConexao& FConexao;
};

}  // namespace kux

#pragma once
// Managerial zeroing of one office at a base date: every account balance of
// every cost centre of the managerial trial balance becomes a zeroing item in
// KUXZERAMENTOGER (centre, account, movement type, value); the value is kept
// positive and the movement type says the side that clears the balance. The
// cancellation removes an office's and date's items.
#include "KuxDPZeramento.h"
#include "KuxPlanoContas.h"

#include <platform/db.h>
#include <platform/finance/types.h>
#include <platform/process.h>

#include <QDate>
#include <vector>

namespace kux {

// The writer of the managerial zeroing's items.
class TnZeramentoGer {
 public:
  struct Item {
    qint64 CodigoCentroCusto = 0;
    int CodigoConta = 0;
    int TipoMovimento = MovCredito;  // 1 debit, -1 credit
    platform::Decimal Valor;         // never negative
  };

  TnZeramentoGer(int codigoEscrit, const QDate& data) : FCodigoEscrit(codigoEscrit), FData(data) {}
  // A signed balance is kept as its absolute value; the type stays the caller's.
  void AddItem(qint64 centro, int conta, int tipoMovimento, const platform::Decimal& valor);
  const std::vector<Item>& Itens() const { return FItens; }
  // Writes the items numbered from 1 in the open transaction; answers how many.
  int SalvarLancamentosZeramento(platform::TnDMConexao& conexao = platform::nDMConexao());

 private:
  int FCodigoEscrit;
  QDate FData;
  std::vector<Item> FItens;
};

}  // namespace kux

class TnKuxDPZeramentoSaldoGer : public TnKuxDPZeramento {
  Q_OBJECT
 public:
  using TnKuxDPZeramento::TnKuxDPZeramento;

  void ValidarDado() override;
  void Executar() override;

  // The side that clears a centre's balance: by the nature of the centre's
  // group (the first digit of its classification; 1 when there is none).
  static int TipoMovimento(const QString& classifCentro, const platform::Decimal& valor, const QVariantList& naturezas);

 protected:
  // Refusals common to the zeroing and its cancellation.
  void ValidarComum(const char* pergunta);
  virtual bool EhCancelamento() const { return false; }
};

class TnKuxDPCancelarZeramentoSaldoGer : public TnKuxDPZeramentoSaldoGer {
  Q_OBJECT
 public:
  using TnKuxDPZeramentoSaldoGer::TnKuxDPZeramentoSaldoGer;

  void ValidarDado() override;
  void Executar() override;

 protected:
  bool EhCancelamento() const override { return true; }
};

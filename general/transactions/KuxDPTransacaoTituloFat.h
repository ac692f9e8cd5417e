#pragma once
// What a saved billing transaction (kind 7) received, read-only: the receipts
// of receivables it settled, or the invoices it was handed over for. Both take
// the office and code from the shared transaction.
#include <platform/finance/titulos_transacao.h>

class TnKuxDPTransacaoTituloFatBase : public kux::TnKuxDPTitulosTransacao {
  Q_OBJECT
 public:
  void Executar() override;

 protected:
  explicit TnKuxDPTransacaoTituloFatBase(QObject* parent);
  // One grouped select over the office and the transaction's code, bound.
  virtual QString Consulta() const = 0;
};

class TnKuxDPTransacaoTituloFatCR : public TnKuxDPTransacaoTituloFatBase {
  Q_OBJECT
 public:
  explicit TnKuxDPTransacaoTituloFatCR(QObject* parent = nullptr);

 protected:
  QString Consulta() const override;
};

class TnKuxDPTransacaoTituloFatNF : public TnKuxDPTransacaoTituloFatBase {
  Q_OBJECT
 public:
  explicit TnKuxDPTransacaoTituloFatNF(QObject* parent = nullptr);

 protected:
  QString Consulta() const override;
};

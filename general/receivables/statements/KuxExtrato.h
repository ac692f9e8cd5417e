#pragma once
// Statement loaders: per person, in code order, an opening item with the
// balance before the period, then the period's movements by date. Clients:
// the instalments of their general receivables (and, in product 0, their
// finance receivables) as debits, write-offs and receipts with their
// discount as credits, and a negotiated title's balance as a credit on the
// negotiation's day. Suppliers mirrored: payables as credits, payments as
// debits.
#include <platform/db.h>
#include <platform/decimal.h>

#include <QDate>
#include <QString>
#include <vector>

namespace kux {

struct TnItemExtrato {
  int CodigoEscrit = 0;
  QString NomeEmpresa;
  QString InscrFederalEmpresa;
  int CodigoPessoa = 0;
  QString NomePessoa;
  QDate Data;  // empty on the opening item
  QString Historico;
  QString Documento;
  platform::Decimal Valor;  // positive
  QString CredDeb;          // "D" or "C"
  int CodigoAcerto = 0;
  int CodigoCabecalho = 0;  // receivable or payable header, 0 when none
};

class TnExtrato {
 public:
  virtual ~TnExtrato() = default;
  QDate DataInicial;
  QDate DataFinal;  // empty: no end
  QString CodigoEscrit;
  QString CodigoPessoa;  // multi-selection text ("5;7", "1-9"); empty: everyone with movements
  // Fills CdsExtrato (emptied first).
  virtual void CarregarItens() = 0;
  std::vector<TnItemExtrato> CdsExtrato;
};

class TnExtratoCliente : public TnExtrato {
 public:
  void CarregarItens() override;
};

class TnExtratoFornecedor : public TnExtrato {
 public:
  void CarregarItens() override;
};

}  // namespace kux

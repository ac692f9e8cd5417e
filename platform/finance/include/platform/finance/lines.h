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
  platform::Decimal ValorConta;  // in the account's currency
  int CodigoUsuario = 0;         // 0: the connection's user
  TTipoAlteracao TipoAlter = TTipoAlteracao::taInserir;

private:
  int FHashCode;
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

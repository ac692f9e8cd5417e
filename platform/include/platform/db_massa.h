#pragma once
// One write run for each of many rows (the rows of a long run) through
// Firebird's client API, in the connection's open transaction, without the
// driver's own work for every row.
//
//   TnComandoEmMassa inserir(nDMConexao(), "insert into T (A, B) values (?, ?)");
//   for (...) { inserir.set(0, a); inserir.set(1, Decimal(...).toVariant()); inserir.executar(); }
//
// The statement is prepared once. Values mean what they mean to
// ExecuteDirect: a Decimal exact at its own scale, QDate, QDateTime and
// QTime, texts in UTF-8, integers, and a null QVariant as NULL. Without an
// open transaction, or where the driver does not show its transaction, each
// row goes through ExecuteDirect instead, and so does a row with a binary
// value (a blob).
#include <platform/db.h>

#include <QString>
#include <QVariant>

#include <memory>

namespace platform {

class TnComandoEmMassa {
 public:
  TnComandoEmMassa(TnDMConexao& conexao, const QString& sql);
  ~TnComandoEmMassa();
  TnComandoEmMassa(const TnComandoEmMassa&) = delete;
  TnComandoEmMassa& operator=(const TnComandoEmMassa&) = delete;

  void set(int posicao, const QVariant& valor);
  // Runs the statement with the values set (they stay set); raises
  // EBancoDados (EFalhaBanco) as ExecuteDirect does.
  void executar();
  // The rows the last run changed.
  int linhasAfetadas();
  // Whether the rows go through the client API (the tests ask).
  bool direto() const;

 private:
  struct Estado;
  std::unique_ptr<Estado> F;
};

}  // namespace platform

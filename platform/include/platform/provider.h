#pragma once
// nDataSetProvider: writes a dataset's change log to its table by key, row by
// row, with statements built from the field definitions and bound values.
#include <platform/dataset.h>
#include <platform/db.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// What the reconcile handler decides for a row that failed.
enum class ReconcileAction {
  Skip,   // the row stays pending with its error; the apply goes on
  Abort,  // the apply stops here; what it wrote is undone
};

// The statement the provider runs for one row.
struct ProviderStatement {
  QString sql;  // empty: nothing to write (an update that changed no column)
  QVariantList binds;
};

struct ComandosDoProvider;

// The Portuguese text of a server's refusal of a row's write (overflow,
// truncation, a repeated or missing key, a null column), naming the field or
// key by its label; empty for any other error.
QString TraduzirErroGravacao(const QString& textoServidor, const Delta& delta);

class TnDataSetProvider {
 public:
  explicit TnDataSetProvider(TnDMConexao& conexao = nDMConexao()) : FConexao(&conexao) {}

  // Target table and its key (";"-list, "CODIGOESCRIT;NUMERODCTOCR"); without a
  // key list, the fields marked inKey.
  QString tabela;
  QString chavePrimaria;

  // Called before the built statement; setting applied skips it.
  std::function<void(const Delta&, bool& applied)> BeforeUpdateRecord;
  std::function<void(const Delta&)> AfterUpdateRecord;
  // Called once per failing row; the default skips it.
  std::function<void(const Delta&, const QString& erro, UpdateKind, ReconcileAction&)> OnReconcileError;
  // Set by a caller that saves its rows all or nothing (a batch of a process,
  // undone whole by its caller when one row fails): the rows need no level of
  // their own, and the first failing row, told to OnReconcileError, aborts the
  // apply and undoes what it wrote, whatever the handler answers.
  bool abortarNaPrimeiraFalha = false;
  // Set by a caller that opens a level of its own (a savepoint) at this depth
  // of the connection around each apply of one row, and undoes it whenever the
  // apply answers a failure (an import, row after row): an apply of one row at
  // that depth opens no level for the row, the caller's being the row's. 0: none.
  int nivelDoChamador = 0;

  TnDMConexao& conexao() const { return *FConexao; }
  void setConexao(TnDMConexao& conexao) { FConexao = &conexao; }

  // Set by a caller that applies a row at a time, many times in one
  // transaction (an import): the commands an apply prepares stay for the next
  // applies until it is unset. An apply of many rows keeps them for itself.
  void ManterComandos(bool manter);

  // Writes the pending rows in change-log order and answers the number of
  // failing rows. In a savepoint of the open transaction, or in a transaction
  // of its own: either is undone, and no row leaves the log, when the errors
  // exceed maxErrors (-1: any number). Rows written leave the log as loaded.
  int ApplyUpdates(Dataset& ds, int maxErrors);

  QStringList camposChave(const Delta& d) const;
  // INSERT, UPDATE (changed columns only, old key values in the WHERE) or DELETE.
  ProviderStatement montarComando(const Delta& d) const;

 private:
  TnDMConexao* FConexao;
  std::shared_ptr<ComandosDoProvider> FComandos;
  // The last insert's text, for its table and the columns it names.
  struct TextoDoInsert {
    QString tabela;
    QStringList colunas;
    QString sql;
  };
  mutable TextoDoInsert FUltimoInsert;
};

}  // namespace platform

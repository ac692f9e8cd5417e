#pragma once
// New codes that no two programs draw alike (above max in their scope), and
// the retry of a whole save when another user changed the same rows first.
#include <platform/db.h>

#include <QHash>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

namespace kux {

class KeyDrawer {
 public:
  explicit KeyDrawer(platform::TnDMConexao& conexao = platform::nDMConexao()) : FConexao(conexao) {}

  // The next code of `coluna` in `tabela` under the condition: the first draw
  // of a scope reads the largest code in use (down the descending index the
  // schema keeps on the scope and the key) and the last one a batch drew
  // there (platform::ReservarCodigos), later ones count up from it. In a
  // batch (ChavesDoLote) the codes come from blocks no other program draws;
  // alone, a save that meets another's code is repeated (RetryPolicy).
  qint64 Proximo(const QString& tabela, const QString& coluna, const QString& condicao = {},
                 const QVariantList& binds = {});
  // Codes drawn so far are forgotten (the transaction that held them was rolled back).
  void Esquecer() { FUltimos.clear(); }

  // Tests: called with the table and each code just drawn, before it is used.
  static std::function<void(const QString& tabela, qint64 codigo)>& GanchoTeste();

 private:
  platform::TnDMConexao& FConexao;
  QHash<QString, qint64> FUltimos;
};

// While one lives on this thread, the codes drawn through its connection in
// an open transaction are taken a block at a time and the blocks kept from
// one save to the next, instead of each save drawing anew: a process that
// saves thousands of transactions opens one around them. A block's codes are
// the batch's alone; after a rollback it goes on after the largest code in
// use, and what its last block holds past the last save goes back at its end.
class ChavesDoLote {
 public:
  explicit ChavesDoLote(platform::TnDMConexao& conexao = platform::nDMConexao());
  ~ChavesDoLote();
  ChavesDoLote(const ChavesDoLote&) = delete;
  ChavesDoLote& operator=(const ChavesDoLote&) = delete;

  // The blocks drawn on `conexao`, or null where no batch counts for it.
  static QHash<QString, platform::CodigosReservados>* Blocos(platform::TnDMConexao& conexao);

 private:
  platform::TnDMConexao& FConexao;
  QHash<QString, platform::CodigosReservados> FBlocos;
  ChavesDoLote* FAnterior;
};

// Reads made outside any transaction share one read-only transaction while it
// lives: on their own, each statement starts a transaction of the driver's,
// and every start is a flush of the database header. Inside a caller's
// transaction it does nothing.
class LeituraUnica {
 public:
  explicit LeituraUnica(platform::TnDMConexao& conexao = platform::nDMConexao());
  ~LeituraUnica();
  LeituraUnica(const LeituraUnica&) = delete;
  LeituraUnica& operator=(const LeituraUnica&) = delete;

 private:
  platform::TnDMConexao& FConexao;
  bool FPropria;
};

// While one lives on this thread, the account rows the saves read (a plan
// account's kind, currency and classification; the office's financial
// settings) are read once: a process that saves thousands of
// transactions over the same few accounts, in a database transaction that
// writes none of those rows, opens one around them.
class LeiturasDoLote {
 public:
  LeiturasDoLote();
  ~LeiturasDoLote();
  LeiturasDoLote(const LeiturasDoLote&) = delete;
  LeiturasDoLote& operator=(const LeiturasDoLote&) = delete;

  // The statement's first row as the scope first read it; without a scope, read now.
  static std::optional<QVariantList> PrimeiraLinha(platform::TnDMConexao& conexao, const QString& sql,
                                                   const QVariantList& binds);

 private:
  QHash<QString, std::optional<QVariantList>> FLidas;
  LeiturasDoLote* FAnterior;
};

// A unique-key violation or an update conflict: another writer got there first.
bool EhConflitoConcorrencia(const std::exception& erro);

// Runs `corpo` in one database transaction. When it owns the outermost
// transaction, a concurrency conflict rolls everything back and runs it again
// (at most `tentativas` times, `antesDeRepetir` first); inside a caller's
// transaction it runs once in a savepoint and any failure returns to the caller
// with the caller's earlier rows kept.
class RetryPolicy {
 public:
  explicit RetryPolicy(platform::TnDMConexao& conexao = platform::nDMConexao(), int tentativas = 3)
      : FConexao(conexao), FTentativas(tentativas) {}

  void Executar(const std::function<void()>& corpo, const std::function<void()>& antesDeRepetir = {});

 private:
  platform::TnDMConexao& FConexao;
  int FTentativas;
  int FUsadas = 0;
};

}  // namespace kux

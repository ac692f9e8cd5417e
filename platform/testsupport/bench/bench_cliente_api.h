#pragma once
// The reference a benchmark sets beside its run: the very rows the run wrote,
// in every table it wrote, inserted again by Firebird's own client API (one
// prepared insert per table, one transaction), without the Qt driver between.
//
//   CopiaClienteApi copia(ambiente.arquivo("bench.fdb"));
//   const qint64 desde = copia.transacaoAtual();
//   ... the measured run ...
//   copia.ler(desde);                   // outside the timing
//   copia.apagar();                     // outside the timing
//   const double s = copia.inserir();   // the reference, in seconds
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace platform::bench {

class CopiaClienteApi {
 public:
  explicit CopiaClienteApi(const QString& arquivoBanco);
  ~CopiaClienteApi();
  CopiaClienteApi(const CopiaClienteApi&) = delete;
  CopiaClienteApi& operator=(const CopiaClienteApi&) = delete;

  // The number of the next transaction to start: rows written after it are the run's.
  qint64 transacaoAtual();
  // Keeps in memory every row of every user table written by a transaction after `desde`.
  void ler(qint64 desde);
  // Takes those rows out (in an order the foreign keys take), committed.
  void apagar();
  // Inserts them back in one transaction, the tables' triggers off (their rows
  // are among those read); answers the seconds it took. Work that commits many
  // times (a transaction saved at a time) is matched with `transacoes` commits,
  // the rows shared out evenly: one flush of the database each, as the work pays.
  double inserir(int transacoes = 1);
  // As inserir, but each commit holds the rows one transaction of the run
  // wrote, in the order they were committed: work that saves a record over
  // several tables per commit flushes those tables' pages each time.
  double inserirComoGravadas();
  int linhas() const;
  QStringList tabelas() const;

 private:
  struct Estado;
  std::unique_ptr<Estado> F;
};

}  // namespace platform::bench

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

#include <malloc.h>

#include <functional>
#include <memory>
#include <vector>

#include "bench_support.h"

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
  // Runs one statement (an execute block that fills a table, say) and commits it.
  void executar(const QString& sql);
  int linhas() const;
  QStringList tabelas() const;

 private:
  struct Estado;
  std::unique_ptr<Estado> F;
};

// One size of a work measured against its client API copy: `preparar`
// (outside the timing) sets the database up; `run` is the work, timed from
// its start to its commit, with the peak memory it reached; then the rows it
// wrote are read back, taken out and inserted again through the client API
// in one transaction, after `antesDaCopia` (a bare parse of the work's file,
// say) inside the reference's timing. A `run` that answers false leaves the
// size without a reference (no line is printed for it).
inline Tamanho MedirComCopia(const QString& banco, int unidades, const std::function<void()>& preparar,
                             const std::function<bool()>& run, const std::function<void()>& antesDaCopia = {}) {
  Tamanho t{.unidades = unidades};
  if (preparar) preparar();
  qint64 desde = 0;
  {
    CopiaClienteApi copia(banco);
    desde = copia.transacaoAtual();
  }
  // What an earlier size held goes back to the system: this size's peak is its run's.
  malloc_trim(0);
  RecomecarPico();
  const Cronometro c;
  const bool ok = run();
  t.run = c.segundos();
  t.cpuRun = c.cpu();
  t.picoMiB = PicoMemoriaMiB();
  if (!ok) return t;
  CopiaClienteApi copia(banco);
  copia.ler(desde);
  copia.apagar();
  const Cronometro r;
  if (antesDaCopia) antesDaCopia();
  const double antes = r.segundos();
  t.ref = antes + copia.inserir();
  t.cpuRef = r.cpu();
  t.detalhe = QStringLiteral(", %1 rows (%2)").arg(copia.linhas()).arg(copia.tabelas().join(QStringLiteral(", ")));
  return t;
}

}  // namespace platform::bench

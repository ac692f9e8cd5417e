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

#include <QFileInfo>

#include <algorithm>
#include <cstdio>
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

// What a run wrote, found by setting the database it ran on beside a copy of
// it from before the run: the rows it inserted, the columns it updated and
// the rows it deleted, in every user table (by primary key; a table without
// one by its whole rows). `aplicar` writes exactly that into another copy of
// the database from before, through the client API: the deletions first
// (referencing rows first), then the inserts (referenced rows first) and the
// updates of the changed columns only, each table's statement prepared once.
class DiferencaBanco {
 public:
  // `depois` is the database the run worked on, `antes` a copy from before
  // it; `desde`, the next transaction before the run (CopiaClienteApi::transacaoAtual).
  DiferencaBanco(const QString& antes, const QString& depois, qint64 desde);
  ~DiferencaBanco();
  DiferencaBanco(const DiferencaBanco&) = delete;
  DiferencaBanco& operator=(const DiferencaBanco&) = delete;
  // The seconds it took; the tables' triggers off (what they wrote is among
  // the rows). `transacoes` 1: one transaction; 0: one per transaction of
  // the run, in its order (work that saves one record at a time); n: the
  // statements shared evenly over n commits.
  double aplicar(const QString& arquivo, int transacoes = 1);
  // Work that deletes a table's rows and writes them again under the same
  // keys (an integration done over) shows there as updates: the reference
  // deletes those rows and inserts them whole, as the run did.
  void substituir(const QStringList& tabelas);
  int inseridas() const;
  int atualizadas() const;
  int apagadas() const;
  // ", <n> rows inserted, <u> updated, <d> deleted (<tables>)"
  QString resumo() const;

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

// How many times each size of a command runs, its figures the medians of
// them: ZULI_BENCH_VEZES, three unless set.
inline int Vezes() {
  const int n = qEnvironmentVariableIntValue("ZULI_BENCH_VEZES");
  return n > 0 ? n : 3;
}

inline double Mediana(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A database the program made (`Zuli --database FILE --list`: its schema,
// its administrator), for a line to fill before its command runs. False,
// the line said left out, when the program is not there or made nothing.
inline bool BancoDoPrograma(const QString& arquivo, const char* linha) {
  if (!QFileInfo(Programa()).isExecutable()) {
    std::printf("%s: left out, the program was not found beside %s\n", linha,
                QFile::encodeName(QCoreApplication::applicationDirPath()).constData());
    return false;
  }
  QFile::remove(arquivo);
  const SaidaPrograma r = RodarPrograma(arquivo, {QStringLiteral("--list")});
  if (r.rc != 0 || !QFileInfo::exists(arquivo)) {
    std::printf("%s: left out, the program made no database (exit %d): %s\n", linha, r.rc,
                r.saida.right(400).toUtf8().constData());
    return false;
  }
  return true;
}

// A command as the line runs it.
struct ComandoPrograma {
  QStringList args;
  // Empty when the run did the line's work; else what it did not do.
  std::function<QString(const SaidaPrograma&)> conferir;
  // Outside the timing, before each run (a file the run reads made again, say).
  std::function<void()> antesDoRun;
  // Inside the reference's timing, before its writes: what the run does
  // besides the database (a bare parse of its file, its own file written).
  std::function<void()> antesDaCopia;
  int transacoes = 1;     // as DiferencaBanco::aplicar
  QStringList substitui;  // as DiferencaBanco::substituir
  QString executavel;     // as RodarPrograma's
};

// One size of a command run as a user runs it, `Zuli --database <copy> ...`
// on a copy of `pronto` (a database the program made, filled for the size),
// timed from the program's start to its exit, its peak memory its own. The
// reference writes, on another copy of `pronto`, exactly what the run wrote
// (DiferencaBanco). Each runs Vezes() times, every figure the median, the
// peak the largest. No reference (ref 0) when a run failed: it said why.
inline Tamanho MedirPrograma(const QString& oque, const QString& pronto, int unidades, const ComandoPrograma& cmd) {
  Tamanho t{.unidades = unidades};
  const QString trabalho = pronto + QStringLiteral(".run"), referencia = pronto + QStringLiteral(".ref");
  std::vector<double> run, cpuRun, ref, cpuRef;
  for (int vez = 0; vez < Vezes(); ++vez) {
    QFile::remove(trabalho);
    if (!QFile::copy(pronto, trabalho)) return t;
    qint64 desde = 0;
    {
      CopiaClienteApi api(trabalho);
      desde = api.transacaoAtual();
    }
    if (cmd.antesDoRun) cmd.antesDoRun();
    const SaidaPrograma r = RodarPrograma(trabalho, cmd.args, cmd.executavel);
    const QString falta = r.rc != 0 ? QStringLiteral("exit %1").arg(r.rc) : cmd.conferir ? cmd.conferir(r) : QString();
    if (!falta.isEmpty()) {
      std::printf("%s: the program's run failed at %d (%s): %s\n", oque.toUtf8().constData(), unidades,
                  falta.toUtf8().constData(), r.saida.right(800).toUtf8().constData());
      return t;
    }
    run.push_back(r.segundos);
    cpuRun.push_back(r.cpu);
    t.picoMiB = std::max(t.picoMiB, r.picoMiB);
    DiferencaBanco dif(pronto, trabalho, desde);
    dif.substituir(cmd.substitui);
    QFile::remove(referencia);
    if (!QFile::copy(pronto, referencia)) return t;
    const Cronometro c;
    if (cmd.antesDaCopia) cmd.antesDaCopia();
    dif.aplicar(referencia, cmd.transacoes);
    ref.push_back(c.segundos());
    cpuRef.push_back(c.cpu());
    t.detalhe = dif.resumo();
  }
  QFile::remove(trabalho);
  QFile::remove(referencia);
  t.run = Mediana(run);
  t.cpuRun = Mediana(cpuRun);
  t.ref = Mediana(ref);
  t.cpuRef = Mediana(cpuRef);
  if (Vezes() > 1) t.detalhe += QStringLiteral(", medians of %1 runs").arg(Vezes());
  return t;
}

}  // namespace platform::bench

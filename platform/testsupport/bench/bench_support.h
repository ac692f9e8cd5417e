#pragma once
// What the benchmarks share: a process of their own (settings, data folder
// and Firebird file in a temporary folder) and the closing line that sets
// the run beside a direct insert of the same rows.
//
//   ZULI_BENCHMARK_PAR(BM_Importar, BM_InserirDireto);
//   int main(int argc, char** argv) {
//     platform::bench::AmbienteBench ambiente(argc, argv);  // settings first, then the application
//     platform::TnDMConexao& con = ambiente.abrirBanco();
//     platform::bench::Rodar(argc, argv);
//     platform::bench::ImprimirRazao("import: 500 rows", segundosRun, segundosDireto);
//   }
#include <platform/db.h>
#include <platform/library.h>
#include <platform/program.h>
#include <platform/registry.h>
#include <platform/schema.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <QStringList>

#include <QTemporaryFile>

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <cstdio>
#include <optional>
#include <vector>

namespace platform::bench {

// The measured run and the direct insert set beside it, each timed once in seconds of real time.
#define ZULI_BENCHMARK_PAR(run, direto)                                   \
  BENCHMARK(run)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime(); \
  BENCHMARK(direto)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime()

// The process's own settings and data folder, then its application object.
class AmbienteBench {
 public:
  // `criar` makes another application (a QGuiApplication for a print).
  using CriarApp = std::function<std::unique_ptr<QCoreApplication>(int&, char**)>;
  AmbienteBench(int& argc, char** argv, const CriarApp& criar = {}) {
    // ZULI_BENCH_MANTER keeps the folder (its databases and files) for a look afterwards.
    if (qEnvironmentVariableIsSet("ZULI_BENCH_MANTER")) {
      FPasta.setAutoRemove(false);
      std::fprintf(stderr, "bench folder kept: %s\n", QFile::encodeName(FPasta.path()).constData());
    }
    NomearFusoHorario();  // as the program does
    qputenv("ZULI_SETTINGS", QFile::encodeName(arquivo(QStringLiteral("zuli.ini"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(arquivo(QStringLiteral("data"))));
    FApp = criar ? criar(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
  }
  QString arquivo(const QString& nome) const { return FPasta.filePath(nome); }
  // Opens bench.fdb of the folder on nDMConexao().
  TnDMConexao& abrirBanco() {
    TnDMConexao& con = nDMConexao();
    con.open(ConnectionSettings::fromText(arquivo(QStringLiteral("bench.fdb"))));
    return con;
  }
  // A database the program made (bench::BancoDoPrograma), to fill before its
  // command runs; closed again before the program opens it.
  TnDMConexao& abrirBancoDoPrograma(const QString& arquivo) {
    TnDMConexao& con = nDMConexao();
    con.open(ConnectionSettings::fromText(arquivo));
    con.setCodigoUsuario(1);
    return con;
  }
  // The same with every schema step of the libraries linked, user 1 set.
  TnDMConexao& abrirBancoComSchema() {
    TnDMConexao& con = abrirBanco();
    SchemaRegistry::instance().upgrade(con);
    con.setCodigoUsuario(1);
    return con;
  }

 private:
  QTemporaryDir FPasta;
  std::unique_ptr<QCoreApplication> FApp;
};

// The benchmarks the command line selects.
inline void Rodar(int& argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}

// Outside the timing: `preparar` (emptying the tables, say); answers the moment
// the measured part starts.
template <typename F>
std::chrono::steady_clock::time_point Recomecar(benchmark::State& state, F&& preparar) {
  state.PauseTiming();
  preparar();
  state.ResumeTiming();
  return std::chrono::steady_clock::now();
}

inline double SegundosDesde(std::chrono::steady_clock::time_point inicio) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

// "<what>, run 1.23 s, direct insert 0.45 s, ratio 2.7"; nothing when the
// direct reference did not run. A query is set beside a "direct query".
inline void ImprimirRazao(const QString& oque, double segundosRun, double segundosDireto,
                          const char* referencia = "direct insert") {
  if (segundosDireto <= 0) return;
  std::printf("%s, run %.2f s, %s %.2f s, ratio %.1f\n", oque.toUtf8().constData(), segundosRun, referencia,
              segundosDireto, segundosRun / segundosDireto);
}

// A memory figure of a process's status ("VmHWM:", "VmRSS:"), in KiB; -1 when
// it cannot be read (the process gone). `pid` 0: this process.
inline long StatusKiB(const char* campo, qint64 pid = 0) {
  QFile f(pid ? QStringLiteral("/proc/%1/status").arg(pid) : QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& l : f.readAll().split('\n'))
    if (l.startsWith(campo)) return l.mid(qstrlen(campo)).trimmed().split(' ').value(0).toLong();
  return -1;
}

// The process's peak resident memory since the last RecomecarPico (or its
// start), in MiB: the kernel's high-water mark, else ru_maxrss (in KiB).
inline double PicoMemoriaMiB() {
  if (const long kib = StatusKiB("VmHWM:"); kib >= 0) return static_cast<double>(kib) / 1024.0;
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  return static_cast<double>(uso.ru_maxrss) / 1024.0;
}

// Sets the high-water mark back to what the process holds now, so the next
// size's peak is its own (Linux: 5 written to clear_refs).
inline void RecomecarPico() {
  QFile f(QStringLiteral("/proc/self/clear_refs"));
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// CPU seconds of the process (every thread, the embedded database's too) and
// of its children that have ended: on a shared machine they say what the wall
// clock cannot.
inline double SegundosCpu() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}
inline double SegundosCpuFilhos() {
  rusage uso{};
  getrusage(RUSAGE_CHILDREN, &uso);
  const auto s = [](const timeval& v) { return static_cast<double>(v.tv_sec) + static_cast<double>(v.tv_usec) / 1e6; };
  return s(uso.ru_utime) + s(uso.ru_stime);
}

// Wall and CPU time from its making.
struct Cronometro {
  std::chrono::steady_clock::time_point inicio = std::chrono::steady_clock::now();
  double cpuInicio = SegundosCpu();
  double segundos() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count(); }
  double cpu() const { return SegundosCpu() - cpuInicio; }
};

// One size of a work: its run and its reference, in wall and CPU seconds,
// and the peak memory of the run.
struct Tamanho {
  int unidades = 0;
  double run = 0, cpuRun = 0, ref = 0, cpuRef = 0, picoMiB = 0;
  QString detalhe;  // what else the line says (rows, tables)
};

// "<what>: <n> <unit><detail>, peak memory <m> MiB, run <s> s (CPU <c> s),
// <reference> <s> s (CPU <c> s), ratio <r> (CPU <rc>)" for each size, then
// the growth line from the first size to the last.
inline void ImprimirTamanhos(const QString& oque, const QString& unidade, const std::vector<Tamanho>& tamanhos,
                             const char* referencia) {
  for (const Tamanho& t : tamanhos) {
    if (t.ref <= 0) continue;
    std::printf(
        "%s: %d %s%s, peak memory %.0f MiB, run %.2f s (CPU %.2f s), %s %.2f s (CPU %.2f s), ratio %.1f"
        " (CPU %.1f)\n",
        oque.toUtf8().constData(), t.unidades, unidade.toUtf8().constData(), t.detalhe.toUtf8().constData(), t.picoMiB,
        t.run, t.cpuRun, referencia, t.ref, t.cpuRef, t.run / t.ref, t.cpuRef > 0 ? t.cpuRun / t.cpuRef : 0.0);
  }
  if (tamanhos.size() >= 2 && tamanhos.front().run > 0) {
    const Tamanho &a = tamanhos.front(), &b = tamanhos.back();
    const double u1 = a.run / a.unidades, u10 = b.run / b.unidades;
    const double c1 = a.cpuRun / a.unidades, c10 = b.cpuRun / b.unidades;
    std::printf("%s growth: %.3g ms / %.3g ms = %.2f (CPU %.2f)\n", oque.toUtf8().constData(), u10 * 1000, u1 * 1000,
                u10 / u1, c1 > 0 ? c10 / c1 : 0.0);
  }
}

// The program beside the benchmark (the same build folder), run headless on a
// database, logged in as the administrator; its wall and CPU time.
struct SaidaPrograma {
  int rc = -1;
  QString saida;
  double segundos = 0, cpu = 0;
  double picoMiB = 0;  // its peak resident memory (read every 20 ms while it runs)
};
// The program's libraries for module Zuli, loaded from the benchmark's folder
// as the program loads them, so the work runs with every step the program
// gives it. False, the line said left out, when a class it runs is missing.
inline bool CarregarPrograma(LibraryLoader& bibliotecas, const char* linha, const QStringList& classes) {
  const QStringList carregadas = bibliotecas.loadFor(QStringLiteral("Zuli"));
  for (const QString& c : classes)
    if (!FindClassInfo(c)) {
      std::printf("%s: left out, the program's libraries for module Zuli were not found beside %s (%s)\n", linha,
                  QFile::encodeName(QCoreApplication::applicationDirPath()).constData(),
                  carregadas.join(QStringLiteral(", ")).toUtf8().constData());
      return false;
    }
  return true;
}

inline QString Programa() { return QCoreApplication::applicationDirPath() + QStringLiteral("/Zuli"); }
// The program run headless as a user runs it, logged in as the administrator
// (a database without users gets it first), its output read from a file, and
// waited for on its own: its CPU is its own (wait4), its peak memory read
// from its own high-water mark while it runs, from its exec on (the
// children's figure of getrusage, and the child's own before its exec,
// count the benchmark's pages the child held between its fork and its exec).
// `executavel` another program that starts as this one does (a benchmark's own
// child, for work no command line does).
inline SaidaPrograma RodarPrograma(const QString& banco, const QStringList& args, const QString& executavel = {}) {
  SaidaPrograma s;
  QTemporaryFile log;
  if (!log.open()) return s;
  QList<QByteArray> partes{QFile::encodeName(executavel.isEmpty() ? Programa() : executavel), "--database",
                           QFile::encodeName(banco)};
  for (const QString& a : args) partes << a.toUtf8();
  std::vector<char*> argv;
  for (QByteArray& p : partes) argv.push_back(p.data());
  argv.push_back(nullptr);
  qputenv("ZULI_ADMIN_PASSWORD", "s");
  qputenv("ZULI_PASSWORD", "s");
  std::fflush(nullptr);
  // Closed by the exec: until then the child is this process's copy, whose
  // pages are not the program's.
  int aviso[2];
  if (pipe2(aviso, O_CLOEXEC) != 0) return s;
  const Cronometro c;
  const pid_t pid = fork();
  if (pid == 0) {
    close(aviso[0]);
    dup2(log.handle(), 1);
    dup2(log.handle(), 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(aviso[1]);
  if (pid > 0) {
    char b = 0;
    while (read(aviso[0], &b, 1) < 0 && errno == EINTR) {
    }
  }
  close(aviso[0]);
  if (pid < 0) return s;
  int estado = 0;
  rusage uso{};
  double pico = 0;
  // Bounded: a run that hangs for an hour is a failed run.
  for (int i = 0; i < 180000 && wait4(pid, &estado, WNOHANG, &uso) == 0; ++i) {
    pico = std::max(pico, static_cast<double>(StatusKiB("VmHWM:", pid)) / 1024.0);
    usleep(20000);
  }
  if (!WIFEXITED(estado) && !WIFSIGNALED(estado)) {
    kill(pid, SIGKILL);
    wait4(pid, &estado, 0, &uso);
  }
  s.segundos = c.segundos();
  const auto seg = [](const timeval& v) {
    return static_cast<double>(v.tv_sec) + static_cast<double>(v.tv_usec) / 1e6;
  };
  s.cpu = seg(uso.ru_utime) + seg(uso.ru_stime);
  // A run shorter than a poll: the kernel's figure, the best there is.
  s.picoMiB = pico > 0 ? pico : static_cast<double>(uso.ru_maxrss) / 1024.0;
  s.rc = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
  log.seek(0);
  s.saida = QString::fromUtf8(log.readAll());
  return s;
}

// "<what> growth: <per-unit time at 10x> / <per-unit time at 1x> = <g>": how the
// cost of one unit (a row, a client) changes as the work grows tenfold.
inline void ImprimirCrescimento(const QString& oque, double segundos1, int unidades1, double segundos10,
                                int unidades10) {
  if (segundos1 <= 0 || unidades1 <= 0 || unidades10 <= 0) return;
  const double u1 = segundos1 / unidades1, u10 = segundos10 / unidades10;
  std::printf("%s growth: %.3g ms / %.3g ms = %.2f\n", oque.toUtf8().constData(), u10 * 1000, u1 * 1000, u10 / u1);
}

}  // namespace platform::bench

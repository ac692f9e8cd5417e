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
#include <platform/schema.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <functional>
#include <memory>
#include <cstdio>
#include <optional>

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

// The process's peak resident memory so far, in MiB (Linux counts ru_maxrss in KiB).
inline double PicoMemoriaMiB() {
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  return static_cast<double>(uso.ru_maxrss) / 1024.0;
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

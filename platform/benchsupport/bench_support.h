#pragma once
// What the benchmarks share: a process of their own (settings, data folder
// and Firebird file in a temporary folder) and the closing line that sets
// the run beside a direct insert of the same rows.
//
//   int main(int argc, char** argv) {
//     platform::bench::AmbienteBench ambiente;   // before the application object
//     QCoreApplication app(argc, argv);
//     platform::TnDMConexao& con = ambiente.abrirBanco();
//     ... benchmark::RunSpecifiedBenchmarks() ...
//     platform::bench::ImprimirRazao("import: 500 rows", segundosRun, segundosDireto);
//   }
#include <platform/db.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>

namespace platform::bench {

class AmbienteBench {
 public:
  AmbienteBench() {
    qputenv("ZULI_SETTINGS", QFile::encodeName(arquivo(QStringLiteral("zuli.ini"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(arquivo(QStringLiteral("data"))));
  }
  QString arquivo(const QString& nome) const { return FPasta.filePath(nome); }
  // Opens bench.fdb of the folder on nDMConexao().
  TnDMConexao& abrirBanco() {
    TnDMConexao& con = nDMConexao();
    con.open(ConnectionSettings::fromText(arquivo(QStringLiteral("bench.fdb"))));
    return con;
  }

 private:
  QTemporaryDir FPasta;
};

// "<what>, run 1.23 s, direct insert 0.45 s, ratio 2.7"; nothing when the
// direct insert did not run.
inline void ImprimirRazao(const QString& oque, double segundosRun, double segundosDireto) {
  if (segundosDireto <= 0) return;
  std::printf("%s, run %.2f s, direct insert %.2f s, ratio %.1f\n", oque.toUtf8().constData(), segundosRun,
              segundosDireto, segundosRun / segundosDireto);
}

}  // namespace platform::bench

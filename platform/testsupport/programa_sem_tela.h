#pragma once
// The installed program run headless by a test, in a temporary folder of its
// own: its settings file, databases and outputs live there, and it logs in
// as the administrator. With test libraries, the program is copied beside
// links to the build's libraries and theirs, so it loads them as it loads
// its own.
//
// A new database's demo was most of a short case's time (the schema and the
// demo's rows, one forced write after another). `--demo` alone on a file
// that is not there yet starts from a copy of the demo the program made once
// per binary (in $ZULI_TEST_DIR, with the same program, libraries, settings
// and day, on a file with forced writes off as the in-process tests' files
// are), and then runs as asked: the libraries' steps find their rows and
// write nothing, the test libraries' steps write theirs with the case's own
// environment. The administrator and its hash are the ones that demo made.
#include <QPair>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <atomic>

namespace platform::test {

struct Saida {
  int rc = -1;
  QString out, err;
  QString tudo() const { return out + err; }
  std::string texto() const { return tudo().toStdString(); }
};

class ProgramaSemTela {
 public:
  // extras: {library file, name of its link beside the program}.
  explicit ProgramaSemTela(const QString& programa, const QString& bibliotecas = {},
                           const QList<QPair<QString, QString>>& extras = {});
  // False when the folder or the copy could not be made (the reason in erro()).
  bool valido() const { return FErro.isEmpty(); }
  const QString& erro() const { return FErro; }
  QString caminho(const QString& nome) const { return FDir.filePath(nome); }
  QString configuracao() const { return caminho(QStringLiteral("zuli.ini")); }
  void configurar(const QString& chave, const QVariant& valor) const;
  // The office's client certificate of the test PKI in a folder the settings
  // name, with its password; the test CA trusted for HTTPS.
  void instalarCertificadoNfse() const;
  void ambiente(const QString& nome, const QString& valor) { FAmbiente.insert(nome, valor); }
  // The folder the program runs in (empty: the test's own).
  void pastaDeTrabalho(const QString& pasta) { FPastaDeTrabalho = pasta; }
  // Every `--demo` made from nothing, as a user's first one (a test of the demo itself).
  void semDemoPreparada() { FDemoPreparada = false; }
  // Runs the program on the database of that name in the folder (or path, or
  // a server's "host/port:path").
  Saida rodar(const QString& banco, const QStringList& args, int esperaMs = 180000) const;
  // The process of the run under way (0 when none): a test may kill it.
  qint64 pid() const { return FPid.load(); }

 private:
  // The demo the binary's processes share, copied to `alvo`; false when none may stand in.
  bool copiarDemoPreparada(const QString& alvo) const;
  QProcessEnvironment ambienteDoPrograma() const;

  QTemporaryDir FDir;
  QString FOriginal;  // the installed program, without the test libraries
  QString FPrograma;
  QProcessEnvironment FAmbiente;
  QString FPastaDeTrabalho;
  QString FErro;
  bool FDemoPreparada = true;
  mutable std::atomic<qint64> FPid{0};
};

}  // namespace platform::test

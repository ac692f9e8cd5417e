// --module N starts the program as another module's: only the libraries that
// serve that program are loaded, and only that module's entries are listed.
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString listar(const QTemporaryDir& pasta, const QStringList& extra) {
  QProcess p;
  QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
  e.insert("ZULI_SETTINGS", pasta.filePath("zuli.ini"));
  e.insert("ZULI_ADMIN_PASSWORD", "segredo");
  e.insert("ZULI_PASSWORD", "segredo");
  p.setProcessEnvironment(e);
  p.start(ZULI_EXE, QStringList{"--database", pasta.filePath("modulo.fdb")} + extra + QStringList{"--list"});
  EXPECT_TRUE(p.waitForFinished(120000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(ModuloPrograma, FinanceEntriesShowUnderModuleSevenOnly) {
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  const QString financeiro = listar(pasta, {});
  EXPECT_TRUE(financeiro.contains("TZuliDPPeriodoMovimento\tDP\tZuliPk\tConfigurações > Selecionar Período Movimentos"))
      << financeiro.toStdString();
  EXPECT_EQ(listar(pasta, {"--module", "7"}), financeiro);

  const QString geral = listar(pasta, {"--module", "51"});
  EXPECT_FALSE(geral.contains("TZuliDPPeriodoMovimento"))
      << geral.toStdString();  // ZuliPk serves the finance program only
  EXPECT_TRUE(geral.contains("TRuvoPermissoes\tDM\tSuitePk")) << geral.toStdString();
}

}  // namespace

// A saved custom query through the program: --list shows it as the command
// that runs it, --run writes its rows as CSV into ZULI_REPORT_DIR and prints
// the path, and an unknown code exits 1 naming it.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Resultado {
  int rc;
  QString out, err;
};

class ConsultaPersonalizadaHeadless : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FDir = new QTemporaryDir;
    ASSERT_TRUE(FDir->isValid());
    QDir().mkpath(FDir->filePath("relatorios"));
    const Resultado demo = rodar({"--demo"});
    ASSERT_EQ(demo.rc, 0) << demo.out.toStdString() << demo.err.toStdString();
  }
  static void TearDownTestSuite() { delete FDir; }

  static Resultado rodar(const QStringList& args) {
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("ZULI_SETTINGS", FDir->filePath("zuli.ini"));
    e.insert("ZULI_ADMIN_PASSWORD", "s");
    e.insert("ZULI_PASSWORD", "s");
    e.insert("ZULI_REPORT_DIR", FDir->filePath("relatorios"));
    p.setProcessEnvironment(e);
    p.start(ZULI_EXE, QStringList{"--database", FDir->filePath("consulta.fdb")} + args);
    EXPECT_TRUE(p.waitForFinished(180000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
  }

  static inline QTemporaryDir* FDir = nullptr;
};

TEST_F(ConsultaPersonalizadaHeadless, TheDemoQueryIsListedAndRunsIntoTheReportFolder) {
  const Resultado lista = rodar({"--list"});
  ASSERT_EQ(lista.rc, 0) << lista.err.toStdString();
  EXPECT_TRUE(
      lista.out.contains("TZuliDPConsultaPersonalizada pCodigoConsulta=1\tDP\tZuliPkDevExpress\t"
                         "Consultas > Consultas Personalizadas > Contas a receber por cliente\n"))
      << lista.out.toStdString();
  EXPECT_TRUE(lista.out.contains("TZuliDPConfiguradorConsultaPersonalizada\tDP\tZuliPkDevExpress\t"));

  const Resultado r = rodar({"--run", "TZuliDPConsultaPersonalizada", "pCodigoConsulta=1"});
  ASSERT_EQ(r.rc, 0) << (r.out + r.err).toStdString();
  const QString caminho = r.out.trimmed().split('\n').last();
  EXPECT_TRUE(caminho.startsWith(FDir->filePath("relatorios") + "/")) << caminho.toStdString();
  QFile f(caminho);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
  const QStringList linhas = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
  ASSERT_GT(linhas.size(), 1);
  EXPECT_EQ(linhas[0], "NUMERODCTOCR;DATAVCTOCR;VALORCR;NOME");

  const Resultado ruim = rodar({"--run", "TZuliDPConsultaPersonalizada", "pCodigoConsulta=99"});
  EXPECT_EQ(ruim.rc, 1);
  EXPECT_TRUE((ruim.out + ruim.err).contains("Consulta personalizada 99 não cadastrada"))
      << (ruim.out + ruim.err).toStdString();
}

}  // namespace

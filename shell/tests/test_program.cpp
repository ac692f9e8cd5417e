// The program as scripts and jobs reach it: headless options and exit status.
#include <platform/runner.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::ParseProgramOptions;
using platform::ProgramOptions;

namespace {

struct Resultado {
  int rc;
  QString out;
  QString err;
};

class Programa : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    FBanco = FDir.filePath("novo.fdb");
  }

  Resultado rodar(const QStringList& args, const QMap<QString, QString>& env) {
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("ZULI_SETTINGS", FDir.filePath("zuli.ini"));
    e.remove("ZULI_PASSWORD");
    e.remove("ZULI_ADMIN_PASSWORD");
    for (auto it = env.begin(); it != env.end(); ++it) e.insert(it.key(), it.value());
    p.setProcessEnvironment(e);
    p.start(ZULI_EXE, args);
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
  }

  QTemporaryDir FDir;
  QString FBanco;
};

TEST_F(Programa, ListOnANewFileCreatesTheDatabase) {
  Resultado r = rodar({"--database", FBanco, "--list"}, {{"ZULI_ADMIN_PASSWORD", "segredo"}, {"ZULI_PASSWORD", "segredo"}});
  ASSERT_EQ(r.rc, 0) << r.err.toStdString();
  ASSERT_TRUE(QFile::exists(FBanco));

  // The tables are visible to Firebird's own tool.
  QProcess isql;
  isql.start("isql-fb", {"-q", "-user", "SYSDBA", FBanco});
  isql.waitForStarted();
  isql.write("show tables;\n");
  isql.closeWriteChannel();
  isql.waitForFinished(60000);
  const QString tabelas = QString::fromUtf8(isql.readAllStandardOutput());
  EXPECT_TRUE(tabelas.contains("USUARIO")) << tabelas.toStdString();
  EXPECT_TRUE(tabelas.contains("ZULI_SCHEMA")) << tabelas.toStdString();

  // A second start finds the administrator and its password.
  r = rodar({"--database", FBanco, "--list"}, {{"ZULI_PASSWORD", "segredo"}});
  EXPECT_EQ(r.rc, 0) << r.err.toStdString();
}

TEST_F(Programa, FailuresEndWithStatusTwoAndAMessage) {
  ASSERT_EQ(rodar({"--database", FBanco, "--list"}, {{"ZULI_ADMIN_PASSWORD", "certa"}, {"ZULI_PASSWORD", "certa"}}).rc, 0);
  struct Caso {
    QStringList args;
    QMap<QString, QString> env;
    QString mensagem;
  };
  const QList<Caso> casos = {
      {{"--database", FBanco, "--list"}, {{"ZULI_PASSWORD", "errada"}}, "Usuário ou senha inválidos."},
      {{"--database", FBanco, "--user", "ninguem", "--list"}, {{"ZULI_PASSWORD", "certa"}}, "Usuário ou senha inválidos."},
      {{"--database", FBanco, "--lista"}, {}, "Opção desconhecida: --lista."},
      {{"--database"}, {}, "A opção --database precisa de um valor."},
      {{"--database", FDir.filePath("outro.fdb"), "--list"}, {}, "ZULI_ADMIN_PASSWORD"},
      {{"--database", "127.0.0.1/1:/nao/existe.fdb", "--list"}, {}, "Não foi possível abrir o banco de dados"},
  };
  for (const Caso& c : casos) {
    Resultado r = rodar(c.args, c.env);
    EXPECT_EQ(r.rc, 2) << c.args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(c.mensagem)) << r.err.toStdString();
  }
}

TEST(ProgramOptionsParse, CommandsAndValues) {
  ProgramOptions o = ParseProgramOptions({"--database", "x.fdb", "--run", "TZuliDPFoo", "DATA=01/02/2024", "VALOR=1,5",
                                          "--office", "3", "--answer", "Sim"});
  EXPECT_EQ(o.comando, ProgramOptions::Comando::Run);
  EXPECT_EQ(o.className, "TZuliDPFoo");
  EXPECT_EQ(o.assignments, (QStringList{"DATA=01/02/2024", "VALOR=1,5"}));
  EXPECT_EQ(o.office, "3");
  EXPECT_EQ(o.answer, "Sim");
  EXPECT_EQ(o.user, "admin");

  o = ParseProgramOptions({"--export", "TZuliDMFoo", "--where", "CODIGOESCRIT=3"});
  EXPECT_EQ(o.comando, ProgramOptions::Comando::Export);
  EXPECT_EQ(o.where, QStringList{"CODIGOESCRIT=3"});

  const QList<QStringList> recusadas = {
      {"--list", "--demo"}, {"--run", "T", "SEMIGUAL"}, {"--import", "T"}, {"--where", "A=1"}, {"--module", "x"},
  };
  for (const QStringList& args : recusadas)
    EXPECT_THROW(ParseProgramOptions(args), platform::EUsoInvalido) << args.join(' ').toStdString();
}

}  // namespace

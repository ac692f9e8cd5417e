// The program as an office runs it unattended: headless jobs under a user's
// rights, stopped by signals, two at once on one embedded file, killed in the
// middle of a schema upgrade.
#include <platform/crypto.h>

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include "servidor_firebird.h"

namespace {

struct Resultado {
  int rc;
  QString out;
  QString err;
};

using Env = QMap<QString, QString>;

// An export's rows as maps of column to text.
QList<QMap<QString, QString>> Linhas(const QString& csv) {
  QList<QMap<QString, QString>> linhas;
  QStringList texto = csv.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  if (texto.isEmpty()) return linhas;
  const QStringList colunas = texto.takeFirst().trimmed().split(QLatin1Char(';'));
  for (const QString& l : texto) {
    const QStringList valores = l.trimmed().split(QLatin1Char(';'));
    QMap<QString, QString> linha;
    for (int i = 0; i < colunas.size(); ++i) linha[colunas[i]] = valores.value(i).trimmed();
    linhas << linha;
  }
  return linhas;
}

// "1520,58" in cents.
qint64 Centavos(const QString& valor) {
  return QString(valor).remove(QLatin1Char(',')).remove(QLatin1Char('.')).toLongLong();
}

class SemSupervisao : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    FBanco = FDir.filePath("banco.fdb");
    usarTravas("travas");
    // The program (its twin that loads test libraries) beside the test library, in a folder of its own.
    const QString pasta = FDir.filePath("programa");
    QDir().mkpath(pasta);
    FExe = pasta + "/Zuli";
    ASSERT_TRUE(QFile::copy(ZULI_EXE_TESTE, FExe));
    QFile(FExe).setPermissions(QFile(ZULI_EXE_TESTE).permissions());
    ASSERT_TRUE(QFile::link(PROGRAMA_TESTE_LIB, pasta + "/libProgramaTeste.so"));
  }

  // The engine's lock files in a folder of the test's own: a program killed
  // while it holds one of their mutexes would hang every later attachment
  // that shares the folder, the machine's other programs included.
  void usarTravas(const QString& nome) {
    FTravas = FDir.filePath(nome);
    QDir().mkpath(FTravas);
  }

  QProcessEnvironment ambiente(const Env& env) const {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("FIREBIRD_LOCK", FTravas);
    e.insert("ZULI_SETTINGS", FDir.filePath("zuli.ini"));
    e.insert("ZULI_PASSWORD", "s");
    e.insert("ZULI_ADMIN_PASSWORD", "s");
    e.insert("QT_QPA_PLATFORM", "offscreen");
    for (auto it = env.begin(); it != env.end(); ++it) {
      if (it.value().isNull())
        e.remove(it.key());
      else
        e.insert(it.key(), it.value());
    }
    return e;
  }

  void iniciar(QProcess& p, const QStringList& args, const Env& env = {}, const QString& exe = {}) const {
    p.setProcessEnvironment(ambiente(env));
    p.start(exe.isEmpty() ? FExe : exe, args);
    ASSERT_TRUE(p.waitForStarted(10000));
  }

  Resultado rodar(const QStringList& args, const Env& env = {}, const QString& exe = {}) {
    QProcess p;
    iniciar(p, args, env, exe);
    EXPECT_TRUE(p.waitForFinished(120000)) << args.join(' ').toStdString();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
  }
  Resultado rodarNoBanco(const QStringList& args, const Env& env = {}) {
    return rodar(QStringList{"--database", FBanco} + args, env);
  }

  // Reads standard error until the text appears (or the process ends).
  static QString esperarErro(QProcess& p, const QString& texto, int ms = 60000) {
    QString lido;
    QElapsedTimer t;
    t.start();
    while (!lido.contains(texto) && t.elapsed() < ms && p.state() == QProcess::Running) {
      p.waitForReadyRead(200);
      lido += QString::fromUtf8(p.readAllStandardError());
    }
    return lido;
  }

  // Firebird's own tool, after the program has ended.
  QString isql(const QString& sql, const QString& banco = {}) const {
    QProcess p;
    p.setProcessEnvironment(ambiente({}));
    p.start("isql-fb", {"-q", "-user", "SYSDBA", banco.isEmpty() ? FBanco : banco});
    p.waitForStarted();
    p.write(sql.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
  }
  qint64 linhas(const QString& tabela, const QString& banco = {}) const {
    const QString saida = isql("select 'N=' || count(*) from " + tabela + ";\n", banco);
    const int i = saida.indexOf("N=");
    return i < 0 ? -1 : saida.mid(i + 2).section(QRegularExpression("\\s"), 0, 0).toLongLong();
  }

  QString csv(const QString& nome, int de, int ate, bool recusarPares = false) const {
    QFile f(FDir.filePath(nome));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("CODIGO;NOME;VALOR\r\n");
    for (int i = de; i <= ate; ++i)
      f.write(
          QString("%1;%2;%3,50\r\n").arg(i).arg(recusarPares && i % 2 == 0 ? "RUIM" : "Nome").arg(i % 900).toUtf8());
    return f.fileName();
  }

  QTemporaryDir FDir;
  QString FBanco;
  QString FExe;
  QString FTravas;
};

TEST_F(SemSupervisao, HeadlessCommandsCheckTheRightOfTheClassMenuAction) {
  ASSERT_EQ(rodarNoBanco({"--list"}).rc, 0);
  const QString semDireito = platform::HashSenha("m");
  isql("insert into USUARIO (CODIGOUSUARIO, NOMEUSUARIO, SENHAHASH, ADMINISTRADOR, ATIVO) values (2, 'maria', '" +
       semDireito + "', '0', '1');\ncommit;\n");
  const QString arquivo = csv("tres.csv", 1, 3);
  const Env maria{{"ZULI_PASSWORD", "m"}};
  struct Caso {
    QStringList args;
    QString direito;
  };
  const QList<Caso> recusas = {
      {{"--export", "TZuliDMTesteCadastro"}, "actTZuliDMTesteCadastro"},
      {{"--import", "tzulidmtestecadastro", arquivo}, "actTZuliDMTesteCadastro"},
      {{"--run", "TZuliDPTesteGravar", "QTDE=1"}, "actTZuliDPTesteGravar"},
      {{"--export", "TZuliDCTesteCadastro"}, "actTZuliDMTesteCadastro"},  // a lookup takes its owner's right
  };
  for (const Caso& c : recusas) {
    const Resultado r = rodarNoBanco(c.args + QStringList{"--user", "maria"}, maria);
    EXPECT_EQ(r.rc, 2) << c.args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(c.direito) && r.err.contains(c.args.at(1), Qt::CaseInsensitive)) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
  }
  EXPECT_EQ(linhas("TESTECAD"), 0);
  EXPECT_EQ(linhas("TESTEPROC"), 0);

  // A class under no right control runs; a granted right opens its class.
  EXPECT_EQ(rodarNoBanco({"--run", "TZuliDPTesteLongo", "QTDE=1", "--user", "maria"}, maria).rc, 0);
  isql(
      "insert into USUARIODIREITO (CODIGOUSUARIO, DIREITO, NIVEL) values (2, 'ACTTZULIDMTESTECADASTRO', "
      "'8');\ncommit;\n");
  EXPECT_EQ(rodarNoBanco({"--import", "TZuliDMTesteCadastro", arquivo, "--user", "maria"}, maria).rc, 0);
  EXPECT_EQ(rodarNoBanco({"--export", "TZuliDCTesteCadastro", "--user", "maria"}, maria).rc, 0);
  EXPECT_EQ(rodarNoBanco({"--run", "TZuliDPTesteGravar", "QTDE=1", "--user", "maria"}, maria).rc, 2);

  // The administrator holds every right.
  EXPECT_EQ(rodarNoBanco({"--run", "TZuliDPTesteGravar", "QTDE=2"}).rc, 0);
  const Resultado r = rodarNoBanco({"--export", "TZuliDMTesteCadastro"});
  EXPECT_EQ(r.rc, 0) << r.err.toStdString();
  EXPECT_EQ(r.out.split("\r\n", Qt::SkipEmptyParts).size(), 4);
  EXPECT_EQ(linhas("TESTEPROC"), 3);
}

// Standard error is a pipe here: each progress line at most once, about one
// a second, and the last one always.
TEST_F(SemSupervisao, ProgressToAPipeNeitherRepeatsNorLosesTheLastLine) {
  const Resultado r = rodarNoBanco({"--run", "TZuliDPTesteEtapas"});
  ASSERT_EQ(r.rc, 0) << r.err.toStdString();
  QStringList etapas;
  for (const QString& l : r.err.split(QLatin1Char('\n')))
    if (l.startsWith("Etapa")) etapas << l;
  ASSERT_FALSE(etapas.isEmpty()) << r.err.toStdString();
  EXPECT_EQ(etapas.first(), "Etapa 1/10");
  EXPECT_EQ(etapas.last(), "Etapa 10/10");
  EXPECT_EQ(QSet<QString>(etapas.begin(), etapas.end()).size(), etapas.size()) << r.err.toStdString();
  EXPECT_LE(etapas.size(), 5) << r.err.toStdString();  // a second of steps, not ten lines
  EXPECT_FALSE(r.err.contains(QLatin1Char('\r')));
}

TEST_F(SemSupervisao, ASignalStopsTheRunRollsBackAndSaysSo) {
  ASSERT_EQ(rodarNoBanco({"--list"}).rc, 0);
  const struct {
    int sinal;
    int rc;
  } casos[] = {{SIGTERM, 143}, {SIGINT, 130}};
  for (const auto& c : casos) {
    QProcess p;
    iniciar(p, {"--database", FBanco, "--run", "TZuliDPTesteLongo", "QTDE=100000"});
    ASSERT_TRUE(esperarErro(p, "gravada 30").contains("gravada 30"));
    ::kill(static_cast<pid_t>(p.processId()), c.sinal);
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), c.rc);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(err.trimmed().endsWith("Interrompido.")) << err.right(300).toStdString();
    EXPECT_EQ(linhas("TESTEPROC"), 0);  // the process's transaction rolled back
  }

  // A long import stops at once, with no error for each row left.
  const QString arquivo = csv("longo.csv", 1, 20000, true);
  QProcess p;
  iniciar(p, {"--database", FBanco, "--import", "TZuliDMTesteCadastro", arquivo});
  ASSERT_TRUE(esperarErro(p, "Linha 101:").contains("Linha 101:"));
  ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
  ASSERT_TRUE(p.waitForFinished(20000));
  EXPECT_EQ(p.exitCode(), 143);
  const QStringList resto = QString::fromUtf8(p.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
  ASSERT_FALSE(resto.isEmpty());
  EXPECT_EQ(resto.last(), "Interrompido.");
  EXPECT_LT(resto.size(), 2000);
  for (const QString& l : resto) EXPECT_FALSE(l.contains("handle") || l.contains("shutdown")) << l.toStdString();
  EXPECT_EQ(linhas("TESTECAD"), 0);                                     // the file's one transaction rolled back
  EXPECT_EQ(rodarNoBanco({"--export", "TZuliDMTesteCadastro"}).rc, 0);  // the file opens again

  // A run whose connection goes away stops at the first statement that finds it gone.
  const Resultado perdida = rodarNoBanco({"--run", "TZuliDPTesteSemConexao"});
  EXPECT_EQ(perdida.rc, 2);
  EXPECT_EQ(perdida.err.count("A conexão com o banco de dados foi perdida"), 1) << perdida.err.toStdString();
  EXPECT_FALSE(perdida.err.contains("linha ")) << perdida.err.toStdString();

  // The desktop ends the same way.
  QProcess desktop;
  iniciar(desktop, {"--database", FBanco});
  QThread::msleep(1500);
  ASSERT_EQ(desktop.state(), QProcess::Running) << desktop.readAllStandardError().toStdString();
  ::kill(static_cast<pid_t>(desktop.processId()), SIGTERM);
  ASSERT_TRUE(desktop.waitForFinished(20000));
  EXPECT_EQ(desktop.exitCode(), 143);
  EXPECT_TRUE(QString::fromUtf8(desktop.readAllStandardError()).contains("Interrompido."));
}

TEST_F(SemSupervisao, TwoProgramsShareOneEmbeddedFile) {
  ASSERT_EQ(rodarNoBanco({"--list"}).rc, 0);
  QProcess a, b;
  iniciar(a, {"--database", FBanco, "--import", "TZuliDMTesteCadastro", csv("a.csv", 1, 400)});
  iniciar(b, {"--database", FBanco, "--import", "TZuliDMTesteCadastro", csv("b.csv", 1001, 1400)});
  ASSERT_TRUE(a.waitForFinished(120000) && b.waitForFinished(120000));
  EXPECT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
  EXPECT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();
  EXPECT_EQ(linhas("TESTECAD"), 800);
  QProcess gfix;
  gfix.setProcessEnvironment(ambiente({}));
  gfix.start("gfix", {"-v", "-full", "-user", "SYSDBA", FBanco});
  ASSERT_TRUE(gfix.waitForFinished(60000));
  EXPECT_EQ(gfix.exitCode(), 0);
  EXPECT_FALSE(QString::fromUtf8(gfix.readAllStandardOutput() + gfix.readAllStandardError()).contains("error"));

  // A program that holds the file for itself (Firebird's tool, unconfigured) is named as the cause.
  QProcess dono;
  dono.setProcessEnvironment(ambiente({{"FIREBIRD", QString()}}));
  dono.start("isql-fb", {"-q", "-user", "SYSDBA", FBanco});
  ASSERT_TRUE(dono.waitForStarted());
  dono.write("select 'ABERTO' from rdb$database;\n");
  QElapsedTimer t;
  t.start();
  QString saida;
  while (!saida.contains("ABERTO") && t.elapsed() < 20000 && dono.waitForReadyRead(500))
    saida += QString::fromUtf8(dono.readAllStandardOutput());
  ASSERT_TRUE(saida.contains("ABERTO"));
  const Resultado r = rodarNoBanco({"--export", "TZuliDMTesteCadastro"});
  dono.closeWriteChannel();
  dono.waitForFinished(20000);
  EXPECT_EQ(r.rc, 2);
  EXPECT_TRUE(r.err.contains(QString("O banco de dados está em uso por outro programa: %1").arg(FBanco)))
      << r.err.toStdString();
}

// Two imports of the same keys at once: the second waits for the first's
// transaction and then edits the rows it wrote, refusing none.
TEST_F(SemSupervisao, TwoImportsOfTheSameKeysWaitForEachOther) {
  ASSERT_EQ(rodarNoBanco({"--list"}).rc, 0);
  // Rows enough that the first is still in its transaction when the second starts.
  const QString arquivo = csv("mesmas.csv", 1, 20000);
  QProcess a, b;
  iniciar(a, {"--database", FBanco, "--import", "TZuliDMTesteCadastro", arquivo});
  ASSERT_TRUE(esperarErro(a, "500 de 20000").contains("500 de 20000"));
  iniciar(b, {"--database", FBanco, "--import", "TZuliDMTesteCadastro", arquivo});
  ASSERT_TRUE((a.state() == QProcess::NotRunning || a.waitForFinished(120000)) && b.waitForFinished(120000));
  const QString erroB = QString::fromUtf8(b.readAllStandardError());
  EXPECT_EQ(a.exitCode(), 0);
  EXPECT_EQ(b.exitCode(), 0) << erroB.right(1000).toStdString();
  EXPECT_TRUE(erroB.contains("20000 registro(s) gravado(s), 0 recusado(s).")) << erroB.right(1000).toStdString();
  EXPECT_EQ(linhas("TESTECAD"), 20000);
}

TEST_F(SemSupervisao, AKilledCreationOrUpgradeCompletesAtTheNextStart) {
  // A database with data, before the library's later steps.
  const QString modelo = FDir.filePath("modelo.fdb");
  ASSERT_EQ(rodar({"--database", modelo, "--import", "TZuliDMTesteCadastro", csv("dados.csv", 1, 5)}).rc, 0);
  const Env atualizar{{"ZULI_TESTE_ATUALIZACAO", "1"}};

  // How long a whole upgrade takes here: the kills fall inside it.
  const QString banco = FDir.filePath("atualizar.fdb");
  QElapsedTimer relogio;
  ASSERT_TRUE(QFile::copy(modelo, banco));
  relogio.start();
  Resultado r = rodar({"--database", banco, "--list"}, atualizar);
  ASSERT_EQ(r.rc, 0) << r.err.toStdString();
  const int duracao = std::max<int>(200, int(relogio.elapsed()));
  // The copy goes beside the file, and the program says where.
  const QRegularExpression aviso("Cópia do banco de dados antes da atualização: (\\S+\\.fbk)");
  const QRegularExpressionMatch m = aviso.match(r.err);
  ASSERT_TRUE(m.hasMatch()) << r.err.toStdString();
  EXPECT_EQ(QFileInfo(m.captured(1)).absolutePath(), FDir.path());
  // It restores with Firebird's tool, holding the data of before.
  const QString restaurado = FDir.filePath("restaurado.fdb");
  QProcess gbak;
  gbak.setProcessEnvironment(ambiente({}));
  gbak.start("gbak", {"-c", "-user", "SYSDBA", m.captured(1), restaurado});
  ASSERT_TRUE(gbak.waitForFinished(60000));
  EXPECT_EQ(gbak.exitCode(), 0) << gbak.readAllStandardError().toStdString();
  EXPECT_EQ(linhas("TESTECAD", restaurado), 5);
  EXPECT_FALSE(isql("show table TESTEATU_1_1;\n", restaurado).contains("CODIGO"));

  const quint32 semente = QRandomGenerator::global()->generate();
  QRandomGenerator sorteio(semente);
  SCOPED_TRACE(testing::Message() << "semente " << semente);
  for (int volta = 0; volta < 8; ++volta) {
    const bool criar = volta % 2 == 1;  // odd rounds kill the creation of a new file
    QFile::remove(banco);
    if (!criar) ASSERT_TRUE(QFile::copy(modelo, banco));
    usarTravas(QString("travas-%1-morta").arg(volta));  // the killed run's serve no other
    QProcess p;
    iniciar(p, {"--database", banco, "--list"}, atualizar);
    const int espera = int(sorteio.bounded(duracao));
    p.waitForFinished(espera);
    p.kill();
    p.waitForFinished(10000);
    usarTravas(QString("travas-%1").arg(volta));
    r = rodar({"--database", banco, "--list"}, atualizar);
    ASSERT_EQ(r.rc, 0) << "volta " << volta << " após " << espera << " ms: " << r.err.toStdString();
    EXPECT_EQ(linhas("TESTEATU_6_3", banco), 0);
    if (!criar) EXPECT_EQ(linhas("TESTECAD", banco), 5) << "volta " << volta;
  }
  // A copy a killed run began is gone by the next start; none is left empty.
  for (const QFileInfo& c : QDir(FDir.path()).entryInfoList({"atualizar-antes-da-atualizacao-*"}, QDir::Files))
    EXPECT_TRUE(c.fileName().endsWith(".fbk") && c.size() > 0) << c.fileName().toStdString();
}

TEST_F(SemSupervisao, DatabaseOptionsAndLoginMessages) {
  struct Caso {
    QStringList args;
    Env env;
    QString mensagem;
  };
  const QString semPasta = FDir.filePath("nao/existe/banco.fdb");
  const QList<Caso> casos = {
      {{"--database", "", "--list"}, {}, "A opção --database recebeu um valor vazio."},
      {{"--database", semPasta, "--list"}, {}, "não existe"},
      {{"--database", "C:\\dados\\zuli.fdb", "--list"}, {}, "Windows"},
      {{"--database", "c:/dados/zuli.fdb", "--list"}, {}, "Windows"},
      {{"--database", FBanco, "--export", "TZuliDMTesteCadastro", "--office", "1"},
       {},
       "--office só vale com --run e --import."},
      {{"--database", FBanco, "--list", "--period", "01/01/2024-31/01/2024"}, {}, "--period só vale com --run."},
      {{"--database", FBanco, "--run", "TZuliDPTesteGravar", "QTDE=1", "qtde=2"}, {}, "mais de uma vez"},
  };
  for (const Caso& c : casos) {
    const Resultado r = rodar(c.args, c.env);
    EXPECT_EQ(r.rc, 2) << c.args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(c.mensagem)) << r.err.toStdString();
  }
  EXPECT_FALSE(QFile::exists(FDir.filePath("nao")));
  EXPECT_FALSE(QFile::exists(FBanco));
  EXPECT_TRUE(QDir(FDir.filePath("programa")).entryList({"*.fdb", "C:*"}).isEmpty());

  // The first administrator logs in with the password that made it; later runs need ZULI_PASSWORD.
  const Env semSenha{{"ZULI_PASSWORD", QString()}};
  Resultado r = rodarNoBanco({"--list"}, semSenha);
  EXPECT_EQ(r.rc, 0) << r.err.toStdString();
  r = rodarNoBanco({"--list"}, {{"ZULI_PASSWORD", QString()}, {"ZULI_ADMIN_PASSWORD", QString()}});
  EXPECT_EQ(r.rc, 2);
  EXPECT_TRUE(r.err.contains("ZULI_PASSWORD não está definida")) << r.err.toStdString();

  // --office and --period reach the process before it takes its parameters,
  // on the finance program with its demo office.
  const QString financeiro = FDir.filePath("financeiro.fdb");
  ASSERT_EQ(rodar({"--database", financeiro, "--demo"}, {}, ZULI_EXE).rc, 0);
  r = rodar({"--database", financeiro, "--run", "TZuliDPPeriodoMovimento", "--office", "1", "--period",
             "01/01/2024-31/01/2024"},
            {}, ZULI_EXE);
  EXPECT_EQ(r.rc, 0) << r.err.toStdString() << r.out.toStdString();
  EXPECT_FALSE((r.out + r.err).contains("Informe"));
  r = rodar({"--database", financeiro, "--run", "TZuliDPPeriodoMovimento", "--office", "999", "--period",
             "01/01/2024-31/01/2024"},
            {}, ZULI_EXE);
  EXPECT_EQ(r.rc, 2);
  EXPECT_TRUE(r.err.contains("Escritório 999 não cadastrado.")) << r.err.toStdString();
}

// Output that cannot be written is a failed run, and an import that meets a
// database that cannot grow writes nothing of its file.
TEST_F(SemSupervisao, WritesThatFailLateFailTheRunAndWriteNothing) {
  ASSERT_EQ(rodarNoBanco({"--import", "TZuliDMTesteCadastro", csv("quatrocentas.csv", 1, 400)}).rc, 0);
  const QList<QStringList> saidas = {
      {"--list"}, {"--export", "TZuliDMTesteCadastro"}, {"--run", "TZuliDPTesteGravar", "QTDE=1"}};
  for (const QStringList& args : saidas) {
    QProcess p;
    p.setStandardOutputFile("/dev/full");
    iniciar(p, QStringList{"--database", FBanco} + args);
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 1) << args.join(' ').toStdString();
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(err.contains("Não foi possível gravar a saída padrão")) << err.toStdString();
  }

  // The database file may grow a little, then every write fails as on a full disk.
  QFile f(FDir.filePath("grande.csv"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("CODIGO;NOME;VALOR;DATA\r\n");
  for (int i = 1000; i < 61000; ++i)
    f.write(QString("%1;%2;%3,25;01/02/2024\r\n")
                .arg(i)
                .arg(QString::number(quint64(i) * 2654435761u, 36).repeated(4).left(40))
                .arg(i % 700)
                .toUtf8());
  f.close();
  const rlim_t limite = rlim_t(QFileInfo(FBanco).size() + 512 * 1024);
  QProcess p;
  p.setChildProcessModifier([limite] {
    ::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit r { limite, limite };
    ::setrlimit(RLIMIT_FSIZE, &r);
  });
  iniciar(p, {"--database", FBanco, "--import", "TZuliDMTesteCadastro", f.fileName()});
  ASSERT_TRUE(p.waitForFinished(300000));
  const QString err = QString::fromUtf8(p.readAllStandardError());
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 1) << err.right(2000).toStdString();
  EXPECT_TRUE(err.contains("não importado; nada dele foi gravado")) << err.right(2000).toStdString();
  EXPECT_LT(err.count('\n'), 100) << err.right(2000).toStdString();  // it stops at the failure
  EXPECT_EQ(linhas("TESTECAD"), 400);
  const Resultado depois = rodarNoBanco({"--export", "TZuliDMTesteCadastro"});
  EXPECT_EQ(depois.rc, 0) << depois.err.toStdString();
  EXPECT_EQ(depois.out.count("\r\n"), 401);

  // An export to a file system that fills up (a small one of its own, where
  // this machine lets a test mount one).
  QProcess cheio;
  cheio.setProcessEnvironment(ambiente({}));
  const QString pasta = FDir.filePath("cheio");
  QDir().mkpath(pasta);
  cheio.start("unshare",
              {"-m", "sh", "-c", "mount -t tmpfs -o size=8k tmpfs \"$1\" || exit 77; shift; \"$@\" > \"$0/saida.csv\"",
               pasta, pasta, FExe, "--database", FBanco, "--export", "TZuliDMTesteCadastro"});
  ASSERT_TRUE(cheio.waitForFinished(120000));
  if (cheio.exitCode() == 77) GTEST_SKIP() << "sem tmpfs: " << cheio.readAllStandardError().toStdString();
  EXPECT_EQ(cheio.exitCode(), 1);
  EXPECT_TRUE(QString::fromUtf8(cheio.readAllStandardError()).contains("Não foi possível gravar a saída padrão"));
}

// A stray round count never weakens the program's password hashes, and a row
// the server refuses is told in Portuguese alone, without the server's English
// and the statement.
TEST_F(SemSupervisao, StrayRoundsAndServerTextsStayOutOfTheUsersWay) {
  ASSERT_EQ(rodarNoBanco({"--list"}, {{"ZULI_PASSWORD_ITERATIONS", "1"}}).rc, 0);
  EXPECT_TRUE(isql("select SENHAHASH from USUARIO;\n").contains("pbkdf2-sha256$600000$"));

  QFile f(FDir.filePath("estoura.csv"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("CODIGO;NOME;VALOR\r\n1;GRANDE;12345678901234567890\r\n");
  f.close();
  const Resultado r = rodarNoBanco({"--import", "TZuliDMTesteCadastro", f.fileName(), "--answer", "Sim"});
  EXPECT_EQ(r.rc, 1);
  EXPECT_TRUE(r.err.contains("Linha 2: Campo \"Valor\": o valor 12345678901234567890 não cabe na coluna"))
      << r.err.toStdString();
  for (const char* ingles : {"zuli.db", "overflow", "TESTECAD"})
    EXPECT_FALSE(r.err.contains(ingles, Qt::CaseInsensitive)) << ingles << ": " << r.err.toStdString();
}

// An import's input is bounded before it is read: a file above the stated
// size, an endless device and an endless field are refused in little memory.
TEST_F(SemSupervisao, AnImportRefusesInputThatWouldFillTheMemory) {
  ASSERT_EQ(rodarNoBanco({"--list"}).rc, 0);
  const QString esparso = FDir.filePath("esparso.csv");
  {
    QFile f(esparso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("CODIGO;NOME\r\n");
    ASSERT_TRUE(f.resize(qint64(3) << 30));  // 3 GiB of holes: no disk spent
  }
  const QString campo = FDir.filePath("campo.csv");
  {
    QFile f(campo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("CODIGO;NOME\r\n1;\"");
    f.write(QByteArray(3 * 1024 * 1024, 'x'));
    f.write("\"\r\n");
  }
  struct Caso {
    QString arquivo;
    QString mensagem;
  };
  const QList<Caso> casos = {
      {esparso, "passa do limite de 64 MiB"},
      {"/dev/zero", "passa do limite de 64 MiB"},
      {campo, "campo de mais de 1048576 caracteres no registro da linha 2"},
  };
  for (const Caso& c : casos) {
    QProcess p;
    // 1.5 GiB of address space: the program's own plus the bounded read.
    // AddressSanitizer reserves terabytes of shadow, so its build checks the
    // refusal alone and the Release build the memory.
#ifndef __SANITIZE_ADDRESS__
    p.setChildProcessModifier([] {
      const struct rlimit r { rlim_t(3) << 29, rlim_t(3) << 29 };
      ::setrlimit(RLIMIT_AS, &r);
    });
#endif
    iniciar(p, {"--database", FBanco, "--import", "TZuliDMTesteCadastro", c.arquivo});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << c.arquivo.toStdString();
    EXPECT_EQ(p.exitCode(), 2) << c.arquivo.toStdString() << err.toStdString();
    EXPECT_TRUE(err.contains(c.mensagem)) << err.toStdString();
  }
  EXPECT_EQ(linhas("TESTECAD"), 0);
}

// The demo office bills headless on a credit sale with each contract's own due
// rule: its variable services of the month go into the invoices beside the
// fixed fees, are marked billed, and every invoice gets its receivable.
TEST_F(SemSupervisao, TheDemoOfficeBillsItsFixedAndVariableServices) {
  const QString banco = FDir.filePath("faturamento.fdb");
  ASSERT_EQ(rodar({"--database", banco, "--demo"}, {}, ZULI_EXE).rc, 0);
  const auto exportar = [&](const char* classe) {
    const Resultado r = rodar({"--database", banco, "--export", classe}, {}, ZULI_EXE);
    EXPECT_EQ(r.rc, 0) << r.err.toStdString();
    return Linhas(r.out);
  };
  const QList<QMap<QString, QString>> variaveis = exportar("TZuliDMServicoVariavel");
  ASSERT_FALSE(variaveis.isEmpty());

  const QDate hoje = QDate::currentDate();
  const QString dia = hoje.toString("dd/MM/yyyy");
  // The answer 1 takes the first report the run offers: the invoices.
  const QString relatorios = FDir.filePath("relatorios");
  QDir().mkpath(relatorios);
  const QDate inicio(hoje.year(), hoje.month(), 1);
  const QString periodo = inicio.toString("dd/MM/yyyy") + "-" + inicio.addMonths(1).addDays(-1).toString("dd/MM/yyyy");
  const Resultado r =
      rodar({"--database", banco, "--run", "TZuliDPGerarNotaFiscal", "pCodigoEscrit=1",
             "pDataInicial=" + periodo.section('-', 0, 0), "pDataFinal=" + periodo.section('-', 1, 1),
             "pDataBase=" + dia, "pDataEmissao=" + dia, "pSerie=Z", "pNumeroInicialNota=1", "pFormaPgto=2",
             "pDesconsidDataVcto=0", "--office", "1", "--period", periodo, "--answer", "1"},
            {{"ZULI_REPORT_DIR", relatorios}}, ZULI_EXE);
  ASSERT_EQ(r.rc, 0) << r.err.toStdString() << r.out.toStdString();

  QMap<QString, QMap<QString, QString>> notas;
  for (const auto& n : exportar("TZuliDMServicoNota"))
    if (n["SERIENS"] == "Z") notas[n["NUMERONS"]] = n;
  ASSERT_FALSE(notas.isEmpty());
  EXPECT_TRUE((r.out + r.err).contains(QString("Foram geradas %1 nota(s)").arg(notas.size()))) << r.out.toStdString();
  QMap<QString, QList<QMap<QString, QString>>> itens;
  for (const auto& i : exportar("TZuliDMServicoNotaItem"))
    if (i["SERIENS"] == "Z") itens[i["NUMERONS"]] << i;
  // Each invoice's items add up to its services and its discounts (a
  // discount service is an item too).
  for (auto it = notas.begin(); it != notas.end(); ++it) {
    qint64 soma = 0;
    for (const auto& i : itens.value(it.key())) soma += Centavos(i["VALORTOTALSERVNOTAITEM"]);
    EXPECT_EQ(soma, Centavos(it.value()["VALORSERVICO"]) + Centavos(it.value()["VALORBONIF"]))
        << it.key().toStdString();
  }

  // Every variable service of the month now names its invoice, which bills it
  // together with the client's fixed fee (service 1).
  // (The demo also keeps the documented month's, which this run does not bill.)
  int doMes = 0;
  for (const auto& v : exportar("TZuliDMServicoVariavel")) {
    const QDate data = QDate::fromString(v["DATASERVVAR"].left(10), "dd/MM/yyyy");
    if (data < inicio || data > inicio.addMonths(1).addDays(-1)) continue;
    ++doMes;
    ASSERT_EQ(v["SERIENS"], "Z") << v["CODIGOCLIENTE"].toStdString();
    const QString numero = v["NUMERONS"];
    ASSERT_TRUE(notas.contains(numero));
    EXPECT_EQ(notas[numero]["CODIGOCLIENTE"], v["CODIGOCLIENTE"]);
    bool fixo = false, variavel = false;
    for (const auto& i : itens.value(numero)) {
      fixo |= i["CODIGOSERVICOESCRIT"] == "1";
      variavel |= i["CODIGOSERVICOESCRIT"] == v["CODIGOSERVICOESCRIT"] &&
                  Centavos(i["VALORTOTALSERVNOTAITEM"]) == Centavos(v["VALORTOTALSERVVAR"]);
    }
    EXPECT_TRUE(fixo) << numero.toStdString();
    EXPECT_TRUE(variavel) << numero.toStdString();
  }
  EXPECT_GT(doMes, 0);

  // One receivable per invoice for its net value, due after the emission.
  QMap<QString, QMap<QString, QString>> contas;
  for (const auto& c : exportar("TZuliDMContaReceber"))
    if (c["SERIENS"] == "Z") contas[c["NUMERODCTOCR"]] = c;
  EXPECT_EQ(contas.size(), notas.size());
  for (auto it = notas.begin(); it != notas.end(); ++it) {
    const auto c = contas.value("Z" + it.key());
    ASSERT_FALSE(c.isEmpty()) << it.key().toStdString();
    EXPECT_EQ(Centavos(c["VALORCR"]), Centavos(it.value()["VALORLIQUIDO"]));
    EXPECT_EQ(c["DATAEMISSAOCR"], dia);
    EXPECT_GT(QDate::fromString(c["DATAVCTOCR"], "dd/MM/yyyy"), hoje);
  }

  // The invoice report of the run, one page per invoice, written where the
  // run said.
  const QStringList pdfs = QDir(relatorios).entryList({"*.pdf"}, QDir::Files);
  ASSERT_EQ(pdfs.size(), 1) << r.out.toStdString();
  const QString pdf = QDir(relatorios).filePath(pdfs.first());
  EXPECT_TRUE(r.out.contains("Nota fiscal gravada em " + pdf)) << r.out.toStdString();
  QProcess texto;
  texto.start("pdftotext", {"-layout", pdf, "-"});
  ASSERT_TRUE(texto.waitForFinished(30000));
  const QString lido = QString::fromUtf8(texto.readAllStandardOutput());
  EXPECT_EQ(lido.count(QChar('\f')), notas.size()) << lido.toStdString();
  for (auto it = notas.begin(); it != notas.end(); ++it) {
    EXPECT_TRUE(lido.contains("Série Z Nº " + it.key())) << it.key().toStdString() << lido.toStdString();
    EXPECT_TRUE(lido.contains("Documento Z" + it.key() + " - Vencimento")) << it.key().toStdString();
  }
}

// The run's first line on standard error, past Qt's own notes about the machine.
QString PrimeiraLinha(const QString& erros) {
  for (const QString& linha : erros.split('\n'))
    if (!linha.startsWith("QStandardPaths:")) return linha;
  return {};
}

// A database that Firebird's own tool makes (embedded, or through a server
// as its user) holding another program's table, one of ours among them.
void CriarBancoAlheio(const QString& banco, const QProcessEnvironment& ambiente, const QString& usuario = "SYSDBA",
                      const QString& senha = {}) {
  QProcess p;
  p.setProcessEnvironment(ambiente);
  p.start("isql-fb", {"-q"});
  ASSERT_TRUE(p.waitForStarted(10000));
  p.write(QString("create database '%1' user '%2'%3;\n"
                  "create table USUARIO (CODIGO integer, NOME varchar(20));\n"
                  "create table PEDIDO (NUMERO integer);\n"
                  "insert into USUARIO values (1, 'Maria');\ncommit;\nexit;\n")
              .arg(banco, usuario, senha.isEmpty() ? QString() : " password '" + senha + "'")
              .toUtf8());
  p.closeWriteChannel();
  ASSERT_TRUE(p.waitForFinished(60000));
  ASSERT_EQ(p.exitCode(), 0) << (p.readAllStandardError() + p.readAllStandardOutput()).toStdString();
}

// A mistyped path makes or changes no database without saying so: a new
// embedded file is said on the run's first line, a server's is refused
// unless asked for, and another program's is refused untouched.
TEST_F(SemSupervisao, AWrongPathNeitherChangesNorSilentlyMakesADatabase) {
  ASSERT_EQ(rodarNoBanco({"--import", "TZuliDMTesteCadastro", csv("dados.csv", 1, 3)}).rc, 0);
  const QString errado = FDir.filePath("bnaco.fdb");
  Resultado r = rodar({"--database", errado, "--list"});
  EXPECT_EQ(r.rc, 0) << r.err.toStdString();
  EXPECT_EQ(PrimeiraLinha(r.err), "Banco de dados novo criado em " + errado + ".") << r.err.toStdString();
  r = rodar({"--database", errado, "--list"});
  EXPECT_FALSE(r.err.contains("criado")) << r.err.toStdString();
  EXPECT_EQ(linhas("TESTECAD"), 3);

  const QString alheio = FDir.filePath("alheio.fdb");
  CriarBancoAlheio(alheio, ambiente({}));
  for (const QStringList& comando :
       {QStringList{"--list"}, QStringList{"--demo"}, QStringList{"--criar-banco", "--list"}}) {
    r = rodar(QStringList{"--database", alheio} + comando);
    EXPECT_EQ(r.rc, 2) << comando.join(' ').toStdString();
    EXPECT_EQ(PrimeiraLinha(r.err),
              "O banco de dados " + alheio +
                  " não é um banco do Zuli: tem 2 tabela(s), mas não a tabela de versões ZULI_SCHEMA. Nada foi "
                  "gravado nele; confira o caminho do banco.")
        << r.err.toStdString();
  }
  EXPECT_EQ(isql("show tables;\n", alheio).simplified(), "PEDIDO USUARIO");
  EXPECT_TRUE(isql("select NOME from USUARIO;\n", alheio).contains("Maria"));
  EXPECT_EQ(linhas("USUARIO", alheio), 1);
  EXPECT_TRUE(QDir(FDir.path()).entryList({"alheio-*"}).isEmpty());

  if (!platform::test::ServidorTeste::Instalado()) GTEST_SKIP() << "servidor Firebird não instalado";
  platform::test::ServidorTeste servidor;
  const QString falha = servidor.iniciar();
  ASSERT_TRUE(falha.isEmpty()) << falha.toStdString();
  const Env doServidor{{"ZULI_DB_USER", servidor.usuario()}, {"ZULI_DB_PASSWORD", servidor.senha()}};
  const QString noServidor = QString("127.0.0.1/%1:").arg(servidor.porta());
  const QString arquivo = FDir.filePath("no_servidor.fdb");
  r = rodar({"--database", noServidor + arquivo, "--list"}, doServidor);
  EXPECT_EQ(r.rc, 2);
  EXPECT_EQ(PrimeiraLinha(r.err), "O banco de dados " + noServidor + arquivo +
                                      " não existe no servidor. Confira o caminho em --database; para criá-lo, "
                                      "rode com --criar-banco.")
      << r.err.toStdString();
  EXPECT_FALSE(QFile::exists(arquivo));
  r = rodar({"--database", noServidor + arquivo, "--criar-banco", "--list"}, doServidor);
  EXPECT_EQ(r.rc, 0) << r.err.toStdString();
  EXPECT_EQ(PrimeiraLinha(r.err), "Banco de dados novo criado em " + noServidor + arquivo + ".");
  EXPECT_TRUE(QFile::exists(arquivo));

  const QString alheioNoServidor = FDir.filePath("alheio_no_servidor.fdb");
  CriarBancoAlheio(noServidor + alheioNoServidor, ambiente({}), servidor.usuario(), servidor.senha());
  r = rodar({"--database", noServidor + alheioNoServidor, "--list"}, doServidor);
  EXPECT_EQ(r.rc, 2);
  EXPECT_TRUE(
      PrimeiraLinha(r.err).startsWith("O banco de dados " + noServidor + alheioNoServidor + " não é um banco do Zuli"))
      << r.err.toStdString();
  servidor.parar();  // the file is read embedded
  EXPECT_EQ(isql("show tables;\n", alheioNoServidor).simplified(), "PEDIDO USUARIO");
  EXPECT_EQ(linhas("USUARIO", alheioNoServidor), 1);
}

// A step that fails half way leaves the database as it was before the
// steps: the copy taken before them restored, or the new file gone.
TEST_F(SemSupervisao, AStepThatFailsLeavesTheDatabaseAsItWas) {
  ASSERT_EQ(rodarNoBanco({"--import", "TZuliDMTesteCadastro", csv("dados.csv", 1, 5)}).rc, 0);
  const QString passos = "select 'N=' || count(*) from ZULI_SCHEMA;\n";
  const QString antes = isql(passos);
  const Env falho{{"ZULI_TESTE_PASSO_FALHO", "1"}};
  Resultado r = rodarNoBanco({"--list"}, falho);
  EXPECT_EQ(r.rc, 2);
  EXPECT_TRUE(r.err.contains("Falha ao atualizar o banco de dados (ProgramaTesteFalho, passo 2: Passo que falha)"))
      << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("O banco de dados voltou a ser como era antes da atualização (cópia " + FDir.path() +
                             "/banco-antes-da-atualizacao-"))
      << r.err.toStdString();
  EXPECT_EQ(isql(passos), antes);
  EXPECT_EQ(linhas("TESTECAD"), 5);
  EXPECT_FALSE(isql("show tables;\n").contains("TESTEFALHO"));
  // It runs on as before.
  r = rodarNoBanco({"--list"});
  EXPECT_EQ(r.rc, 0) << r.err.toStdString();

  const QString novo = FDir.filePath("novo.fdb");
  r = rodar({"--database", novo, "--list"}, falho);
  EXPECT_EQ(r.rc, 2);
  EXPECT_TRUE(r.err.contains("O banco de dados novo " + novo + " foi removido.")) << r.err.toStdString();
  EXPECT_FALSE(QFile::exists(novo));

  // On a server the copy is restored through the server, by its user.
  if (!platform::test::ServidorTeste::Instalado()) GTEST_SKIP() << "servidor Firebird não instalado";
  platform::test::ServidorTeste servidor;
  const QString falha = servidor.iniciar();
  ASSERT_TRUE(falha.isEmpty()) << falha.toStdString();
  const Env doServidor{{"ZULI_DB_USER", servidor.usuario()}, {"ZULI_DB_PASSWORD", servidor.senha()}};
  Env falhoNoServidor = doServidor;
  falhoNoServidor.insert("ZULI_TESTE_PASSO_FALHO", "1");
  const QString arquivo = FDir.filePath("servidor.fdb");
  const QString noServidor = QString("127.0.0.1/%1:%2").arg(servidor.porta()).arg(arquivo);
  ASSERT_EQ(
      rodar({"--database", noServidor, "--criar-banco", "--import", "TZuliDMTesteCadastro", csv("dados.csv", 1, 5)},
            doServidor)
          .rc,
      0);
  r = rodar({"--database", noServidor, "--list"}, falhoNoServidor);
  EXPECT_EQ(r.rc, 2);
  EXPECT_TRUE(r.err.contains("O banco de dados voltou a ser como era antes da atualização")) << r.err.toStdString();
  EXPECT_EQ(rodar({"--database", noServidor, "--list"}, doServidor).rc, 0);
  servidor.parar();  // the file is read embedded
  EXPECT_EQ(linhas("TESTECAD", arquivo), 5);
  EXPECT_FALSE(isql("show tables;\n", arquivo).contains("TESTEFALHO"));
}

}  // namespace

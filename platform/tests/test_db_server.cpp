// The connection against a real Firebird server on loopback: a private
// server root (links to the installed engine, a firebird.conf and a security
// database of the test's own), a user made for the run, "host/port:path".
// One test process for the whole suite; every wait is bounded and the server
// is killed on the way out.
#include <platform/db.h>

#include <platform/error.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace platform;

namespace {

const char* const kRaizInstalada = "/usr/lib/x86_64-linux-gnu/firebird/3.0";
const char* const kServidor = "/usr/sbin/firebird";

int portaLivre() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t n = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  ::close(s);
  return ntohs(a.sin_port);
}

bool portaAceita(int porta) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(porta);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(s);
  return ok;
}

QString senhaAleatoria() {
  QString s;
  for (int i = 0; i < 20; ++i) s += QChar(u'a' + QRandomGenerator::system()->bounded(26));
  return s;
}

// A Firebird server of the test's own; stopped when it goes out of scope.
class ServidorTeste {
 public:
  ServidorTeste() = default;
  ~ServidorTeste() { parar(); }

  // Answers an empty text when it runs, else what went wrong.
  QString iniciar() {
    if (!FRaiz.isValid()) return "pasta temporária indisponível";
    const QDir raiz(FRaiz.path());
    for (const char* item : {"plugins", "intl", "lib", "firebird.msg"})
      if (!QFile::link(QDir(kRaizInstalada).filePath(item), raiz.filePath(item)))
        return QString("não foi possível ligar %1").arg(item);
    raiz.mkpath("lock");
    FPorta = portaLivre();
    FSeguranca = raiz.filePath("security3.fdb");
    QFile conf(raiz.filePath("firebird.conf"));
    if (!conf.open(QIODevice::WriteOnly)) return "firebird.conf";
    conf.write(QString("RemoteServicePort = %1\n"
                       "RemoteBindAddress = 127.0.0.1\n"
                       "SecurityDatabase = %2\n"
                       "AuthServer = Srp256, Srp\n"
                       "AuthClient = Srp256, Srp\n"
                       "UserManager = Srp\n"
                       "IpcName = zuli_%3\n")
                   .arg(FPorta)
                   .arg(FSeguranca)
                   .arg(QCoreApplication::applicationPid())
                   .toUtf8());
    conf.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FIREBIRD", raiz.path());
    env.insert("FIREBIRD_LOCK", raiz.filePath("lock"));
    env.insert("FIREBIRD_TMP", raiz.path());

    FUsuario = "ZULITESTE";
    FSenha = senhaAleatoria();
    QProcess isql;
    isql.setProcessEnvironment(env);
    isql.start("isql-fb", {"-q", "-user", "SYSDBA"});
    if (!isql.waitForStarted(10000)) return "isql-fb não iniciou";
    isql.write(QString("create database '%1';\n"
                       "create user %2 password '%3' using plugin Srp;\n"
                       "commit;\nexit;\n")
                   .arg(FSeguranca, FUsuario, FSenha)
                   .toUtf8());
    isql.closeWriteChannel();
    if (!isql.waitForFinished(30000)) {
      isql.kill();
      isql.waitForFinished(2000);
      return "isql-fb não terminou";
    }
    if (isql.exitCode() != 0)
      return "isql-fb: " + QString::fromLocal8Bit(isql.readAllStandardError() + isql.readAllStandardOutput());

    FProcesso.setProcessEnvironment(env);
    FProcesso.setProcessChannelMode(QProcess::MergedChannels);
    FProcesso.start(kServidor, {});
    if (!FProcesso.waitForStarted(10000)) return "o servidor não iniciou";
    for (int i = 0; i < 150 && !portaAceita(FPorta); ++i) {
      if (FProcesso.state() != QProcess::Running)
        return "o servidor parou: " + QString::fromLocal8Bit(FProcesso.readAll());
      QThread::msleep(100);
    }
    if (!portaAceita(FPorta)) return "o servidor não abriu a porta";
    return {};
  }

  void parar() {
    if (FProcesso.state() == QProcess::NotRunning) return;
    FProcesso.terminate();
    if (!FProcesso.waitForFinished(5000)) {
      FProcesso.kill();
      FProcesso.waitForFinished(5000);
    }
  }

  int porta() const { return FPorta; }
  const QString& usuario() const { return FUsuario; }
  const QString& senha() const { return FSenha; }
  QString pasta() const { return FRaiz.path(); }

 private:
  QTemporaryDir FRaiz{QDir(qEnvironmentVariable("ZULI_TEST_DIR", QDir::tempPath())).filePath("fbroot-XXXXXX")};
  QProcess FProcesso;
  int FPorta = 0;
  QString FSeguranca;
  QString FUsuario;
  QString FSenha;
};

qint64 linhas(TnDMConexao& con) { return TnDMSQLDataSet(con).PegarQtdRegistro("LCTO", "CODIGO", ""); }

void inserir(TnDMConexao& con, int codigo, const QVariant& nome = {}) {
  con.ExecuteDirect("insert into LCTO (CODIGO, NOME) values (?, ?)", {codigo, nome});
}

}  // namespace

TEST(ServidorFirebird, TransactionsAndHelpersOverLoopback) {
  if (!QFile::exists(kServidor) || !QDir(kRaizInstalada).exists()) GTEST_SKIP() << "Firebird server not installed";
  ServidorTeste servidor;
  const QString falha = servidor.iniciar();
  ASSERT_TRUE(falha.isEmpty()) << falha.toStdString();

  // The database file is made embedded, then reached through the server.
  const QString arquivo = QDir(servidor.pasta()).filePath("zuli_servidor.fdb");
  {
    TnDMConexao local;
    local.open(ConnectionSettings::fromText(arquivo));
    local.ExecuteDirect(
        "create table LCTO (CODIGO integer not null primary key, NOME varchar(100), VALOR numeric(18,2))");
    local.ExecuteDirect("grant all on LCTO to " + servidor.usuario());
  }

  qputenv("ZULI_DB_USER", servidor.usuario().toUtf8());
  qputenv("ZULI_DB_PASSWORD", "errada");
  EXPECT_THROW(
      nSQLConnectionNew(ConnectionSettings::fromText(QString("127.0.0.1/%1:%2").arg(servidor.porta()).arg(arquivo))),
      EBancoDados);
  qputenv("ZULI_DB_PASSWORD", servidor.senha().toUtf8());
  const ConnectionSettings s =
      ConnectionSettings::fromText(QString("127.0.0.1/%1:%2").arg(servidor.porta()).arg(arquivo));
  ASSERT_TRUE(s.servidor());
  std::unique_ptr<TnDMConexao> con = nSQLConnectionNew(s);
  TnDMSQLDataSet ds(*con);

  // inner rollback undoes only the inner work
  con->StartTransaction(1, true, false);
  inserir(*con, 1);
  con->StartTransaction(1, true, false);
  inserir(*con, 2);
  con->RollBack(1);
  inserir(*con, 3);
  // helpers see the open transaction's rows
  EXPECT_EQ(ds.PegarQtdRegistro("LCTO", "CODIGO", ""), 2);
  con->Commit(1);
  EXPECT_EQ(linhas(*con), 2);
  EXPECT_FALSE(ds.PegarTemRegistro("LCTO", "CODIGO", "CODIGO = ?", {2}));

  // nothing open: harmless
  EXPECT_NO_THROW(con->RollBack(1));
  EXPECT_NO_THROW(con->Commit(1));

  // the guard: the third write fails, the first two are gone
  EXPECT_THROW(
      {
        TransactionGuard guarda(*con);
        inserir(*con, 10);
        inserir(*con, 11);
        inserir(*con, 10);
        guarda.commit();
      },
      EBancoDados);
  EXPECT_FALSE(con->InTransaction());
  EXPECT_EQ(linhas(*con), 2);

  // money and typed text as typed, over the wire
  const QString texto = "O'Brien; drop table LCTO; --";
  con->ExecuteDirect("insert into LCTO (CODIGO, NOME, VALOR) values (?, ?, ?)",
                     {20, texto, Decimal::fromString("1234567890123456.78").toVariant()});
  EXPECT_EQ(ds.PegarValorCampo("LCTO", "VALOR", "NOME = ?", {texto}).toString(), "1234567890123456.78");
  EXPECT_EQ(ds.PegarProximoCodigo("LCTO", "CODIGO", "", 0, 1), 21);
  con->close();
}

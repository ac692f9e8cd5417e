#pragma once
// A Firebird server of the test's own on loopback: a private server root
// (links to the installed engine, a firebird.conf and a security database of
// its own) and a user made for the run. Every wait is bounded and the server
// is stopped when it goes out of scope. Tests skip when the engine is not
// installed (ServidorTeste::Instalado()).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::test {

inline const char* const kRaizInstalada = "/usr/lib/x86_64-linux-gnu/firebird/3.0";
inline const char* const kServidor = "/usr/sbin/firebird";

inline int portaLivre() {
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

inline bool portaAceita(int porta) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(porta);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(s);
  return ok;
}

inline QString senhaAleatoria() {
  QString s;
  for (int i = 0; i < 20; ++i) s += QChar(u'a' + QRandomGenerator::system()->bounded(26));
  return s;
}

// A Firebird server of the test's own; stopped when it goes out of scope.
class ServidorTeste {
 public:
  ServidorTeste() = default;
  static bool Instalado() { return QFile::exists(kServidor) && QDir(kRaizInstalada).exists(); }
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
                       "grant create database to user %2;\n"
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

}  // namespace platform::test

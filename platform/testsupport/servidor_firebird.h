#pragma once
// A Firebird server of the test's own on loopback: a private server root
// set up as the Debian package sets up its own (links to the installed
// engine, the package's configuration, a security database of its own made
// as the package makes it) and a user made for the run as the README tells
// the administrator. Every wait is bounded and the server
// is stopped when it goes out of scope. Tests skip when the engine is not
// installed (ServidorTeste::Instalado()).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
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

// The package's files a server of the test's own is made from.
inline const char* const kConfPacote = "/etc/firebird/3.0/firebird.conf";
inline const char* const kAliasesPacote = "/etc/firebird/3.0/databases.conf";
inline const char* const kSegurancaSql = "/usr/share/firebird/3.0/security.sql";

// A Firebird server of the test's own; stopped when it goes out of scope.
class ServidorTeste {
 public:
  ServidorTeste() = default;
  static bool Instalado() {
    return QFile::exists(kServidor) && QDir(kRaizInstalada).exists() && QFile::exists(kConfPacote) &&
           QFile::exists(kAliasesPacote) && QFile::exists(kSegurancaSql);
  }
  ~ServidorTeste() { parar(); }

  // Prepared as the package, then the office's user made as an
  // administrator does (the README's route), then started. Answers an empty
  // text when it runs, else what went wrong.
  QString iniciar() {
    if (QString falha = prepararComoOPacote(); !falha.isEmpty()) return falha;
    FUsuario = "ZULITESTE";
    FSenha = senhaAleatoria();
    if (QString falha = isql({"-q", "-user", "SYSDBA", "security.db"}, QString("create user %1 password '%2';\n"
                                                                               "grant create database to user %1;\n"
                                                                               "commit;\nexit;\n")
                                                                           .arg(FUsuario, FSenha));
        !falha.isEmpty())
      return falha;
    return ligar();
  }

  // The server root as firebird3.0-server leaves it, not yet started: the
  // package's firebird.conf and databases.conf (the security database's
  // alias, closed to remote access), and a security database made as the
  // package's scripts make it, SYSDBA's password set (senhaSysdba()). The
  // test's own settings (its port, its security database, its IPC name)
  // follow the package's in firebird.conf; loopback comes from teste.conf,
  // which it includes last.
  QString prepararComoOPacote() {
    if (!FRaiz.isValid()) return "pasta temporária indisponível";
    const QDir raiz(FRaiz.path());
    for (const char* item : {"plugins", "intl", "lib", "firebird.msg"})
      if (!QFile::link(QDir(kRaizInstalada).filePath(item), raiz.filePath(item)))
        return QString("não foi possível ligar %1").arg(item);
    raiz.mkpath("lock");
    FPorta = portaLivre();
    FSeguranca = raiz.filePath("security3.fdb");

    QFile pacote(kConfPacote), aliases(kAliasesPacote);
    if (!pacote.open(QIODevice::ReadOnly) || !aliases.open(QIODevice::ReadOnly)) return "configuração do pacote";
    // The security database in the file itself, never through the include:
    // without it the engine would manage the machine's own users.
    if (!gravar("firebird.conf", pacote.readAll() + QString("\nRemoteServicePort = %1\n"
                                                            "SecurityDatabase = %2\n"
                                                            "IpcName = zuli_%3\n"
                                                            "include teste.conf\n")
                                                        .arg(FPorta)
                                                        .arg(FSeguranca)
                                                        .arg(QCoreApplication::applicationPid())
                                                        .toUtf8()))
      return "firebird.conf";
    // Never the machine's own security database.
    QString lista = QString::fromUtf8(aliases.readAll());
    const QString padrao = "$(dir_secDb)/security3.fdb";
    if (!lista.contains(QRegularExpression("^security\\.db\\s*=\\s*\\$\\(dir_secDb\\)/security3\\.fdb\\s*$",
                                           QRegularExpression::MultilineOption)))
      return "databases.conf do pacote sem o apelido security.db";
    lista.replace(padrao, FSeguranca);
    if (lista.contains("$(dir_secDb)") || !gravar("databases.conf", lista.toUtf8())) return "databases.conf";
    // Loopback only, also once the administrator's edit (the README's) has
    // opened the package's own file to the network.
    if (!gravar("teste.conf", "RemoteBindAddress = 127.0.0.1\n")) return "teste.conf";

    FAmbiente = QProcessEnvironment::systemEnvironment();
    FAmbiente.insert("FIREBIRD", raiz.path());
    FAmbiente.insert("FIREBIRD_LOCK", raiz.filePath("lock"));
    FAmbiente.insert("FIREBIRD_TMP", raiz.path());
    FSenhaSysdba = senhaAleatoria();
    const QString provisorio = raiz.filePath("security.novo");
    if (QString falha = isql({"-q"}, QString("create database '%1';\n").arg(provisorio)); !falha.isEmpty())
      return falha;
    if (QString falha = isql({"-q", "-user", "SYSDBA", "-i", kSegurancaSql, provisorio}, {}); !falha.isEmpty())
      return falha;
    if (!QFile::rename(provisorio, FSeguranca)) return "security3.fdb";
    return isql({"-q", "-user", "SYSDBA", FSeguranca},
                QString("create or alter user SYSDBA password '%1';\ncommit;\n").arg(FSenhaSysdba));
  }

  // isql-fb through the root's embedded engine (the server stopped holds
  // no file): empty when it ended well, else its output.
  QString isql(const QStringList& args, const QString& entrada, QString* saida = nullptr) const {
    QProcess p;
    p.setProcessEnvironment(FAmbiente);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("isql-fb", args);
    if (!p.waitForStarted(10000)) return "isql-fb não iniciou";
    p.write(entrada.toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(30000)) {
      p.kill();
      p.waitForFinished(2000);
      return "isql-fb não terminou";
    }
    const QString texto = QString::fromLocal8Bit(p.readAll());
    if (saida) *saida = texto;
    // isql goes on after a failed statement read from its input and still ends with 0.
    if (p.exitCode() != 0 || texto.contains("Statement failed") || texto.contains("SQLSTATE"))
      return "isql-fb " + args.join(u' ') + ": " + texto;
    return {};
  }

  // Starts the server of the prepared root.
  QString ligar() {
    FProcesso.setProcessEnvironment(FAmbiente);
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

  // The office's server user, when the test made it itself.
  void usar(const QString& usuario, const QString& senha) {
    FUsuario = usuario;
    FSenha = senha;
  }

  void parar() {
    if (FProcesso.state() == QProcess::NotRunning) return;
    FProcesso.terminate();
    if (!FProcesso.waitForFinished(5000)) {
      FProcesso.kill();
      FProcesso.waitForFinished(5000);
    }
  }

 private:
  bool gravar(const QString& nome, const QByteArray& conteudo) const {
    QFile f(QDir(FRaiz.path()).filePath(nome));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(conteudo) == conteudo.size();
  }

 public:
  int porta() const { return FPorta; }
  const QString& usuario() const { return FUsuario; }
  const QString& senha() const { return FSenha; }
  QString pasta() const { return FRaiz.path(); }
  const QString& senhaSysdba() const { return FSenhaSysdba; }

 private:
  QTemporaryDir FRaiz{QDir(qEnvironmentVariable("ZULI_TEST_DIR", QDir::tempPath())).filePath("fbroot-XXXXXX")};
  QProcess FProcesso;
  int FPorta = 0;
  QString FSeguranca;
  QString FSenhaSysdba;
  QProcessEnvironment FAmbiente;
  QString FUsuario;
  QString FSenha;
};

}  // namespace platform::test

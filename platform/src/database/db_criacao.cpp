// A database made where it is missing, embedded or on a server, and why a server refused.
#include "db_interno.h"

#include <platform/db_massa.h>
#include <platform/error.h>
#include <platform/program.h>
#include <platform/schema.h>
#include <platform/settings.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QSqlError>
#include <QRegularExpression>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlDriver>
#include <QScopeGuard>
#include <QSet>
#include <QSqlResult>
#include <QSysInfo>
#include <ibase.h>

#include <algorithm>
#include <limits>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>
#include <unistd.h>
#include <csignal>
#include <cerrno>
#include <cstring>

namespace platform {

// ---- creating a database ---------------------------------------------------

QString textoStatus(const ISC_STATUS* status) {
  QString texto;
  char buf[1024];
  const ISC_STATUS* p = status;
  while (fb_interpret(buf, sizeof buf, &p) > 0) {
    if (!texto.isEmpty()) texto += QLatin1Char(' ');
    texto += QString::fromLocal8Bit(buf);
  }
  return texto;
}

// The file is made under a name of its own and takes its real name only once
// whole: a run killed while creating leaves no half-made database behind.
// Answers false when another process made it meanwhile.
bool criarBancoEmbutido(const QString& caminho, bool gravacaoForcada) {
  QDir().mkpath(QFileInfo(caminho).absolutePath());
  const QFileInfo destino(caminho);
  const QString prefixo = destino.fileName() + QStringLiteral(".criando-");
  for (const QString& resto : destino.dir().entryList({prefixo + QLatin1Char('*')}, QDir::Files)) {
    const int pid = resto.mid(prefixo.size()).toInt();
    if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) QFile::remove(destino.dir().filePath(resto));
  }
  const QString provisorio = destino.dir().filePath(prefixo + QString::number(QCoreApplication::applicationPid()));
  QFile::remove(provisorio);
  QString nome = provisorio;
  nome.replace(QLatin1Char('\''), QStringLiteral("''"));
  const QByteArray ddl =
      QStringLiteral("CREATE DATABASE '%1' USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8").arg(nome).toUtf8();
  ISC_STATUS_ARRAY status{};
  isc_db_handle banco = 0;
  isc_tr_handle transacao = 0;
  if (isc_dsql_execute_immediate(status, &banco, &transacao, 0, ddl.constData(), SQL_DIALECT_V6, nullptr)) {
    const QString texto = textoStatus(status);
    QFile::remove(provisorio);
    throw EBancoDados(QStringLiteral("Não foi possível criar o banco de dados %1: %2").arg(caminho, texto), texto);
  }
  isc_detach_database(status, &banco);
  if (!gravacaoForcada) {
    // Attached once with forced writes off, the file keeps the setting.
    const QByteArray arquivo = QFile::encodeName(provisorio);
    const char dpb[] = {
        isc_dpb_version1, isc_dpb_user_name, 6, 'S', 'Y', 'S', 'D', 'B', 'A', isc_dpb_force_write, 1, 0};
    isc_db_handle outro = 0;
    if (isc_attach_database(status, 0, arquivo.constData(), &outro, sizeof dpb, dpb) == 0)
      isc_detach_database(status, &outro);
  }
  // link() refuses to replace a database another process made meanwhile.
  const QByteArray de = QFile::encodeName(provisorio), para = QFile::encodeName(caminho);
  const int erro = ::link(de.constData(), para.constData()) == 0 ? 0 : errno;
  ::unlink(de.constData());
  if (erro != 0 && erro != EEXIST)
    throw EBancoDados(QStringLiteral("Não foi possível criar o banco de dados %1: %2")
                          .arg(caminho, QString::fromLocal8Bit(std::strerror(erro))),
                      QString());
  qCDebug(lcDb).noquote() << "banco criado:" << caminho << (erro == EEXIST ? "por outro programa" : "");
  return erro == 0;
}

// Why the server refused the attachment, from its status codes: the file is
// not there (an open that failed on the system's "no such file", nothing
// else), the user or password was refused, the server did not answer.
CausaNoServidor causaNoServidor(const ConnectionSettings& s) {
  const QByteArray nome = s.descricao().toUtf8();
  QByteArray dpb(1, char(isc_dpb_version1));
  const auto item = [&dpb](char etiqueta, const QByteArray& valor) {
    dpb.append(etiqueta);
    dpb.append(char(std::min<qsizetype>(valor.size(), 255)));
    dpb.append(valor.left(255));
  };
  if (!s.user.isEmpty()) item(isc_dpb_user_name, s.user.toUtf8());
  if (!s.password.isEmpty()) item(isc_dpb_password, s.password.toUtf8());
  ISC_STATUS_ARRAY status{};
  isc_db_handle banco = 0;
  if (isc_attach_database(status, static_cast<short>(nome.size()), nome.constData(), &banco,
                          static_cast<short>(dpb.size()), dpb.constData()) == 0) {
    isc_detach_database(status, &banco);
    return CausaNoServidor::Nenhuma;
  }
  switch (status[1]) {
    case isc_login:
      return CausaNoServidor::Login;
    case isc_network_error:
    case isc_net_connect_err:
    case isc_net_connect_listen_err:
    case isc_connect_reject:
      return CausaNoServidor::Rede;
    case isc_io_error:
      break;
    default:
      return CausaNoServidor::Outra;
  }
  // The server sends its system's error as a number (a local engine) or as
  // its text (a remote one).
  for (int i = 0; i + 1 < ISC_STATUS_LENGTH && status[i] != isc_arg_end;) {
    if (status[i] == isc_arg_unix && status[i + 1] == ENOENT) return CausaNoServidor::Ausente;
    if (status[i] == isc_arg_interpreted) {
      const QString texto = QString::fromLocal8Bit(reinterpret_cast<const char*>(status[i + 1]));
      if (texto.contains(QLatin1String("No such file or directory")) ||
          texto.contains(QLatin1String("cannot find the file")))
        return CausaNoServidor::Ausente;
    }
    i += status[i] == isc_arg_cstring ? 3 : 2;
  }
  return CausaNoServidor::Outra;
}

// What the clerk reads for a refusal of the server: what failed and what to set.
QString textoDaRecusa(const ConnectionSettings& s, CausaNoServidor causa) {
  const QString onde = QStringLiteral(
                           "ZULI_DB_USER e ZULI_DB_PASSWORD, ou BancoUsuario e BancoSenha no arquivo de "
                           "configurações %1")
                           .arg(Settings::current().arquivo());
  if (causa == CausaNoServidor::Rede)
    return QStringLiteral(
               "o servidor de banco de dados %1 não respondeu na porta %2: confira o servidor e a porta em "
               "--database (servidor/porta:caminho) e se o Firebird está no ar nele.")
        .arg(s.host)
        .arg(s.port > 0 ? s.port : 3050);
  if (s.user.isEmpty())
    return QStringLiteral("nenhum usuário do servidor %1 foi configurado: informe o usuário e a senha em %2.")
        .arg(s.host, onde);
  if (s.password.isEmpty())
    return QStringLiteral("o servidor %1 recusou o usuário %2 sem senha: informe a senha em %3.")
        .arg(s.host, s.user, onde);
  return QStringLiteral(
             "o servidor %1 recusou o usuário %2 ou a sua senha (o usuário não existe no servidor ou a senha não "
             "confere): confira-os em %3.")
      .arg(s.host, s.user, onde);
}

// A missing database on a server is made through the server, as the user the
// program connects as: that user owns it and every table, generator and
// procedure the schema adds, so none needs a grant.
void criarBancoNoServidor(const ConnectionSettings& s) {
  const auto literal = [](QString t) { return t.replace(QLatin1Char('\''), QStringLiteral("''")); };
  const QByteArray ddl = QStringLiteral(
                             "CREATE DATABASE '%1' USER '%2' PASSWORD '%3' PAGE_SIZE 8192 "
                             "DEFAULT CHARACTER SET UTF8")
                             .arg(literal(s.descricao()), literal(s.user), literal(s.password))
                             .toUtf8();
  ISC_STATUS_ARRAY status{};
  isc_db_handle banco = 0;
  isc_tr_handle transacao = 0;
  if (isc_dsql_execute_immediate(status, &banco, &transacao, 0, ddl.constData(), SQL_DIALECT_V6, nullptr)) {
    const QString texto = textoStatus(status);
    throw EBancoDados(
        QStringLiteral("Não foi possível criar o banco de dados %1 no servidor: %2").arg(s.descricao(), texto), texto);
  }
  isc_detach_database(status, &banco);
  qCDebug(lcDb).noquote() << "banco criado no servidor:" << s.descricao() << "dono" << s.user;
}

void ApagarBanco(const ConnectionSettings& s) {
  const QByteArray nome = (s.servidor() ? s.descricao() : s.path).toUtf8();
  QByteArray dpb(1, char(isc_dpb_version1));
  const auto item = [&dpb](char etiqueta, const QByteArray& valor) {
    dpb.append(etiqueta);
    dpb.append(char(std::min<qsizetype>(valor.size(), 255)));
    dpb.append(valor.left(255));
  };
  item(isc_dpb_user_name, (s.user.isEmpty() ? QStringLiteral("SYSDBA") : s.user).toUtf8());
  if (!s.password.isEmpty()) item(isc_dpb_password, s.password.toUtf8());
  ISC_STATUS_ARRAY status{};
  isc_db_handle banco = 0;
  if (isc_attach_database(status, static_cast<short>(nome.size()), nome.constData(), &banco,
                          static_cast<short>(dpb.size()), dpb.constData()) ||
      isc_drop_database(status, &banco)) {
    const QString texto = textoStatus(status);
    if (banco) isc_detach_database(status, &banco);
    throw EBancoDados(QStringLiteral("Não foi possível remover o banco de dados %1: %2").arg(s.descricao(), texto),
                      texto);
  }
}

}  // namespace platform

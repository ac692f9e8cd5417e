#include <platform/db.h>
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

// Debug lines (statements, the server's own texts) only when asked for.
Q_LOGGING_CATEGORY(lcDb, "zuli.db", QtInfoMsg)

// ---- settings -------------------------------------------------------------

ConnectionSettings ConnectionSettings::fromText(const QString& text) {
  ConnectionSettings s;
  const QString t = text.trimmed();
  // "host[/port]:path"; a one-letter prefix is a drive, not a host.
  const int colon = t.indexOf(QLatin1Char(':'));
  if (colon > 1 && !t.startsWith(QLatin1Char('/'))) {
    QString host = t.left(colon);
    s.path = t.mid(colon + 1);
    const int slash = host.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
      bool ok = false;
      s.port = host.mid(slash + 1).toInt(&ok);
      if (!ok || s.port <= 0 || s.port > 65535)
        throw Error(QStringLiteral("Porta inválida na conexão: %1").arg(host.mid(slash + 1)));
      host = host.left(slash);
    }
    s.host = host;
    // The environment first (scripts, CI), then the installation's settings,
    // where the password is kept enciphered.
    s.user = qEnvironmentVariable("ZULI_DB_USER");
    s.password = qEnvironmentVariable("ZULI_DB_PASSWORD");
    if (s.user.isEmpty()) s.user = Settings::current().value(QStringLiteral("BancoUsuario")).toString();
    if (s.password.isEmpty() && !qEnvironmentVariableIsSet("ZULI_DB_PASSWORD"))
      s.password = Settings::current().value(QStringLiteral("BancoSenha")).toString();
  } else {
    s.path = t;
    s.user = QStringLiteral("SYSDBA");
  }
  if (s.path.isEmpty()) throw Error(QStringLiteral("Banco de dados não informado."));
  return s;
}

QString ConnectionSettings::descricao() const {
  if (!servidor()) return path;
  return host + (port > 0 ? QStringLiteral("/%1").arg(port) : QString()) + QLatin1Char(':') + path;
}

int EsperaPorTrava() {
  bool ok = false;
  int segundos = qEnvironmentVariable("ZULI_DB_ESPERA_TRAVA").toInt(&ok);
  if (!ok) segundos = Settings::current().value(QStringLiteral("BancoEsperaTrava")).toInt(&ok);
  if (!ok || segundos < 1) return 30;
  return std::min(segundos, 3600);
}

// ---- statement preparation -------------------------------------------------

static bool ehDecimal(const QVariant& v) { return v.metaType() == QMetaType::fromType<Decimal>(); }

// The QIBASE driver writes a value into a scaled NUMERIC parameter through a
// double, which loses digits past 15. A Decimal therefore goes in as text and
// the server converts it: "?" becomes "CAST(CAST(? AS VARCHAR(60)) AS NUMERIC(18,s))".
static void prepararComando(QString& sql, QVariantList& binds) {
  if (sql.contains(u'{')) sql = Nutildb::ResolverEscapes(sql);
  if (std::none_of(binds.cbegin(), binds.cend(), ehDecimal)) return;
  QString saida;
  saida.reserve(sql.size() + 64);
  int indice = 0;
  for (qsizetype i = 0; i < sql.size(); ++i) {
    const QChar c = sql.at(i);
    if (c == u'\'' || c == u'"') {
      const qsizetype fim = sql.indexOf(c, i + 1);
      const qsizetype ate = fim < 0 ? sql.size() : fim + 1;
      saida += sql.mid(i, ate - i);
      i = ate - 1;
    } else if (c == u'-' && i + 1 < sql.size() && sql.at(i + 1) == u'-') {
      const qsizetype fim = sql.indexOf(u'\n', i);
      const qsizetype ate = fim < 0 ? sql.size() : fim;
      saida += sql.mid(i, ate - i);
      i = ate - 1;
    } else if (c == u'/' && i + 1 < sql.size() && sql.at(i + 1) == u'*') {
      const qsizetype fim = sql.indexOf(QStringLiteral("*/"), i + 2);
      const qsizetype ate = fim < 0 ? sql.size() : fim + 2;
      saida += sql.mid(i, ate - i);
      i = ate - 1;
    } else if (c == u'?') {
      if (indice < binds.size() && ehDecimal(binds.at(indice))) {
        // Trailing zeros dropped: 15000000 at 12 places does not fit the cast's 64 bits.
        const Decimal d = binds.at(indice).value<Decimal>().normalized();
        if (d.scale() > 18)
          throw Error(QStringLiteral("Valor decimal com mais de 18 casas não pode ser gravado: %1").arg(d.toString()));
        saida += QStringLiteral("CAST(CAST(? AS VARCHAR(60)) AS NUMERIC(18,%1))").arg(d.scale());
        binds[indice] = d.toString();
      } else {
        saida += c;
      }
      ++indice;
    } else {
      saida += c;
    }
  }
  sql = saida;
}

static std::function<void(const QString&)>& aoPerderConexao() {
  static std::function<void(const QString&)> f;
  return f;
}

void AoPerderConexao(std::function<void(const QString&)> tratar) { aoPerderConexao() = std::move(tratar); }

bool EhConexaoPerdida(const QString& textoServidor) {
  static const char* const marcas[] = {"connection shutdown", "invalid database handle", "connection lost",
                                       "Error reading data from the connection", "Error writing data to the connection",
                                       "connection rejected by remote interface",
                                       // a statement kept prepared in the transaction outlives its attachment
                                       "invalid statement handle"};
  return std::any_of(std::begin(marcas), std::end(marcas),
                     [&](const char* m) { return textoServidor.contains(QLatin1String(m), Qt::CaseInsensitive); });
}

bool EhFalhaDoBanco(const QString& textoServidor) {
  static const char* const marcas[] = {"I/O error",
                                       "Error while trying to write",
                                       "Error while trying to read",
                                       "No space left on device",
                                       "File too large",
                                       "Disk quota exceeded",
                                       "database file appears corrupt",
                                       "consistency check",
                                       "Unable to allocate memory",
                                       "virtual memory exhausted",
                                       "Cannot allocate memory"};
  return std::any_of(std::begin(marcas), std::end(marcas),
                     [&](const char* m) { return textoServidor.contains(QLatin1String(m), Qt::CaseInsensitive); });
}

QString TraduzirViolacaoDeChave(const QString& textoServidor) {
  static const QRegularExpression violacao(
      QStringLiteral("violation of (?:PRIMARY or UNIQUE KEY|UNIQUE KEY|PRIMARY KEY) constraint \"([^\"]*)\""
                     "(?: on table \"([^\"]*)\")?"),
      QRegularExpression::CaseInsensitiveOption);
  const auto m = violacao.match(textoServidor);
  if (!m.hasMatch()) return {};
  static const QRegularExpression par(QStringLiteral("\"([^\"]+)\"\\s*=\\s*('(?:[^']|'')*'|[^,)]*)"));
  QStringList partes;
  const qsizetype valores = textoServidor.indexOf(QLatin1String("key value is"), 0, Qt::CaseInsensitive);
  if (valores >= 0)
    for (auto it = par.globalMatch(textoServidor, valores); it.hasNext();) {
      const auto p = it.next();
      partes << QStringLiteral("%1 = %2").arg(p.captured(1), p.captured(2).trimmed());
    }
  const QString tabela = m.captured(2).isEmpty() ? QString() : QStringLiteral(" em %1").arg(m.captured(2));
  if (partes.isEmpty())
    return QStringLiteral("Já existe%1 um registro com a mesma chave (%2).").arg(tabela, m.captured(1));
  return QStringLiteral("Já existe%1 um registro com %2 (chave %3).")
      .arg(tabela, partes.join(QStringLiteral(", ")), m.captured(1));
}

// Database failures so far, in any connection of the program: a full disk
// is everyone's.
static std::atomic<quint64> falhasDoBanco{0};
static QString& ultimaFalhaDoBanco() {
  static QString t;
  return t;
}

static QString travaOcupada(isc_db_handle banco, const QString& texto, const QString& sql);

[[noreturn]] static void lancarErroTexto(const QString& texto, const QString& sql, isc_db_handle banco = 0) {
  if (Interrompido()) {
    // The stop thread closed the attachments and is ending the process: no
    // message of a dead connection before its own.
    for (;;) ::pause();
  }
  if (EhConexaoPerdida(texto) && aoPerderConexao()) aoPerderConexao()(texto);
  // The server's English and the statement are for whoever debugs; the user
  // reads the message the error carries.
  qCDebug(lcDb).noquote() << "falha:" << texto << "em:" << sql.left(400);
  if (EhFalhaDoBanco(texto)) {
    ultimaFalhaDoBanco() = texto;
    ++falhasDoBanco;
    throw EFalhaBanco(QStringLiteral("Falha do banco de dados ao gravar ou ler o arquivo: %1").arg(texto), texto);
  }
  if (const QString chave = TraduzirViolacaoDeChave(texto); !chave.isEmpty()) throw EBancoDados(chave, texto);
  if (EhConflitoDeGravacao(texto)) {
    if (const QString ocupada = travaOcupada(banco, texto, sql); !ocupada.isEmpty())
      throw ETravaOcupada(ocupada, texto);
    throw EBancoDados(QStringLiteral("Outro programa gravou ao mesmo tempo os mesmos registros e terminou antes: esta "
                                     "gravação não pôde seguir. Rode-a de novo."),
                      texto);
  }
  throw EBancoDados(QStringLiteral("Erro no banco de dados: %1").arg(texto), texto);
}

static isc_db_handle bancoDoDriver(const QSqlDatabase& db);

[[noreturn]] static void lancarErro(const QSqlError& erro, const QString& sql, const QSqlDatabase& db) {
  lancarErroTexto(erro.databaseText().isEmpty() ? erro.text() : erro.databaseText(), sql, bancoDoDriver(db));
}

// ---- creating a database ---------------------------------------------------

static QString textoStatus(const ISC_STATUS* status) {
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
static bool criarBancoEmbutido(const QString& caminho, bool gravacaoForcada) {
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
enum class CausaNoServidor { Nenhuma, Ausente, Login, Rede, Outra };

static CausaNoServidor causaNoServidor(const ConnectionSettings& s) {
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
static QString textoDaRecusa(const ConnectionSettings& s, CausaNoServidor causa) {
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
static void criarBancoNoServidor(const ConnectionSettings& s) {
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

// ---- connection -----------------------------------------------------------

TnDMConexao::TnDMConexao() {
  static std::atomic<int> contador{0};
  FNomeConexao = QStringLiteral("zuli_conexao_%1").arg(++contador);
}

TnDMConexao::~TnDMConexao() { close(); }

void TnDMConexao::open(const ConnectionSettings& settings) {
  close();
  FSettings = settings;
  FCriouOBanco = false;
  if (!settings.servidor() && !QFileInfo::exists(settings.path)) {
    if (!settings.criarSeFaltar)
      throw EBancoAusente(QStringLiteral("O banco de dados %1 não existe.").arg(settings.path), QString());
    FCriouOBanco = criarBancoEmbutido(settings.path, settings.gravacaoForcada);
  }
  for (bool criado = false;; criado = true) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), FNomeConexao);
    if (settings.servidor()) {
      db.setHostName(settings.host);
      if (settings.port > 0) db.setPort(settings.port);
    }
    db.setDatabaseName(settings.path);
    db.setUserName(settings.user.isEmpty() && !settings.servidor() ? QStringLiteral("SYSDBA") : settings.user);
    db.setPassword(settings.password);
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!db.open()) {
      const QSqlError erro = db.lastError();
      db = QSqlDatabase();
      QSqlDatabase::removeDatabase(FNomeConexao);
      const QString texto = erro.databaseText().isEmpty() ? erro.text() : erro.databaseText();
      if (settings.servidor() && !criado) {
        const CausaNoServidor causa = causaNoServidor(settings);
        if (causa == CausaNoServidor::Ausente) {
          if (!settings.criarSeFaltar)
            throw EBancoAusente(QStringLiteral("O banco de dados %1 não existe no servidor.").arg(settings.descricao()),
                                texto);
          if (!settings.user.isEmpty()) {
            criarBancoNoServidor(settings);
            FCriouOBanco = true;
            continue;
          }
        }
        if (causa == CausaNoServidor::Login || causa == CausaNoServidor::Rede ||
            (causa == CausaNoServidor::Ausente && settings.user.isEmpty()))
          throw EBancoDados(
              QStringLiteral("Não foi possível conectar ao banco de dados %1: %2")
                  .arg(settings.descricao(),
                       textoDaRecusa(settings, causa == CausaNoServidor::Rede ? causa : CausaNoServidor::Login)),
              texto);
      }
      if (texto.contains(QLatin1String("incompatible with current")) ||
          texto.contains(QLatin1String("\"lock\" operation")))
        throw EBancoEmUso(
            QStringLiteral("O banco de dados está em uso por outro programa: %1").arg(settings.descricao()), texto);
      throw EBancoDados(
          QStringLiteral("Não foi possível conectar ao banco de dados %1: %2").arg(settings.descricao(), texto), texto);
    }
    break;
  }
  static std::atomic<quint64> ligacoes{0};
  FLigacao = ++ligacoes;
  FDepth = 0;
  FSomenteLeitura = false;
  FEsperaTrava = EsperaPorTrava();
}

void TnDMConexao::close() {
  ++FGeracaoEscrita;
  esquecerPreparados();
  // before the attachment goes: a transaction left open would refuse the detach
  devolverLeitura();
  soltarLeiturasDiretas();
  encerrarLeiturasEmprestadas();
  FDoDriver.reset();
  FLigacao = 0;
  if (!QSqlDatabase::contains(FNomeConexao)) return;
  {
    QSqlDatabase db = QSqlDatabase::database(FNomeConexao, false);
    if (FDepth > 0 && db.isOpen()) db.rollback();
    db.close();
  }
  QSqlDatabase::removeDatabase(FNomeConexao);
  FDepth = 0;
}

// One look in the connections' register (it takes a lock): asked before every statement.
bool TnDMConexao::isOpen() const { return QSqlDatabase::database(FNomeConexao, false).isOpen(); }

void TnDMConexao::Reconectar() {
  if (FDepth > 0) throw Error(QStringLiteral("Não é possível reconectar com uma transação aberta."));
  const ConnectionSettings s = FSettings;
  open(s);
}

QSqlDatabase TnDMConexao::database() const {
  QSqlDatabase db = QSqlDatabase::database(FNomeConexao, false);
  if (!db.isOpen()) checarAberto();  // throws
  return db;
}

void TnDMConexao::checarAberto() const {
  if (!isOpen()) throw EBancoDados(QStringLiteral("Não há conexão com o banco de dados."), QString());
}

static QString nomeSavepoint(int nivel) { return QStringLiteral("ZULI_SP_%1").arg(nivel); }

// Through the driver a savepoint costs several times what the server does for
// it, and a batch opens one for every row.
void TnDMConexao::executarNivel(const QString& sql) {
  auto it = FNiveis.find(sql);
  if (it == FNiveis.end()) {
    if (FNiveis.size() >= 64) FNiveis.clear();
    std::unique_ptr<TnComandoEmMassa> comando;
    try {
      comando = std::make_unique<TnComandoEmMassa>(*this, sql);
      if (!comando->direto()) comando.reset();
    } catch (const EFalhaBanco&) {
      throw;
    } catch (const EBancoDados&) {
      comando.reset();
    }
    it = FNiveis.emplace(sql, std::move(comando)).first;
  }
  if (it->second) {
    try {
      it->second->executar();
      return;
    } catch (const EFalhaBanco&) {
      throw;
    } catch (const EBancoDados&) {
      FNiveis.erase(it);  // the statement path tells why, as the server does
    }
  }
  ExecuteDirect(sql);
}

static bool iniciarComEspera(QSqlDatabase& db, int segundos);

void TnDMConexao::StartTransaction(int, bool, bool) {
  QSqlDatabase db = database();
  if (FDepth == 0) {
    ++FGeracaoEscrita;
    esquecerPreparados();
    if (!iniciarComEspera(db, FEsperaTrava) && !db.transaction())
      lancarErro(db.lastError(), QStringLiteral("start transaction"), db);
    FSomenteLeitura = false;
    FFalhasNoInicio = falhasDoBanco;
  } else {
    executarNivel(QStringLiteral("SAVEPOINT ") + nomeSavepoint(FDepth + 1));
  }
  ++FDepth;
}

void TnDMConexao::StartTransactionRO(int id) {
  const bool externa = FDepth == 0;
  StartTransaction(id);
  if (externa) FSomenteLeitura = true;
}

static isc_tr_handle transacaoParaOCommit(TnDMConexao& conexao);

void TnDMConexao::Commit(int) {
  if (FDepth == 0) return;
  QSqlDatabase db = database();
  if (FDepth > 1) {
    // The savepoint is left to its successor: the next level opened at this
    // depth takes its name, which releases it, and so do the release or the
    // rollback of the level around it. A row of a batch costs one statement less.
    --FDepth;
    return;
  }
  // A refused commit leaves the transaction open, and the driver forgets it:
  // its locks would hold until the connection closes. Rolled back by its handle.
  isc_tr_handle aberta = 0;
  if (!FSomenteLeitura && falhasDoBanco == FFalhasNoInicio) {
    try {
      aberta = transacaoParaOCommit(*this);
    } catch (const Error&) {
      aberta = 0;  // the commit tells what is wrong
    }
  }
  FDepth = 0;
  ++FGeracaoEscrita;
  esquecerPreparados();
  if (!FSomenteLeitura && falhasDoBanco != FFalhasNoInicio) {
    db.rollback();
    const QString texto = ultimaFalhaDoBanco();
    throw EFalhaBanco(QStringLiteral("Falha do banco de dados durante a gravação; nada foi gravado: %1").arg(texto),
                      texto);
  }
  const bool ok = FSomenteLeitura ? db.rollback() : db.commit();
  FSomenteLeitura = false;
  if (!ok) {
    const QSqlError erro = db.lastError();
    ISC_STATUS_ARRAY status;
    if (aberta == 0 || isc_rollback_transaction(status, &aberta)) db.rollback();
    lancarErro(erro, QStringLiteral("commit"), db);
  }
}

void TnDMConexao::RollBack(int) {
  if (FDepth == 0) return;
  ++FGeracaoEscrita;
  QSqlDatabase db = database();
  if (FDepth > 1) {
    const QString sp = nomeSavepoint(FDepth);
    executarNivel(QStringLiteral("ROLLBACK TO SAVEPOINT ") + sp);
    executarNivel(QStringLiteral("RELEASE SAVEPOINT ") + sp);
    --FDepth;
    return;
  }
  FDepth = 0;
  FSomenteLeitura = false;
  esquecerPreparados();
  if (!db.rollback()) lancarErro(db.lastError(), QStringLiteral("rollback"), db);
}

static QSqlQuery executarPreparado(const QSqlDatabase& db, const QString& texto, const QVariantList& valores) {
  QSqlQuery q(db);
  q.setForwardOnly(true);
  q.setNumericalPrecisionPolicy(QSql::HighPrecision);
  if (!q.prepare(texto)) lancarErro(q.lastError(), texto, db);
  for (const QVariant& v : valores) q.addBindValue(v);
  if (!q.exec()) lancarErro(q.lastError(), texto, db);
  return q;
}

// The statement's first word, lower case, past blanks and opening brackets:
// asked of every statement, so read without a pattern.
static QString primeiraPalavra(const QString& sql) {
  qsizetype i = 0;
  while (i < sql.size() && sql.at(i).isSpace()) ++i;
  while (i < sql.size() && sql.at(i) == u'(') ++i;
  while (i < sql.size() && sql.at(i).isSpace()) ++i;
  const qsizetype inicio = i;
  while (i < sql.size() && ((sql.at(i) >= u'a' && sql.at(i) <= u'z') || (sql.at(i) >= u'A' && sql.at(i) <= u'Z'))) ++i;
  return sql.mid(inicio, i - inicio).toLower();
}

// The driver reads a scaled NUMERIC through a double as well ("1e-06",
// 1234567890123456.8). When a selection has such columns it runs again
// inside a derived table that casts them to text, which the server writes
// exactly and with the column's scale.
static QString selecaoExata(const QString& sql, const QSqlRecord& registro) {
  QStringList internas, externas;
  bool algum = false;
  for (int i = 0; i < registro.count(); ++i) {
    const QSqlField f = registro.field(i);
    const QString interna = QStringLiteral("Z%1").arg(i + 1);
    QString nome = f.name();
    nome.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    const bool escalado = f.metaType().id() == QMetaType::Double && f.precision() > 0;
    algum = algum || escalado;
    internas << interna;
    QString externa = escalado ? QStringLiteral("cast(%1 as varchar(40))").arg(interna) : interna;
    // An expression such as "-VALOR" has no name, and the server takes no empty alias.
    if (!nome.isEmpty()) externa += QStringLiteral(" as \"%1\"").arg(nome);
    externas << externa;
  }
  if (!algum) return {};
  return QStringLiteral("select %1 from (%2) as ZULI_Q (%3)")
      .arg(externas.join(QStringLiteral(", ")), sql, internas.join(QStringLiteral(", ")));
}

// The output columns of a prepared selection as the driver reports them once
// it has run (names, types, NUMERIC precision and scale, required status), read
// from the statement's own description: a selection that is read exactly need
// not run plain first only to learn its columns.
static std::optional<QSqlRecord> colunasDescritas(const QSqlQuery& q, const QSqlDatabase& db) {
  const QVariant h = q.result() ? q.result()->handle() : QVariant();
  if (!h.isValid() || h.metaType().sizeOf() != sizeof(isc_stmt_handle) || !h.constData()) return std::nullopt;
  isc_stmt_handle stmt = *static_cast<const isc_stmt_handle*>(h.constData());
  if (!stmt) return std::nullopt;
  ISC_STATUS_ARRAY status;
  std::vector<char> memoria;
  XSQLDA* da = nullptr;
  for (short n = 32;;) {
    memoria.assign(XSQLDA_LENGTH(n), 0);
    da = reinterpret_cast<XSQLDA*>(memoria.data());
    da->version = SQLDA_VERSION1;
    da->sqln = n;
    if (isc_dsql_describe(status, &stmt, SQL_DIALECT_V6, da)) return std::nullopt;
    if (da->sqld <= da->sqln) break;
    n = da->sqld;
  }
  QSqlRecord r;
  std::optional<QSqlQuery> dominio;
  for (int i = 0; i < da->sqld; ++i) {
    const XSQLVAR& v = da->sqlvar[i];
    const bool escala = v.sqlscale < 0;
    QMetaType tipo;
    switch (v.sqltype & ~1) {
      case SQL_VARYING:
      case SQL_TEXT:
        tipo = QMetaType::fromType<QString>();
        break;
      case SQL_LONG:
      case SQL_SHORT:
        tipo = escala ? QMetaType::fromType<double>() : QMetaType::fromType<int>();
        break;
      case SQL_INT64:
        tipo = escala ? QMetaType::fromType<double>() : QMetaType::fromType<qlonglong>();
        break;
      case SQL_FLOAT:
      case SQL_DOUBLE:
        tipo = QMetaType::fromType<double>();
        break;
      case SQL_TIMESTAMP:
        tipo = QMetaType::fromType<QDateTime>();
        break;
      case SQL_TYPE_TIME:
        tipo = QMetaType::fromType<QTime>();
        break;
      case SQL_TYPE_DATE:
        tipo = QMetaType::fromType<QDate>();
        break;
      case SQL_BLOB:
        tipo = QMetaType::fromType<QByteArray>();
        break;
      case SQL_BOOLEAN:
        tipo = QMetaType::fromType<bool>();
        break;
      default:
        return std::nullopt;  // a type the driver names otherwise: let it say
    }
    const QString tabela = QString::fromLatin1(v.relname, v.relname_length);
    QSqlField f(QString::fromLatin1(v.aliasname, v.aliasname_length).simplified(), tipo, tabela);
    f.setLength(v.sqllen);
    f.setPrecision(qAbs(v.sqlscale));
    f.setRequiredStatus((v.sqltype & 1) == 0 ? QSqlField::Required : QSqlField::Optional);
    if (escala) {
      // The declared precision and nullability of a table's column, as the driver looks them up.
      if (!dominio) {
        dominio.emplace(db);
        dominio->setForwardOnly(true);
        if (!dominio->prepare(QStringLiteral(
                "select b.RDB$FIELD_PRECISION, b.RDB$FIELD_SCALE, a.RDB$NULL_FLAG from RDB$RELATION_FIELDS a, "
                "RDB$FIELDS b where b.RDB$FIELD_NAME = a.RDB$FIELD_SOURCE and a.RDB$RELATION_NAME = ? "
                "and a.RDB$FIELD_NAME = ?")))
          return std::nullopt;
      }
      dominio->bindValue(0, tabela.toUpper());
      dominio->bindValue(1, QString::fromLatin1(v.sqlname, v.sqlname_length).toUpper());
      if (!dominio->exec()) return std::nullopt;
      if (dominio->next()) {
        f.setLength(dominio->value(0).toInt());
        f.setPrecision(qAbs(dominio->value(1).toInt()));
        f.setRequiredStatus(dominio->value(2).toBool() ? QSqlField::Required : QSqlField::Optional);
      }
      dominio->finish();
    }
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    f.setSqlType(v.sqltype);
    QT_WARNING_POP
    r.append(f);
  }
  return r;
}

static bool ehSelecao(const QString& palavra) {
  return palavra == QStringLiteral("select") || palavra == QStringLiteral("with");
}

static bool bloqueia(const QString& sql) {
  static const QRegularExpression bloqueio(QStringLiteral("\\b(with\\s+lock|for\\s+update)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
  return bloqueio.match(sql).hasMatch();
}

// The statement through the driver, a selection read exactly.
static QSqlQuery executarNoDriver(const QSqlDatabase& db, const QString& texto, const QVariantList& valores,
                                  QSqlRecord* declarados) {
  QSqlQuery q(db);
  q.setForwardOnly(true);
  q.setNumericalPrecisionPolicy(QSql::HighPrecision);
  if (!q.prepare(texto)) lancarErro(q.lastError(), texto, db);
  for (const QVariant& v : valores) q.addBindValue(v);
  if (q.isSelect() && ehSelecao(primeiraPalavra(texto))) {
    bool executada = false;
    std::optional<QSqlRecord> colunas;
    if (!bloqueia(texto)) {
      colunas = colunasDescritas(q, db);
      if (!colunas) {
        // Not described: learn the columns from the plain run.
        if (!q.exec()) lancarErro(q.lastError(), texto, db);
        executada = true;
        colunas = q.record();
      }
    }
    const QString exata = colunas ? selecaoExata(texto, *colunas) : QString();
    if (!exata.isEmpty()) {
      if (executada) q.finish();
      try {
        QSqlQuery e = executarPreparado(db, exata, valores);
        if (declarados) *declarados = *colunas;
        return e;
      } catch (const EBancoDados& e) {
        // A selection the server takes only at the top level: read it as it is.
        qCDebug(lcDb).noquote() << "leitura exata recusada:" << e.ErroBanco();
        executada = false;
      }
    }
    if (executada) {
      if (declarados) *declarados = *colunas;
      return q;
    }
  }
  if (!q.exec()) lancarErro(q.lastError(), texto, db);
  if (declarados) *declarados = q.record();
  return q;
}

QSqlQuery TnDMConexao::ExecuteQuery(const QString& sql, const QVariantList& binds, QSqlRecord* declarados) {
  static const QStringList definicoes{QStringLiteral("create"),   QStringLiteral("alter"),   QStringLiteral("drop"),
                                      QStringLiteral("recreate"), QStringLiteral("comment"), QStringLiteral("grant"),
                                      QStringLiteral("revoke"),   QStringLiteral("set"),     QStringLiteral("declare")};
  if ((FDiretas || FDoDriver || FDepth == 0) && definicoes.contains(primeiraPalavra(sql))) {
    // A definition may change what the reads outside a transaction read.
    soltarLeiturasDiretas();
    encerrarLeiturasEmprestadas();
    if (FDepth == 0) {
      // The server carries a definition out at its commit, and the driver's
      // own commit of a statement outside a transaction goes unchecked.
      TransactionGuard g(*this);
      QSqlQuery q = ExecuteQuery(sql, binds, declarados);
      g.commit();
      return q;
    }
  }
  QString texto = sql;
  QVariantList valores = binds;
  prepararComando(texto, valores);
  const QSqlDatabase db = database();
  if (FDepth == 0 && ehSelecao(primeiraPalavra(texto)) && !bloqueia(texto) && emprestarLeitura()) {
    const auto devolver = qScopeGuard([this] { devolverLeitura(); });
    try {
      return executarNoDriver(db, texto, valores, declarados);
    } catch (const EFalhaBanco&) {
      throw;
    } catch (const EBancoDados& e) {
      // A selection that writes (a procedure's) runs in a transaction of its own, as it always has.
      if (!e.ErroBanco().contains(QLatin1String("read-only transaction"), Qt::CaseInsensitive)) throw;
    }
  }
  return executarNoDriver(db, texto, valores, declarados);
}

static QVariantList valoresDaLinha(const QSqlQuery& q) {
  QVariantList linha;
  const int n = q.record().count();
  linha.reserve(n);
  for (int i = 0; i < n; ++i) linha << q.value(i);
  return linha;
}

void TnDMConexao::LerSelecao(const QString& sql, const QVariantList& binds, const std::function<void(QSqlQuery&)>& ler,
                             QSqlRecord* declarados) {
  QString texto = sql;
  QVariantList valores = binds;
  prepararComando(texto, valores);
  const quint64 geracao = FGeracaoLeituras;
  if (FDepth > 0) {
    // Taken out while in use: the same selection run again from inside `ler` gets a statement of its own.
    auto it = FLeituras.find(texto);
    if (it != FLeituras.end()) {
      Leitura guardada = std::move(it.value());
      QSqlQuery q = std::move(guardada.q);
      FLeituras.erase(it);
      for (int i = 0; i < valores.size(); ++i) q.bindValue(i, valores.at(i));
      if (q.exec()) {
        const auto guardar = qScopeGuard([&] {
          q.finish();
          if (FDepth > 0 && FGeracaoLeituras == geracao && !FLeituras.contains(texto))
            FLeituras.emplace(texto, Leitura{std::move(q), guardada.declarados});
        });
        if (declarados) *declarados = guardada.declarados;
        ler(q);
        return;
      }
      // run once more as a new statement: the error is then the server's own
    }
  }
  QSqlRecord registro;
  QSqlQuery q = ExecuteQuery(sql, binds, &registro);
  const auto guardar = qScopeGuard([&] {
    q.finish();
    // Kept only in the transaction it was prepared in.
    if (FDepth > 0 && FGeracaoLeituras == geracao && !FLeituras.contains(texto)) {
      if (FLeituras.size() >= 256) FLeituras.clear();
      FLeituras.emplace(texto, Leitura{std::move(q), registro});
    }
  });
  if (declarados) *declarados = registro;
  ler(q);
}

void TnDMConexao::ExecuteDefinition(const QString& ddl) {
  // a definition may change what a kept selection reads
  soltarLeiturasDiretas();
  encerrarLeiturasEmprestadas();
  FLeituras.clear();
  ++FGeracaoLeituras;
  if (FDepth == 0) {
    // carried out at its commit: checked there (see ExecuteQuery)
    TransactionGuard g(*this);
    ExecuteDefinition(ddl);
    g.commit();
    return;
  }
  const QSqlDatabase db = database();
  QSqlQuery q(db);
  if (!q.exec(ddl)) lancarErro(q.lastError(), ddl, db);
}

static void fecharConexaoPrograma();

// Never destroyed by static destruction: Qt's connection table may be gone by
// then. It closes when the application object ends.
TnDMConexao& nDMConexao() {
  static TnDMConexao* conexao = [] {
    qAddPostRoutine(fecharConexaoPrograma);
    return new TnDMConexao;
  }();
  return *conexao;
}

static void fecharConexaoPrograma() { nDMConexao().close(); }

std::unique_ptr<TnDMConexao> nSQLConnectionNew(const ConnectionSettings& settings) {
  auto conexao = std::make_unique<TnDMConexao>();
  conexao->open(settings);
  return conexao;
}

std::unique_ptr<TnDMConexao> nSQLConnectionConfigurada(const QString& chave) {
  const QString texto = Settings::current().value(chave).toString().trimmed();
  if (texto.isEmpty()) throw Error(QStringLiteral("Banco de dados não configurado (%1).").arg(chave));
  return nSQLConnectionNew(ConnectionSettings::fromText(texto));
}

// ---- guard ------------------------------------------------------------------

TransactionGuard::TransactionGuard(TnDMConexao& conexao) : FConexao(conexao) {
  FConexao.StartTransaction(1, true, false);
  FNivel = FConexao.depth();
}

TransactionGuard::~TransactionGuard() {
  if (!FAberta) return;
  try {
    while (FConexao.depth() >= FNivel && FConexao.depth() > 0) FConexao.RollBack(1);
  } catch (const std::exception& e) {
    qCDebug(lcDb) << "rollback ao sair do escopo falhou:" << e.what();
  }
}

void TransactionGuard::commit() {
  if (!FAberta) return;
  FAberta = false;
  FConexao.Commit(1);
}

void TransactionGuard::rollback() {
  if (!FAberta) return;
  FAberta = false;
  FConexao.RollBack(1);
}

// ---- locks ------------------------------------------------------------------

static const SchemaStep passoTravas{
    "platform", 930, "Travas entre programas",
    QStringList{QStringLiteral("create table ZULI_TRAVA (NOME varchar(100) not null, MOMENTO timestamp,"
                               " constraint PK_ZULI_TRAVA primary key (NOME))")}};

void TravarAteOFimDaTransacao(TnDMConexao& conexao, const QString& nome) {
  if (conexao.depth() != 1) throw Error(QStringLiteral("A trava %1 precisa de uma transação sem níveis.").arg(nome));
  for (int tentativa = 1;; ++tentativa) {
    try {
      conexao.ExecuteDirect(
          QStringLiteral(
              "update or insert into ZULI_TRAVA (NOME, MOMENTO) values (?, current_timestamp) matching (NOME)"),
          {nome.left(100)});
      return;
    } catch (const ETravaOcupada&) {
      throw;
    } catch (const EBancoDados& e) {
      // The wait ended with the holder's commit, which this snapshot cannot
      // build on: a new transaction sees it.
      const QString& t = e.ErroBanco();
      const bool conflito = t.contains(QLatin1String("update conflicts with concurrent update")) ||
                            t.contains(QLatin1String("deadlock")) ||
                            t.contains(QLatin1String("violation of PRIMARY or UNIQUE KEY"));
      if (!conflito || tentativa >= 100) throw;
    }
    conexao.RollBack();
    conexao.StartTransaction();
  }
}

// ---- a row another run holds ------------------------------------------------

// The table a statement writes or locks: what the clerk is told is held.
static QString tabelaDoComando(const QString& sql) {
  static const QRegularExpression escrita(
      QStringLiteral("^\\s*(?:insert\\s+into|update\\s+or\\s+insert\\s+into|update|delete\\s+from|merge\\s+into)"
                     "\\s+\"?([A-Za-z0-9_$]+)"),
      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression leitura(QStringLiteral("\\bfrom\\s+\"?([A-Za-z0-9_$]+)"),
                                          QRegularExpression::CaseInsensitiveOption);
  auto m = escrita.match(sql);
  if (!m.hasMatch()) m = leitura.match(sql);
  return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

namespace {
// One row of text columns read through the client API in a transaction of its
// own: the monitoring tables show another attachment only in a snapshot taken
// after it began.
struct LinhaDeTexto {
  std::vector<QString> valores;
  bool ler(isc_db_handle banco, const QByteArray& sql, int colunas) {
    ISC_STATUS_ARRAY status{};
    isc_tr_handle tr = 0;
    static const char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                               isc_tpb_nowait};
    if (isc_start_transaction(status, &tr, 1, &banco, static_cast<unsigned short>(sizeof tpb), tpb)) return false;
    isc_stmt_handle st = 0;
    std::vector<char> espaco(XSQLDA_LENGTH(colunas));
    auto* da = reinterpret_cast<XSQLDA*>(espaco.data());
    da->version = SQLDA_VERSION1;
    da->sqln = static_cast<ISC_SHORT>(colunas);
    std::vector<std::vector<char>> dados(colunas);
    std::vector<ISC_SHORT> nulos(colunas);
    const auto fim = qScopeGuard([&] {
      ISC_STATUS_ARRAY s{};
      if (st) isc_dsql_free_statement(s, &st, DSQL_drop);
      isc_rollback_transaction(s, &tr);
    });
    if (isc_dsql_allocate_statement(status, &banco, &st) ||
        isc_dsql_prepare(status, &tr, &st, 0, sql.constData(), SQL_DIALECT_V6, da) || da->sqld != colunas)
      return false;
    for (int i = 0; i < colunas; ++i) {
      XSQLVAR& v = da->sqlvar[i];
      if ((v.sqltype & ~1) != SQL_VARYING) return false;
      dados[i].assign(v.sqllen + sizeof(ISC_USHORT), 0);
      v.sqldata = dados[i].data();
      v.sqlind = &nulos[i];
    }
    if (isc_dsql_execute(status, &tr, &st, SQL_DIALECT_V6, nullptr) || isc_dsql_fetch(status, &st, SQL_DIALECT_V6, da))
      return false;
    for (int i = 0; i < colunas; ++i) {
      ISC_USHORT n = 0;
      std::memcpy(&n, dados[i].data(), sizeof n);
      valores.push_back(nulos[i] ? QString() : QString::fromUtf8(dados[i].data() + sizeof n, n).trimmed());
    }
    return true;
  }
};
}  // namespace

static const char kVariavelDaExecucao[] = "ZULI_EXECUCAO";

// Who holds a row a statement waited for past the bound: the run the holder's
// program announced, its user and since when. Empty when the holder has ended
// (it changed the row and committed: the plain conflict) or cannot be seen.
static QString travaOcupada(isc_db_handle banco, const QString& texto, const QString& sql) {
  static const QRegularExpression numero(QStringLiteral("concurrent transaction number is (\\d+)"),
                                         QRegularExpression::CaseInsensitiveOption);
  const auto m = numero.match(texto);
  if (!banco || !m.hasMatch()) return {};
  const QByteArray consulta =
      QStringLiteral(
          "select cast(coalesce((select first 1 V.MON$VARIABLE_VALUE from MON$CONTEXT_VARIABLES V"
          " where V.MON$ATTACHMENT_ID = A.MON$ATTACHMENT_ID and V.MON$VARIABLE_NAME = '%1'), '') as varchar(255)),"
          " cast(trim(A.MON$USER) as varchar(63)), cast(substring(cast(T.MON$TIMESTAMP as varchar(30)) from 12 for 8)"
          " as varchar(8)) from MON$TRANSACTIONS T join MON$ATTACHMENTS A on A.MON$ATTACHMENT_ID = T.MON$ATTACHMENT_ID"
          " where T.MON$TRANSACTION_ID = %2")
          .arg(QLatin1String(kVariavelDaExecucao), m.captured(1))
          .toUtf8();
  LinhaDeTexto linha;
  if (!linha.ler(banco, consulta, 3)) return {};
  const QString quem = linha.valores[0].isEmpty() ? QStringLiteral("outro programa") : linha.valores[0];
  const QString tabela = tabelaDoComando(sql);
  return QStringLiteral(
             "%1 está em uso por outra execução (%2, usuário %3, desde %4), e a espera de %5 s "
             "acabou: nada desta gravação ficou. Espere essa execução terminar e rode esta de novo; a "
             "espera é a configuração BancoEsperaTrava.")
      .arg(tabela.isEmpty() ? QStringLiteral("Um registro") : QStringLiteral("Um registro de %1").arg(tabela), quem,
           linha.valores[1], linha.valores[2])
      .arg(EsperaPorTrava());
}

void AnunciarExecucao(TnDMConexao& conexao, const QString& oQue) {
  if (!conexao.isOpen()) return;
  const QString texto = QStringLiteral("%1 — Zuli, processo %2 em %3")
                            .arg(oQue, QString::number(QCoreApplication::applicationPid()), QSysInfo::machineHostName())
                            .left(255);
  try {
    conexao.PrimeiraLinha(QStringLiteral("select rdb$set_context('USER_SESSION', '%1', ?) from rdb$database")
                              .arg(QLatin1String(kVariavelDaExecucao)),
                          {texto});
  } catch (const EBancoDados& e) {
    qCDebug(lcDb) << "execução não anunciada:" << e.what();
  }
}

// ---- codes drawn between programs -------------------------------------------

static const SchemaStep passoChaves{
    "platform", 931, "Códigos reservados entre programas",
    QStringList{QStringLiteral("create table ZULI_CHAVE (NOME varchar(250) not null, ULTIMO bigint not null,"
                               " constraint PK_ZULI_CHAVE primary key (NOME))")}};

QString NomeDaChave(const QString& tabela, const QString& coluna, const QString& condicao, const QVariantList& binds) {
  QString nome = tabela.trimmed().toUpper() + QLatin1Char('.') + coluna.trimmed().toUpper();
  if (!condicao.trimmed().isEmpty()) nome += QLatin1Char('|') + condicao.simplified();
  for (const QVariant& b : binds) nome += QLatin1Char('|') + (b.isNull() ? QStringLiteral("\\0") : b.toString());
  if (nome.size() <= 250) return nome;
  const QByteArray resumo = QCryptographicHash::hash(nome.toUtf8(), QCryptographicHash::Sha1).toHex();
  return nome.left(200) + QLatin1Char('#') + QString::fromLatin1(resumo);
}

bool EhConflitoDeGravacao(const QString& textoServidor) {
  return textoServidor.contains(QLatin1String("update conflicts with concurrent update"), Qt::CaseInsensitive) ||
         textoServidor.contains(QLatin1String("deadlock"), Qt::CaseInsensitive) ||
         textoServidor.contains(QLatin1String("lock time-out"), Qt::CaseInsensitive);
}

qint64 ReservarCodigos(TnDMConexao& conexao, const QString& nome, qint64 acimaDe, qint64 quantidade) {
  if (quantidade < 1) quantidade = 1;
  if (acimaDe < 0) acimaDe = 0;
  // The block is taken in an autonomous transaction: committed at once, whatever
  // the caller's transaction does. The colons stand apart from the names: the
  // driver would take ":NAME" for a placeholder of its own.
  static const QString sql = QStringLiteral(
      "execute block (PNOME varchar(250) = ?, PACIMA bigint = ?, PQTD bigint = ?) returns (PULTIMO bigint) as"
      " begin in autonomous transaction do begin"
      " update ZULI_CHAVE set ULTIMO = maxvalue(ULTIMO, : PACIMA) + : PQTD where NOME = : PNOME"
      " returning ULTIMO into : PULTIMO;"
      " if (row_count = 0) then insert into ZULI_CHAVE (NOME, ULTIMO) values (: PNOME, : PACIMA + : PQTD)"
      " returning ULTIMO into : PULTIMO;"
      " end suspend; end");
  std::optional<TransactionGuard> propria;
  if (!conexao.InTransaction()) propria.emplace(conexao);
  for (int tentativa = 1;; ++tentativa) {
    try {
      QSqlQuery q = conexao.ExecuteQuery(sql, {nome, acimaDe, quantidade});
      if (!q.next() || q.value(0).isNull()) {
        // The block's body runs at the fetch: what the server refused there comes with it.
        const QString texto = q.lastError().databaseText();
        if (!texto.isEmpty()) lancarErroTexto(texto, sql, bancoDoDriver(conexao.database()));
        throw Error(QStringLiteral("O banco não reservou os códigos de %1.").arg(nome));
      }
      const qint64 ultimo = q.value(0).toLongLong();
      if (propria) propria->commit();
      return ultimo - quantidade + 1;
    } catch (const ETravaOcupada&) {
      throw;
    } catch (const EBancoDados& e) {
      // Another program drew under the same name in between: its block is
      // committed, and the next try reads past it.
      const QString& t = e.ErroBanco();
      const bool outro = EhConflitoDeGravacao(t) || t.contains(QLatin1String("violation of PRIMARY or UNIQUE KEY"));
      if (!outro || tentativa >= 50) throw;
    }
  }
}

qint64 CodigosReservados::Proximo(TnDMConexao& conexao, const QString& nome, const std::function<qint64()>& emUso) {
  if (!FTrechos.empty() && FGeracao != conexao.geracaoDaEscrita()) {
    // A rollback or a new transaction since the last code: what is in use says where to go on.
    const qint64 usado = emUso();
    std::erase_if(FTrechos, [usado](const Trecho& t) { return t.ate <= usado; });
    FProximo = usado + 1;
  }
  const auto it = std::lower_bound(FTrechos.begin(), FTrechos.end(), FProximo,
                                   [](const Trecho& t, qint64 codigo) { return t.ate < codigo; });
  if (it != FTrechos.end()) {
    FProximo = std::max(FProximo, it->de);
    FGeracao = conexao.geracaoDaEscrita();
    return FProximo++;
  }
  // Read at every block: a row another writer put in without drawing counts too.
  const qint64 acima = std::max(FTrechos.empty() ? qint64(0) : FTrechos.back().ate, emUso());
  FBloco = FBloco == 0 ? 1 : std::min(FBloco * 2, FMaiorBloco);
  const qint64 de = ReservarCodigos(conexao, nome, acima, FBloco);
  FTrechos.push_back({de, de + FBloco - 1});
  FProximo = de + 1;
  // After the draw: its own transaction, when it needed one, is no rollback of the caller's.
  FGeracao = conexao.geracaoDaEscrita();
  return de;
}

void CodigosReservados::Devolver(TnDMConexao& conexao, const QString& nome) {
  // Only the codes never handed out: one below them may be in a row that a
  // program whose snapshot is older than its commit cannot see.
  static const QString sql = QStringLiteral(
      "execute block (PNOME varchar(250) = ?, PDE bigint = ?, PATE bigint = ?) returns (PFEITO integer) as"
      " begin in autonomous transaction do"
      " update ZULI_CHAVE set ULTIMO = : PDE - 1 where NOME = : PNOME and ULTIMO = : PATE;"
      " PFEITO = row_count; suspend; end");
  if (!FTrechos.empty() && FProximo >= FTrechos.back().de && FProximo <= FTrechos.back().ate) {
    try {
      std::optional<TransactionGuard> propria;
      if (!conexao.InTransaction()) propria.emplace(conexao);
      conexao.ExecuteQuery(sql, {nome, FProximo, FTrechos.back().ate}).next();
      if (propria) propria->commit();
    } catch (const std::exception& e) {
      // Codes not given back stay unused: nothing else is lost.
      qCDebug(lcDb) << "códigos não devolvidos:" << e.what();
    }
  }
  FTrechos.clear();
  FBloco = 0;
  FProximo = 0;
}

// ---- batch ------------------------------------------------------------------

void TBlockCommand::Add(const QString& sql, const QVariantList& binds) { FComandos.push_back({sql, binds}); }

void TBlockCommand::executeAll(TnDMConexao& conexao) const {
  for (const Comando& c : FComandos) {
    if (c.sql.trimmed().isEmpty()) continue;
    conexao.ExecuteDirect(c.sql, c.binds);
  }
}

namespace Nutildb {

// The arguments of "NAME(a, b, c)" split at the commas outside parentheses
// and quotes; empty when `texto` is not one call of `nome`.
static QStringList argumentosDaChamada(const QString& texto, const QString& nome) {
  const QString t = texto.trimmed();
  if (!t.startsWith(nome, Qt::CaseInsensitive) || !t.endsWith(u')')) return {};
  const QString resto = t.mid(nome.size()).trimmed();
  if (!resto.startsWith(u'(')) return {};
  const QString dentro = resto.mid(1, resto.size() - 2);
  QStringList args;
  QString atual;
  int nivel = 0;
  for (qsizetype i = 0; i < dentro.size(); ++i) {
    const QChar c = dentro.at(i);
    if (c == u'\'') {
      const qsizetype fim = dentro.indexOf(u'\'', i + 1);
      const qsizetype ate = fim < 0 ? dentro.size() : fim + 1;
      atual += dentro.mid(i, ate - i);
      i = ate - 1;
      continue;
    }
    if (c == u'(') ++nivel;
    if (c == u')' && --nivel < 0) return {};
    if (c == u',' && nivel == 0) {
      args << atual.trimmed();
      atual.clear();
    } else {
      atual += c;
    }
  }
  if (nivel != 0) return {};
  args << atual.trimmed();
  return args;
}

QString ResolverEscapes(const QString& sql) {
  QString saida;
  saida.reserve(sql.size());
  for (qsizetype i = 0; i < sql.size(); ++i) {
    const QChar c = sql.at(i);
    if (c == u'\'' || c == u'"') {
      const qsizetype fim = sql.indexOf(c, i + 1);
      const qsizetype ate = fim < 0 ? sql.size() : fim + 1;
      saida += sql.mid(i, ate - i);
      i = ate - 1;
      continue;
    }
    if (c != u'{') {
      saida += c;
      continue;
    }
    // The matching brace, minding nested escapes.
    qsizetype fim = -1;
    int nivel = 0;
    for (qsizetype j = i; j < sql.size(); ++j) {
      if (sql.at(j) == u'{') ++nivel;
      if (sql.at(j) == u'}' && --nivel == 0) {
        fim = j;
        break;
      }
    }
    if (fim < 0) {
      saida += c;
      continue;
    }
    const QString dentro = ResolverEscapes(sql.mid(i + 1, fim - i - 1));
    const QStringList args = argumentosDaChamada(dentro, QStringLiteral("SUBSTRING"));
    if (args.size() == 3 && !args.contains(QString())) {
      saida += QStringLiteral("SUBSTRING(%1 FROM %2 FOR %3)").arg(args.at(0), args.at(1), args.at(2));
    } else {
      saida += u'{' + dentro + u'}';
    }
    i = fim;
  }
  return saida;
}

int ExecutarSQLDireto(const QString& sql, const QVariantList& valores) {
  return nDMConexao().ExecuteDirect(sql, valores);
}

int ExecutarSQLDireto(TnDMConexao& conexao, const QString& sql, const QVariantList& valores) {
  return conexao.ExecuteDirect(sql, valores);
}
}  // namespace Nutildb

// ---- rows through the client API ---------------------------------------------

namespace {

// QObject keeps its private part protected: a member pointer named through a
// class of ours reads it without a cast.
struct AcessoObjeto : QObject {
  static QObjectData* dados(QObject* o) { return (o->*(&AcessoObjeto::d_ptr)).data(); }
};

qint64 idTransacao(isc_tr_handle t) {
  ISC_STATUS_ARRAY status{};
  const char item[] = {isc_info_tra_id};
  char buf[32]{};
  if (isc_transaction_info(status, &t, sizeof item, item, sizeof buf, buf)) return -1;
  if (buf[0] != isc_info_tra_id) return -1;
  const short n = static_cast<short>(isc_vax_integer(buf + 1, 2));
  return isc_portable_integer(reinterpret_cast<const ISC_UCHAR*>(buf + 3), n);
}

// Where the driver keeps its transaction's handle, in bytes from the start of
// its private part, once a transaction the server named the driver's was
// found there; -1 until then. One driver, one layout.
std::atomic<long> desvioDaTransacaoDoDriver{-1};

}  // namespace

// The client API's handle of the driver's open transaction; 0 when none is
// open or the driver does not show it.
isc_tr_handle transacaoDoDriver(TnDMConexao& conexao) {
  if (!conexao.InTransaction()) return 0;
  const QSqlDatabase db = conexao.database();
  QSqlDriver* driver = db.driver();
  const QVariant h = driver ? driver->handle() : QVariant();
  if (!h.isValid() || h.metaType().sizeOf() != sizeof(isc_db_handle) || !h.constData()) return 0;
  const isc_db_handle banco = *static_cast<const isc_db_handle*>(h.constData());
  const std::optional<QVariantList> atual =
      conexao.PrimeiraLinha(QStringLiteral("select current_transaction from rdb$database"));
  if (!banco || !atual || atual->isEmpty()) return 0;
  const qint64 id = atual->at(0).toLongLong();
  // The driver keeps its transaction's handle beside the attachment's in its
  // private part; a candidate counts only when the server names it the
  // transaction the driver's statements run in.
  const auto* bytes = reinterpret_cast<const unsigned char*>(AcessoObjeto::dados(driver));
  for (size_t desvio = 0; desvio + 2 * sizeof(isc_db_handle) <= 320; desvio += alignof(isc_db_handle)) {
    isc_db_handle b = 0;
    isc_tr_handle t = 0;
    std::memcpy(&b, bytes + desvio, sizeof b);
    if (b != banco) continue;
    std::memcpy(&t, bytes + desvio + sizeof b, sizeof t);
    if (t != 0 && t != banco && idTransacao(t) == id) {
      qCDebug(lcDb) << "transação do driver a" << desvio << "bytes do início";
      desvioDaTransacaoDoDriver = static_cast<long>(desvio + sizeof b);
      return t;
    }
  }
  qCDebug(lcDb) << "transação do driver não encontrada: linhas pelo driver";
  return 0;
}

namespace {

// The parameters of a statement prepared through the client API, each value
// written in the type that says it exactly; the server converts it to the
// column's as it does the driver's.
struct ParametrosApi {
  std::vector<char> memoria;  // the XSQLDA
  struct Parametro {
    short tipo = 0, tamanho = 0, escala = 0, subtipo = 0;  // as described
    std::vector<char> dados;
    short nulo = 0;
  };
  std::vector<Parametro> parametros;
  QString sql;  // for the messages

  XSQLDA* da() { return reinterpret_cast<XSQLDA*>(memoria.data()); }
  int quantos() { return memoria.empty() ? 0 : da()->sqld; }

  bool descrever(ISC_STATUS* status, isc_stmt_handle* comando) {
    for (short n = 16;;) {
      memoria.assign(XSQLDA_LENGTH(n), 0);
      da()->version = SQLDA_VERSION1;
      da()->sqln = n;
      if (isc_dsql_describe_bind(status, comando, SQL_DIALECT_V6, da())) return false;
      if (da()->sqld <= da()->sqln) break;
      n = da()->sqld;
    }
    parametros.resize(static_cast<size_t>(da()->sqld));
    for (int i = 0; i < da()->sqld; ++i) {
      const XSQLVAR& v = da()->sqlvar[i];
      parametros[i] = {static_cast<short>(v.sqltype & ~1), v.sqllen, v.sqlscale, v.sqlsubtype, {}, 0};
    }
    return true;
  }

  // NULL as the driver reads it: a null text and an invalid date or time too.
  static bool nulo(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return true;
    const QMetaType t = v.metaType();
    if (t == QMetaType::fromType<QString>()) return static_cast<const QString*>(v.constData())->isNull();
    if (t == QMetaType::fromType<QDate>()) return !static_cast<const QDate*>(v.constData())->isValid();
    if (t == QMetaType::fromType<QDateTime>()) return !static_cast<const QDateTime*>(v.constData())->isValid();
    if (t == QMetaType::fromType<QTime>()) return !static_cast<const QTime*>(v.constData())->isValid();
    return false;
  }

  // The value into its parameter, in the type that says it exactly; the
  // server converts it to the column's as it does the driver's.
  void escrever(int i, const QVariant& valor) {
    Parametro& p = parametros[static_cast<size_t>(i)];
    XSQLVAR& v = da()->sqlvar[i];
    v.sqlind = &p.nulo;
    const auto bruto = [&](short tipo, short escala, const void* dados, size_t tamanho) {
      v.sqltype = static_cast<short>(tipo | 1);
      v.sqlscale = escala;
      v.sqlsubtype = 0;
      v.sqllen = static_cast<short>(tamanho);
      p.dados.resize(std::max<size_t>(tamanho, 1));
      if (tamanho) std::memcpy(p.dados.data(), dados, tamanho);
      v.sqldata = p.dados.data();
      p.nulo = 0;
    };
    const auto texto = [&](const QString& t) {
      const QByteArray utf8 = t.toUtf8();
      if (utf8.size() > 32765)
        throw Error(QStringLiteral("Texto longo demais para um parâmetro: %1").arg(sql.left(80)));
      v.sqltype = SQL_VARYING | 1;
      v.sqlscale = 0;
      v.sqlsubtype = 4;  // UTF8
      v.sqllen = static_cast<short>(utf8.size());
      p.dados.resize(static_cast<size_t>(utf8.size()) + 2);
      const short n = static_cast<short>(utf8.size());
      std::memcpy(p.dados.data(), &n, 2);
      std::memcpy(p.dados.data() + 2, utf8.constData(), static_cast<size_t>(utf8.size()));
      v.sqldata = p.dados.data();
      p.nulo = 0;
    };
    if (nulo(valor)) {
      v.sqltype = static_cast<short>(p.tipo | 1);
      v.sqllen = p.tamanho;
      v.sqlscale = p.escala;
      v.sqlsubtype = p.subtipo;
      p.dados.resize(static_cast<size_t>(std::max<short>(p.tamanho, 1)) + 2);
      v.sqldata = p.dados.data();
      p.nulo = -1;
      return;
    }
    const QMetaType tipo = valor.metaType();
    if (ehDecimal(valor)) {
      // As the statement path: trailing zeros dropped, at most 18 places.
      const Decimal d = valor.value<Decimal>().normalized();
      if (d.scale() > 18)
        throw Error(QStringLiteral("Valor decimal com mais de 18 casas não pode ser gravado: %1").arg(d.toString()));
      const Decimal::Mantissa m = d.mantissa();
      if (m > std::numeric_limits<ISC_INT64>::max() || m < std::numeric_limits<ISC_INT64>::min()) {
        texto(d.toString());  // the server refuses it as it refuses the statement path's text
        return;
      }
      const ISC_INT64 n = static_cast<ISC_INT64>(m);
      bruto(SQL_INT64, static_cast<short>(-d.scale()), &n, sizeof n);
    } else if (tipo == QMetaType::fromType<QString>()) {
      texto(*static_cast<const QString*>(valor.constData()));
    } else if (tipo == QMetaType::fromType<int>() || tipo == QMetaType::fromType<short>() ||
               tipo == QMetaType::fromType<ushort>() || tipo == QMetaType::fromType<char>() ||
               tipo == QMetaType::fromType<signed char>() || tipo == QMetaType::fromType<uchar>()) {
      const ISC_LONG n = valor.toInt();
      bruto(SQL_LONG, 0, &n, sizeof n);
    } else if (tipo == QMetaType::fromType<qlonglong>() || tipo == QMetaType::fromType<uint>() ||
               tipo == QMetaType::fromType<long>()) {
      const ISC_INT64 n = valor.toLongLong();
      bruto(SQL_INT64, 0, &n, sizeof n);
    } else if (tipo == QMetaType::fromType<QDate>()) {
      const ISC_DATE d = static_cast<ISC_DATE>(valor.toDate().toJulianDay() - 2400001);
      bruto(SQL_TYPE_DATE, 0, &d, sizeof d);
    } else if (tipo == QMetaType::fromType<QDateTime>()) {
      const QDateTime m = valor.toDateTime();
      ISC_TIMESTAMP ts;
      ts.timestamp_date = static_cast<ISC_DATE>(m.date().toJulianDay() - 2400001);
      ts.timestamp_time = static_cast<ISC_TIME>(m.time().msecsSinceStartOfDay()) * 10;
      bruto(SQL_TIMESTAMP, 0, &ts, sizeof ts);
    } else if (tipo == QMetaType::fromType<QTime>()) {
      const ISC_TIME t = static_cast<ISC_TIME>(valor.toTime().msecsSinceStartOfDay()) * 10;
      bruto(SQL_TYPE_TIME, 0, &t, sizeof t);
    } else if (tipo == QMetaType::fromType<double>() || tipo == QMetaType::fromType<float>()) {
      const double x = valor.toDouble();
      bruto(SQL_DOUBLE, 0, &x, sizeof x);
    } else if (tipo == QMetaType::fromType<bool>() && p.tipo != SQL_TEXT && p.tipo != SQL_VARYING) {
      const ISC_LONG n = valor.toBool() ? 1 : 0;
      bruto(SQL_LONG, 0, &n, sizeof n);
    } else {
      texto(valor.toString());
    }
  }
};

// The output of a selection prepared through the client API, each column
// read into the value the driver's statement path answers for it: a scaled
// NUMERIC as its exact text at the column's scale, as the exact re-selection
// casts it. Kinds not read here (blobs, floating point) leave the selection
// to that path.
struct ColunasApi {
  std::vector<char> memoria;  // the XSQLDA
  std::vector<std::vector<char>> dados;
  std::vector<short> nulos;

  XSQLDA* da() { return reinterpret_cast<XSQLDA*>(memoria.data()); }

  bool descrever(ISC_STATUS* status, isc_stmt_handle* comando) {
    for (short n = 16;;) {
      memoria.assign(XSQLDA_LENGTH(n), 0);
      da()->version = SQLDA_VERSION1;
      da()->sqln = n;
      if (isc_dsql_describe(status, comando, SQL_DIALECT_V6, da())) return false;
      if (da()->sqld <= da()->sqln) break;
      n = da()->sqld;
    }
    const auto n = static_cast<size_t>(da()->sqld);
    dados.assign(n, {});
    nulos.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
      XSQLVAR& v = da()->sqlvar[i];
      dados[i].assign(static_cast<size_t>(v.sqllen) + 2, 0);
      v.sqldata = dados[i].data();
      v.sqlind = &nulos[i];
    }
    return true;
  }

  bool legiveis() {
    for (int i = 0; i < da()->sqld; ++i) {
      const XSQLVAR& v = da()->sqlvar[i];
      switch (v.sqltype & ~1) {
        case SQL_VARYING:
        case SQL_TEXT:
          if (v.sqlsubtype != 4) return false;  // UTF8, the connection's: others as the driver takes them
          break;
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIME:
        case SQL_TIMESTAMP:
        case SQL_BOOLEAN:
          break;
        default:
          return false;
      }
    }
    return true;
  }

  static QString exato(ISC_INT64 mantissa, int escala) {
    const bool negativo = mantissa < 0;
    // The magnitude as unsigned: the lowest 64-bit value has no positive twin.
    quint64 m = negativo ? quint64(0) - static_cast<quint64>(mantissa) : static_cast<quint64>(mantissa);
    QString digitos = QString::number(m);
    if (digitos.size() <= escala) digitos = QString(escala - digitos.size() + 1, u'0') + digitos;
    QString t = digitos.left(digitos.size() - escala) + u'.' + digitos.right(escala);
    return negativo ? u'-' + t : t;
  }

  QVariant valor(int i) {
    const XSQLVAR& v = da()->sqlvar[i];
    const int tipo = v.sqltype & ~1;
    const int escala = -v.sqlscale;
    const bool escalado = escala > 0 && (tipo == SQL_SHORT || tipo == SQL_LONG || tipo == SQL_INT64);
    if ((v.sqltype & 1) && nulos[static_cast<size_t>(i)] < 0) {
      if (escalado) return QVariant(QMetaType::fromType<QString>());
      switch (tipo) {
        case SQL_VARYING:
        case SQL_TEXT:
          return QVariant(QMetaType::fromType<QString>());
        case SQL_SHORT:
        case SQL_LONG:
          return QVariant(QMetaType::fromType<int>());
        case SQL_INT64:
          return QVariant(QMetaType::fromType<qlonglong>());
        case SQL_TYPE_DATE:
          return QVariant(QMetaType::fromType<QDate>());
        case SQL_TYPE_TIME:
          return QVariant(QMetaType::fromType<QTime>());
        case SQL_TIMESTAMP:
          return QVariant(QMetaType::fromType<QDateTime>());
        case SQL_BOOLEAN:
          return QVariant(QMetaType::fromType<bool>());
      }
      return {};
    }
    const char* d = v.sqldata;
    const auto ler = [d](auto n) {
      std::memcpy(&n, d, sizeof n);
      return n;
    };
    switch (tipo) {
      case SQL_VARYING: {
        const short n = ler(short{});
        return QString::fromUtf8(d + 2, n);
      }
      case SQL_TEXT:
        return QString::fromUtf8(d, v.sqllen);
      case SQL_SHORT:
        return escalado ? QVariant(exato(ler(short{}), escala)) : QVariant(int(ler(short{})));
      case SQL_LONG:
        return escalado ? QVariant(exato(ler(ISC_LONG{}), escala)) : QVariant(int(ler(ISC_LONG{})));
      case SQL_INT64:
        return escalado ? QVariant(exato(ler(ISC_INT64{}), escala)) : QVariant(qlonglong(ler(ISC_INT64{})));
      case SQL_TYPE_DATE:
        return QDate::fromJulianDay(ler(ISC_DATE{}) + 2400001);
      case SQL_TYPE_TIME:
        return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ler(ISC_TIME{}) / 10));
      case SQL_TIMESTAMP: {
        const ISC_TIMESTAMP ts = ler(ISC_TIMESTAMP{});
        return QDateTime(QDate::fromJulianDay(ts.timestamp_date + 2400001),
                         QTime::fromMSecsSinceStartOfDay(static_cast<int>(ts.timestamp_time / 10)));
      }
      case SQL_BOOLEAN:
        return bool(*d);
    }
    return {};
  }
};

}  // namespace

struct TnComandoEmMassa::Estado {
  TnDMConexao& conexao;
  QString sql;
  QVariantList valores;
  isc_db_handle banco = 0;
  isc_stmt_handle comando = 0;
  ParametrosApi entrada;
  bool direto = false;
  isc_tr_handle transacao = 0;  // the driver's, found when prepared
  int afetadas = 0;
  bool contou = true;

  [[noreturn]] void falhar(const ISC_STATUS* status) const { lancarErroTexto(textoStatus(status), sql, banco); }

  void preparar(isc_tr_handle transacao) {
    const QVariant h = conexao.database().driver()->handle();
    banco = *static_cast<const isc_db_handle*>(h.constData());
    ISC_STATUS_ARRAY status{};
    if (isc_dsql_allocate_statement(status, &banco, &comando)) falhar(status);
    const QByteArray texto = sql.toUtf8();
    if (isc_dsql_prepare(status, &transacao, &comando, 0, texto.constData(), SQL_DIALECT_V6, nullptr)) falhar(status);
    entrada.sql = sql;
    if (!entrada.descrever(status, &comando)) falhar(status);
  }
};

TnComandoEmMassa::TnComandoEmMassa(TnDMConexao& conexao, const QString& sql)
    : F(std::make_unique<Estado>(Estado{.conexao = conexao, .sql = sql, .valores = {}})) {
  if (F->sql.contains(u'{')) F->sql = Nutildb::ResolverEscapes(F->sql);
  F->transacao = transacaoDoDriver(conexao);
  if (!F->transacao) return;
  F->preparar(F->transacao);
  F->direto = true;
}

TnComandoEmMassa::~TnComandoEmMassa() {
  if (!F->comando) return;
  ISC_STATUS_ARRAY status{};
  // Statements live with the attachment: a closed connection took it along.
  if (F->conexao.isOpen()) isc_dsql_free_statement(status, &F->comando, DSQL_drop);
}

bool TnComandoEmMassa::direto() const { return F->direto; }

void TnComandoEmMassa::set(int posicao, const QVariant& valor) {
  if (posicao < 0) throw Error(QStringLiteral("Parâmetro %1 inválido.").arg(posicao));
  if (F->valores.size() <= posicao) F->valores.resize(posicao + 1);
  F->valores[posicao] = valor;
}

void TnComandoEmMassa::executar() {
  if (!F->direto || !F->conexao.InTransaction()) {
    F->afetadas = F->conexao.ExecuteDirect(F->sql, F->valores);
    F->contou = true;
    return;
  }
  // A binary value (a blob) goes the statement path's way, its row with it.
  if (std::any_of(F->valores.cbegin(), F->valores.cend(),
                  [](const QVariant& v) { return v.metaType() == QMetaType::fromType<QByteArray>(); })) {
    F->afetadas = F->conexao.ExecuteDirect(F->sql, F->valores);
    F->contou = true;
    return;
  }
  XSQLDA* da = F->entrada.da();
  if (F->valores.size() != da->sqld)
    throw Error(QStringLiteral("O comando espera %1 valores e recebeu %2.").arg(da->sqld).arg(F->valores.size()));
  for (int i = 0; i < da->sqld; ++i) F->entrada.escrever(i, F->valores.at(i));
  ISC_STATUS_ARRAY status{};
  if (isc_dsql_execute(status, &F->transacao, &F->comando, SQL_DIALECT_V6, da->sqld ? da : nullptr)) {
    // The transaction it was made in has ended and another is open: that one's handle, once.
    if (status[1] != isc_bad_trans_handle) F->falhar(status);
    F->transacao = transacaoDoDriver(F->conexao);
    if (!F->transacao) {
      F->direto = false;
      executar();
      return;
    }
    if (isc_dsql_execute(status, &F->transacao, &F->comando, SQL_DIALECT_V6, da->sqld ? da : nullptr))
      F->falhar(status);
  }
  F->contou = false;
}

int TnComandoEmMassa::linhasAfetadas() {
  if (F->contou) return F->afetadas;
  F->contou = true;
  F->afetadas = 0;
  ISC_STATUS_ARRAY status{};
  const char item[] = {isc_info_sql_records};
  char buf[64]{};
  if (isc_dsql_sql_info(status, &F->comando, sizeof item, item, sizeof buf, buf)) F->falhar(status);
  if (buf[0] != isc_info_sql_records) return 0;
  // Counts of updates, deletes, selects and inserts, one item each.
  for (const char* p = buf + 3; *p != isc_info_end && p < buf + sizeof buf - 3;) {
    const char tipo = *p;
    const short n = static_cast<short>(isc_vax_integer(p + 1, 2));
    const ISC_LONG valor = isc_vax_integer(p + 3, n);
    if (tipo == isc_info_req_update_count || tipo == isc_info_req_delete_count || tipo == isc_info_req_insert_count)
      F->afetadas += valor;
    p += 3 + n;
  }
  return F->afetadas;
}

namespace {
struct ComandoApi {
  isc_stmt_handle handle = 0;
  ~ComandoApi() {
    ISC_STATUS_ARRAY status{};
    if (handle) isc_dsql_free_statement(status, &handle, DSQL_drop);
  }
};
}  // namespace

// ---- transaction 1's statements through the client API ------------------------

namespace {

// A statement of transaction 1 prepared once through the client API. Through
// the driver every run of a kept statement first closes a cursor it may never
// have opened, and the server's refusal of that is looked up in its message
// file: a row of a long run paid more for the driver than the server did for
// the row.
struct ComandoGuardado {
  isc_stmt_handle handle = 0;
  ParametrosApi entrada;
  ColunasApi saida;   // a selection's columns
  char contagem = 0;  // a write's count: of inserts, updates or deletes, as the driver answers
  // An insert of values (no selection in it) writes its one row or fails: its count is not asked.
  bool umaLinha = false;
};

struct ComandosDaTransacao {
  isc_tr_handle transacao = 0;  // the driver's, found once per transaction (0: not shown)
  bool procurada = false;
  bool procurando = false;  // finding it reads through the driver
  QHash<QString, std::shared_ptr<ComandoGuardado>> comandos;
  QSet<QString> indiretos;  // texts left to the driver (blobs, floating point, procedures)

  void soltarComandos(bool aberta) {
    ISC_STATUS_ARRAY status{};
    if (aberta)
      for (const auto& c : std::as_const(comandos))
        if (c->handle) isc_dsql_free_statement(status, &c->handle, DSQL_drop);
    comandos.clear();
  }
  // At the end of the transaction.
  void liberar(bool aberta) {
    soltarComandos(aberta);
    indiretos.clear();
    transacao = 0;
    procurada = false;
  }
};

// The statement kept for the text in the open transaction, prepared on its
// first run; null leaves the text to the driver, which tells what the server says.
std::shared_ptr<ComandoGuardado> comandoGuardado(TnDMConexao& conexao, ComandosDaTransacao& ct, isc_db_handle banco,
                                                 const QString& texto, bool selecao) {
  if (ct.procurando || ct.indiretos.contains(texto)) return nullptr;
  if (!ct.procurada) {
    ct.procurando = true;
    const auto fim = qScopeGuard([&ct] { ct.procurando = false; });
    ct.transacao = transacaoDoDriver(conexao);
    ct.procurada = true;
  }
  if (!ct.transacao) return nullptr;
  if (const auto it = ct.comandos.constFind(texto); it != ct.comandos.constEnd()) return *it;
  if (ct.comandos.size() >= 256) ct.soltarComandos(true);
  const auto recusar = [&]() -> std::shared_ptr<ComandoGuardado> {
    if (ct.indiretos.size() >= 256) ct.indiretos.clear();
    ct.indiretos.insert(texto);
    return nullptr;
  };
  auto c = std::make_shared<ComandoGuardado>();
  ComandoApi h;
  ISC_STATUS_ARRAY status{};
  if (isc_dsql_allocate_statement(status, &banco, &h.handle)) return nullptr;
  const QByteArray utf8 = texto.toUtf8();
  if (isc_dsql_prepare(status, &ct.transacao, &h.handle, 0, utf8.constData(), SQL_DIALECT_V6, nullptr)) return nullptr;
  const char item[] = {isc_info_sql_stmt_type};
  char buf[16]{};
  if (isc_dsql_sql_info(status, &h.handle, sizeof item, item, sizeof buf, buf) || buf[0] != isc_info_sql_stmt_type)
    return recusar();
  const ISC_LONG tipo = isc_vax_integer(buf + 3, static_cast<short>(isc_vax_integer(buf + 1, 2)));
  c->entrada.sql = texto;
  if (!c->entrada.descrever(status, &h.handle)) return recusar();
  if (selecao) {
    if (tipo != isc_info_sql_stmt_select || !c->saida.descrever(status, &h.handle) || !c->saida.legiveis())
      return recusar();
  } else if (tipo == isc_info_sql_stmt_insert) {
    c->contagem = isc_info_req_insert_count;
    c->umaLinha = texto.trimmed().startsWith(QLatin1String("insert"), Qt::CaseInsensitive) &&
                  !texto.contains(QLatin1String("select"), Qt::CaseInsensitive);
  } else if (tipo == isc_info_sql_stmt_update) {
    c->contagem = isc_info_req_update_count;
  } else if (tipo == isc_info_sql_stmt_delete) {
    c->contagem = isc_info_req_delete_count;
  } else {
    return recusar();
  }
  c->handle = h.handle;
  h.handle = 0;
  ct.comandos.insert(texto, c);
  return c;
}

bool escreverParametros(ComandoGuardado& c, const QVariantList& binds) {
  // A binary value (a blob) goes the driver's way.
  if (binds.size() != c.entrada.quantos() || std::any_of(binds.cbegin(), binds.cend(), [](const QVariant& v) {
        return v.metaType() == QMetaType::fromType<QByteArray>();
      }))
    return false;
  try {
    for (int i = 0; i < binds.size(); ++i) c.entrada.escrever(i, binds.at(i));
  } catch (const Error&) {
    return false;
  }
  return true;
}

// The rows a write changed, or nothing when the driver is to run it (a
// refusal among them: the driver's run tells the server's own words).
std::optional<int> escreverNaTransacao(ComandosDaTransacao& ct, ComandoGuardado& c, const QVariantList& binds) {
  if (!escreverParametros(c, binds)) return std::nullopt;
  ISC_STATUS_ARRAY status{};
  if (isc_dsql_execute(status, &ct.transacao, &c.handle, SQL_DIALECT_V6,
                       c.entrada.quantos() ? c.entrada.da() : nullptr))
    return std::nullopt;
  if (c.umaLinha) return 1;
  const char item[] = {isc_info_sql_records};
  char buf[64]{};
  if (isc_dsql_sql_info(status, &c.handle, sizeof item, item, sizeof buf, buf) || buf[0] != isc_info_sql_records)
    return 0;
  for (const char* p = buf + 3; *p != isc_info_end && p < buf + sizeof buf - 3;) {
    const short n = static_cast<short>(isc_vax_integer(p + 1, 2));
    if (*p == c.contagem) return static_cast<int>(isc_vax_integer(p + 3, n));
    p += 3 + n;
  }
  return 0;
}

// The first row of a selection; false leaves it to the driver.
bool lerNaTransacao(ComandosDaTransacao& ct, ComandoGuardado& c, const QVariantList& binds,
                    std::optional<QVariantList>& linha) {
  if (!escreverParametros(c, binds)) return false;
  ISC_STATUS_ARRAY status{};
  if (isc_dsql_execute(status, &ct.transacao, &c.handle, SQL_DIALECT_V6,
                       c.entrada.quantos() ? c.entrada.da() : nullptr))
    return false;
  const ISC_STATUS lida = isc_dsql_fetch(status, &c.handle, SQL_DIALECT_V6, c.saida.da());
  std::optional<QVariantList> r;
  if (lida == 0) {
    QVariantList valores;
    valores.reserve(c.saida.da()->sqld);
    for (int i = 0; i < c.saida.da()->sqld; ++i) valores << c.saida.valor(i);
    r = std::move(valores);
  }
  ISC_STATUS_ARRAY fechar{};
  isc_dsql_free_statement(fechar, &c.handle, DSQL_close);
  if (lida != 0 && lida != 100) return false;
  linha = std::move(r);
  return true;
}

}  // namespace

// ---- reads outside a transaction ----------------------------------------------

// One read-only, read-committed transaction of the connection's own, started
// at the first read outside transaction 1 and kept: the server takes it as
// committed already, so it holds nothing back, and each statement in it sees
// every commit made before it. Its statements go after each read: a prepared
// statement holds its tables in use, and a definition by another program
// would wait on an idle one.
struct TnDMConexao::LeiturasDiretas {
  isc_db_handle banco = 0;
  isc_tr_handle transacao = 0;
  // Selections this path does not read (blobs, floating point, not a selection).
  QSet<QString> indiretas;
  // And transaction 1's own statements, kept while it lasts.
  ComandosDaTransacao naTransacao;
  // The driver ran selections in it (emprestarLeitura).
  bool emprestada = false;

  bool iniciar() {
    if (transacao) return true;
    static const char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                               isc_tpb_nowait};
    ISC_STATUS_ARRAY status{};
    if (isc_start_transaction(status, &transacao, 1, &banco, static_cast<unsigned short>(sizeof tpb), tpb)) {
      transacao = 0;
      return false;
    }
    return true;
  }

  void liberar() {
    naTransacao.liberar(true);
    ISC_STATUS_ARRAY status{};
    if (transacao && isc_commit_transaction(status, &transacao)) isc_rollback_transaction(status, &transacao);
    transacao = 0;
    banco = 0;
  }
};

// The selections outside transaction 1 that the driver prepares and runs in
// the kept read transaction (emprestarLeitura), and the read transactions set
// aside while such a selection might still be read.
struct TnDMConexao::LeiturasDoDriver {
  QPointer<QSqlDriver> driver;
  isc_tr_handle* vaga = nullptr;  // the driver's place for its transaction, while lent
  isc_tr_handle emprestada = 0;
  std::vector<isc_tr_handle> aposentadas;
};

void TnDMConexao::soltarLeiturasDiretas() {
  if (!FDiretas) return;
  // A closed attachment took its transaction along.
  if (isOpen()) {
    if (FDiretas->emprestada && FDiretas->transacao) {
      // A selection the driver ran in it may still be read: it ends at the
      // next definition or at the close.
      if (!FDoDriver) FDoDriver = std::make_unique<LeiturasDoDriver>();
      FDoDriver->aposentadas.push_back(FDiretas->transacao);
      FDiretas->transacao = 0;
    }
    FDiretas->liberar();
  }
  FDiretas.reset();
}

bool TnDMConexao::lerDireto(const QString& sql, const QVariantList& binds, std::optional<QVariantList>& linha) {
  if (!isOpen()) return false;
  // A binary value (a blob) goes the statement path's way.
  if (std::any_of(binds.cbegin(), binds.cend(),
                  [](const QVariant& v) { return v.metaType() == QMetaType::fromType<QByteArray>(); }))
    return false;
  QSqlDriver* driver = database().driver();
  const QVariant h = driver ? driver->handle() : QVariant();
  if (!h.isValid() || h.metaType().sizeOf() != sizeof(isc_db_handle) || !h.constData()) return false;
  const isc_db_handle banco = *static_cast<const isc_db_handle*>(h.constData());
  if (!banco) return false;
  if (FDiretas && FDiretas->banco != banco) soltarLeiturasDiretas();
  if (!FDiretas) {
    FDiretas = std::make_unique<LeiturasDiretas>();
    FDiretas->banco = banco;
  }
  LeiturasDiretas& d = *FDiretas;
  const QString texto = sql.contains(u'{') ? Nutildb::ResolverEscapes(sql) : sql;
  if (d.indiretas.contains(texto)) return false;
  ISC_STATUS_ARRAY status{};
  if (!d.iniciar()) return false;
  ComandoApi c;
  if (isc_dsql_allocate_statement(status, &d.banco, &c.handle)) return false;
  const QByteArray utf8 = texto.toUtf8();
  // A failure here or below leaves the read to the statement path, which
  // tells what the server says as it always has.
  if (isc_dsql_prepare(status, &d.transacao, &c.handle, 0, utf8.constData(), SQL_DIALECT_V6, nullptr)) {
    if (EhConexaoPerdida(textoStatus(status))) soltarLeiturasDiretas();
    return false;
  }
  const char item[] = {isc_info_sql_stmt_type};
  char buf[16]{};
  const bool selecao =
      isc_dsql_sql_info(status, &c.handle, sizeof item, item, sizeof buf, buf) == 0 &&
      buf[0] == isc_info_sql_stmt_type &&
      isc_vax_integer(buf + 3, static_cast<short>(isc_vax_integer(buf + 1, 2))) == isc_info_sql_stmt_select;
  ParametrosApi entrada;
  ColunasApi saida;
  entrada.sql = texto;
  if (!selecao || !entrada.descrever(status, &c.handle) || !saida.descrever(status, &c.handle) || !saida.legiveis()) {
    if (d.indiretas.size() >= 256) d.indiretas.clear();
    d.indiretas.insert(texto);
    return false;
  }
  if (binds.size() != entrada.quantos()) return false;
  try {
    for (int i = 0; i < binds.size(); ++i) entrada.escrever(i, binds.at(i));
  } catch (const Error&) {
    return false;
  }
  if (isc_dsql_execute(status, &d.transacao, &c.handle, SQL_DIALECT_V6, entrada.quantos() ? entrada.da() : nullptr)) {
    soltarLeiturasDiretas();
    return false;
  }
  const ISC_STATUS lida = isc_dsql_fetch(status, &c.handle, SQL_DIALECT_V6, saida.da());
  if (lida != 0 && lida != 100) {
    soltarLeiturasDiretas();
    return false;
  }
  linha.reset();
  if (lida == 0) {
    QVariantList valores;
    valores.reserve(saida.da()->sqld);
    for (int i = 0; i < saida.da()->sqld; ++i) valores << saida.valor(i);
    linha = std::move(valores);
  }
  return true;
}

void TnDMConexao::esquecerPreparados() {
  FNiveis.clear();
  FPreparados.clear();
  FLeituras.clear();
  if (FDiretas) FDiretas->naTransacao.liberar(isOpen());
  ++FGeracaoLeituras;
}

// The attachment's handle, or 0 when the driver does not show it.
static isc_db_handle bancoDoDriver(const QSqlDatabase& db) {
  QSqlDriver* driver = db.driver();
  const QVariant h = driver ? driver->handle() : QVariant();
  if (!h.isValid() || h.metaType().sizeOf() != sizeof(isc_db_handle) || !h.constData()) return 0;
  return *static_cast<const isc_db_handle*>(h.constData());
}

// The driver's place for its transaction's handle, beside the attachment's.
// The first time, a transaction of the driver's own shows it, at the cost the
// selection would have had through the driver; null when it does not show.
static isc_tr_handle* vagaDaTransacao(QSqlDatabase& db, isc_db_handle banco) {
  QSqlDriver* driver = db.driver();
  if (!driver) return nullptr;
  auto* bytes = reinterpret_cast<unsigned char*>(AcessoObjeto::dados(driver));
  long desvio = desvioDaTransacaoDoDriver;
  if (desvio < 0) {
    static std::atomic<bool> procurada{false};
    if (procurada.exchange(true) || !db.transaction()) return nullptr;
    qint64 id = -1;
    {
      QSqlQuery q(db);
      q.setForwardOnly(true);
      if (q.exec(QStringLiteral("select current_transaction from rdb$database")) && q.next())
        id = q.value(0).toLongLong();
    }
    for (size_t d = 0; id >= 0 && d + 2 * sizeof(isc_db_handle) <= 320; d += alignof(isc_db_handle)) {
      isc_db_handle b = 0;
      isc_tr_handle t = 0;
      std::memcpy(&b, bytes + d, sizeof b);
      std::memcpy(&t, bytes + d + sizeof b, sizeof t);
      if (b == banco && t != 0 && t != banco && idTransacao(t) == id) {
        desvio = static_cast<long>(d + sizeof b);
        break;
      }
    }
    db.rollback();
    // The driver's place empties with its transaction's end; another that held the same number does not.
    isc_tr_handle depois = 1;
    if (desvio >= 0) std::memcpy(&depois, bytes + desvio, sizeof depois);
    if (depois != 0) return nullptr;
    desvioDaTransacaoDoDriver = desvio;
  }
  isc_db_handle b = 0;
  std::memcpy(&b, bytes + desvio - static_cast<long>(sizeof b), sizeof b);
  if (b != banco) return nullptr;
  return reinterpret_cast<isc_tr_handle*>(bytes + desvio);
}

// The driver starts its transactions with the server's defaults, which wait
// for a held row without end: transaction 1 is started here, as the driver's
// would be but with a bound to the wait, and left in the driver's place for
// the driver to run, commit and roll back. False leaves the start to the driver.
static bool iniciarComEspera(QSqlDatabase& db, int segundos) {
  const isc_db_handle banco = bancoDoDriver(db);
  if (!banco) return false;
  isc_tr_handle* vaga = vagaDaTransacao(db, banco);
  if (!vaga || *vaga != 0) return false;
  const auto espera = static_cast<quint32>(segundos);
  const char tpb[] = {isc_tpb_version3,
                      isc_tpb_write,
                      isc_tpb_concurrency,
                      isc_tpb_wait,
                      isc_tpb_lock_timeout,
                      4,
                      static_cast<char>(espera & 0xff),
                      static_cast<char>((espera >> 8) & 0xff),
                      static_cast<char>((espera >> 16) & 0xff),
                      static_cast<char>((espera >> 24) & 0xff)};
  ISC_STATUS_ARRAY status{};
  isc_db_handle b = banco;
  isc_tr_handle t = 0;
  if (isc_start_transaction(status, &t, 1, &b, static_cast<unsigned short>(sizeof tpb), tpb))
    lancarErroTexto(textoStatus(status), QStringLiteral("start transaction"), banco);
  *vaga = t;
  return true;
}

// The driver's open transaction's handle, read at its known place; learnt
// there the first time. 0 when the driver does not show it.
static isc_tr_handle transacaoParaOCommit(TnDMConexao& conexao) {
  const long desvio = desvioDaTransacaoDoDriver;
  if (desvio < 0) return transacaoDoDriver(conexao);
  const QSqlDatabase db = conexao.database();
  QSqlDriver* driver = db.driver();
  const isc_db_handle banco = bancoDoDriver(db);
  if (!driver || !banco) return 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(AcessoObjeto::dados(driver));
  isc_db_handle b = 0;
  isc_tr_handle t = 0;
  std::memcpy(&b, bytes + desvio - static_cast<long>(sizeof b), sizeof b);
  std::memcpy(&t, bytes + desvio, sizeof t);
  return b == banco ? t : 0;
}

// The driver takes a transaction it finds open for its own and leaves its end
// to whoever opened it: a selection prepared and run while the kept read
// transaction is there starts none, and its commit forces no write.
bool TnDMConexao::emprestarLeitura() {
  if (FDoDriver && FDoDriver->vaga) return false;  // lent already: a selection inside reads there too
  if (!isOpen()) return false;
  QSqlDatabase db = database();
  const isc_db_handle banco = bancoDoDriver(db);
  if (!banco) return false;
  if (FDiretas && FDiretas->banco != banco) soltarLeiturasDiretas();
  if (!FDiretas) {
    FDiretas = std::make_unique<LeiturasDiretas>();
    FDiretas->banco = banco;
  }
  // Started first: the driver's transaction that shows its place then never
  // takes the number the attachment's handle has.
  if (!FDiretas->iniciar()) return false;
  isc_tr_handle* vaga = vagaDaTransacao(db, banco);
  if (!vaga || *vaga != 0) return false;
  FDiretas->emprestada = true;
  if (!FDoDriver) FDoDriver = std::make_unique<LeiturasDoDriver>();
  FDoDriver->driver = db.driver();
  FDoDriver->vaga = vaga;
  FDoDriver->emprestada = FDiretas->transacao;
  *vaga = FDiretas->transacao;
  return true;
}

void TnDMConexao::devolverLeitura() {
  if (!FDoDriver || !FDoDriver->vaga) return;
  if (FDoDriver->driver && *FDoDriver->vaga == FDoDriver->emprestada) *FDoDriver->vaga = 0;
  FDoDriver->vaga = nullptr;
  FDoDriver->emprestada = 0;
}

void TnDMConexao::encerrarLeiturasEmprestadas() {
  if (!FDoDriver) return;
  devolverLeitura();
  ISC_STATUS_ARRAY status{};
  if (isOpen())
    for (isc_tr_handle& t : FDoDriver->aposentadas)
      if (isc_commit_transaction(status, &t)) isc_rollback_transaction(status, &t);
  FDoDriver->aposentadas.clear();
}

std::optional<QVariantList> TnDMConexao::PrimeiraLinha(const QString& sql, const QVariantList& binds) {
  std::optional<QVariantList> r;
  if (FDepth == 0 && lerDireto(sql, binds, r)) return r;
  if (FDepth > 0 && isOpen()) {
    const isc_db_handle banco = bancoDoDriver(database());
    if (banco && (!FDiretas || FDiretas->banco == banco)) {
      if (!FDiretas) {
        FDiretas = std::make_unique<LeiturasDiretas>();
        FDiretas->banco = banco;
      }
      const QString texto = sql.contains(u'{') ? Nutildb::ResolverEscapes(sql) : sql;
      ComandosDaTransacao& ct = FDiretas->naTransacao;
      if (const auto c = comandoGuardado(*this, ct, banco, texto, true); c && lerNaTransacao(ct, *c, binds, r))
        return r;
    }
  }
  LerSelecao(sql, binds, [&r](QSqlQuery& q) {
    if (q.next()) r = valoresDaLinha(q);
  });
  return r;
}

int TnDMConexao::ExecuteDirect(const QString& sql, const QVariantList& binds) {
  static const QStringList dml{QStringLiteral("insert"), QStringLiteral("update"), QStringLiteral("delete"),
                               QStringLiteral("merge"), QStringLiteral("update_or_insert")};
  static const QStringList reusaveis{QStringLiteral("insert"),  QStringLiteral("update"),
                                     QStringLiteral("delete"),  QStringLiteral("savepoint"),
                                     QStringLiteral("release"), QStringLiteral("rollback")};
  const QString palavra = primeiraPalavra(sql);
  if (FDepth > 0 && (palavra == dml.at(0) || palavra == dml.at(1) || palavra == dml.at(2)) && isOpen()) {
    const isc_db_handle banco = bancoDoDriver(database());
    if (banco && (!FDiretas || FDiretas->banco == banco)) {
      if (!FDiretas) {
        FDiretas = std::make_unique<LeiturasDiretas>();
        FDiretas->banco = banco;
      }
      const QString texto = sql.contains(u'{') ? Nutildb::ResolverEscapes(sql) : sql;
      ComandosDaTransacao& ct = FDiretas->naTransacao;
      if (const auto c = comandoGuardado(*this, ct, banco, texto, false))
        if (const std::optional<int> n = escreverNaTransacao(ct, *c, binds)) return *n;
    }
  }
  if (FDepth > 0 && reusaveis.contains(palavra)) {
    QString texto = sql;
    QVariantList valores = binds;
    prepararComando(texto, valores);
    auto it = FPreparados.find(texto);
    if (it == FPreparados.end()) {
      if (FPreparados.size() >= 256) FPreparados.clear();
      QSqlQuery q(database());
      q.setForwardOnly(true);
      q.setNumericalPrecisionPolicy(QSql::HighPrecision);
      if (!q.prepare(texto)) lancarErro(q.lastError(), texto, database());
      it = FPreparados.insert(texto, q);
    }
    QSqlQuery& q = it.value();
    for (int i = 0; i < valores.size(); ++i) q.bindValue(i, valores.at(i));
    if (q.exec()) return dml.contains(palavra) ? q.numRowsAffected() : 0;
    // A failed statement runs once more as a new one, so that the error is
    // the server's own (a lost connection, a refused row), not the kept handle's.
    FPreparados.erase(it);
  }
  QSqlQuery q = ExecuteQuery(sql, binds);
  return dml.contains(palavra) ? q.numRowsAffected() : 0;
}

}  // namespace platform

#include "db_interno.h"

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
QString primeiraPalavra(const QString& sql) {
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

bool ehSelecao(const QString& palavra) {
  return palavra == QStringLiteral("select") || palavra == QStringLiteral("with");
}

bool bloqueia(const QString& sql) {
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

QVariantList valoresDaLinha(const QSqlQuery& q) {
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

}  // namespace platform

#pragma once
// What the parts of the connection share inside the library: the errors'
// path, the creation of a database, the driver's statement path and its
// transaction's place, and the client API's statements and reads.
#include <platform/db.h>
#include <platform/db_massa.h>
#include <platform/error.h>

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QLoggingCategory>
#include <QPointer>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QAbstractEventDispatcher>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <ibase.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

Q_DECLARE_LOGGING_CATEGORY(lcDb)

// db_erros.cpp
inline bool ehDecimal(const QVariant& v) { return v.metaType() == QMetaType::fromType<Decimal>(); }
// Decimals go in as text: "?" becomes a cast of the text at the value's scale.
void prepararComando(QString& sql, QVariantList& binds);
[[noreturn]] void lancarErroTexto(const QString& texto, const QString& sql, isc_db_handle banco = 0);
[[noreturn]] void lancarErro(const QSqlError& erro, const QString& sql, const QSqlDatabase& db);
// Database failures so far, in any connection of the program, and the last one's text.
extern std::atomic<quint64> falhasDoBanco;
QString& ultimaFalhaDoBanco();

// db_lote.cpp: appends the quoted text that starts at i, its quotes
// included (all the rest when it is not closed); its last character's place.
qsizetype copiarLiteral(const QString& sql, qsizetype i, QString& saida);

// db_criacao.cpp
QString textoStatus(const ISC_STATUS* status);
bool criarBancoEmbutido(const QString& caminho, bool gravacaoForcada);
enum class CausaNoServidor { Nenhuma, Ausente, Login, Rede, Outra };
CausaNoServidor causaNoServidor(const ConnectionSettings& s);
QString textoDaRecusa(const ConnectionSettings& s, CausaNoServidor causa);
void criarBancoNoServidor(const ConnectionSettings& s);

// db_travas.cpp: the message of a row another run holds past the wait, or "".
QString travaOcupada(isc_db_handle banco, const QString& texto, const QString& sql);

// db.cpp: the statement path.
QString primeiraPalavra(const QString& sql);
bool ehSelecao(const QString& palavra);
bool bloqueia(const QString& sql);
QVariantList valoresDaLinha(const QSqlQuery& q);

// db_leituras.cpp: the driver's attachment and its transaction's place.
isc_db_handle bancoDoDriver(const QSqlDatabase& db);
bool iniciarComEspera(QSqlDatabase& db, int segundos);
isc_tr_handle transacaoParaOCommit(TnDMConexao& conexao);

// db_cliente_api.cpp
isc_tr_handle transacaoDoDriver(TnDMConexao& conexao);

// QObject keeps its private part protected: a member pointer named through a
// class of ours reads it without a cast.
struct AcessoObjeto : QObject {
  static QObjectData* dados(QObject* o) { return (o->*(&AcessoObjeto::d_ptr)).data(); }
};

inline qint64 idTransacao(isc_tr_handle t) {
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
inline std::atomic<long> desvioDaTransacaoDoDriver{-1};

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

struct ComandoApi {
  isc_stmt_handle handle = 0;
  ~ComandoApi() {
    ISC_STATUS_ARRAY status{};
    if (handle) isc_dsql_free_statement(status, &handle, DSQL_drop);
  }
};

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
  // At the end of the transaction: its statements stay prepared for the next.
  void encerrar() {
    transacao = 0;
    procurada = false;
  }
  void liberar(bool aberta) {
    soltarComandos(aberta);
    indiretos.clear();
    encerrar();
  }
};

// The statement kept for the text in the open transaction, prepared on its
// first run; null leaves the text to the driver.
std::shared_ptr<ComandoGuardado> comandoGuardado(TnDMConexao& conexao, ComandosDaTransacao& ct, isc_db_handle banco,
                                                 const QString& texto, bool selecao);
// The rows a write changed, or nothing when the driver is to run it.
std::optional<int> escreverNaTransacao(ComandosDaTransacao& ct, ComandoGuardado& c, const QVariantList& binds);
// The first row of a selection; false leaves it to the driver.
bool lerNaTransacao(ComandosDaTransacao& ct, ComandoGuardado& c, const QVariantList& binds,
                    std::optional<QVariantList>& linha);

// One read-only, read-committed transaction of the connection's own, started
// at the first read outside transaction 1 and kept: the server takes it as
// committed already, so it holds nothing back, and each statement in it sees
// every commit made before it. Its statements, and transaction 1's, stay
// prepared from one transaction to the next while the program works, and go
// once its event loop runs again (`ocioso`): a prepared statement holds its
// tables in use, and a definition by another program would wait on an idle one.
struct TnDMConexao::LeiturasDiretas {
  isc_db_handle banco = 0;
  isc_tr_handle transacao = 0;
  // Selections this path does not read (blobs, floating point, not a selection).
  QSet<QString> indiretas;
  // The selections read here, prepared on their first read.
  ComandosDaTransacao fora;
  // And transaction 1's own statements.
  ComandosDaTransacao naTransacao;
  // The driver ran selections in it (emprestarLeitura).
  bool emprestada = false;
  // Fires when the event loop next runs; null where the thread has none,
  // and then transaction 1's statements go with each transaction.
  std::unique_ptr<QTimer> ocioso;

  // The statements kept, the read transaction left as it is.
  void soltarComandos(bool aberta) {
    fora.soltarComandos(aberta);
    naTransacao.liberar(aberta);
  }

  // Starts `ocioso` (made the first time, to run `soltar`); false where this
  // thread has no event loop to run it: the caller lets its statements go now.
  bool agendarSoltura(const std::function<void()>& soltar) {
    if (!ocioso) {
      if (!QAbstractEventDispatcher::instance()) return false;
      ocioso = std::make_unique<QTimer>();
      ocioso->setSingleShot(true);
      ocioso->setInterval(0);
      ocioso->callOnTimeout(soltar);
    }
    if (ocioso->thread() != QThread::currentThread()) return false;
    if (!ocioso->isActive()) ocioso->start();
    return true;
  }

  // Transaction 1's kept statements on the attachment, the holder made at
  // first use; null while it holds another attachment's.
  static ComandosDaTransacao* naTransacaoDe(std::unique_ptr<LeiturasDiretas>& d, isc_db_handle banco) {
    if (!banco || (d && d->banco != banco)) return nullptr;
    if (!d) {
      d = std::make_unique<LeiturasDiretas>();
      d->banco = banco;
    }
    return &d->naTransacao;
  }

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
    soltarComandos(true);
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

}  // namespace platform

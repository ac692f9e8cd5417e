// Reads outside transaction 1, and the driver's place for its transaction.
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

// ---- reads outside a transaction ----------------------------------------------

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
  if (!d.iniciar()) return false;
  d.fora.transacao = d.transacao;
  // Kept while the program works; they go when its event loop runs again.
  const auto soltar = [this] {
    if (FDiretas && FDepth == 0 && isOpen()) FDiretas->soltarComandos(true);
  };
  if (const auto it = d.fora.comandos.constFind(texto); it != d.fora.comandos.constEnd()) {
    const std::shared_ptr<ComandoGuardado> c = *it;
    if (lerNaTransacao(d.fora, *c, binds, linha)) {
      d.agendarSoltura(soltar);
      return true;
    }
    // Run once more as a new statement: a failure there tells what the server says.
    ISC_STATUS_ARRAY status{};
    if (isOpen()) isc_dsql_free_statement(status, &c->handle, DSQL_drop);
    c->handle = 0;
    d.fora.comandos.remove(texto);
  }
  ISC_STATUS_ARRAY status{};
  ComandoApi preparado;
  if (isc_dsql_allocate_statement(status, &d.banco, &preparado.handle)) return false;
  const QByteArray utf8 = texto.toUtf8();
  // A failure here or below leaves the read to the statement path, which
  // tells what the server says as it always has.
  if (isc_dsql_prepare(status, &d.transacao, &preparado.handle, 0, utf8.constData(), SQL_DIALECT_V6, nullptr)) {
    if (EhConexaoPerdida(textoStatus(status))) soltarLeiturasDiretas();
    return false;
  }
  const char item[] = {isc_info_sql_stmt_type};
  char buf[16]{};
  const bool selecao =
      isc_dsql_sql_info(status, &preparado.handle, sizeof item, item, sizeof buf, buf) == 0 &&
      buf[0] == isc_info_sql_stmt_type &&
      isc_vax_integer(buf + 3, static_cast<short>(isc_vax_integer(buf + 1, 2))) == isc_info_sql_stmt_select;
  auto c = std::make_shared<ComandoGuardado>();
  c->entrada.sql = texto;
  if (!selecao || !c->entrada.descrever(status, &preparado.handle) || !c->saida.descrever(status, &preparado.handle) ||
      !c->saida.legiveis()) {
    if (d.indiretas.size() >= 256) d.indiretas.clear();
    d.indiretas.insert(texto);
    return false;
  }
  if (binds.size() != c->entrada.quantos()) return false;
  c->handle = preparado.handle;
  preparado.handle = 0;
  if (d.fora.comandos.size() >= 256) d.fora.soltarComandos(true);
  d.fora.comandos.insert(texto, c);
  try {
    for (int i = 0; i < binds.size(); ++i) c->entrada.escrever(i, binds.at(i));
  } catch (const Error&) {
    return false;
  }
  if (isc_dsql_execute(status, &d.transacao, &c->handle, SQL_DIALECT_V6,
                       c->entrada.quantos() ? c->entrada.da() : nullptr)) {
    soltarLeiturasDiretas();
    return false;
  }
  const ISC_STATUS lida = isc_dsql_fetch(status, &c->handle, SQL_DIALECT_V6, c->saida.da());
  ISC_STATUS_ARRAY fechar{};
  isc_dsql_free_statement(fechar, &c->handle, DSQL_close);
  if (lida != 0 && lida != 100) {
    soltarLeiturasDiretas();
    return false;
  }
  linha.reset();
  if (lida == 0) {
    QVariantList valores;
    valores.reserve(c->saida.da()->sqld);
    for (int i = 0; i < c->saida.da()->sqld; ++i) valores << c->saida.valor(i);
    linha = std::move(valores);
  }
  if (!d.agendarSoltura(soltar)) {
    ISC_STATUS_ARRAY soltar{};
    isc_dsql_free_statement(soltar, &c->handle, DSQL_drop);
    c->handle = 0;
    d.fora.comandos.remove(texto);
  }
  return true;
}

void TnDMConexao::esquecerPreparados() {
  FNiveis.clear();
  FPreparados.clear();
  FLeituras.clear();
  ++FGeracaoLeituras;
  if (!FDiretas) return;
  if (!isOpen()) {
    FDiretas->soltarComandos(false);
    return;
  }
  FDiretas->naTransacao.encerrar();
  if (!FDiretas->agendarSoltura([this] {
        if (FDiretas && FDepth == 0 && isOpen()) FDiretas->soltarComandos(true);
      }))
    FDiretas->naTransacao.liberar(true);
}

// The attachment's handle, or 0 when the driver does not show it.
isc_db_handle bancoDoDriver(const QSqlDatabase& db) {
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
bool iniciarComEspera(QSqlDatabase& db, int segundos) {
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
isc_tr_handle transacaoParaOCommit(TnDMConexao& conexao) {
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
    if (ComandosDaTransacao* ct = LeiturasDiretas::naTransacaoDe(FDiretas, banco)) {
      const QString texto = sql.contains(u'{') ? Nutildb::ResolverEscapes(sql) : sql;
      if (const auto c = comandoGuardado(*this, *ct, banco, texto, true); c && lerNaTransacao(*ct, *c, binds, r))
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
    if (ComandosDaTransacao* ct = LeiturasDiretas::naTransacaoDe(FDiretas, banco)) {
      const QString texto = sql.contains(u'{') ? Nutildb::ResolverEscapes(sql) : sql;
      if (const auto c = comandoGuardado(*this, *ct, banco, texto, false))
        if (const std::optional<int> n = escreverNaTransacao(*ct, *c, binds)) return *n;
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

// Rows through the client API: the driver's transaction, a long run's statements and
// transaction 1's kept ones.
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

// ---- rows through the client API ---------------------------------------------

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

// ---- transaction 1's statements through the client API ------------------------

// The statement kept for the text in the open transaction, prepared on its
// first run; null leaves the text to the driver, which tells what the server says.
std::shared_ptr<ComandoGuardado> comandoGuardado(TnDMConexao& conexao, ComandosDaTransacao& ct, isc_db_handle banco,
                                                 const QString& texto, bool selecao) {
  if (ct.procurando || ct.indiretos.contains(texto)) return nullptr;
  if (!ct.procurada) {
    ct.procurando = true;
    const auto fim = qScopeGuard([&ct] { ct.procurando = false; });
    // Once the driver's place is known, the handle is read there: no selection per transaction.
    ct.transacao = transacaoParaOCommit(conexao);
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

static bool escreverParametros(ComandoGuardado& c, const QVariantList& binds) {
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

}  // namespace platform

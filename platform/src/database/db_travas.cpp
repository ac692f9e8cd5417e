// Between programs: named locks, the row another run holds, and the codes each run draws.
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
QString travaOcupada(isc_db_handle banco, const QString& texto, const QString& sql) {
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

}  // namespace platform

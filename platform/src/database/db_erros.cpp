// The statements' values and the server's errors told in Portuguese.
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

// ---- statement preparation -------------------------------------------------

// The QIBASE driver writes a value into a scaled NUMERIC parameter through a
// double, which loses digits past 15. A Decimal therefore goes in as text and
// the server converts it: "?" becomes "CAST(CAST(? AS VARCHAR(60)) AS NUMERIC(18,s))".
void prepararComando(QString& sql, QVariantList& binds) {
  // Runs before the early return below, so a statement without decimals has its escapes resolved
  // too; the scan then works on the final text.
  if (sql.contains(u'{')) sql = Nutildb::ResolverEscapes(sql);
  if (std::none_of(binds.cbegin(), binds.cend(), ehDecimal)) return;
  QString saida;
  saida.reserve(sql.size() + 64);
  int indice = 0;
  for (qsizetype i = 0; i < sql.size(); ++i) {
    const QChar c = sql.at(i);
    if (c == u'\'' || c == u'"') {
      // A question mark inside quotes is text, not a parameter, so the whole literal is copied
      // without touching indice. The index returned is that of its last character, and the loop's
      // ++i steps past it.
      i = copiarLiteral(sql, i, saida);
    } else if (c == u'-' && i + 1 < sql.size() && sql.at(i + 1) == u'-') {
      // Skipped for the same reason: a "?" in a comment would shift every later bind by one. The
      // newline itself is left to the next turn, and without one the comment takes the rest of the
      // text.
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
      // A marker beyond the end of the list is copied as it stands; no value is read for it.
      if (indice < binds.size() && ehDecimal(binds.at(indice))) {
        // Trailing zeros dropped: 15000000 at 12 places does not fit the cast's 64 bits.
        const Decimal d = binds.at(indice).value<Decimal>().normalized();
        if (d.scale() > 18)
          throw Error(QStringLiteral("Valor decimal com mais de 18 casas não pode ser gravado: %1").arg(d.toString()));
        // For example, 12.50 becomes 12.5 with scale 1: the marker turns into a cast to
        // NUMERIC(18,1) and the bind into the text "12.5". One "?" still stands for one value, so
        // the order of the binds holds.
        saida += QStringLiteral("CAST(CAST(? AS VARCHAR(60)) AS NUMERIC(18,%1))").arg(d.scale());
        binds[indice] = d.toString();
      } else {
        saida += c;
      }
      // Advances for every marker, decimal or not, to keep step with the positions in binds.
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

// A later call replaces the earlier handler, and an empty function turns the notice off, since
// lancarErroTexto tests it before calling.
void AoPerderConexao(std::function<void(const QString&)> tratar) { aoPerderConexao() = std::move(tratar); }

// The loss is recognised by the wording of the message alone: one of these fragments anywhere in
// it, in any case, is enough.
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

// An empty answer means the text is not a key violation, and lancarErroTexto then goes on to its
// other cases.
QString TraduzirViolacaoDeChave(const QString& textoServidor) {
  static const QRegularExpression violacao(
      QStringLiteral("violation of (?:PRIMARY or UNIQUE KEY|UNIQUE KEY|PRIMARY KEY) constraint \"([^\"]*)\""
                     "(?: on table \"([^\"]*)\")?"),
      QRegularExpression::CaseInsensitiveOption);
  const auto m = violacao.match(textoServidor);
  if (!m.hasMatch()) return {};
  // A quoted value may hold commas, parentheses and doubled quotes; an unquoted one ends at the
  // first comma or closing parenthesis. From ("ID" = 5, "NOME" = 'A, B') come two pairs, the
  // second whole.
  static const QRegularExpression par(QStringLiteral("\"([^\"]+)\"\\s*=\\s*('(?:[^']|'')*'|[^,)]*)"));
  QStringList partes;
  const qsizetype valores = textoServidor.indexOf(QLatin1String("key value is"), 0, Qt::CaseInsensitive);
  if (valores >= 0)
    for (auto it = par.globalMatch(textoServidor, valores); it.hasNext();) {
      const auto p = it.next();
      partes << QStringLiteral("%1 = %2").arg(p.captured(1), p.captured(2).trimmed());
    }
  // The table is optional in the message; the leading space belongs to this piece so that the
  // sentence reads well without it.
  const QString tabela = m.captured(2).isEmpty() ? QString() : QStringLiteral(" em %1").arg(m.captured(2));
  if (partes.isEmpty())
    return QStringLiteral("Já existe%1 um registro com a mesma chave (%2).").arg(tabela, m.captured(1));
  // With constraint "PK_X" on table "X" and "ID" = 5 this gives: Já existe em X um registro com ID
  // = 5 (chave PK_X). The texts go in through a single arg call, so a "%1" inside a value is not
  // replaced in turn.
  return QStringLiteral("Já existe%1 um registro com %2 (chave %3).")
      .arg(tabela, partes.join(QStringLiteral(", ")), m.captured(1));
}

// Database failures so far, in any connection of the program: a full disk
// is everyone's.
std::atomic<quint64> falhasDoBanco{0};
QString& ultimaFalhaDoBanco() {
  static QString t;
  return t;
}

// Never returns: it throws or waits for the process to end. The order of the tests decides the
// exception when a text fits more than one, and each exception carries the server's raw text
// beside the message.
[[noreturn]] void lancarErroTexto(const QString& texto, const QString& sql, isc_db_handle banco) {
  if (Interrompido()) {
    // The stop thread closed the attachments and is ending the process: no
    // message of a dead connection before its own.
    for (;;) ::pause();
  }
  // The handler only gives notice: when it returns, the text still goes through the tests below
  // and an exception is thrown.
  if (EhConexaoPerdida(texto) && aoPerderConexao()) aoPerderConexao()(texto);
  // The server's English and the statement are for whoever debugs; the user
  // reads the message the error carries.
  qCDebug(lcDb).noquote() << "falha:" << texto << "em:" << sql.left(400);
  if (EhFalhaDoBanco(texto)) {
    // The text is stored before the count goes up, so a count that has moved already has its text.
    ultimaFalhaDoBanco() = texto;
    ++falhasDoBanco;
    throw EFalhaBanco(QStringLiteral("Falha do banco de dados ao gravar ou ler o arquivo: %1").arg(texto), texto);
  }
  if (const QString chave = TraduzirViolacaoDeChave(texto); !chave.isEmpty()) throw EBancoDados(chave, texto);
  if (EhConflitoDeGravacao(texto)) {
    // Asked only for a write conflict; an empty answer means no busy row could be named, and the
    // general message follows.
    if (const QString ocupada = travaOcupada(banco, texto, sql); !ocupada.isEmpty())
      throw ETravaOcupada(ocupada, texto);
    throw EBancoDados(QStringLiteral("Outro programa gravou ao mesmo tempo os mesmos registros e terminou antes: esta "
                                     "gravação não pôde seguir. Rode-a de novo."),
                      texto);
  }
  throw EBancoDados(QStringLiteral("Erro no banco de dados: %1").arg(texto), texto);
}

[[noreturn]] void lancarErro(const QSqlError& erro, const QString& sql, const QSqlDatabase& db) {
  // Without text from the server, the error's own text() is classified instead. The driver's
  // attachment goes along for travaOcupada.
  lancarErroTexto(erro.databaseText().isEmpty() ? erro.text() : erro.databaseText(), sql, bancoDoDriver(db));
}

}  // namespace platform

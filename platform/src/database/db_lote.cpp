// A batch of statements, and the escapes a statement's text may carry.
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

// ---- batch ------------------------------------------------------------------

void TBlockCommand::Add(const QString& sql, const QVariantList& binds) { FComandos.push_back({sql, binds}); }

// Runs the statements in the order they were added and opens no transaction of its own. An
// exception from one stops the batch, so whether the earlier ones stay is up to the caller's
// transaction.
void TBlockCommand::executeAll(TnDMConexao& conexao) const {
  for (const Comando& c : FComandos) {
    if (c.sql.trimmed().isEmpty()) continue;
    conexao.ExecuteDirect(c.sql, c.binds);
  }
}

// Expects `i` on the opening quote and returns the index of the closing one, so that the caller's
// `++i` steps past it: in `x='ab'`, 2 gives 5. An unclosed literal is copied to the end of the
// text. A doubled quote, as in `'a''b'`, reads as two literals side by side, which copies the same
// text.
qsizetype copiarLiteral(const QString& sql, qsizetype i, QString& saida) {
  const qsizetype fim = sql.indexOf(sql.at(i), i + 1);
  const qsizetype ate = fim < 0 ? sql.size() : fim + 1;
  saida += sql.mid(i, ate - i);
  return ate - 1;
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
      i = copiarLiteral(dentro, i, atual);
      continue;
    }
    if (c == u'(') ++nivel;
    // Below zero, the outer parentheses were not a pair: `SUBSTRING(a)+(b)` leaves `a)+(b` here.
    if (c == u')' && --nivel < 0) return {};
    if (c == u',' && nivel == 0) {
      args << atual.trimmed();
      atual.clear();
    } else {
      atual += c;
    }
  }
  if (nivel != 0) return {};
  // No comma follows the last argument. An empty list, `()`, gives one empty argument.
  args << atual.trimmed();
  return args;
}

QString ResolverEscapes(const QString& sql) {
  QString saida;
  saida.reserve(sql.size());
  for (qsizetype i = 0; i < sql.size(); ++i) {
    const QChar c = sql.at(i);
    if (c == u'\'' || c == u'"') {
      i = copiarLiteral(sql, i, saida);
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
    // A brace never closed is plain text; the scan goes on right after it, so later escapes are
    // still resolved.
    if (fim < 0) {
      saida += c;
      continue;
    }
    // Inner escapes go first: `{SUBSTRING({SUBSTRING(A, 1, 5)}, 2, 3)}` becomes
    // `SUBSTRING(SUBSTRING(A FROM 1 FOR 5) FROM 2 FOR 3)`.
    const QString dentro = ResolverEscapes(sql.mid(i + 1, fim - i - 1));
    const QStringList args = argumentosDaChamada(dentro, QStringLiteral("SUBSTRING"));
    if (args.size() == 3 && !args.contains(QString())) {
      // One `arg` call with all three fills the places in a single pass, so a `%1` inside an
      // argument's literal stays as it is.
      saida += QStringLiteral("SUBSTRING(%1 FROM %2 FOR %3)").arg(args.at(0), args.at(1), args.at(2));
    } else {
      saida += u'{' + dentro + u'}';
    }
    i = fim;
  }
  return saida;
}

// Returns the rows affected for a data change and 0 for other statements, as `ExecuteDirect` does.
int ExecutarSQLDireto(const QString& sql, const QVariantList& valores) {
  return nDMConexao().ExecuteDirect(sql, valores);
}

int ExecutarSQLDireto(TnDMConexao& conexao, const QString& sql, const QVariantList& valores) {
  return conexao.ExecuteDirect(sql, valores);
}
}  // namespace Nutildb

}  // namespace platform

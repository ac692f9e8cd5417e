#include <platform/error.h>
#include <platform/finance/keys.h>

#include <QRegularExpression>

namespace kux {

using namespace platform;

std::function<void(const QString&, qint64)>& KeyDrawer::GanchoTeste() {
  static std::function<void(const QString&, qint64)> gancho;
  return gancho;
}

// The last key read down a descending index (the schema keeps one on the
// scope's columns and the key): max() would read every key of the scope.
// The index serves the order only when it names every column of the scope,
// so a scope other than equalities falls back to max().
QString KeyDrawer::sqlDoUltimo(const QString& tabela, const QString& coluna, const QString& condicao) {
  static const QRegularExpression igualdade(QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_$]*)\\s*=\\s*\\?\\s*$"));
  static const QRegularExpression e(QStringLiteral("\\s+and\\s+"), QRegularExpression::CaseInsensitiveOption);
  QStringList ordem;
  const QStringList partes = condicao.trimmed().isEmpty() ? QStringList{} : condicao.split(e);
  for (const QString& parte : partes) {
    const QRegularExpressionMatch m = igualdade.match(parte);
    if (!m.hasMatch()) return QStringLiteral("select max(%1) from %2 where %3").arg(coluna, tabela, condicao);
    ordem << m.captured(1) + QStringLiteral(" desc");
  }
  ordem << coluna + QStringLiteral(" desc");
  return QStringLiteral("select first 1 %1 from %2%3 order by %4")
      .arg(coluna, tabela, partes.isEmpty() ? QString() : QStringLiteral(" where ") + condicao,
           ordem.join(QStringLiteral(", ")));
}

qint64 KeyDrawer::Proximo(const QString& tabela, const QString& coluna, const QString& condicao,
                          const QVariantList& binds) {
  QString escopo = tabela + QLatin1Char('|') + coluna + QLatin1Char('|') + condicao;
  for (const QVariant& b : binds) escopo += QLatin1Char('|') + b.toString();
  auto it = FUltimos.find(escopo);
  qint64 codigo;
  if (it != FUltimos.end()) {
    codigo = ++it.value();
  } else {
    QSqlQuery q = FConexao.ExecuteQuery(sqlDoUltimo(tabela, coluna, condicao), binds);
    codigo = q.next() && !q.value(0).isNull() ? q.value(0).toLongLong() + 1 : 1;
    FUltimos.insert(escopo, codigo);
  }
  if (GanchoTeste()) GanchoTeste()(tabela, codigo);
  return codigo;
}

bool EhConflitoConcorrencia(const std::exception& erro) {
  const auto* banco = dynamic_cast<const EBancoDados*>(&erro);
  if (!banco) return false;
  const QString t = banco->ErroBanco().toLower();
  // Firebird: SQLCODE -803 (unique key) and -913 (deadlock / update conflict).
  return t.contains(QLatin1String("violation of primary or unique key")) ||
         t.contains(QLatin1String("attempt to store duplicate value")) ||
         t.contains(QLatin1String("update conflicts with concurrent update")) || t.contains(QLatin1String("deadlock"));
}

void RetryPolicy::Executar(const std::function<void()>& corpo, const std::function<void()>& antesDeRepetir) {
  FUsadas = 0;
  if (FConexao.InTransaction()) {
    FUsadas = 1;
    TransactionGuard guarda(FConexao);
    corpo();
    guarda.commit();
    return;
  }
  for (;;) {
    ++FUsadas;
    try {
      TransactionGuard guarda(FConexao);
      corpo();
      guarda.commit();
      return;
    } catch (const std::exception& e) {
      if (FUsadas >= FTentativas || !EhConflitoConcorrencia(e)) throw;
    }
    if (antesDeRepetir) antesDeRepetir();
  }
}

}  // namespace kux

/*
 * Draws the next key for a table column, keeps per-thread batches of reserved codes and of one-row
 * reads, and runs work in a transaction that is repeated on conflict. KeyDrawer asks the batch's
 * blocks first, then the last number it remembers, and only then the database. Batch objects
 * register themselves on construction and restore the previous one on destruction, so they must
 * end in reverse order on the thread that made them.
 */
#include <platform/error.h>
#include <platform/finance/keys.h>

#include <QDebug>

namespace kux {

using namespace platform;

std::function<void(const QString&, qint64)>& KeyDrawer::GanchoTeste() {
  static std::function<void(const QString&, qint64)> gancho;
  return gancho;
}

qint64 KeyDrawer::Proximo(const QString& tabela, const QString& coluna, const QString& condicao,
                          const QVariantList& binds) {
  const QString nome = NomeDaChave(tabela, coluna, condicao, binds);
  const QString onde = condicao.isEmpty() ? QString() : QStringLiteral(" where ") + condicao;
  qint64 codigo;
  // Blocos answers null outside a transaction, so the blocks serve only writes already under way
  // on the batch's own connection.
  if (QHash<QString, CodigosReservados>* doLote = ChavesDoLote::Blocos(FConexao)) {
    auto it = doLote->find(nome);
    if (it == doLote->end()) it = doLote->insert(nome, CodigosReservados(64));
    // The lambda gives the highest code present, 0 when no row matches. It is handed over
    // unevaluated, so the query runs only if CodigosReservados calls it.
    codigo = it->Proximo(FConexao, nome, [&]() -> qint64 {
      const QString sql = QStringLiteral("select coalesce(max(%1), 0) from %2%3").arg(coluna, tabela, onde);
      const auto linha = FConexao.PrimeiraLinha(sql, binds);
      return linha && !linha->isEmpty() ? linha->at(0).toLongLong() : 0;
    });
  } else if (auto it = FUltimos.find(nome); it != FUltimos.end()) {
    codigo = ++it.value();
  } else {
    // Past the rows and past what a batch under way drew.
    const QString sql = QStringLiteral(
                            "select maxvalue(coalesce(max(%1), 0), coalesce((select ULTIMO from ZULI_CHAVE where"
                            " NOME = ?), 0)) + 1 from %2%3")
                            .arg(coluna, tabela, onde);
    // The name is bound first because its placeholder stands in the select list, ahead of those of
    // the condition. With 120 as the highest row and 184 in ULTIMO, the statement gives 185.
    const QVariantList valores = QVariantList{nome} + binds;
    if (FConexao.InTransaction()) {
      // Each save draws its keys anew: in the writing transaction the statement stays prepared.
      const auto linha = FConexao.PrimeiraLinha(sql, valores);
      codigo = linha && !linha->isEmpty() ? linha->at(0).toLongLong() : 1;
    } else {
      QSqlQuery q = FConexao.ExecuteQuery(sql, valores);
      codigo = q.next() ? q.value(0).toLongLong() : 1;
    }
    FUltimos.insert(nome, codigo);
  }
  if (GanchoTeste()) GanchoTeste()(tabela, codigo);
  return codigo;
}

namespace {
thread_local ChavesDoLote* gChavesDoLote = nullptr;
}

ChavesDoLote::ChavesDoLote(TnDMConexao& conexao) : FConexao(conexao), FAnterior(gChavesDoLote) { gChavesDoLote = this; }

ChavesDoLote::~ChavesDoLote() {
  gChavesDoLote = FAnterior;
  // What the last blocks hold past the batch's last codes is drawn by the next run.
  if (!FConexao.isOpen()) return;
  for (auto it = FBlocos.begin(); it != FBlocos.end(); ++it) it.value().Devolver(FConexao, it.key());
}

QHash<QString, CodigosReservados>* ChavesDoLote::Blocos(TnDMConexao& conexao) {
  ChavesDoLote* lote = gChavesDoLote;
  // Only the innermost batch is looked at: one opened on another connection hides an outer batch
  // of this connection until it ends.
  if (!lote || &lote->FConexao != &conexao || !conexao.InTransaction()) return nullptr;
  return &lote->FBlocos;
}

// FPropria remembers who started the transaction. Inside a caller's transaction this object
// neither starts nor ends anything.
LeituraUnica::LeituraUnica(TnDMConexao& conexao) : FConexao(conexao), FPropria(!conexao.InTransaction()) {
  if (FPropria) FConexao.StartTransactionRO();
}

LeituraUnica::~LeituraUnica() {
  if (!FPropria) return;
  // An exception must not leave a destructor, so a failing end is only logged.
  try {
    // Read-only: its commit rolls back, so nothing written inside could stay.
    while (FConexao.depth() > 0) FConexao.Commit();
  } catch (const std::exception& e) {
    qDebug() << "fim da leitura falhou:" << e.what();
  }
}

namespace {
thread_local LeiturasDoLote* gLeiturasDoLote = nullptr;
}

LeiturasDoLote::LeiturasDoLote() : FAnterior(gLeiturasDoLote) { gLeiturasDoLote = this; }
LeiturasDoLote::~LeiturasDoLote() { gLeiturasDoLote = FAnterior; }

std::optional<QVariantList> LeiturasDoLote::PrimeiraLinha(TnDMConexao& conexao, const QString& sql,
                                                          const QVariantList& binds) {
  LeiturasDoLote* lote = gLeiturasDoLote;
  if (!lote) return conexao.PrimeiraLinha(sql, binds);
  QString chave = sql;
  // The separator keeps neighbouring binds apart, and the marker for null keeps a null from
  // sharing a key with an empty string.
  for (const QVariant& b : binds) chave += QChar(0x1F) + (b.isNull() ? QStringLiteral("\\0") : b.toString());
  const auto it = lote->FLidas.constFind(chave);
  if (it != lote->FLidas.constEnd()) return *it;
  std::optional<QVariantList> linha = conexao.PrimeiraLinha(sql, binds);
  // "No row" is remembered too. Once 4096 answers are held, new ones are still returned but no
  // longer kept.
  if (lote->FLidas.size() < 4096) lote->FLidas.insert(chave, linha);
  return linha;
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
  // Inside an outer transaction the body runs once and any exception goes to the caller: a
  // conflict there can't be cured by repeating this part alone.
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
      // The guard is already destroyed here, so a repeat starts with a new one. With FTentativas
      // at 3, the third conflict is rethrown; an error that is no conflict leaves at the first
      // attempt.
      if (FUsadas >= FTentativas || !EhConflitoConcorrencia(e)) throw;
    }
    if (antesDeRepetir) antesDeRepetir();
  }
}

}  // namespace kux

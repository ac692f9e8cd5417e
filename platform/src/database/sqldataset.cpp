// Selections read into in-memory datasets, and datasets written back by key.
#include <platform/db.h>

#include <QRegularExpression>
#include <QSqlRecord>

namespace platform {

namespace {

// Remembers its selection so RefreshSQL can run it again.
class SqlDataset : public Dataset {
 public:
  QString FSql;
  // Sort fields to set again after each reload; empty when the caller asked for none.
  QString FChaves;
};

// Names cannot be bound as parameters and go into the SQL text itself, hence the strict form:
// NOME_1 passes, 1NOME and a name with a blank do not.
bool identificadorValido(const QString& nome) {
  static const QRegularExpression id(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
  return id.match(nome).hasMatch();
}

// Columns are named by the dataset's own definitions; refuse anything else.
QString coluna(const QString& nome) {
  if (!identificadorValido(nome)) throw Error(QStringLiteral("Nome de coluna inválido: %1.").arg(nome));
  return nome;
}

// Through the kept statements: a dataset refreshed for every row of a run
// (an invoice's items, its taxes) is prepared once in the run's transaction,
// not once per row, and the exact re-selection is not run twice.
void carregar(TnDMConexao& conexao, Dataset& ds, const QString& sql, const QVariantList& valores) {
  // Shared with LerSelecao by address and read inside the callback, where the field definitions
  // are made from it. Loading with no rows first replaces the old contents; the rows are then
  // appended.
  QSqlRecord original;
  conexao.LerSelecao(
      sql, valores,
      [&](QSqlQuery& q) {
        ds.load(Dataset::fieldDefsFrom(original, 4), {});
        ds.appendRows(q);
      },
      &original);
}

}  // namespace

// Gives a plain Dataset that does not keep its SQL, so RefreshSQL will not accept it.
std::unique_ptr<Dataset> TnDMConexao::ExecuteQueryView(const QString& sql, const QVariantList& binds) {
  auto ds = std::make_unique<Dataset>();
  carregar(*this, *ds, sql, binds);
  return ds;
}

namespace Nutildb {

std::unique_ptr<Dataset> ExecutarSQL(const QString& sql, const QVariantList& valores, const QString& chaves) {
  auto ds = std::make_unique<SqlDataset>();
  ds->FSql = sql;
  ds->FChaves = chaves;
  carregar(nDMConexao(), *ds, sql, valores);
  // Sorting comes after the load and before first, so the cursor ends on the first row in key
  // order.
  if (!chaves.isEmpty()) ds->setIndexFieldNames(chaves);
  ds->first();
  return ds;
}

// Runs the same SQL with new values, which must match its parameter marks in number and order.
void RefreshSQL(Dataset& dataset, const QVariantList& valores) {
  auto* ds = dynamic_cast<SqlDataset*>(&dataset);
  if (!ds) throw Error(QStringLiteral("O conjunto de dados não veio de uma consulta."));
  carregar(nDMConexao(), *ds, ds->FSql, valores);
  if (!ds->FChaves.isEmpty()) ds->setIndexFieldNames(ds->FChaves);
  ds->first();
}

void DestruirSQL(std::unique_ptr<Dataset>& dataset) { dataset.reset(); }

}  // namespace Nutildb

// Writes each row of the dataset by key: update if the key is in the table, insert if not. Rows
// absent from the dataset are not deleted from the table. The key fields are separated by
// semicolons, and all rows share one transaction.
void GravarCDS(const QString& tabela, Dataset& dataset, const QString& chaves) {
  const QString t = coluna(tabela);
  const QStringList chave = chaves.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  if (chave.isEmpty()) throw Error(QStringLiteral("Informe a chave da tabela %1.").arg(tabela));
  // For fields ID and NOME with key ID, the insert lists both columns, while the update becomes
  // "set NOME = ? where ID = ?".
  QStringList colunas, marcas, atribuicoes, condicao;
  for (int i = 0; i < dataset.fieldCount(); ++i) {
    const QString c = coluna(dataset.field(i).name());
    colunas << c;
    marcas << QStringLiteral("?");
    if (!chave.contains(c, Qt::CaseInsensitive)) atribuicoes << c + QStringLiteral(" = ?");
  }
  for (const QString& k : chave) condicao << coluna(k) + QStringLiteral(" = ?");
  const QString existe = QStringLiteral("select 1 from %1 where %2").arg(t, condicao.join(QStringLiteral(" and ")));
  const QString insere = QStringLiteral("insert into %1 (%2) values (%3)")
                             .arg(t, colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
  const QString altera = QStringLiteral("update %1 set %2 where %3")
                             .arg(t, atribuicoes.join(QStringLiteral(", ")), condicao.join(QStringLiteral(" and ")));

  TransactionGuard guarda;
  // The loop moves the dataset's cursor, so its place is kept for the caller.
  const auto posicao = dataset.bookmark();
  for (dataset.first(); !dataset.eof(); dataset.next()) {
    QVariantList valoresChave, valores, valoresAltera;
    for (const QString& k : chave) valoresChave << dataset.field(k).value();
    // Same field order as when the SQL was built, so each value meets its own mark.
    for (int i = 0; i < dataset.fieldCount(); ++i) {
      const Field& f = dataset.field(i);
      valores << f.value();
      if (!chave.contains(f.name(), Qt::CaseInsensitive)) valoresAltera << f.value();
    }
    QSqlQuery q = nDMConexao().ExecuteQuery(existe, valoresChave);
    if (q.next()) {
      q.finish();
      // The new values come before the key, as in the statement. If every field belongs to the key
      // there is nothing to set, and an existing row is left as it is.
      if (!atribuicoes.isEmpty()) nDMConexao().ExecuteDirect(altera, valoresAltera + valoresChave);
    } else {
      q.finish();
      nDMConexao().ExecuteDirect(insere, valores);
    }
  }
  guarda.commit();
  if (dataset.bookmarkValid(posicao)) dataset.gotoBookmark(posicao);
}

}  // namespace platform

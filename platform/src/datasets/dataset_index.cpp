// Index order, key search, Locate, ranges and filters of the dataset's cursor.
#include "dataset_store.h"

#include <algorithm>

namespace platform {

using detail::DatasetRow;

// Sets an ascending, case-sensitive index from names separated by semicolons. An empty text leaves
// no index columns, after which converterChave throws.
void DatasetNavegacao::setIndexFieldNames(const QString& names) {
  setIndex(names.split(QLatin1Char(';'), Qt::SkipEmptyParts), {}, false);
}

// The columns are gathered in local lists first, and a pending edit is posted before the index
// members change.
void DatasetNavegacao::setIndex(const QStringList& fields, const QStringList& descending, bool caseInsensitive) {
  std::vector<int> cols;
  std::vector<bool> desc;
  QStringList nomes;
  for (const QString& n : fields) {
    const QString nome = n.trimmed();
    cols.push_back(field(nome).index());
    // The position in desc matches the one in cols, so every index column has its own direction.
    desc.push_back(descending.contains(nome, Qt::CaseInsensitive));
    nomes << nome;
  }
  if (FState == DataSetState::Edit || FState == DataSetState::Insert) post();
  FIndexFields = nomes;
  FIndexCols = std::move(cols);
  FIndexDesc = std::move(desc);
  FIndexCaseInsensitive = caseInsensitive;
  FRange = false;  // a range belongs to the index it was set on
  // Set before garantirVisao, as in the other methods here that change what the view holds or how
  // it is ordered.
  FSujo = true;
  garantirVisao();
  notificarReset();
}

// Converts key values to the types of the index columns, by position. There may be fewer values
// than columns: one value on a two-column index makes a key for the first column only.
QVariantList DatasetNucleo::converterChave(const QVariantList& values) const {
  if (FIndexCols.empty()) throw Error(QStringLiteral("O conjunto de dados não tem índice definido."));
  if (values.size() > static_cast<int>(FIndexCols.size()))
    throw Error(QStringLiteral("A chave tem mais valores que os campos do índice."));
  QVariantList chave;
  for (int i = 0; i < values.size(); ++i)
    chave << FFields[static_cast<size_t>(FIndexCols[static_cast<size_t>(i)])]->converter(values[i]);
  return chave;
}

// Binary search, so it depends on FVisao being in index order. With duplicate keys it stops at the
// first row, and on a miss the cursor stays where it was.
bool DatasetNavegacao::FindKey(const QVariantList& values) {
  exigirNavegacao();
  const QVariantList chave = converterChave(values);
  garantirVisao();
  const int n = static_cast<int>(chave.size());
  auto it = std::lower_bound(FVisao.begin(), FVisao.end(), chave,
                             [&](const DatasetRow* r, const QVariantList& k) { return compararChave(*r, k, n) < 0; });
  // lower_bound gives the first row not before the key, which may be a later key or the end, so
  // both are ruled out.
  if (it == FVisao.end() || compararChave(**it, chave, n) != 0) return false;
  irPara(static_cast<int>(it - FVisao.begin()));
  return true;
}

// Goes to the first row at or after the key. In an ascending index with 10, 20 and 30, searching
// 15 lands on 20; searching 35 lands on 30, the last row, with FEof set.
void DatasetNavegacao::FindNearest(const QVariantList& values) {
  exigirNavegacao();
  const QVariantList chave = converterChave(values);
  garantirVisao();
  if (FVisao.empty()) return;
  const int n = static_cast<int>(chave.size());
  auto it = std::lower_bound(FVisao.begin(), FVisao.end(), chave,
                             [&](const DatasetRow* r, const QVariantList& k) { return compararChave(*r, k, n) < 0; });
  const bool depoisDoFim = it == FVisao.end();
  irPara(depoisDoFim ? static_cast<int>(FVisao.size()) - 1 : static_cast<int>(it - FVisao.begin()));
  // Assigned after irPara so that the value decided here is the one that remains.
  FEof = depoisDoFim;
}

// Walks the view from its start and stops at the first match, so it needs no index but sees only
// rows present in the view. A miss does not move the cursor.
bool DatasetNavegacao::Locate(const QString& fields, const QVariantList& values, int options) {
  exigirNavegacao();
  const QStringList nomes = fields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  if (nomes.size() != values.size())
    throw Error(QStringLiteral("Locate com %1 campos e %2 valores.").arg(nomes.size()).arg(values.size()));
  const bool semCaixa = options & LocateCaseInsensitive;
  const bool parcial = options & LocatePartialKey;
  std::vector<const Field*> campos;
  std::vector<bool> comoTexto;
  QVariantList procurados;
  for (int i = 0; i < nomes.size(); ++i) {
    const Field& f = field(nomes[i].trimmed());
    const bool texto = f.type() == FieldType::String || f.type() == FieldType::FixedString ||
                       f.type() == FieldType::Memo || f.type() == FieldType::RichText;
    campos.push_back(&f);
    // The options affect text fields only: a partial search on an Integer field still requires
    // equality.
    comoTexto.push_back(texto && (parcial || semCaixa));
    // a search text is compared as typed, never cut to the field's size
    procurados << (comoTexto.back() ? QVariant(values[i].toString()) : f.converter(values[i]));
  }
  const Qt::CaseSensitivity cs = semCaixa ? Qt::CaseInsensitive : Qt::CaseSensitive;
  garantirVisao();
  for (size_t p = 0; p < FVisao.size(); ++p) {
    const DatasetRow& r = *FVisao[p];
    bool ok = true;
    for (size_t i = 0; ok && i < campos.size(); ++i) {
      const QVariant& v = r.atual[campos[i]->index()];
      const QVariant& q = procurados[static_cast<int>(i)];
      if (comoTexto[i]) {
        const QString s = v.toString();
        // A null never matches a text search, not even as a prefix. In the typed branch below, a
        // null search value does find null rows.
        ok = !(!v.isValid() || v.isNull()) &&
             (parcial ? s.startsWith(q.toString(), cs) : s.compare(q.toString(), cs) == 0);
      } else {
        ok = detail::valoresIguais(v, q, campos[i]->type());
      }
    }
    if (ok) {
      irPara(static_cast<int>(p));
      return true;
    }
  }
  return false;
}

// Needs an index, since converterChave throws without one. Either key may cover just the leading
// index columns.
void DatasetNavegacao::SetRange(const QVariantList& start, const QVariantList& end) {
  exigirNavegacao();
  FRangeInicio = converterChave(start);
  FRangeFim = converterChave(end);
  FRange = true;
  FSujo = true;
  garantirVisao();
  notificarReset();
  first();
}

// Without a range it does nothing. Unlike SetRange, it does not go to the first row.
void DatasetNavegacao::CancelRange() {
  if (!FRange) return;
  exigirNavegacao();
  FRange = false;
  FSujo = true;
  garantirVisao();
  notificarReset();
}

void DatasetNavegacao::setFilter(const QString& text) {
  // Compiled before anything is assigned, so an invalid text throws and leaves the previous filter
  // in place. Blank text removes the expression.
  auto expr = text.trimmed().isEmpty() ? nullptr : detail::compilarFiltro(text, eu());
  FFilterText = text;
  FFilterExpr = std::move(expr);
  // Repeats setFiltered to apply the new filter at once; while filtering is off, the filter is
  // just stored.
  if (FFiltered) setFiltered(true);
}

void DatasetNavegacao::setOnFilterRecord(std::function<bool(const Dataset&)> pred) {
  FFilterPred = std::move(pred);
  if (FFiltered) setFiltered(true);
}

// On an inactive dataset only the flags are recorded. On an active one the view is brought up to
// date before the reset is notified, and the cursor goes to the first row.
void DatasetNavegacao::setFiltered(bool on) {
  if (active()) exigirNavegacao();
  FFiltered = on;
  FSujo = true;
  if (!active()) return;
  garantirVisao();
  notificarReset();
  first();
}

}  // namespace platform

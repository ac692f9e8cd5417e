#pragma once
// Rows shared by a dataset and its clone cursors. Private to the dataset's sources.
#include <platform/dataset.h>

#include <QExplicitlySharedDataPointer>
#include <QSharedData>

#include <memory>

namespace platform::detail {

enum class RowStatus : quint8 { Unchanged, Inserted, Modified, Deleted };

// What a row keeps apart: its values as loaded once it changed, or the
// error the provider refused it with. Copies of the row share them.
struct ErroLinha : QSharedData {
  explicit ErroLinha(const QString& t) : texto(t) {}
  QString texto;
};
struct CarregadosLinha : QSharedData {
  explicit CarregadosLinha(const QVariantList& v) : valores(v) {}
  QVariantList valores;
};

// One per row of every dataset, loaded by the hundred thousand: kept small
// enough that a row and its shared count fit the heap's 80-byte block.
struct DatasetRow {
  quint64 id = 0;
  QVariantList atual;
  // The values as loaded, kept only for a row changed since: an unchanged
  // row's are its values, an inserted row has none (see carregados()).
  QExplicitlySharedDataPointer<const CarregadosLinha> carregado;
  quint32 seqLog = 0;  // order of entry into the change log
  RowStatus status = RowStatus::Unchanged;
  // Only a row the provider refused has one: a year of loaded rows keeps a
  // pointer each, not an empty text.
  QExplicitlySharedDataPointer<const ErroLinha> erro;

  const QVariantList& carregados() const {
    static const QVariantList nenhum;
    if (carregado) return carregado->valores;
    return status == RowStatus::Inserted ? nenhum : atual;
  }
  // Before its values change: the row keeps them as loaded.
  void guardarCarregados() {
    if (!carregado) carregado = QExplicitlySharedDataPointer<const CarregadosLinha>(new CarregadosLinha(atual));
  }
};
static_assert(sizeof(DatasetRow) <= 56);

struct DatasetStore {
  QList<FieldDef> defs;
  std::vector<std::shared_ptr<DatasetRow>> linhas;  // natural order, log-deleted rows included
  quint64 versao = 1;
  quint64 proximoId = 1;
  quint32 proximoSeq = 1;
  std::vector<Dataset*> cursores;

  std::shared_ptr<DatasetRow> novaLinha(QVariantList valores) {
    auto r = std::make_shared<DatasetRow>();
    r->id = proximoId++;
    r->atual = std::move(valores);
    return r;
  }
  // The row leaves the log as it is now.
  void aceitar(DatasetRow& r) {
    if (r.status == RowStatus::Deleted) {
      std::erase_if(linhas, [&](const auto& p) { return p.get() == &r; });
    } else {
      r.carregado.reset();
      r.status = RowStatus::Unchanged;
    }
    r.erro.reset();
    r.seqLog = 0;
    ++versao;
  }
};

// Order of two values of one field type; null first.
int compararValores(const QVariant& a, const QVariant& b, FieldType t, bool caseInsensitive);
bool valoresIguais(const QVariant& a, const QVariant& b, FieldType t);

struct FilterExpr;
std::shared_ptr<FilterExpr> compilarFiltro(const QString& text, const Dataset& ds);
bool avaliarFiltro(const FilterExpr& e, const DatasetRow& r, const QList<FieldDef>& defs);

}  // namespace platform::detail

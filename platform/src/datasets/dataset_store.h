#pragma once
// Rows shared by a dataset and its clone cursors. Private to the dataset's sources.
#include <platform/dataset.h>

#include <memory>

namespace platform::detail {

enum class RowStatus { Unchanged, Inserted, Modified, Deleted };

struct DatasetRow {
  quint64 id = 0;
  QVariantList atual;
  QVariantList carregado;  // as loaded; empty for an inserted row
  RowStatus status = RowStatus::Unchanged;
  quint64 seqLog = 0;  // order of entry into the change log
  // Only a row the provider refused has one: a year of loaded rows keeps a
  // pointer each, not an empty text (a copy of the row shares it).
  std::shared_ptr<const QString> erro;
};

struct DatasetStore {
  QList<FieldDef> defs;
  std::vector<std::shared_ptr<DatasetRow>> linhas;  // natural order, log-deleted rows included
  quint64 versao = 1;
  quint64 proximoId = 1;
  quint64 proximoSeq = 1;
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
      r.carregado = r.atual;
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

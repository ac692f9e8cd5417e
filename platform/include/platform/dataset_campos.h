#pragma once
// Dataset, its fields: the columns' definitions, the current row's values and
// the edit of a row, and a plain struct mapped to the row. A part of
// dataset.h, which includes it after the core: include that one.

namespace platform {

class DatasetCampos : public DatasetNucleo {
 public:
  // Definitions, then createDataSet() opens it empty.
  void setFieldDefs(const QList<FieldDef>& defs);
  const QList<FieldDef>& fieldDefs() const;
  void createDataSet();

  int fieldCount() const { return static_cast<int>(FFields.size()); }
  Field& field(int i) const { return *FFields.at(static_cast<size_t>(i)); }
  Field& field(const QString& name) const;      // throws when absent
  Field* findField(const QString& name) const;  // case ignored
  Field& operator[](const QString& name) const { return field(name); }
  // A name the code spells as a literal, found without building a string.
  Field& field(QLatin1StringView name) const;
  Field& field(const char* name) const;  // UTF-8, as a QString made of it
  Field& operator[](QLatin1StringView name) const { return field(name); }
  Field& operator[](const char* name) const { return field(name); }
  // Counts the times the fields were made anew: a Field* kept from an older
  // count may be gone.
  quint64 geracaoCampos() const { return FGeracaoCampos; }

  // Opened (dataset_sql.h) and what the current row is doing.
  bool active() const { return FState != DataSetState::Inactive; }
  DataSetState state() const { return FState; }

  void append();
  void insert();
  void edit();
  // Edits the current row, or appends one to an empty dataset; nothing while
  // a row is being edited or inserted.
  void editarOuIncluir();
  void post();
  void cancel();
  void remove();
  // The current row differs from what was loaded, or is being inserted/edited.
  bool modified() const;
  // Kind of the current row in the change log; false when it has none.
  bool updateStatus(UpdateKind& kind) const;

  // Sum of a numeric field over the visible rows.
  Decimal sum(const QString& field) const;

  // Reads a visible row without moving the cursor (views drawing a grid).
  QVariant valueAt(int row, int column) const;

  // Copies the current row into the struct; one M per dataset, columns
  // resolved once.
  template <class M>
  const M& Map() {
    MapCache<M>& cache = CacheMapa<M>();
    const auto& binds = M::MapearFields().bindings();
    for (size_t i = 0; i < binds.size(); ++i) binds[i].copiar(cache.valor, *cache.campos[i]);
    return cache.valor;
  }
  // Sets every mapped column of the row being edited or inserted from the struct.
  template <class M>
  void Preencher(const M& m) {
    MapCache<M>& cache = CacheMapa<M>();
    const auto& binds = M::MapearFields().bindings();
    for (size_t i = 0; i < binds.size(); ++i) binds[i].gravar(m, *cache.campos[i]);
  }
  // Appends the struct as a new row and posts it.
  template <class M>
  void Acrescentar(const M& m) {
    append();
    Preencher(m);
    post();
  }

 protected:
  using DatasetNucleo::DatasetNucleo;
  DatasetCampos() = default;

 private:
  template <class M>
  MapCache<M>& CacheMapa() {
    auto& slot = FMapas[std::type_index(typeid(M))];
    if (!slot) {
      auto cache = std::make_shared<MapCache<M>>();
      for (const auto& b : M::MapearFields().bindings()) cache->campos.push_back(&field(b.column));
      slot = cache;
    }
    return *static_cast<MapCache<M>*>(slot.get());
  }
};

}  // namespace platform

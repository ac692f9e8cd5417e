#pragma once
// The in-memory client dataset: typed fields, a cursor with states, a change
// log with the values as loaded, indexes, filters, ranges, save points, clone
// cursors and events. Providers fill it from queries and write its change log
// back; registers and processes work on it row by row. Its interface is split
// by role, one class each over the shared core, so that a caller takes only the
// role it uses: DatasetCampos (dataset_campos.h: fields and the row's edit),
// DatasetNavegacao (dataset_navegacao.h: cursor, order, search, filters, over
// the fields), DatasetSql (dataset_sql.h: loading, the change log, over both).
#include <platform/decimal.h>
#include <platform/error.h>
#include <platform/signal.h>

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

class QSqlQuery;
class QSqlRecord;

namespace platform {

class Dataset;
class DatasetNucleo;
class DatasetCampos;
class DatasetNavegacao;
class DatasetSql;
namespace detail {
struct DatasetRow;
struct DatasetStore;
struct FilterExpr;
}  // namespace detail

enum class FieldType {
  SmallInt,
  Integer,
  LargeInt,
  Decimal,
  String,
  FixedString,
  Memo,
  RichText,
  Date,
  DateTime,
  Time,
  Blob
};

// SmallInt, Integer and LargeInt.
constexpr bool EhInteiro(FieldType t) {
  return t == FieldType::SmallInt || t == FieldType::Integer || t == FieldType::LargeInt;
}
// The integers and Decimal.
constexpr bool EhNumerico(FieldType t) { return EhInteiro(t) || t == FieldType::Decimal; }
// A variant's integer types, signed or not, of any width; bool and the
// character types are not among them.
bool EhInteiro(QMetaType t);

// The storage definition of a column. Screen metadata (hint, dictionary entry,
// display format, pick list, link control ...) is not kept here: the register
// layer keeps its own column table whose rows carry a FieldDef, and attaches
// the screen state to each Field through Field::setExtension().
struct FieldDef {
  QString name;
  FieldType type = FieldType::String;
  int size = 0;       // characters of String/FixedString; 0 = no limit
  int precision = 0;  // digits of a Decimal
  int scale = 0;      // decimals of a Decimal
  QString label;      // shown in messages; the name when empty
  bool required = false;
  bool readOnly = false;
  bool visible = true;
  QVariant defaultValue;  // put into a new row before OnNewRecord
  bool inKey = false;
  bool inTable = true;  // false: lookup and joined columns, never written
  bool inInsert = true;
  bool inUpdate = true;
  bool autoIncrement = false;
  bool encrypted = false;

  QString displayLabel() const { return label.isEmpty() ? name : label; }
};

// Base of whatever a higher layer hangs on a field (screen state and the like).
class FieldExtension {
 public:
  virtual ~FieldExtension() = default;
};

class Field {
 public:
  Field(Dataset& owner, int index, const FieldDef& def) : FDataset(&owner), FIndex(index), FDef(def) {}
  Field(const Field&) = delete;
  Field& operator=(const Field&) = delete;

  const QString& name() const { return FDef.name; }
  const FieldDef& def() const { return FDef; }
  FieldType type() const { return FDef.type; }
  int index() const { return FIndex; }
  Dataset& dataset() const { return *FDataset; }

  // Decimal fields hold platform::Decimal, integers int (LargeInt qint64),
  // strings QString, dates QDate, time stamps QDateTime, times QTime, blobs
  // QByteArray; null is an invalid QVariant.
  QVariant value() const;
  // Converts to the field's type; throws platform::EnField with a Portuguese
  // message when the value does not fit. The dataset must be in edit or insert.
  void setValue(const QVariant& v);
  // Value before the current edit (null while inserting).
  QVariant oldValue() const;
  // Value as loaded from the source; unaffected by posts until the change log
  // is merged. Null for a row inserted since.
  QVariant loadedValue() const;
  bool isNull() const;
  void clear() { setValue(QVariant()); }

  QString asString() const;
  qint64 asInteger() const;
  Decimal asDecimal() const;
  QDate asDate() const;
  QDateTime asDateTime() const;
  QTime asTime() const;
  bool asBoolean() const;  // "1" or a non-zero number
  void setAsBoolean(bool b);

  // The text a control shows and types; go through onGetText/onSetText when set.
  QString text() const;
  void setText(const QString& text);

  std::function<QString(const Field&)> onGetText;
  std::function<void(Field&, const QString&)> onSetText;
  Signal<Field&> onValidate;  // the new value is in place; throwing refuses it
  Signal<Field&> onChange;

  template <class E>
  E* extension() const {
    FieldExtension* e = FExtension.get();
    // Asked for every field of every row checked: the exact type, as it
    // mostly is, without a search of the hierarchy.
    if (e && typeid(*e) == typeid(E)) return static_cast<E*>(e);
    return dynamic_cast<E*>(e);
  }
  void setExtension(std::shared_ptr<FieldExtension> e) { FExtension = std::move(e); }

  // Conversion used by setValue, FindKey and filters: throws EnField.
  QVariant converter(const QVariant& v) const;

 private:
  friend class DatasetNucleo;
  Dataset* FDataset;
  int FIndex;
  FieldDef FDef;
  std::shared_ptr<FieldExtension> FExtension;
};

enum class DataSetState { Inactive, Browse, Edit, Insert };
enum class UpdateKind { Modify, Insert, Delete };

enum LocateOption { LocateCaseInsensitive = 1, LocatePartialKey = 2 };

using Bookmark = quint64;  // stays valid while its row exists, across inserts and deletes

// The dataset's whole data and change log at one moment.
class Instantaneo {
 public:
  bool valid() const { return FEstado != nullptr; }

 private:
  friend class DatasetSql;
  std::shared_ptr<const void> FEstado;
};

// One pending row of the change log, as a provider sees it.
class Delta {
 public:
  UpdateKind kind() const;
  const QList<FieldDef>& fieldDefs() const;
  // The value the row is written with: the new value of a changed column, else the old one.
  QVariant PegarValorDelta(const QString& column) const;
  QVariant oldValue(const QString& column) const;  // as loaded; null for an insert
  QVariant newValue(const QString& column) const;  // current; null for a delete
  bool changed(const QString& column) const;       // always true for an insert
  // The same by position in fieldDefs(), for a loop over every column.
  QVariant PegarValorDelta(int column) const;
  QVariant newValue(int column) const;
  const QString& error() const;

  // The provider wrote the row: it leaves the log (as loaded := current).
  void markApplied() const;
  // The row stays pending, with the reason kept for the reconcile handler.
  void markError(const QString& text) const;

 private:
  friend class DatasetSql;
  Delta(std::shared_ptr<detail::DatasetStore> store, std::shared_ptr<detail::DatasetRow> row)
      : FStore(std::move(store)), FRow(std::move(row)) {}
  int coluna(const QString& column) const;
  std::shared_ptr<detail::DatasetStore> FStore;
  std::shared_ptr<detail::DatasetRow> FRow;
};

// Tells a view (the desktop's table model) what changed, after the fact.
// Row numbers are positions in the cursor's visible rows, from 0.
class DatasetListener {
 public:
  virtual ~DatasetListener() = default;
  virtual void rowChanged(int row) = 0;
  virtual void rowsInserted(int first, int last) = 0;
  virtual void rowsRemoved(int first, int last) = 0;
  virtual void reset() = 0;  // layout, open/close, several rows changed
  virtual void stateChanged() {}
  virtual void currentChanged() {}
};

// Maps the current row and a plain struct both ways by a table of {column,
// member}; a member of a base class of the struct binds too. A std::optional
// member reads a null column as empty and writes empty as null.
// The struct declares it once: static const FieldMapper<M>& MapearFields();
template <class M>
class FieldMapper {
 public:
  struct Binding {
    template <class T, class B>
    Binding(const char* col, T B::*member)
        : column(QString::fromUtf8(col)),
          copiar([member](M& m, const Field& f) { m.*member = ler<T>(f); }),
          gravar([member](const M& m, Field& f) {
            // A Field* member is the column itself: there is nothing to copy back.
            if constexpr (!std::is_same_v<T, Field*>) f.setValue(escrever(m.*member));
          }) {
      static_assert(std::is_base_of_v<B, M>, "the member belongs to the struct or to a base of it");
    }
    QString column;
    std::function<void(M&, const Field&)> copiar;
    std::function<void(const M&, Field&)> gravar;
  };
  FieldMapper(std::initializer_list<Binding> b) : FBindings(b) {}
  explicit FieldMapper(std::vector<Binding> b) : FBindings(std::move(b)) {}
  const std::vector<Binding>& bindings() const { return FBindings; }

  template <class T>
  // A member of type Field* binds the column itself, read and written in place.
  static T ler(const Field& f) {
    if constexpr (EhOpcional<T>::value)
      return f.isNull() ? T() : T(ler<typename T::value_type>(f));
    else if constexpr (std::is_same_v<T, Field*>)
      return const_cast<Field*>(&f);
    else if constexpr (std::is_same_v<T, bool>)
      return f.asBoolean();
    else if constexpr (std::is_integral_v<T>)
      return static_cast<T>(f.asInteger());
    else if constexpr (std::is_same_v<T, QString>)
      return f.asString();
    else if constexpr (std::is_same_v<T, Decimal>)
      return f.asDecimal();
    else if constexpr (std::is_same_v<T, QDate>)
      return f.asDate();
    else if constexpr (std::is_same_v<T, QDateTime>)
      return f.asDateTime();
    else if constexpr (std::is_same_v<T, QTime>)
      return f.asTime();
    else if constexpr (std::is_same_v<T, QVariant>)
      return f.value();
    else
      return f.value().template value<T>();
  }

  template <class T>
  static QVariant escrever(const T& v) {
    if constexpr (EhOpcional<T>::value)
      return v ? escrever(*v) : QVariant();
    else if constexpr (std::is_same_v<T, bool>)
      return QVariant(v ? QStringLiteral("1") : QStringLiteral("0"));
    else if constexpr (std::is_integral_v<T>)
      return QVariant::fromValue<qint64>(v);
    else if constexpr (std::is_same_v<T, Decimal>)
      return v.toVariant();
    else if constexpr (std::is_same_v<T, QVariant>)
      return v;
    else
      return QVariant::fromValue(v);
  }

 private:
  template <class T>
  struct EhOpcional : std::false_type {};
  template <class T>
  struct EhOpcional<std::optional<T>> : std::true_type {};
  std::vector<Binding> FBindings;
};

struct DataSetEvents {
  using Event = Signal<Dataset&>;
  Event BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  Event OnNewRecord, BeforeInsert, AfterInsert;
  Event BeforeEdit, AfterEdit, BeforePost, AfterPost;
  Event BeforeCancel, AfterCancel, BeforeDelete, AfterDelete;
  Event BeforeScroll, AfterScroll;
};

// What the roles share: the rows and their fields, the cursor's state and the
// machinery every role's operations run on. It has no operation of its own.
class DatasetNucleo {
 public:
  virtual ~DatasetNucleo() = default;
  DatasetNucleo(const DatasetNucleo&) = delete;
  DatasetNucleo& operator=(const DatasetNucleo&) = delete;

  DataSetEvents events;

 protected:
  DatasetNucleo();
  explicit DatasetNucleo(std::shared_ptr<detail::DatasetStore> store);
  // The whole dataset this core is part of.
  Dataset& eu();
  const Dataset& eu() const;

  template <class M>
  struct MapCache {
    std::vector<Field*> campos;
    M valor{};
  };

  void criarCampos();
  void exigirAtivo() const;
  void exigirNavegacao();
  QVariant valorCampo(int col) const;
  QVariant valorAntigo(int col) const;
  QVariant valorCarregado(int col) const;
  void gravarCampo(int col, const QVariant& v);
  detail::DatasetRow* linhaAtual() const;
  void garantirVisao() const;
  void reconstruirVisao(Bookmark manter, int posicaoPadrao) const;
  bool visivel(const detail::DatasetRow& r) const;
  int compararChave(const detail::DatasetRow& r, const QVariantList& chave, int n) const;
  int compararLinhas(const detail::DatasetRow& a, const detail::DatasetRow& b) const;
  QVariantList converterChave(const QVariantList& values) const;
  void mudouDados(Bookmark atual, int posicaoPadrao, detail::DatasetRow* alterada = nullptr, bool removida = false,
                  bool inserida = false);
  bool ajustarVisao(detail::DatasetRow* r, bool removida, bool inserida, int posicaoPadrao);
  bool antes(const detail::DatasetRow* a, const detail::DatasetRow* b) const;
  void abrir(bool usarLoader);
  void irParaPrimeiraCarregada();
  int posicaoNaVisao(Bookmark id) const;
  void irPara(int pos);
  void depoisRolar();
  void notificarReset() const;
  template <class F>
  void notificar(F f) const;
  void novaLinha(bool noFim);
  void rolarPara(int pos);

  std::shared_ptr<detail::DatasetStore> FStore;
  std::vector<std::unique_ptr<Field>> FFields;
  // Fields by their exact name and by their case-folded name (the first of each).
  QHash<QString, Field*> FPorNome, FPorNomeDobrado;
  QHash<QByteArray, Field*> FPorNomeAscii;  // exact names that are plain ASCII
  quint64 FGeracaoCampos = 0;
  DataSetState FState = DataSetState::Inactive;
  bool FLogChanges = true;
  std::function<void(Dataset&)> FLoader;

  // Cursor: visible rows in index order, rebuilt when the store changes.
  mutable std::vector<detail::DatasetRow*> FVisao;
  mutable quint64 FVersaoVisao = 0;
  mutable int FPos = -1;
  mutable Bookmark FAtualId = 0;
  bool FEof = true, FBof = true;
  mutable bool FSujo = true;
  mutable const detail::DatasetRow* FEspiar = nullptr;  // the row a filter predicate is reading

  // Edit buffer of the current (edit) or new (insert) row.
  QVariantList FBuffer;
  QVariantList FAntesEdicao;
  Bookmark FInserirAntes = 0;  // row that insert() goes before; 0 appends
  Bookmark FEditando = 0;      // row that edit() opened

  QStringList FIndexFields;
  std::vector<int> FIndexCols;
  std::vector<bool> FIndexDesc;
  bool FIndexCaseInsensitive = false;
  bool FRange = false;
  QVariantList FRangeInicio, FRangeFim;
  QString FFilterText;
  std::shared_ptr<detail::FilterExpr> FFilterExpr;
  std::function<bool(const Dataset&)> FFilterPred;
  bool FFiltered = false;
  Bookmark FSavePointLinha = 0;

  int FControlsDisabled = 0;
  std::vector<DatasetListener*> FListeners;
  std::unordered_map<std::type_index, std::shared_ptr<void>> FMapas;

 private:
  friend class Field;
  friend class Delta;
};

}  // namespace platform

// The roles, each over the one before it.
#include <platform/dataset_campos.h>
#include <platform/dataset_navegacao.h>
#include <platform/dataset_sql.h>

namespace platform {

class Dataset : public DatasetSql {
 public:
  Dataset();
  ~Dataset() override;

  void disableControls();
  void enableControls();  // at zero, listeners get a reset
  bool controlsDisabled() const { return FControlsDisabled > 0; }
  void addListener(DatasetListener* l);
  void removeListener(DatasetListener* l);

 private:
  friend class DatasetNavegacao;  // cloneCursor
  explicit Dataset(std::shared_ptr<detail::DatasetStore> store);
};

inline Dataset& DatasetNucleo::eu() { return static_cast<Dataset&>(*this); }
inline const Dataset& DatasetNucleo::eu() const { return static_cast<const Dataset&>(*this); }

// An index for the length of one step: the dataset's own order (and, when
// asked, no range the step left set) comes back however the step ends.
class IndiceDurante {
 public:
  enum class Intervalo { Manter, Desfazer };
  IndiceDurante(DatasetNavegacao& d, const QString& campos, Intervalo intervalo = Intervalo::Manter)
      : FDataset(d), FAnterior(d.indexFieldNames()), FIntervalo(intervalo) {
    d.setIndexFieldNames(campos);
  }
  ~IndiceDurante() {
    if (FIntervalo == Intervalo::Desfazer) FDataset.CancelRange();
    FDataset.setIndexFieldNames(FAnterior);
  }
  IndiceDurante(const IndiceDurante&) = delete;
  IndiceDurante& operator=(const IndiceDurante&) = delete;

 private:
  DatasetNavegacao& FDataset;
  QString FAnterior;
  Intervalo FIntervalo;
};

}  // namespace platform

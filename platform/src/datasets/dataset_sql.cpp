// Filling a dataset from an executed query.
#include "dataset_store.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace platform {

// Firebird's SQL_TEXT (CHAR), with the nullable bit cleared.
static constexpr int SqlText = 452;

QList<FieldDef> DatasetSql::fieldDefsFrom(const QSqlRecord& record, int bytesPorCaractere) {
  const int porCaractere = std::max(1, bytesPorCaractere);
  QList<FieldDef> defs;
  for (int i = 0; i < record.count(); ++i) {
    const QSqlField f = record.field(i);
    FieldDef d;
    d.name = f.name();
    d.required = f.requiredStatus() == QSqlField::Required;
    switch (f.metaType().id()) {
      case QMetaType::Bool:
      case QMetaType::Short:
        d.type = FieldType::SmallInt;
        break;
      case QMetaType::Int:
        d.type = f.length() == 2 ? FieldType::SmallInt : FieldType::Integer;
        break;
      case QMetaType::LongLong:
        d.type = FieldType::LargeInt;
        break;
      case QMetaType::Double:
        // NUMERIC/DECIMAL: the driver reports precision as length and scale as precision
        d.type = FieldType::Decimal;
        if (f.precision() > 0) {
          d.precision = f.length();
          d.scale = f.precision();
        }
        break;
      case QMetaType::QDate:
        d.type = FieldType::Date;
        break;
      case QMetaType::QDateTime:
        d.type = FieldType::DateTime;
        break;
      case QMetaType::QTime:
        d.type = FieldType::Time;
        break;
      case QMetaType::QByteArray:
        d.type = FieldType::Blob;
        break;
      default:
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        d.type = (f.typeID() & ~1) == SqlText ? FieldType::FixedString : FieldType::String;
        QT_WARNING_POP
        d.size = f.length() > 0 ? f.length() / porCaractere : 0;
        break;
    }
    defs << d;
  }
  return defs;
}

// The driver's text of a double may carry an exponent ("1e-04").
static Decimal decimalDoDriver(const QString& texto) {
  const int e = texto.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
  if (e < 0) return Decimal::fromString(texto);
  Decimal v = Decimal::fromString(texto.left(e));
  bool ok = false;
  const int expoente = texto.mid(e + 1).toInt(&ok);
  if (!ok || expoente < -Decimal::MaxScale || expoente > 18) return Decimal::fromString(texto);  // refused there
  if (expoente < 0) return v * Decimal::fromScaled(1, -expoente);
  for (int i = 0; i < expoente; ++i) v *= Decimal(10);
  return v;
}

void DatasetSql::appendRows(QSqlQuery& query) {
  exigirAtivo();
  const QSqlRecord rec = query.record();
  // Query column of each field, -1 when the query lacks it. A repeated name
  // ("SUM", one column from two aliases) takes its next column in order.
  std::vector<int> origem;
  std::vector<bool> usada(static_cast<size_t>(rec.count()), false);
  for (const auto& f : FFields) {
    int col = -1;
    for (int c = 0; c < rec.count(); ++c)
      if (!usada[static_cast<size_t>(c)] && rec.fieldName(c).compare(f->name(), Qt::CaseInsensitive) == 0) {
        col = c;
        break;
      }
    if (col < 0)
      col = rec.indexOf(f->name());
    else
      usada[static_cast<size_t>(col)] = true;
    origem.push_back(col);
  }
  while (query.next()) {
    QVariantList valores;
    valores.reserve(static_cast<int>(FFields.size()));
    for (size_t i = 0; i < FFields.size(); ++i) {
      QVariant v = origem[i] >= 0 ? query.value(origem[i]) : QVariant();
      const FieldDef& d = FFields[i]->def();
      // The driver builds the text of a NUMERIC of up to 9 digits through a
      // double ("1.2345000000000002"): the declared scale gives the stored value back.
      if (d.type == FieldType::Decimal && d.scale > 0 && !v.isNull() &&
          (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::Double)) {
        const Decimal exato =
            v.typeId() == QMetaType::QString ? decimalDoDriver(v.toString().trimmed()) : Decimal::fromVariant(v);
        v = exato.round(d.scale, Rounding::HalfAwayFromZero).toVariant();
      }
      valores << v;
    }
    appendLoaded(valores);
  }
  notificarReset();
}

}  // namespace platform

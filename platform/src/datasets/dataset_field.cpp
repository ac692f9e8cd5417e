// Field values: conversion to the field's type, typed reads and texts.
#include "dataset_store.h"

#include <limits>

namespace platform {

static bool ehDecimal(const QVariant& v) { return v.userType() == qMetaTypeId<Decimal>(); }

// These four types keep an empty string as a value; converter turns it into null for the other
// types.
static bool ehTexto(FieldType t) {
  return t == FieldType::String || t == FieldType::FixedString || t == FieldType::Memo || t == FieldType::RichText;
}

// Builds the error without throwing it, so callers write the throw themselves and setText can
// choose between this one and another message.
static EnField valorInvalido(const FieldDef& d) {
  return EnField(d.name, QStringLiteral("Valor inválido para o campo \"%1\".").arg(d.displayLabel()));
}

// Long and ULong have their own ids in Qt even where they are as wide as LongLong, so each needs
// its case. Bool is left out; inteiroDe handles it separately.
bool EhInteiro(QMetaType t) {
  switch (t.id()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      return true;
    default:
      return false;
  }
}

// Gives the whole number held by a value, or nullopt when there is none. A Decimal is cut toward
// zero and compared with itself: 12.0 gives 12, while 12.5 becomes 12, differs and is refused
// rather than rounded.
static std::optional<qint64> inteiroDe(const QVariant& v) {
  if (ehDecimal(v)) {
    const Decimal d = v.value<Decimal>();
    const Decimal n = d.round(0, Rounding::TowardZero);
    if (n != d) return std::nullopt;
    return n.toInt64();
  }
  if (EhInteiro(v.metaType())) return v.toLongLong();
  switch (v.typeId()) {
    case QMetaType::Bool:
      return v.toBool() ? 1 : 0;
    case QMetaType::Double:
    case QMetaType::Float: {
      const double d = v.toDouble();
      if (d != static_cast<double>(static_cast<qint64>(d))) return std::nullopt;
      return static_cast<qint64>(d);
    }
    default:
      break;
  }
  // Whatever has no case above, byte arrays included, is read through its text.
  const QString s = v.toString().trimmed();
  bool ok = false;
  const qint64 n = s.toLongLong(&ok);
  if (ok) return n;
  // HighPrecision can hand an integer over as "12.0"
  if (auto d = Decimal::tryParse(s)) {
    // toLongLong refuses "12.0", so the text is read as a Decimal: cutting it leaves 12, which
    // equals 12.0, and 12 is returned. "12.5" fails the comparison and ends in nullopt.
    const Decimal t = d->round(0, Rounding::TowardZero);
    if (t == *d) return t.toInt64();
  }
  return std::nullopt;
}

// Tries the formats in order and takes the first valid one, so "03/04/2024" is 3 April. The last
// format exists for unpadded text such as "5/3/2024", which "dd/MM/yyyy" refuses. Returns an
// invalid date when nothing fits.
static QDate dataDeTexto(const QString& s) {
  for (const char* f : {"dd/MM/yyyy", "yyyy-MM-dd", "d/M/yyyy"}) {
    const QDate d = QDate::fromString(s, QString::fromLatin1(f));
    if (d.isValid()) return d;
  }
  // An ISO text with a time is accepted too, but only its date is kept.
  const QDateTime dt = QDateTime::fromString(s, Qt::ISODate);
  return dt.isValid() ? dt.date() : QDate();
}

static QDateTime dataHoraDeTexto(const QString& s) {
  for (const char* f : {"dd/MM/yyyy hh:mm:ss", "dd/MM/yyyy hh:mm", "yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd hh:mm:ss.zzz"}) {
    const QDateTime d = QDateTime::fromString(s, QString::fromLatin1(f));
    if (d.isValid()) return d;
  }
  const QDateTime iso = QDateTime::fromString(s, Qt::ISODateWithMs);
  if (iso.isValid()) return iso;
  // A date alone, such as "05/03/2024", is still a valid moment. startOfDay is used because
  // midnight may not exist on a day when the clocks change.
  const QDate d = dataDeTexto(s);
  return d.isValid() ? d.startOfDay() : QDateTime();
}

// Brings a value to the one representation its field type uses: int, qint64, Decimal, QString,
// QDate, QDateTime, QTime or QByteArray. Null in gives an invalid QVariant out, and a value that
// does not fit throws EnField. compararValores has its fastest paths for the int, qint64 and
// QString produced here.
QVariant Field::converter(const QVariant& v) const {
  if (!v.isValid() || v.isNull()) return {};
  const FieldType t = FDef.type;
  // Tested before any trimming, so blanks alone do not count as empty: a Date field refuses "  "
  // instead of taking it as null.
  if (v.typeId() == QMetaType::QString && v.toString().isEmpty() && !ehTexto(t)) return {};

  if (EhInteiro(t)) {
    const auto n = inteiroDe(v);
    if (!n) throw valorInvalido(FDef);
    // Leaves before the range check because every qint64 fits.
    if (t == FieldType::LargeInt) return QVariant::fromValue<qint64>(*n);
    // The limits are held as qint64 so that the check sees the full value before it is narrowed.
    // 40000 is refused for a SmallInt, whose top is 32767, and accepted for an Integer.
    const qint64 lo =
        t == FieldType::SmallInt ? std::numeric_limits<qint16>::min() : std::numeric_limits<qint32>::min();
    const qint64 hi =
        t == FieldType::SmallInt ? std::numeric_limits<qint16>::max() : std::numeric_limits<qint32>::max();
    if (*n < lo || *n > hi) throw valorInvalido(FDef);
    // A SmallInt is stored as int too, which lets compararValores compare both types directly as
    // int.
    return QVariant(static_cast<int>(*n));
  }
  if (t == FieldType::Decimal) {
    if (ehDecimal(v)) return v;
    const int id = v.typeId();
    if (id == QMetaType::Double || id == QMetaType::Float) return Decimal::fromVariant(v).toVariant();
    // Types that are neither text nor floating point must yield a whole number; a bool becomes 1
    // or 0.
    if (id != QMetaType::QString && id != QMetaType::QByteArray) {
      if (const auto n = inteiroDe(v)) return Decimal(static_cast<long long>(*n)).toVariant();
      throw valorInvalido(FDef);
    }
    const QString s = v.toString().trimmed();
    // The order matters for a text both readers accept: the meaning given by tryParse wins.
    // setText, which handles typed input, uses tryParseBr alone.
    if (auto d = Decimal::tryParse(s)) return d->toVariant();
    if (auto d = Decimal::tryParseBr(s)) return d->toVariant();
    throw valorInvalido(FDef);
  }
  if (ehTexto(t)) {
    // Decimals and byte arrays are turned into text explicitly, the bytes being read as UTF-8;
    // other types rely on QVariant's own conversion.
    QString s;
    if (ehDecimal(v))
      s = v.value<Decimal>().toString();
    else if (v.typeId() == QMetaType::QByteArray)
      s = QString::fromUtf8(v.toByteArray());
    else
      s = v.toString();
    // a CHAR comes padded to its byte length: blanks past the size are padding
    if (t == FieldType::FixedString && FDef.size > 0 && s.size() > FDef.size &&
        QStringView(s).mid(FDef.size).trimmed().isEmpty())
      s.truncate(FDef.size);
    // With size 5, a FixedString "ABCDE   " has already been cut to "ABCDE" and passes, while the
    // same text in a String field is refused. A size of 0 means no limit, and Memo and RichText
    // are never measured. The length counts QString's UTF-16 units, not bytes.
    if (FDef.size > 0 && (t == FieldType::String || t == FieldType::FixedString) && s.size() > FDef.size)
      throw EnField(
          FDef.name,
          QStringLiteral("O campo \"%1\" aceita no máximo %2 caracteres.").arg(FDef.displayLabel()).arg(FDef.size));
    return s;
  }
  switch (t) {
    // A type not listed here leaves the date invalid and is refused below. A QDateTime loses its
    // time.
    case FieldType::Date: {
      QDate d;
      if (v.typeId() == QMetaType::QDate)
        d = v.toDate();
      else if (v.typeId() == QMetaType::QDateTime)
        d = v.toDateTime().date();
      else if (v.typeId() == QMetaType::QString)
        d = dataDeTexto(v.toString().trimmed());
      if (!d.isValid()) throw valorInvalido(FDef);
      return d;
    }
    // A plain date becomes the start of that day, the same rule dataHoraDeTexto applies to text.
    case FieldType::DateTime: {
      QDateTime d;
      if (v.typeId() == QMetaType::QDateTime)
        d = v.toDateTime();
      else if (v.typeId() == QMetaType::QDate)
        d = v.toDate().startOfDay();
      else if (v.typeId() == QMetaType::QString)
        d = dataHoraDeTexto(v.toString().trimmed());
      if (!d.isValid()) throw valorInvalido(FDef);
      return d;
    }
    case FieldType::Time: {
      QTime d;
      if (v.typeId() == QMetaType::QTime)
        d = v.toTime();
      else if (v.typeId() == QMetaType::QDateTime)
        d = v.toDateTime().time();
      else if (v.typeId() == QMetaType::QString) {
        // Seconds are optional: "10:30" fails the first format and is read by the second. The ISO
        // attempt adds milliseconds.
        const QString s = v.toString().trimmed();
        d = QTime::fromString(s, QStringLiteral("hh:mm:ss"));
        if (!d.isValid()) d = QTime::fromString(s, QStringLiteral("hh:mm"));
        if (!d.isValid()) d = QTime::fromString(s, Qt::ISODateWithMs);
      }
      if (!d.isValid()) throw valorInvalido(FDef);
      return d;
    }
    case FieldType::Blob:
      if (v.typeId() == QMetaType::QByteArray) return v;
      // Text is stored as UTF-8, the encoding asString assumes when it reads a blob back.
      if (v.typeId() == QMetaType::QString) return v.toString().toUtf8();
      throw valorInvalido(FDef);
    default:
      break;
  }
  throw valorInvalido(FDef);
}

// These methods keep no value in the field: each passes the field's index to the dataset, so the
// typed reads below work on whatever the dataset returns at that moment.
QVariant Field::value() const { return FDataset->valorCampo(FIndex); }
void Field::setValue(const QVariant& v) { FDataset->gravarCampo(FIndex, v); }
QVariant Field::oldValue() const { return FDataset->valorAntigo(FIndex); }
QVariant Field::loadedValue() const { return FDataset->valorCarregado(FIndex); }

bool Field::isNull() const {
  const QVariant v = value();
  return !v.isValid() || v.isNull();
}

// Like the desktop shows it: decimal comma, dd/MM/yyyy.
QString Field::asString() const {
  // Null gives an empty string, so callers that must tell null from empty text need isNull.
  const QVariant v = value();
  if (!v.isValid() || v.isNull()) return {};
  switch (FDef.type) {
    case FieldType::Decimal:
      // Only the decimal point changes, 1234.5 becoming "1234,5"; no thousands separators are
      // added here.
      return v.value<Decimal>().toString().replace(QLatin1Char('.'), QLatin1Char(','));
    case FieldType::Date:
      return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case FieldType::DateTime:
      return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case FieldType::Time:
      return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case FieldType::Blob:
      return QString::fromUtf8(v.toByteArray());
    default:
      return v.toString();
  }
}

// Null reads as 0. A Decimal field goes straight to toInt64 and so skips the whole-number test of
// inteiroDe, while a text field holding "12.5" throws.
qint64 Field::asInteger() const {
  const QVariant v = value();
  if (!v.isValid() || v.isNull()) return 0;
  if (FDef.type == FieldType::Decimal) return v.value<Decimal>().toInt64();
  const auto n = inteiroDe(v);
  if (!n) throw valorInvalido(FDef);
  return *n;
}

// Null and blank text both give a default Decimal. Other text is read in the same order as in
// converter, and unreadable text throws.
Decimal Field::asDecimal() const {
  const QVariant v = value();
  if (!v.isValid() || v.isNull()) return Decimal();
  if (ehDecimal(v)) return v.value<Decimal>();
  if (v.typeId() == QMetaType::QString) {
    const QString s = v.toString().trimmed();
    if (s.isEmpty()) return Decimal();
    if (auto d = Decimal::tryParse(s)) return *d;
    if (auto d = Decimal::tryParseBr(s)) return *d;
    throw valorInvalido(FDef);
  }
  return Decimal::fromVariant(v);
}

// Unreadable text gives an invalid date here instead of the exception asInteger and asDecimal
// throw, so callers have to check isValid. asDateTime behaves the same way.
QDate Field::asDate() const {
  const QVariant v = value();
  if (!v.isValid() || v.isNull()) return {};
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
  if (v.typeId() == QMetaType::QString) return dataDeTexto(v.toString().trimmed());
  return v.toDate();
}

QDateTime Field::asDateTime() const {
  const QVariant v = value();
  if (!v.isValid() || v.isNull()) return {};
  if (v.typeId() == QMetaType::QDate) return v.toDate().startOfDay();
  if (v.typeId() == QMetaType::QString) return dataHoraDeTexto(v.toString().trimmed());
  return v.toDateTime();
}

// Text gets no format list here, unlike in asDate and asDateTime; it is left to QVariant's
// conversion.
QTime Field::asTime() const {
  const QVariant v = value();
  if (!v.isValid() || v.isNull()) return {};
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().time();
  return v.toTime();
}

// In a text field only "1", after trimming, is true; "true" or "2" read as false. In numeric
// fields anything but zero is true.
bool Field::asBoolean() const {
  const QVariant v = value();
  if (!v.isValid() || v.isNull()) return false;
  if (ehTexto(FDef.type)) return v.toString().trimmed() == QLatin1String("1");
  if (FDef.type == FieldType::Decimal) return !v.value<Decimal>().isZero();
  return v.toLongLong() != 0;
}

// Writes the forms asBoolean recognises: "1" or "0" in text fields, the numbers 1 or 0 elsewhere.
void Field::setAsBoolean(bool b) {
  setValue(ehTexto(FDef.type) ? QVariant(QString::fromLatin1(b ? "1" : "0")) : QVariant(b ? 1 : 0));
}

// The handler replaces the default text entirely. It can call asString for that default, but
// calling text would come back to the handler without end.
QString Field::text() const { return onGetText ? onGetText(*this) : asString(); }

// Entry point for typed text. A handler takes over completely, receives the text untrimmed and
// must store the value itself.
void Field::setText(const QString& text) {
  if (onSetText) {
    onSetText(*this, text);
    return;
  }
  const QString s = text.trimmed();
  if (FDef.type == FieldType::Decimal && !s.isEmpty()) {
    QString ambiguo;
    const auto d = Decimal::tryParseBr(s, &ambiguo);
    // tryParseBr may fill ambiguo with its own explanation; that message is preferred to the
    // general one.
    if (!d) throw ambiguo.isEmpty() ? valorInvalido(FDef) : EnField(FDef.name, ambiguo);
    setValue(d->toVariant());
    return;
  }
  // Blanks around the text are part of the value in a text field and are dropped for other types.
  setValue(ehTexto(FDef.type) ? text : s);
}

namespace detail {

// Returns exactly -1, 0 or 1. Nulls come before every value and equal one another, which gives
// sorting a consistent order. caseInsensitive matters only for the text types in the default
// branch.
int compararValores(const QVariant& a, const QVariant& b, FieldType t, bool caseInsensitive) {
  const bool na = !a.isValid() || a.isNull(), nb = !b.isValid() || b.isNull();
  if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
  // Needs only operator<, so one lambda serves all the types: two values are equal when neither is
  // less.
  auto cmp = [](const auto& x, const auto& y) { return x < y ? -1 : (y < x ? 1 : 0); };
  switch (t) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
      // Values kept in their own type compare without conversion: a sort or
      // a key search compares the same columns many times over.
      if (a.metaType() == QMetaType::fromType<int>() && b.metaType() == QMetaType::fromType<int>())
        return cmp(*static_cast<const int*>(a.constData()), *static_cast<const int*>(b.constData()));
      if (a.metaType() == QMetaType::fromType<qlonglong>() && b.metaType() == QMetaType::fromType<qlonglong>())
        return cmp(*static_cast<const qlonglong*>(a.constData()), *static_cast<const qlonglong*>(b.constData()));
      // Reached when the two sides hold different integer types, such as an int against a
      // qlonglong.
      return cmp(a.toLongLong(), b.toLongLong());
    case FieldType::Decimal:
      return cmp(Decimal::fromVariant(a), Decimal::fromVariant(b));
    case FieldType::Date:
      return cmp(a.toDate(), b.toDate());
    case FieldType::DateTime:
      return cmp(a.toDateTime(), b.toDateTime());
    case FieldType::Time:
      return cmp(a.toTime(), b.toTime());
    case FieldType::Blob:
      return cmp(a.toByteArray(), b.toByteArray());
    default: {
      const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
      // Two QStrings are compared in place, without the temporary copies toString would make.
      const int c = a.metaType() == QMetaType::fromType<QString>() && b.metaType() == QMetaType::fromType<QString>()
                        ? QString::compare(*static_cast<const QString*>(a.constData()),
                                           *static_cast<const QString*>(b.constData()), cs)
                        : QString::compare(a.toString(), b.toString(), cs);
      // QString::compare promises only the sign, so the result is reduced to -1, 0 or 1.
      return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
  }
}

// Two nulls count as equal and letter case counts as a difference. Locate relies on the first rule
// to find null rows.
bool valoresIguais(const QVariant& a, const QVariant& b, FieldType t) { return compararValores(a, b, t, false) == 0; }

}  // namespace detail
}  // namespace platform

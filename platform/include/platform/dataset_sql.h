#pragma once
// Dataset, its SQL side: what a provider uses to fill it from a query and to
// write its change log back, and opening and closing it; over the cursor and
// the fields it fills. A part of dataset.h, which includes it after the
// navigation: include that one.

namespace platform {

class DatasetSql : public DatasetNavegacao {
 public:
  // Opens with these rows as loaded (no change log); values are converted to
  // the fields' types.
  void load(const QList<FieldDef>& defs, const QList<QVariantList>& rows);
  // Adds one row as loaded to an open dataset (a provider streaming a query).
  void appendLoaded(const QVariantList& values);
  // Field definitions of a query's columns: NUMERIC/DECIMAL by the record's
  // precision and scale, integer kinds by their size, CHAR as FixedString,
  // text sizes from the byte lengths the driver reports (4 bytes a character
  // on a UTF8 connection). Take the record of the statement as written: a
  // column the database layer re-selects as text has lost its scale.
  static QList<FieldDef> fieldDefsFrom(const QSqlRecord& record, int bytesPorCaractere);
  // Appends every remaining row of an executed query as loaded; HighPrecision
  // text of numeric columns becomes Decimal, of integer columns an integer.
  void appendRows(QSqlQuery& query);

  // open() runs BeforeOpen, the loader when one is set (a provider fetching
  // the rows), then AfterOpen; without a loader it opens what is in memory.
  void setLoader(std::function<void(Dataset&)> loader) { FLoader = std::move(loader); }
  void open();
  void close();  // the rows and the change log are dropped

  // Change log.
  void setLogChanges(bool on) { FLogChanges = on; }
  int changeCount() const;
  void cancelUpdates();   // back to the values as loaded
  void mergeChangeLog();  // accept: as loaded := current
  void emptyDataSet();    // no rows, no log
  // Pending rows in the order they entered the log.
  std::vector<Delta> delta() const;

  // Whole data and change log, to go back to after a trial run.
  Instantaneo instantaneo() const;
  void restaurar(const Instantaneo& sp);

 protected:
  using DatasetNavegacao::DatasetNavegacao;
  DatasetSql() = default;
};

}  // namespace platform

#pragma once
// Dataset, its navigation: the cursor over the visible rows, their order, the
// searches, ranges and filters that choose them, bookmarks and second cursors;
// over the fields, which a search reads. A part of dataset.h, which includes
// it after the fields: include that one.

namespace platform {

class DatasetNavegacao : public DatasetCampos {
 public:
  // Navigation over the visible rows (index, range and filter applied).
  // Moving while editing posts first.
  void first();
  void last();
  void next();
  void prior();
  bool eof() const { return FEof; }
  bool bof() const { return FBof; }
  bool isEmpty() const { return recordCount() == 0; }
  int recordCount() const;
  int recNo() const;  // 1-based; 0 when empty or inserting
  void setRecNo(int n);

  // Index over one or more fields ("A;B"); empty for the natural order.
  void setIndexFieldNames(const QString& names);
  // Descending fields are named in `descending`; strings compare without case when asked.
  void setIndex(const QStringList& fields, const QStringList& descending, bool caseInsensitive);
  QString indexFieldNames() const { return FIndexFields.join(QLatin1Char(';')); }
  bool FindKey(const QVariantList& values);
  void FindNearest(const QVariantList& values);
  bool Locate(const QString& fields, const QVariantList& values, int options);
  // Visible rows limited to index keys between start and end (a prefix of the index).
  void SetRange(const QVariantList& start, const QVariantList& end);
  void CancelRange();

  // Filters apply while filtered() is on: the text and the predicate both.
  // The predicate reads the candidate row through the dataset's fields.
  void setFilter(const QString& text);  // throws platform::Error on a text it does not understand
  const QString& filter() const { return FFilterText; }
  void setOnFilterRecord(std::function<bool(const Dataset&)> pred);
  void setFiltered(bool on);
  bool filtered() const { return FFiltered; }

  Bookmark bookmark() const;  // 0 when there is no current row
  bool gotoBookmark(Bookmark b);
  bool bookmarkValid(Bookmark b) const;

  // Keep and return to the current row.
  void SetSavePoint();
  void RestoreSavePoint();

  // A second cursor over the same rows with its own position, index, filter,
  // range, events and listeners. Changes made through either are shared.
  std::unique_ptr<Dataset> cloneCursor();

 protected:
  using DatasetCampos::DatasetCampos;
  DatasetNavegacao() = default;
};

}  // namespace platform

#pragma once
// The data dictionary: named entries that give fields and parameters their
// label, list, formats, control and lookup. Libraries add theirs at load.
#include <platform/fields.h>

#include <QHash>
#include <QString>
#include <optional>

namespace platform {

struct DictEntry {
  QString name{};  // "DICDATA", "CODIGOESCRIT"
  QString label{};
  QString hint{};
  FieldType type = FieldType::String;
  int size = 0;
  int precision = 0;
  int scale = 0;
  QString pickList{};
  QString displayFormat{};
  QString editMask{};
  ControlKind control = ControlKind::Auto;
  std::optional<LinkDef> link{};
  QVariant rangeMin{};
  QVariant rangeMax{};
  QString rangeMessage{};
};

class DataDictionary {
 public:
  // The program's dictionary, seeded with the platform's common entries.
  static DataDictionary& current();

  // A later entry of a name replaces the earlier one.
  void add(DictEntry entry);
  void remove(const QString& name);
  const DictEntry* find(const QString& name) const;  // case ignored

  // The column with what it leaves empty taken from its entry (the column's
  // dictionary, else the entry named like the column).
  ColumnDef resolver(const ColumnDef& coluna) const;
  // Replaces each "#NAME#" of an entry by prefixo + label + sufixo; other
  // text stays as it is.
  QString SubstituirDic(const QString& texto, const QString& prefixo = {}, const QString& sufixo = {}) const;

 private:
  QHash<QString, DictEntry> FEntradas;
};

}  // namespace platform

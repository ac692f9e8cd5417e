#pragma once
// Field metadata of registers: the rows of a register's column table, and
// the headless screen state of each field that the widgets mirror.
#include <platform/dataset.h>
#include <platform/picklist.h>
#include <platform/signal.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace platform {

enum class ControlKind { Auto, Edit, Date, DateTime, Memo, Email, Check, Combo, Masked, Link, FileContent, History };

// A field that names a row of another register or lookup.
struct LinkDef {
  QString lookupClass{};       // "HiroDCServicoMunicipal"
  QString keyFields{};         // ";"-list: "CODIGOESCRIT;SERIENS"
  QString resultField{};       // the lookup's column copied into the last key field
  bool opensRegister = false;  // Ctrl+Enter opens the linked register on the key
  bool showDescription = false;
  // Extra condition of the lookup, from the record being edited; values go to binds.
  std::function<QString(const Dataset& registro, QVariantList& binds)> filter{};
};

// One row of a register's column table. Left empty, label, hint, formats,
// list, range and link come from the dictionary entry; what the row sets wins.
struct ColumnDef {
  QString name{};
  FieldType type = FieldType::String;
  int size = 0;
  int precision = 0;
  int scale = 0;
  QString label{};
  QString hint{};
  QString dictionary{};
  bool required = false;
  QVariant defaultValue{};
  bool readOnly = false;  // the control cannot be typed in
  bool enabled = true;    // "disabled" in the tables
  bool visible = true;
  QString displayFormat{};  // "#,##0.00", "dd/MM/yyyy hh:mm"
  QString editMask{};
  QString pickList{};  // "Aberto=1;Parcial=2"
  ControlKind control = ControlKind::Auto;
  std::optional<LinkDef> link{};
  QVariant rangeMin{};
  QVariant rangeMax{};
  QString rangeMessage{};  // "Código do cliente inválido!"
  int maxLength = 0;
  QString validChars{};
  QString groupCaption{};
  bool autoIncrement = false;
  bool inTable = true;   // false: joined and lookup columns
  bool inInsert = true;  // false: "only sent in updates"
  bool encrypted = false;
  bool notImported = false;
  // Another column of the row that this one may not come before (a leaving
  // date and its start date): refused naming this field.
  QString notBefore{};

  FieldDef fieldDef() const;
};

// A field's state on the screen, headless: the widgets mirror it.
class FieldScreen : public FieldExtension {
 public:
  explicit FieldScreen(ColumnDef coluna);

  const ColumnDef& coluna() const { return FColuna; }
  const QList<PickItem>& itens() const { return FItens; }

  bool enabled() const { return FEnabled; }
  bool required() const { return FRequired; }
  bool visible() const { return FVisible; }
  bool readOnly() const { return FReadOnly; }
  const QString& validChars() const { return FValidChars; }
  int maxLength() const { return FMaxLength; }
  // The format a control shows the value with; the column's until changed.
  const QString& displayFormat() const { return FDisplayFormat; }
  void setDisplayFormat(const QString& v);
  // The mask a control types the value through; the column's until changed
  // (a state registration takes its state's).
  const QString& editMask() const { return FEditMask; }
  void setEditMask(const QString& v);
  void setEnabled(bool v);
  void setRequired(bool v);
  void setVisible(bool v);
  void setReadOnly(bool v);
  void setValidChars(const QString& v);
  void setMaxLength(int v);

  // The pick list caption of a value, or the value's text.
  QString legenda(const QVariant& valor) const;
  bool valorNaLista(const QVariant& valor) const;

  Signal<> changed;

 private:
  ColumnDef FColuna;
  QList<PickItem> FItens;
  bool FEnabled, FRequired, FVisible, FReadOnly;
  QString FValidChars;
  int FMaxLength;
  QString FDisplayFormat;
  QString FEditMask;
};

// The screen state of a field; throws when the field has none (not a register's).
FieldScreen& Tela(const Field& f);

// The case an edit mask gives the letters typed into it: ">" upper, "<"
// lower; a mask that mixes both, or has neither, leaves them as typed.
QString TextoNaCaixaDaMascara(const QString& mascara, const QString& texto);
// A text set into a field as the screen sets what is typed or pasted into
// it, and as an import sets a file's value: the mask's case, then the field's
// own set-text rule (Field::setText). Every path that sets a field from text
// goes through here, so the rule holds on each.
void DefinirTextoCampo(Field& campo, const QString& texto);

}  // namespace platform

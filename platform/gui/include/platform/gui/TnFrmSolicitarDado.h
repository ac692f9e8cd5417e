#pragma once
// The value prompt of a dictionary entry: the entry's own control (a date
// editor, a decimal editor, a list, a check, a code with its lookup button,
// or codes and ranges for an entry of codes) and the answer as text: dates
// dd/mm/aaaa, decimals with a comma, a list's value, "1;3;5-7" for codes.
#include <QDialog>
#include <QString>

class QLabel;

namespace platform {

struct DictEntry;

class TnFrmSolicitarDado : public QDialog {
  Q_OBJECT
 public:
  TnFrmSolicitarDado(const QString& dictionaryField, const QString& caption, const QString& def,
                     QWidget* parent = nullptr);

  // The entry's control; for a code with a lookup, the box of text and button.
  QWidget* editor() const { return FEditor; }
  QWidget* foco() const { return FFoco; }
  QLabel* lblErro() const { return FErro; }
  // Codes and ranges are accepted, not only one value.
  bool multipla() const { return FMultipla; }
  QString Valor() const;

  void accept() override;

 private:
  enum class Tipo { Texto, Data, Decimal, Lista, Check, Codigos };
  void CriarEditor(const DictEntry* entrada, const QString& def);
  // Why the answer cannot be taken; empty when it can.
  QString Recusa() const;

  Tipo FTipo = Tipo::Texto;
  bool FMultipla = false;
  QString FFormatoData = QStringLiteral("dd/MM/yyyy");
  QWidget* FEditor = nullptr;
  QWidget* FFoco = nullptr;
  QLabel* FErro = nullptr;
};

}  // namespace platform

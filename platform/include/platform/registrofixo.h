#pragma once
// The one writer and reader of fixed-width records (bank files, text batches
// for upload): a record is a table of rows in position order, each stating
// where its field starts, how wide it is and how its value fills it. The
// writer checks that each row starts where the previous one ended and that
// the record has its exact length; a value that does not fit is reported,
// never written shifted, since every later field would move.
#include <platform/decimal.h>

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <variant>

namespace platform::registro {

enum class Ajuste {
  ZerosEsquerda,    // right-aligned, "0" on the left; longer: a problem
  BrancosEsquerda,  // right-aligned, blanks on the left; longer: a problem
  BrancosDireita,   // left-aligned, blanks on the right; longer: cut
  Exato,            // exactly the width, or a problem
  Livre,            // the record's last field: cut at the width, never filled
  // The kinds of the bank files.
  Numero,        // N: blanks trimmed, right-aligned, "0" on the left; longer: a problem, its rightmost kept
  Texto,         // A: left-aligned, blanks on the right; longer: cut
  TextoInteiro,  // A that must fit: longer is a problem
  TextoDireita,  // right-aligned, blanks on the left; longer: its rightmost characters
  DataCurta,     // D: a date as ddmmyy, zeros for none
  DataLonga,     // D: a date as ddmmyyyy, zeros for none
  Centavos,      // V: a value in cents, half away from zero; negative (written as zeros) or longer: a problem
};

// A field's value: a text, a whole number, a date or an exact value.
class Valor {
 public:
  Valor() = default;
  Valor(const QString& t) : FValor(t) {}
  Valor(const char* t) : FValor(QString::fromUtf8(t)) {}
  Valor(int v) : FValor(QString::number(v)) {}
  Valor(qint64 v) : FValor(QString::number(v)) {}
  Valor(const QDate& d) : FValor(d) {}
  Valor(const Decimal& v) : FValor(v) {}

  // The text of a text or a number; a date as yyyyMMdd, a value in its canonical text.
  QString Texto() const;
  QDate Data() const;
  Decimal Quantia() const;

 private:
  std::variant<QString, QDate, Decimal> FValor;
};

// A row of a table whose values come apart, in table order (the upload
// batches): `numero` names the field in a problem.
struct CampoFixo {
  int numero;
  int inicio;  // 1-based position in the record
  int largura;
  Ajuste ajuste;
};

// A row with its value (the bank files): `nome` names the field in a problem.
struct Campo {
  int inicio;  // 1-based position in the record
  int largura;
  Ajuste ajuste;
  Valor valor;
  const char* nome = "";
};

// What was wrong with a record: a fault of its table (a row out of place, a
// length other than the record's), and the rows whose values do not fit.
struct Problemas {
  QString leiaute;
  QList<qsizetype> naoCabem;
  QList<Campo> linhasQueNaoCabem;  // those rows, as they were built
};

// The record of these fields and values (one per field, in table order);
// `problemas` gets a line for each value that does not fit and for a table
// whose positions do not follow each other.
QString MontarRegistro(const QList<CampoFixo>& campos, const QStringList& valores, QStringList& problemas);

// The record of these rows, `tamanho` characters long (0: whatever the rows add up to).
QString MontarRegistro(const QList<Campo>& campos, int tamanho, Problemas& problemas);

// Tests: each record's rows pass through `f` before they are built (none: as they are).
void ObservarRegistros(std::function<void(QList<Campo>&)> f);

// The refusal of a row whose value does not fit its field: what the record
// is for (the title), the field by its name and positions, and the value.
QString NaoCabe(const Campo& c, const QString& contexto);

// A standard table with a layout's own rows in place of some of its rows:
// each run of `trocas` that follows on without a gap takes the place of the
// base rows of exactly its span. A run that starts or ends inside a base row,
// or runs past the table, is the layout's fault: `problema` names it and the
// base comes back as it was.
QList<Campo> Substituir(const QList<Campo>& base, const QList<Campo>& trocas, QString& problema);

// The fields of a record read back: each its positions of the line, as they stand.
QStringList LerRegistro(const QList<CampoFixo>& campos, const QString& linha);

// The length of a record of that table.
int TamanhoRegistro(const QList<CampoFixo>& campos);

}  // namespace platform::registro

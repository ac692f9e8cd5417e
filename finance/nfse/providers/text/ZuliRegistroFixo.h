#pragma once
// Fixed-width records of the text batches for upload, as a table of
// positions: each field states where it starts, how wide it is and how its
// value fills it. A value that does not fit is the RPS's problem, never
// written shifted: every later field would move.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <platform/decimal.h>

namespace zuli::nfse::texto {

enum class Ajuste {
  ZerosEsquerda,    // right-aligned, "0" on the left; longer: a problem
  BrancosEsquerda,  // right-aligned, blanks on the left; longer: a problem
  BrancosDireita,   // left-aligned, blanks on the right; longer: cut
  Exato,            // exactly the width, or a problem
  Livre,            // the record's last field: cut at the width, never filled
};

struct CampoFixo {
  int numero;
  int inicio;  // 1-based position in the record
  int largura;
  Ajuste ajuste;
};

// The record of these fields and values (one per field, in table order);
// `problemas` gets a line for each value that does not fit and for a table
// whose positions do not follow each other.
QString MontarRegistro(const QList<CampoFixo>& campos, const QStringList& valores, QStringList& problemas);

// The value rounded to `casas` decimals, in digits with the decimals implied.
QString ValorImplicito(const platform::Decimal& valor, int casas);
// The digits of the text alone.
QString Digitos(const QString& texto);
// A date as "yyyyMMdd".
QString DataAmd(const QDate& data);
// The first `largura` characters, line breaks as blanks, trimmed.
QString TextoCortado(const QString& texto, int largura);

// The fields of a record read back: each its positions of the line, as they stand.
QStringList LerRegistro(const QList<CampoFixo>& campos, const QString& linha);

// The length of a record of that table.
int TamanhoRegistro(const QList<CampoFixo>& campos);

}  // namespace zuli::nfse::texto

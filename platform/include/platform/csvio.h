#pragma once
// A register's rows from and to CSV files, as --import and --export run them.
#include <QString>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QTextStream>

#include <platform/dataset.h>
#include <platform/decimal.h>

namespace platform {

struct ResultadoImportacao {
  int gravados = 0;
  int recusados = 0;
};

// A module whose file rows are not one register row each: it takes the whole
// file (the header checked as a CSV's, with `colunas` its only allowed
// columns) and says what it wrote and refused, messages to `err`.
class TnImportadorArquivo {
 public:
  virtual ~TnImportadorArquivo() = default;
  virtual QStringList ColunasImportacao() const = 0;
  virtual ResultadoImportacao ImportarArquivo(const QStringList& cabecalho,
                                              const QList<QPair<int, QStringList>>& linhas, QTextStream& err) = 0;
};

// A file's decimal for a field: read as the office writes it, and refused
// (EnField naming the field and the value) when it is not a number or has
// more decimal places than the field holds, never rounded.
Decimal DecimalDoArquivo(const FieldDef& campo, const QString& texto);

// A text value as a CSV cell a spreadsheet shows and never runs: one that
// begins with '=', '+', '-', '@', a tab or a carriage return (or with the
// apostrophe itself) goes out behind one apostrophe. Numbers, dates and
// other typed values are written as they are ("-12,50" stays a number).
QString CelulaDeTextoCsv(const QString& valor);
// The value of a text cell: the apostrophe CelulaDeTextoCsv puts is taken
// off; any other cell is the value as it stands.
QString TextoDaCelulaCsv(const QString& celula);

// Reads the whole file and checks its structure (raising EUsoInvalido, with
// nothing written), then posts each row through the register in import mode,
// all in one transaction with a savepoint per row. Refused rows, warnings and
// progress go to `err`. `resposta` answers the questions rows ask.
ResultadoImportacao ImportarCsv(const QString& classe, const QString& arquivo, const QString& resposta,
                                QTextStream& err);
// Every row the register's table holds (or those matching COLUNA=VALOR
// conditions), every column but enciphered ones and blobs; UTF-8 behind its
// byte-order mark.
void ExportarCsv(const QString& classe, const QStringList& condicoes, QTextStream& out);
// A dataset's rows as --export writes them: the byte-order mark, a header of
// the field names, then one line a row, ';'-separated, CR LF, decimals with a comma.
void EscreverCsv(Dataset& ds, QTextStream& out);

}  // namespace platform

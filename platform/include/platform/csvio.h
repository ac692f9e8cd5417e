#pragma once
// A register's rows from and to CSV files, as --import and --export run them.
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace platform {

struct ResultadoImportacao {
  int gravados = 0;
  int recusados = 0;
};

// Reads the whole file and checks its structure (raising EUsoInvalido, with
// nothing written), then posts each row through the register in import mode,
// all in one transaction with a savepoint per row. Refused rows, warnings and
// progress go to `err`. `resposta` answers the questions rows ask.
ResultadoImportacao ImportarCsv(const QString& classe, const QString& arquivo, const QString& resposta,
                                QTextStream& err);
// Every row the register's table holds (or those matching COLUNA=VALOR
// conditions), every column but enciphered ones and blobs.
void ExportarCsv(const QString& classe, const QStringList& condicoes, QTextStream& out);

}  // namespace platform

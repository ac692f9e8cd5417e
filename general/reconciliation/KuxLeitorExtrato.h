#pragma once
// Readers of the bank statement files the reconciliation loads: OFC, OFX in
// both forms (SGML headers and XML) and the CNAB 240 statement layout
// (FEBRABAN, segment E) of each bank. A file is read whole or refused: the
// error names the line and nothing is returned.
#include <platform/decimal.h>

#include <QByteArray>
#include <QDate>
#include <QString>
#include <vector>

namespace kux::extrato {

// The kinds of the "Tipo Arquivo" combo, 1 to 11; 7 and 8 (CNAB 200) are
// not offered nor read.
enum TipoArquivo : int {
  taOFC = 1,
  taOFX = 2,
  taSicredi240 = 3,
  taBanrisul240 = 4,
  taBradesco240 = 5,
  taBesc240 = 6,
  taBradesco200 = 7,
  taItau200 = 8,
  taItau240 = 9,
  taHSBC240 = 10,
  taCEF240 = 11,
};

// "OFC=1;OFX=2;748 Sicredi - CNAB 240=3;..." as the combo shows it.
QString ValoresTipoArquivo();
// The caption of a kind ("341 Itaú - CNAB 240"); empty for an unknown one.
QString NomeTipoArquivo(int tipo);

struct LinhaLida {
  int linha = 0;  // line of the file where the movement starts
  QDate data;
  int tipoMov = 0;          // 1 a debit on the statement (money out), -1 a credit
  platform::Decimal valor;  // always positive
  QString descricao;
  QString documento;
  QString fitid;  // the bank's own identity (OFX/OFC), empty otherwise
};

// Throws platform::Error with a Portuguese text naming the line or the kind.
std::vector<LinhaLida> LerExtrato(int tipo, const QByteArray& conteudo);

}  // namespace kux::extrato

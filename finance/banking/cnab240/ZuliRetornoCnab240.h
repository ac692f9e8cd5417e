#pragma once
// The CNAB 240 return, read whole before anything is settled: the file header
// (record type "0", the bank's code), then the T/U pairs of the batch, each
// U belonging to the T read just before it. A layout states where its title
// number, fee, interest and date lie; a bad record refuses the file, naming it.
#include "ZuliRetorno.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

namespace zuli::cnab240 {

// "ddmmyyyy"; "00000000" or blanks give an invalid date, no such day refuses the file.
QDate DataRetorno(const QString& linha, int de, int numeroLinha);

struct LeiauteRetorno {
  QStringList bancos;  // the codes the header may carry at 1-3
  // Told the file header once it is accepted, before any pair is read.
  std::function<void(const QString& cabecalho)> cabecalho;
  // The title number of a T, as digits; refuses (EArquivoRetorno) a bad one.
  std::function<QString(const QString& t, int linha)> nossoNumero;
  int tarifaDe = 199;    // T, 15 digits; 0 when the bank sends none
  bool jurosU = true;    // U 18-32, the interest and fine the payer paid
  bool outrosU = false;  // U 108-122, further charges (SICOOB)
  int dataDe = 138;      // U, "ddmmyyyy"
  // The movement codes that are a settlement; every other is listed, not settled.
  QSet<QString> liquidacoes{QStringLiteral("06"), QStringLiteral("17")};
};

struct LeituraTU {
  QString cabecalho;
  int banco = 0;
  struct Par {
    QString t, u;
    int linhaT = 0, linhaU = 0;
  };
  QList<Par> pares;
  QList<retorno::TituloRetorno> titulos;  // one per pair, in the file's order
};

// The title number at `de`-`ate` as digits without leading zeros (blanks
// around it dropped, and its check digit when `semDigitoFinal`); refuses,
// naming the line and the field, anything else.
QString NumeroDoTitulo(const QString& registro, int de, int ate, int linha, const QString& nome,
                       bool semDigitoFinal = false);

// The cash account of `bancos` that the file header names (the agency's five
// digits from `deAgencia`, the account's twelve from `deConta`): a file's
// titles are looked for on its account alone. A file whose account the office
// lacks is refused, naming the bank, agency and account; one without titles
// names none.
QList<int> ContaDoCabecalho(const LeituraTU& leitura, const QList<int>& bancos, int deAgencia = 53, int deConta = 59);

// Reads and checks the whole file; "Arquivo Inválido!" for another bank's
// file or one that is not a CNAB 240 return.
LeituraTU LerTU(const QString& caminho, const LeiauteRetorno& leiaute);

}  // namespace zuli::cnab240

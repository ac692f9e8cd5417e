#pragma once
// Reading a bank's return, for every layout: the layout reads and checks the
// whole file into titles (a bad line refuses the file, naming it, before
// anything is settled); Liquidar then matches each title to its receivable by
// title number and settles it by one rule. The outcome of every title stays
// with the run's rows for the return report.
#include "ZuliRemessaDados.h"

#include <platform/dataset.h>
#include <platform/decimal.h>
#include <platform/error.h>

#include <QDate>
#include <QList>
#include <QObject>
#include <QStringList>

namespace zuli::retorno {

// A file refused whole; the text names the line (and the field).
class EArquivoRetorno : public platform::Error {
 public:
  EArquivoRetorno(int linha, const QString& motivo);
  int Linha() const { return FLinha; }

 private:
  int FLinha;
};

// One title of the file, as the layout read it.
struct TituloRetorno {
  int linha = 0;
  QString nossoNumero;     // digits, leading zeros dropped
  QString ocorrencia;      // the bank's occurrence code
  bool liquidacao = true;  // false: listed with `motivo`, nothing settled
  QString motivo;
  platform::Decimal valorPago;  // what the payer paid, as the file gives it
  platform::Decimal juros, multa, desconto, tarifa;
  QDate dataPagamento;  // invalid when the file has none
  QString pagador;
  int caixaConta = 0;  // where the layout names the title's own account; 0: the file's
};

// The largest return read (16 MiB, some 40,000 titles of CNAB 400): a larger
// file is refused before it is read, so a run's memory stays bounded.
inline constexpr qint64 TamanhoMaximoRetorno = qint64(16) * 1024 * 1024;
// The file's lines, every one `tamanho` characters long (0: any). Lines may
// end in CR LF, LF or CR; the last may have no end. Bytes are Windows-1252.
// Only a regular file of at most TamanhoMaximoRetorno bytes is read.
QStringList LerLinhas(const QString& caminho, int tamanho);

// Fields by their 1-based, inclusive positions.
QString Campo(const QString& linha, int de, int ate);
// Digits only (blanks count as zeros); anything else refuses the file.
qint64 Numero(const QString& linha, int de, int ate, int numeroLinha, const QString& nome);
// A title number whose last character is the check digit its remittance
// added (a digit or a letter, as Bradesco's "P"): the number without it, as
// digits without leading zeros; blanks around it are dropped, anything else refuses.
QString NumeroSemDigito(const QString& linha, int de, int ate, int numeroLinha, const QString& nome);
// Cents as digits.
platform::Decimal Valor(const QString& linha, int de, int ate, int numeroLinha, const QString& nome);
// "ddmmyy"; "000000" or blanks give an invalid date (the file has none);
// anything else that is no day ("310226", letters) refuses the file.
QDate Data(const QString& linha, int de, int ate, int numeroLinha);
// The same check for a date field already cut out ("ddmmyy" or "ddmmyyyy").
QDate DataDoCampo(const QString& campo, int de, int ate, int numeroLinha);

// What the settlement receives of one title.
struct Partes {
  platform::Decimal recebido, juros, multa, desconto, tarifa;
};
// The one rule: the paid value as the file gives it, the discount apart;
// what goes beyond the title's value (less the discount) is the file's fine
// and then interest. A shortfall is left open (no discount invented).
Partes Repartir(const platform::Decimal& valorTitulo, const TituloRetorno& t, bool importarTarifa);

struct Configuracao {
  QString codigoEscrit;  // office filter ("1;3-5"), empty for all
  QDate dataBaixa;       // when valid, the date of every receipt
  bool importarTarifa = false;
  QList<int> caixasConta;  // the cash accounts whose receivables the file settles; empty: any
};

// Matches, settles through TZuliDMRemessa::InserirCtRecebida and records
// each title's outcome. Rows of titles not settled are kept with status 3.
// A title is looked for among the receivables of the file's cash accounts;
// only a file that names none is looked up over the office.
void Liquidar(zuli::remessa::TnDestinoRem& destino, const QList<TituloRetorno>& titulos, const Configuracao& cfg);

// What a layout that reads returns adds to its TnDestinoRem: it reads and
// checks the whole file (LerArquivo); Ler then settles what it read.
class TnLeitorRetorno {
 public:
  virtual ~TnLeitorRetorno() = default;
  struct Leitura {
    QList<TituloRetorno> titulos;
    QList<int> caixasConta;  // the file's cash accounts, found by the layout
  };
  // Refuses a bad file (EArquivoRetorno names the line) or one of another bank.
  virtual Leitura LerArquivo(const QString& caminho, const QString& tipoCobranca) = 0;

  bool ImportarTarifa = false;
  int ContCharConvenio = 0;

 protected:
  void LerELiquidar(zuli::remessa::TnDestinoRem& destino, const QString& codigoEscrit, const QString& caminho,
                    const QString& tipoCobranca, const QDate& dataBaixa);
};

// A layout class that reads returns: Ler goes through the one road.
template <class Base>
class ComRetorno : public Base, public TnLeitorRetorno {
 public:
  void Ler(const QString& codigoEscrit, const QString& caminho, const QString& tipoCobranca,
           const QDate& dataBaixa) override {
    LerELiquidar(*this, codigoEscrit, caminho, tipoCobranca, dataBaixa);
  }
};

// The outcome of every title of a run, one row each, owned by the run's
// TZuliDMRemessa (so the report reaches it through the run's reference).
class ResultadoRetorno : public QObject {
  Q_OBJECT
 public:
  explicit ResultadoRetorno(QObject* parent);
  // "Resultado" of a row: posted, a settlement that could not be posted, or
  // a line of the file that is no settlement (an entry confirmed and the like).
  enum { Baixado = 0, NaoBaixado = 1, Informativo = 2 };
  platform::Dataset Linhas;
  int Baixados() const;
  int NaoBaixados() const;
  static ResultadoRetorno* De(const TZuliDMRemessa& dados);
  static ResultadoRetorno& Garantir(TZuliDMRemessa& dados);
};

}  // namespace zuli::retorno

#pragma once
// The DARF slips of the federal taxes withheld on invoices: the debts the
// origins read from the invoices' withheld-tax rows, and the driver that
// emits the marked ones. The barcode itself is the federal program's: the
// driver shipped writes the form's fields 01 to 09 as PDF.
#include <platform/dataset.h>
#include <platform/decimal.h>

#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace platform {
class TnpqPowerParam;
}

// One debt of the form: 01 name and telephone, 02 period of assessment,
// 03 taxpayer registration, 04 revenue code, 05 reference, 06 due date,
// 07 principal, 08 fine, 09 interest.
struct TnDadosSicalc {
  int Sequencia = 0;
  int CodigoEscrit = 0;
  QString Nome, Telefone;
  QDate PeriodoApuracao;
  QString InscricaoFederal;
  int CodigoReceita = 0;
  int Variacao = 0;
  QString Referencia;
  QDate Vencimento;
  platform::Decimal Principal, Multa, Juro;
  QDate DataInicial;
  QString OBS;
  int TipoPeriodo = 0;
  QDate DataBase;
  platform::Decimal Total() const { return Principal + Multa + Juro; }
};

// The debts of one kind of withheld tax in the period, offices and clients of
// the parameters: one per office, client, tax code and variation, and month.
// Columns: CODIGOESCRIT, CODIGOCLIENTE, VALOR1NOME, VALOR1TELEFONE, VALOR2,
// VALOR3, VALOR4, VARIACAOIMPOSTO, VALOR5, VALOR7, VALOR8, VALOR9,
// DATAVENCIMENTO, DATAEMISSAO, TEXTOCOMPL1; ordered by office, client, month, tax.
// The fine (VALOR8) is that of a payment on the clock's day; the interest
// (VALOR9) is 0, the system holding no SELIC rates.
class TnOrigemDarf {
 public:
  virtual ~TnOrigemDarf() = default;
  void Gerar(const platform::TnpqPowerParam& params);
  platform::Dataset Debitos;

 protected:
  // The invoice tax kinds (SERVICONOTAIMPOSTO.TIPOIMPOSTO) of the origin.
  virtual QList<int> Tipos() const = 0;
};
class TnOrigemDarfIRRF : public TnOrigemDarf {
  QList<int> Tipos() const override { return {3}; }
};
class TnOrigemDarfPISCOFINSCSLL : public TnOrigemDarf {
  QList<int> Tipos() const override { return {4, 5, 6, 7}; }
};

// The due date of a withheld federal tax of `apuracao`'s month: the 20th of
// the next month, brought back to the last working day before it.
QDate VencimentoDarf(const QDate& apuracao);

// The federal late-payment fine of a debt due on `vencimento` paid on
// `pagamento`: 0,33 % of the principal for each day from the day after the due
// date to the payment, at most 20 %; none when paid on time. In cents.
platform::Decimal MultaMoraDarf(const platform::Decimal& principal, const QDate& vencimento, const QDate& pagamento);

// Emits the debts added, on `impressora` (empty: as PDF into the report
// folder). Gives the file written, empty when printed. Raises platform::Error.
class TnSicalc {
 public:
  virtual ~TnSicalc() = default;
  // Raises platform::Error for a debt it cannot emit.
  virtual void AddDebito(const TnDadosSicalc& debito) = 0;
  virtual QString Executar(const QString& impressora) = 0;

  // The driver the emission uses; tests put a recording one here.
  static std::function<std::unique_ptr<TnSicalc>()> Fabrica;
};

// The shipped driver: one page per debt with the form's fields, as PDF.
class TnSicalcPdf : public TnSicalc {
 public:
  void AddDebito(const TnDadosSicalc& debito) override;
  QString Executar(const QString& impressora) override;

 private:
  std::vector<TnDadosSicalc> FDebitos;
};

// "name=index;..." of the printers offered: PDF printers left out.
QString ListaImpressorasDarf(const QStringList& impressoras);

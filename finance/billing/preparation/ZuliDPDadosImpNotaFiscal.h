#pragma once
// The data source of the printed invoice and receipt: the office, the invoice
// headers with their first receivable, the controlled taxes and the items; or
// a client's previous open balance; or what one invoice has received so far.
// Reads only. The datasets stay with the process for the report to print.
#include <platform/dataset.h>
#include <platform/decimal.h>
#include <platform/process.h>

#include <QDate>
#include <memory>
#include <optional>
#include <vector>

namespace zuli::impressao {

// The columns of the in-memory datasets, which the process opens and the
// invoice print reads.
QList<platform::FieldDef> CamposSaldoAnterior();         // SaldoAnterior
QList<platform::FieldDef> CamposSaldoAnteriorPorNota();  // SaldoPorNota's
QList<platform::FieldDef> CamposRecParcial();            // valor

// What is still open of one earlier invoice of the client.
struct SaldoPorNota {
  std::optional<QString> serie;
  std::optional<qint64> numero;
  std::optional<QDate> vencimento;  // the column is named DataEmissao
  platform::Decimal valor;
  std::optional<int> caixaConta;
  static const platform::FieldMapper<SaldoPorNota>& MapearFields();
};

}  // namespace zuli::impressao

class TZuliDPDadosImpNotaFiscal : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  explicit TZuliDPDadosImpNotaFiscal(QObject* parent = nullptr);

  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void Executar() override;

  // The invoices the parameters select, in batches of at most `tamanho`, each
  // of one series; pLoteSerie, pLoteInicial and pLoteFinal then read one.
  struct LoteNotas {
    QString serie;
    qint64 inicial = 0, final = 0;
  };
  std::vector<LoteNotas> LotesDeNotas(int tamanho);

  // Null until the invoice-data mode opened them.
  platform::Dataset* sdsDadosEscrit() const { return FDadosEscrit.get(); }
  platform::Dataset* cdsServico() const { return FServico.get(); }
  platform::Dataset* cdsImposto() const { return FImposto.get(); }
  platform::Dataset* cdsItemsNota() const { return FItemsNota.get(); }
  platform::Dataset& cdsSaldoAnterior() { return FSaldoAnterior; }
  platform::Dataset& cdsSaldoAnteriorPorNota() { return FSaldoAnteriorPorNota; }
  platform::Dataset& cdsRecParcial() { return FRecParcial; }

 private:
  struct Leitura;
  Leitura Ler();
  static void SelecaoNotas(const Leitura& p, QString& condicao, QVariantList& binds);
  void ExecutarDadosNota(const Leitura& p);
  void ExecutarSaldoAnterior(const Leitura& p);
  void ExecutarRecParcial(const Leitura& p);
  void AvancarProgresso(const Leitura& p);

  std::unique_ptr<platform::Dataset> FDadosEscrit, FServico, FImposto, FItemsNota;
  QString FSqlEscrit, FSqlServico, FSqlImposto, FSqlItems;
  platform::Dataset FSaldoAnterior, FSaldoAnteriorPorNota, FRecParcial;
  int FPassoProgresso = 0;
};

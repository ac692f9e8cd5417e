#pragma once
// The billing run: one office, one emission date and one series; the period's
// fixed services, the balance-sheet fee and the unbilled variable services
// become invoices in memory, written in one transaction by an interactive run.
// The work is done by the steps of ZuliContextoFaturamento.h over one context.
#include <platform/dataset.h>
#include <platform/decimal.h>
#include <platform/msgtree.h>
#include <platform/process.h>
#include <platform/reports.h>

#include "ZuliContextoFaturamento.h"

#include <QDate>
#include <QString>
#include <memory>

class TZuliDPGerarNotaFiscal : public platform::TnDMPowerParam {
  Q_OBJECT
  // Declared first: the dataset references below name its members.
  ZuliGerarNotaFiscal::Conjuntos FConjuntos;

 public:
  TZuliDPGerarNotaFiscal();
  ~TZuliDPGerarNotaFiscal() override;

  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void Executar() override;
  void Refresh() override;

  // The parameter form's events.
  void npqPowerParamParamChange(platform::TnpqParamItem& item) override;
  void npqPowerParamParamExit(platform::TnpqParamItem& item) override;
  void npqPowerParamParamEnter(platform::TnpqParamItem& item) override;
  void ClicarObserv(platform::TnpqParamItem& item);
  void SugerirNumeroInicial();
  static QString PegarNomeMes(int mes);

  // Approximate-tax texts of the transparency law.
  static QString MontarTextoTributos(const platform::Decimal& valor, const platform::Decimal& aliquota,
                                     const QString& fonte);
  static QString MontarMensagemSemAliquota(int codigoIbpt, const QString& descricao);

  // In-memory datasets: built by the run, read by a calling report.
  platform::Dataset& cdsServicoNota = FConjuntos.servicoNota;
  platform::Dataset& cdsServicoNotaItem = FConjuntos.servicoNotaItem;
  platform::Dataset& cdsServicoVariavel = FConjuntos.servicoVariavel;
  platform::Dataset& cdsTmpExcecaoIRRF = FConjuntos.excecaoIrrf;
  platform::Dataset& cdsTmpExcecaoINSS = FConjuntos.excecaoInss;
  platform::Dataset& cdsTmpExcecaoISS = FConjuntos.excecaoIss;
  platform::Dataset& cdsMatrizFilial = FConjuntos.matrizFilial;
  platform::Dataset& cdsBasePCC = FConjuntos.basePcc;
  platform::Dataset& cdsBaseIRRF = FConjuntos.baseIrrf;
  platform::Dataset& cdsBasePCCInf = FConjuntos.basePccInf;
  platform::Dataset& cdsBaseIRRFInf = FConjuntos.baseIrrfInf;
  platform::Dataset& cdsServicoNotaComplem = FConjuntos.servicoNotaComplem;
  platform::Dataset& cdsServicoFixoFaturado = FConjuntos.servicoFixoFaturado;

  // Invoices written by the last interactive run.
  int QuantidadeNotasGravadas() const { return FQtdadeNotasGravadas; }
  // Clients billed at a time by an interactive run.
  void SetClientesPorLote(int clientes) { FClientesPorLote = clientes; }

 private:
  int FQtdadeNotasGravadas = 0;
  int FClientesPorLote = 1500;
  // Proposal of the first invoice number.
  QString FSeriePropostaNumero;
  int FNumeroProposto = 1;

  void DepoisConfigurar();
  void EscolherRelatorio(const ZuliGerarNotaFiscal::ContextoFaturamento& ctx);
  void DefinirParametroRelatorio(platform::TnDMPowerParam& relatorio);
};

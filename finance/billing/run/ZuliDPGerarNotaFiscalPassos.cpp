// Steps of the billing run that build and write the invoices.
#include "ZuliDPGerarNotaFiscal.h"

using namespace platform;

void TZuliDPGerarNotaFiscal::AtualizarItensServicoVariavel() { GetProgresso().IncProgressoTotal(); }

void TZuliDPGerarNotaFiscal::GravarNotasFiscais() {
  GetProgresso().IncProgressoTotal();
  // The writing of invoices and receivables (and the accounting hand-off
  // after it, GerarIntegracaoContabil) comes with the invoice tables' writer:
  // until then an interactive run writes nothing and reports 0 invoices.
  FQtdadeNotasGravadas = 0;
}

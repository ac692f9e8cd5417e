// Steps of the billing run that build and write the invoices.
#include "ZuliDPGerarNotaFiscal.h"

using namespace platform;

void TZuliDPGerarNotaFiscal::CalcularBasesImpostos() { GetProgresso().IncProgressoTotal(); }

void TZuliDPGerarNotaFiscal::CalcularValoresImpostos() { GetProgresso().IncProgressoTotal(); }

void TZuliDPGerarNotaFiscal::AtualizarItensServicoVariavel() { GetProgresso().IncProgressoTotal(); }

void TZuliDPGerarNotaFiscal::GravarNotasFiscais() {
  GetProgresso().IncProgressoTotal();
  // Nothing is written without invoices; the accounting follows the writing.
  if (cdsServicoNota.isEmpty()) return;
  GerarIntegracaoContabil();
}

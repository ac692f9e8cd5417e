#pragma once
// The print of the ledger ("Razão de Contas Contábeis"): the query's own
// dataset, under DadosRelatorioRazao in the request, painted page by page.
#include <platform/reports.h>

class QPagedPaintDevice;

namespace kux {

extern const QString NomeRelatorioRazao;
extern const QString DadosRelatorioRazao;

void DesenharRazao(const platform::ReportRequest& pedido, QPagedPaintDevice& device);

}  // namespace kux

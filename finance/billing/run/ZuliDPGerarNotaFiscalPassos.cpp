// The step of the billing run that marks the billed variable services.
#include "ZuliContextoFaturamento.h"
#include "ZuliItensServicoVariavel.h"

#include <platform/progress.h>

using namespace platform;

namespace ZuliGerarNotaFiscal {

void AtualizarItensServicoVariavel(ContextoFaturamento& ctx) {
  TnFraProgresso& progresso = ctx.progresso;
  progresso.IncProgressoTotal();
  Dataset& itens = ctx.ds.servicoNotaItem;
  progresso.ConfigurarProgressoParcial(itens.recordCount(), QStringLiteral("Atualizando itens do Serviço Variável"));
  zuli::faturamento::AtualizarItensServicoVariavel(ctx.ds.servicoVariavel, itens, ctx.detalhaServicos,
                                                   [&progresso] { progresso.IncProgressoParcial(); });
}

}  // namespace ZuliGerarNotaFiscal

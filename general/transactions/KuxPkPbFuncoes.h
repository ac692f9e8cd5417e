#pragma once
// Openers of the transaction page's companions, each created by its
// registered name: a companion this installation lacks is reported by the
// registry, naming it. The title picker and the integration's views here;
// a line's companions in KuxCompanheirosLinha.h.
#include "KuxCompanheirosLinha.h"
#include "KuxValorNaTela.h"

#include <platform/finance_model.h>

#include <QDate>

namespace KuxPkPbFuncoes {

// The title picker over the shared transaction. With titles to settle it
// marks them without a window and empties the list; otherwise it is shown,
// and the operation date and the per-title flag come back changed or not.
// The lines it built stay in the transaction. Answers the titles to settle
// that are not open ("office|header|title").
QStringList AbrirTitulos(QDate& dataOperacao, int& gerarUmaTransacaoPorTitulo);

// The view of what an integrated transaction received, by class name.
void AbrirTransacaoTitulo(const QString& classe);
void AbrirTransacaoTituloLocacao();
void AbrirTransacaoTituloVenda();
void AbrirTransacaoTituloIncorporacao();
void AbrirTransacaoTituloFatCR();
void AbrirTransacaoTituloFatNF();
// The view a saved transaction of that kind opens under "Títulos
// Integração"; kind 7 by whether it is linked to invoices. Empty for others.
QString ClasseTitulosIntegracao(const kux::TTransacao& t);

}  // namespace KuxPkPbFuncoes

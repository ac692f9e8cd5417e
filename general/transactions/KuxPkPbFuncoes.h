#pragma once
// Openers of the transaction page's companions, each created by its
// registered name: a companion this installation lacks is reported by the
// registry, naming it.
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

// A title line's value as the screens show it, the part of the title it
// settles; the model keeps what is paid toward the title, that part less the
// discount. Any other line shows its value as it is. A billing receipt's
// change is shown in the value typed and kept out of the value received.
// Discount and change must be set before GravarValorDaTela.
platform::Decimal ValorNaTela(const kux::TConta& c);
void GravarValorDaTela(kux::TConta& c, const platform::Decimal& valor);

// The detailing of one line (lista 1 origins, 2 destinations, 3 calculated);
// the date comes back even when it fails. Interest, fine, discount and fee
// are copied back into the caller's line.
void AbrirDetalhamento(kux::TConta& conta, int lista, QDate& dataOperacao);
// The cost-centre split of one line; the page's split rows follow it after.
void AbrirRateioCentroCusto(kux::TConta& conta, int lista, int codigoEscrit);
// The cheques of a line, on the dates given; closing operation 0 sets the
// line's value to the cheques' sum when it holds any.
void AbrirChequesTransacao(kux::TConta& conta, int lista, const QDate& dataOperacao);

}  // namespace KuxPkPbFuncoes

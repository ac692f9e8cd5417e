#pragma once
// Openers of a transaction line's companions (detailing, cost-centre split,
// cheques), each created by its registered name.
#include <platform/finance_model.h>

#include <QDate>

namespace KuxPkPbFuncoes {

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

#pragma once
// A transaction on the work area's transaction page, as the queries and the
// agenda of the general financial module open one from a row.
#include <QDate>

namespace platform {
class TnDMPowerParam;
}

namespace kux {

// The shared page on the work area's transaction tab; null, after telling
// the user (naming the transaction), when this installation lacks the work area.
platform::TnDMPowerParam* PaginaTransacaoNaAreaTrabalho(qint64 codigo);
// Runs the page with its parameters set and shows the work area when there is a screen.
void ExibirPaginaTransacao(platform::TnDMPowerParam& pagina);
// A stored transaction by its office, code and day. False, after telling the
// user, when this installation lacks the work area.
bool AbrirTransacaoNaAreaTrabalho(int escrit, int codigo, const QDate& data);

}  // namespace kux

#pragma once
// Opens a stored transaction on the work area's transaction page, as the
// queries of the general financial module do from a row.
#include <QDate>

namespace kux {

// False, after telling the user, when this installation lacks the work area.
bool AbrirTransacaoNaAreaTrabalho(int escrit, int codigo, const QDate& data);

}  // namespace kux

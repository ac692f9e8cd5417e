#pragma once
// Each user's last selection (office, movement period ...), kept in the
// database so that the next start opens on it, in any program of the suite
// (the suite's selection is one). The framework's own: its selection dialog
// keeps it here.
#include <QList>
#include <QPair>
#include <QString>

namespace platform {

class TnDMSelecao;

// Keeps every parameter of the selection for the logged user.
void GravarSelecaoUsuario(int modulo, const TnDMSelecao& selecao);
// The parameters kept for the logged user, as texts; empty when none.
QList<QPair<QString, QString>> LerSelecaoUsuario(int modulo);

}  // namespace platform

// Screen state, headless: the form's actions and each field's state, which
// the form mirrors, and the status text.
#include "register_internal.h"

#include <platform/db.h>
#include <platform/schema.h>
#include <platform/session.h>

namespace platform {

using namespace registro;

void TnDMClientDataSet::ConfigurarActionForm(const QList<TnActBtnForm>& acoes, bool habilitado) {
  for (TnActBtnForm a : acoes) FAcoesForm.setEnabled(a, habilitado);
}

bool TnDMClientDataSet::EdEnabledField(const Field& campo) const { return Tela(campo).enabled(); }
void TnDMClientDataSet::EdEnabledField(Field& campo, bool v) { Tela(campo).setEnabled(v); }
void TnDMClientDataSet::EdRequiredField(Field& campo, bool v) { Tela(campo).setRequired(v); }
void TnDMClientDataSet::EdVisibleField(Field& campo, bool v) { Tela(campo).setVisible(v); }
void TnDMClientDataSet::EdReadOnlyFieldControl(Field& campo, bool v) { Tela(campo).setReadOnly(v); }

FieldScreen* TnDMClientDataSet::EdFindFieldControl(const QString& campo) {
  garantirCampos();
  const Field* f = nClientDataSet.findField(campo);
  return f ? f->extension<FieldScreen>() : nullptr;
}

// The name of the row's user: the session's own, else the users table.
static QString nomeDoUsuario(const QVariant& codigo) {
  if (codigo.isNull()) return {};
  const Session& s = Session::current();
  if (s.logado() && s.codigoUsuario() == codigo.toInt()) return s.nomeUsuario();
  try {
    if (!TabelaExiste(nDMConexao(), QStringLiteral("USUARIO"))) return codigo.toString();
    const QVariant nome = nDMSQLDataSet().PegarValorCampo(QStringLiteral("USUARIO"), QStringLiteral("NOMEUSUARIO"),
                                                          QStringLiteral("CODIGOUSUARIO = ?"), {codigo});
    if (!nome.isNull()) return nome.toString().trimmed();
  } catch (const Error&) {
  }
  return codigo.toString();
}

QString TnDMClientDataSet::FormatarNomeDataCadastro(const Field& usuario, const Field& momento, QObject* form) {
  FTextoStatus.clear();
  if (!usuario.isNull() || !momento.isNull())
    FTextoStatus =
        QStringLiteral("Lançado por %1 em %2")
            .arg(nomeDoUsuario(usuario.value()), momento.asDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm")));
  return FTextoStatus;
}

}  // namespace platform

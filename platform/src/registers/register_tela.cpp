// Screen state, headless: the form's actions and each field's state, which
// the form mirrors, and the status text.
#include "register_internal.h"

#include <platform/db.h>
#include <platform/schema.h>
#include <platform/session.h>

namespace platform {

using namespace registro;

// The cast is unchecked, so a TelaCadastro may only exist as a base part of a TnDMClientDataSet;
// on any other object the behaviour is undefined.
TnDMClientDataSet& TelaCadastro::Cadastro() { return static_cast<TnDMClientDataSet&>(*this); }
const TnDMClientDataSet& TelaCadastro::Cadastro() const { return static_cast<const TnDMClientDataSet&>(*this); }

// Actions left out of the list keep the state they had.
void GanchosCadastro::ConfigurarActionForm(const QList<TnActBtnForm>& acoes, bool habilitado) {
  for (TnActBtnForm a : acoes) AcoesForm().setEnabled(a, habilitado);
}

bool TelaCadastro::GetFormInsercao() const { return Cadastro().nClientDataSet.state() == DataSetState::Insert; }
// A closed dataset counts as unchanged, whatever its modified flag says.
bool TelaCadastro::HouveAlteracoes() const {
  const Dataset& ds = Cadastro().nClientDataSet;
  return ds.active() && ds.modified();
}
// A PerfCadNaoTrazNadaManual of 2 overrides the flag: the answer is then false even with
// FAutoInsert set.
bool TelaCadastro::AutoInsert() const { return FAutoInsert && Cadastro().PerfCadNaoTrazNadaManual() != 2; }

bool TelaCadastro::EdEnabledField(const Field& campo) const { return Tela(campo).enabled(); }
void TelaCadastro::EdEnabledField(Field& campo, bool v) { Tela(campo).setEnabled(v); }
void TelaCadastro::EdRequiredField(Field& campo, bool v) { Tela(campo).setRequired(v); }
void TelaCadastro::EdVisibleField(Field& campo, bool v) { Tela(campo).setVisible(v); }
void TelaCadastro::EdReadOnlyFieldControl(Field& campo, bool v) { Tela(campo).setReadOnly(v); }

// The fields are ensured before the search. Null means either an unknown column or a field without
// screen state, so callers must test it.
FieldScreen* TelaCadastro::EdFindFieldControl(const QString& campo) {
  Cadastro().garantirCampos();
  const Field* f = Cadastro().nClientDataSet.findField(campo);
  return f ? f->extension<FieldScreen>() : nullptr;
}

// The name of the row's user: the session's own, else the users table.
static QString nomeDoUsuario(const QVariant& codigo) {
  if (codigo.isNull()) return {};
  const Session& s = Session::current();
  // The logged-in user's own rows are answered from the session, without a query.
  if (s.logado() && s.codigoUsuario() == codigo.toInt()) return s.nomeUsuario();
  try {
    if (!TabelaExiste(nDMConexao(), QStringLiteral("USUARIO"))) return codigo.toString();
    const QVariant nome = nDMSQLDataSet().PegarValorCampo(QStringLiteral("USUARIO"), QStringLiteral("NOMEUSUARIO"),
                                                          QStringLiteral("CODIGOUSUARIO = ?"), {codigo});
    if (!nome.isNull()) return nome.toString().trimmed();
  } catch (const Error&) {
  }
  // Reached when the name is null or a query throws Error: the status text then shows the code
  // instead of failing.
  return codigo.toString();
}

QString TelaCadastro::FormatarNomeDataCadastro(const Field& usuario, const Field& momento, QObject* form) {
  FTextoStatus.clear();
  // One filled field is enough: a null user with 05/03/2024 14:07 gives "Lançado por  em
  // 05/03/2024 14:07". Both null leave the text empty, clearing the previous row's.
  if (!usuario.isNull() || !momento.isNull())
    FTextoStatus =
        QStringLiteral("Lançado por %1 em %2")
            .arg(nomeDoUsuario(usuario.value()), momento.asDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm")));
  return FTextoStatus;
}

}  // namespace platform

/*
 * Asks for a user and a password and opens the session with them; on a database without users it
 * first creates the administrator from the same fields. FPrimeiro is settled once, in the
 * constructor, and picks the title, the notice, the confirmation row and the path through Entrar.
 * A refusal goes through Recusar and leaves the dialog open, while accept() is reached only after
 * the login has returned without throwing.
 */
#include <platform/gui/TnFrmLogin.h>

#include <platform/error.h>
#include <platform/session.h>

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace platform {

TnFrmLogin::TnFrmLogin(const QString& usuarioPadrao, QWidget* parent)
    : QDialog(parent), FPrimeiro(!Session::temUsuarios()) {
  setObjectName(QStringLiteral("FrmLogin"));
  setWindowTitle(FPrimeiro ? QStringLiteral("Primeiro administrador") : QStringLiteral("Entrar"));
  setMinimumWidth(420);  // room for the program's title beside the form's
  auto* form = new QFormLayout(this);
  if (FPrimeiro) {
    auto* aviso = new QLabel(QStringLiteral("Banco de dados sem usuários: defina o administrador e a sua senha."));
    aviso->setWordWrap(true);
    form->addRow(aviso);
  }
  FUsuario = new QLineEdit(usuarioPadrao.isEmpty() ? QStringLiteral("admin") : usuarioPadrao);
  FUsuario->setObjectName(QStringLiteral("edUsuario"));
  FSenha = new QLineEdit;
  FSenha->setObjectName(QStringLiteral("edSenha"));
  FSenha->setEchoMode(QLineEdit::Password);
  FConfirmacao = new QLineEdit(this);  // the form's even when no row shows it
  FConfirmacao->setObjectName(QStringLiteral("edConfirmacao"));
  FConfirmacao->setEchoMode(QLineEdit::Password);
  form->addRow(QStringLiteral("Usuário:"), FUsuario);
  form->addRow(QStringLiteral("Senha:"), FSenha);
  if (FPrimeiro)
    form->addRow(QStringLiteral("Confirme a senha:"), FConfirmacao);
  else
    FConfirmacao->hide();
  FMensagem = new QLabel;
  FMensagem->setObjectName(QStringLiteral("lblMensagem"));
  FMensagem->setStyleSheet(QStringLiteral("color: #b00000"));
  FMensagem->setWordWrap(true);
  form->addRow(FMensagem);
  auto* botoes = new QDialogButtonBox;
  FEntrar = botoes->addButton(QStringLiteral("Entrar"), QDialogButtonBox::AcceptRole);
  FEntrar->setObjectName(QStringLiteral("btnEntrar"));
  FEntrar->setDefault(true);
  botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
  form->addRow(botoes);
  connect(botoes, &QDialogButtonBox::accepted, this, &TnFrmLogin::Entrar);
  connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // With a name already filled in, typing starts at the password.
  if (!FUsuario->text().isEmpty()) FSenha->setFocus();
}

// The user name stays, so that another try costs only the password. FConfirmacao exists in both
// modes, merely hidden in one, so it is cleared without a test.
void TnFrmLogin::Recusar(const QString& mensagem) {
  FMensagem->setText(mensagem);
  FSenha->clear();
  FConfirmacao->clear();
  FSenha->setFocus();
}

void TnFrmLogin::Entrar() {
  // Only the name is trimmed: " ana " enters as "ana", while spaces in the password count.
  const QString usuario = FUsuario->text().trimmed();
  try {
    if (FPrimeiro) {
      if (usuario.isEmpty()) return Recusar(QStringLiteral("Informe o nome do administrador."));
      if (FSenha->text().isEmpty()) return Recusar(QStringLiteral("Informe a senha do administrador."));
      if (FSenha->text() != FConfirmacao->text()) return Recusar(QStringLiteral("As senhas não conferem."));
      Session::criarPrimeiroAdministrador(usuario, FSenha->text());
    }
    // Also reached right after the first administrator is created, who thus enters with the
    // credentials just typed.
    Session::current().login(usuario, FSenha->text());
  } catch (const Error& e) {
    // The session's message is the same for an unknown user and a wrong password.
    return Recusar(e.mensagem());
  }
  // The passwords do not linger in the fields of a dialog that its caller may keep after it
  // closes.
  FSenha->clear();
  FConfirmacao->clear();
  accept();
}

}  // namespace platform

#include <platform/gui/TnFrmCadUsuario.h>

#include <platform/gui/MostrarErro.h>
#include <platform/gui/TnDesktopUi.h>

#include <platform/error.h>
#include <platform/users.h>

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace platform {

// The new password typed twice; none when cancelled.
static std::optional<QString> pedirSenha(QWidget* parent) {
  QDialog dlg(parent);
  dlg.setObjectName(QStringLiteral("frmDefinirSenha"));
  dlg.setWindowTitle(QStringLiteral("Definir senha"));
  auto* form = new QFormLayout(&dlg);
  auto* senha = new QLineEdit(&dlg);
  senha->setObjectName(QStringLiteral("edSenha"));
  senha->setEchoMode(QLineEdit::Password);
  auto* confirmacao = new QLineEdit(&dlg);
  confirmacao->setObjectName(QStringLiteral("edConfirmacao"));
  confirmacao->setEchoMode(QLineEdit::Password);
  auto* mensagem = new QLabel(&dlg);
  mensagem->setObjectName(QStringLiteral("lblMensagem"));
  mensagem->setStyleSheet(QStringLiteral("color: #b00000"));
  form->addRow(QStringLiteral("Nova senha:"), senha);
  form->addRow(QStringLiteral("Confirmação:"), confirmacao);
  form->addRow(mensagem);
  auto* botoes = new QDialogButtonBox(&dlg);
  botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("btnOK"));
  botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
  form->addRow(botoes);
  QObject::connect(botoes, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  QObject::connect(botoes, &QDialogButtonBox::accepted, &dlg, [&] {
    if (senha->text().isEmpty())
      mensagem->setText(QStringLiteral("Informe a senha do usuário."));
    else if (senha->text() != confirmacao->text())
      mensagem->setText(QStringLiteral("As senhas não conferem."));
    else
      dlg.accept();
  });
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  return senha->text();
}

TnFrmCadUsuario::TnFrmCadUsuario(TnDMUsuario& dm, QWidget* parent) : TnFrmCadastro(dm, parent), FUsuario(dm) {
  CriarToolButton(QStringLiteral("actDefinirSenha"), QStringLiteral("Definir senha"), -1, [this] { DefinirSenha(); },
                  {});
}

void TnFrmCadUsuario::DefinirSenha() {
  try {
    TnDMUsuario::VerificarAdministrador();
    if (const auto senha = pedirSenha(this)) FUsuario.DefinirSenha(*senha);
  } catch (const std::exception& e) {
    MostrarErro(e);
  }
}

static const TnDesktopUi::FormRegistrar registro(QStringLiteral("TnDMUsuario"),
                                                 [](DataModule& dm, QWidget* parent) -> QDialog* {
                                                   return new TnFrmCadUsuario(dynamic_cast<TnDMUsuario&>(dm), parent);
                                                 });

}  // namespace platform

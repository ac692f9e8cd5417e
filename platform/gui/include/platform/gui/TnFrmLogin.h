#pragma once
// The framework's login form: user and password against the session. On a
// database without users it sets the first administrator's password instead.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {

class TnFrmLogin : public QDialog {
  Q_OBJECT
 public:
  explicit TnFrmLogin(const QString& usuarioPadrao = {}, QWidget* parent = nullptr);

  // Whether the form is setting the first administrator.
  bool primeiroAdministrador() const { return FPrimeiro; }

  QLineEdit* edUsuario() const { return FUsuario; }
  QLineEdit* edSenha() const { return FSenha; }
  QLineEdit* edConfirmacao() const { return FConfirmacao; }
  QLabel* lblMensagem() const { return FMensagem; }
  QPushButton* btnEntrar() const { return FEntrar; }

 public slots:
  // Checks what was typed; stays open with a message when it is refused.
  void Entrar();

 private:
  void Recusar(const QString& mensagem);

  bool FPrimeiro;
  QLineEdit* FUsuario;
  QLineEdit* FSenha;
  QLineEdit* FConfirmacao;
  QLabel* FMensagem;
  QPushButton* FEntrar;
};

}  // namespace platform

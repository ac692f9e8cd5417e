#pragma once
// The users register's form: the register form with "Definir senha", which
// asks the new password twice without showing it.
#include <platform/gui/TnFrmCadastro.h>

namespace platform {

class TnDMUsuario;

class TnFrmCadUsuario : public TnFrmCadastro {
  Q_OBJECT
 public:
  explicit TnFrmCadUsuario(TnDMUsuario& dm, QWidget* parent = nullptr);

  void DefinirSenha();

 private:
  TnDMUsuario& FUsuario;
};

}  // namespace platform

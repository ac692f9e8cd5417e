#pragma once
// The users register over USUARIO. The password is never read back: the
// "SENHA" column only takes a new one (typed, or from an import) and turns it
// into its salted hash at once; the hash itself is never selected.
#include <platform/register.h>

namespace platform {

class TnDMUsuario : public TnDMClientDataSet {
  Q_OBJECT
 public:
  const RegisterDef& Definicao() const override;

  // The current user's new password: written at once for a saved row, else
  // with the row's save. Only an administrator changes users.
  void DefinirSenha(const QString& senha);

  // Refused for a logged user who is not an administrator.
  static void VerificarAdministrador();

 protected:
  void ConfigurarCampo(Field* campo) override;
  // Login finds a user by name without regard to case: two names that differ
  // only in case are one.
  void ValidarDado() override;
  void nDataSetProviderBeforeUpdateRecord(const Delta& delta, bool& applied) override;
};

}  // namespace platform

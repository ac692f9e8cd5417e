#pragma once
// Sets an environment variable for a scope and puts the old value back.
#include <QByteArray>
#include <QtGlobal>

namespace platform::test {

class EnvGuard {
 public:
  EnvGuard(const char* nome, const QByteArray& valor)
      : FNome(nome), FTinha(qEnvironmentVariableIsSet(nome)), FAnterior(qgetenv(nome)) {
    qputenv(nome, valor);
  }
  ~EnvGuard() {
    if (FTinha)
      qputenv(FNome, FAnterior);
    else
      qunsetenv(FNome);
  }
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;

 private:
  const char* FNome;
  bool FTinha;
  QByteArray FAnterior;
};

}  // namespace platform::test

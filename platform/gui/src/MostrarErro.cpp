#include <platform/gui/MostrarErro.h>

#include <platform/dialogs.h>
#include <platform/error.h>

namespace platform {

void MostrarErro(const std::exception& e) {
  if (dynamic_cast<const EAbort*>(&e)) return;
  if (const auto* erro = dynamic_cast<const Error*>(&e)) {
    if (!erro->mensagem().isEmpty()) Ndialogs::nShowMessage(erro->mensagem());
    return;
  }
  Ndialogs::nShowMessage(QString::fromLocal8Bit(e.what()));
}

}  // namespace platform

#include <platform/nfse_cancelamento.h>

#include <QHash>
#include <mutex>

namespace platform {

namespace {

std::mutex& Trava() {
  static std::mutex m;
  return m;
}
QHash<QString, FabricaFaseCancelamentoNfse>& Fases() {
  static QHash<QString, FabricaFaseCancelamentoNfse> f;
  return f;
}

}  // namespace

void RegistrarFaseCancelamentoNfse(const QString& nome, FabricaFaseCancelamentoNfse fabrica) {
  std::lock_guard l(Trava());
  Fases().insert(nome.toUpper(), std::move(fabrica));
}

void RemoverFaseCancelamentoNfse(const QString& nome) {
  std::lock_guard l(Trava());
  Fases().remove(nome.toUpper());
}

const FabricaFaseCancelamentoNfse* BuscarFaseCancelamentoNfse(const QString& nome) {
  std::lock_guard l(Trava());
  const auto it = Fases().constFind(nome.toUpper());
  return it == Fases().constEnd() ? nullptr : &it.value();
}

}  // namespace platform

// The screen service in use: the desktop's once installed, else the headless one.
#include <platform/ui_service.h>

#include <platform/datamodule.h>
#include <platform/error.h>

namespace platform {

// The slot is a local static, built on first use, so code running during static initialisation can
// already reach it; current() and install() share it through the reference.
static std::unique_ptr<UiService>& uiSlot() {
  static std::unique_ptr<UiService> slot;
  return slot;
}

UiService& UiService::current() {
  static HeadlessUi headless;
  return uiSlot() ? *uiSlot() : headless;
}

// The assignment destroys the service it replaces, so a reference taken earlier from current()
// must not be used afterwards. Installing null brings the headless one back.
void UiService::install(std::unique_ptr<UiService> ui) { uiSlot() = std::move(ui); }

bool HeadlessUi::ShowFormModal(QObject*, const QString& name) {
  throw Error(QStringLiteral("O formulário de %1 não pode ser aberto numa execução sem tela.").arg(name));
}

DataModule* HeadlessUi::CriarDetalhe(const QString& className, const QString&, QObject*, const QString&, QObject*,
                                     bool) {
  throw Error(QStringLiteral("O detalhe %1 não pode ser aberto numa execução sem tela.").arg(className));
}

void HeadlessUi::AbrirClasse(Action&, const QString& className) {
  throw Error(QStringLiteral("%1 não pode ser aberto numa execução sem tela.").arg(className));
}

// The base class itself refuses here, for a service that brings no version of this overload.
bool UiService::ShowFormModal(DataModule& dm, QObject*, int, int) {
  throw Error(QStringLiteral("O formulário de %1 não pode ser aberto numa execução sem tela.").arg(dm.className()));
}

// The service is looked up at each call, so an install() takes effect from the next one.
bool ShowFormModal(QObject* sender, const QString& name) { return UiService::current().ShowFormModal(sender, name); }
bool ShowFormModal(DataModule& dm, QObject* sender, int largura, int altura) {
  return UiService::current().ShowFormModal(dm, sender, largura, altura);
}

DataModule* CriarDetalhe(const QString& className, const QString& keys, QObject* form, const QString& suffix,
                         QObject* pageControl, bool flag) {
  return UiService::current().CriarDetalhe(className, keys, form, suffix, pageControl, flag);
}

}  // namespace platform

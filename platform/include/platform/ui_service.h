#pragma once
// The screen service: what the cores ask of a screen, filled by the desktop.
// Without one installed every request is refused.
#include <QObject>
#include <QString>
#include <memory>

namespace platform {

struct Action;
class DataModule;

class UiService {
 public:
  virtual ~UiService() = default;
  virtual bool ShowFormModal(QObject* sender, const QString& name) = 0;
  // Shows the form of a module the caller holds, modally, at the size given
  // (0: the form's own); true when it was confirmed.
  virtual bool ShowFormModal(DataModule& dm, QObject* sender, int largura = 0, int altura = 0);
  virtual DataModule* CriarDetalhe(const QString& className, const QString& keys, QObject* form, const QString& suffix,
                                   QObject* pageControl, bool flag) = 0;
  // What a menu action does by default: open the class it names.
  virtual void AbrirClasse(Action& action, const QString& className) = 0;

  static UiService& current();
  static void install(std::unique_ptr<UiService> ui);  // null restores the headless one
};

class HeadlessUi : public UiService {
 public:
  using UiService::ShowFormModal;
  bool ShowFormModal(QObject* sender, const QString& name) override;
  DataModule* CriarDetalhe(const QString& className, const QString& keys, QObject* form, const QString& suffix,
                           QObject* pageControl, bool flag) override;
  void AbrirClasse(Action& action, const QString& className) override;
};

bool ShowFormModal(QObject* sender, const QString& name);
bool ShowFormModal(DataModule& dm, QObject* sender = nullptr, int largura = 0, int altura = 0);
DataModule* CriarDetalhe(const QString& className, const QString& keys, QObject* form, const QString& suffix = {},
                         QObject* pageControl = nullptr, bool flag = false);

}  // namespace platform

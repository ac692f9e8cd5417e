#pragma once
// The registry's screen side on the desktop: which form a class opens, modal
// forms, detail tabs, findings that open their record and lookups that give
// a choice back.
#include <platform/actions.h>
#include <platform/registry.h>
#include <platform/ui_service.h>

#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace platform {

class TnDMLookup;

class TnDesktopUi : public UiService {
 public:
  // Builds the form of a module; the form does not own the module.
  using FormFactory = std::function<QDialog*(DataModule& dm, QWidget* parent)>;

  bool ShowFormModal(QObject* sender, const QString& name) override;
  bool ShowFormModal(DataModule& dm, QObject* sender, int largura, int altura) override;
  DataModule* CriarDetalhe(const QString& className, const QString& keys, QObject* form, const QString& suffix,
                           QObject* pageControl, bool flag) override;
  void AbrirClasse(Action& action, const QString& className) override;

  // A form class of its own for a module class (or for the name its GetFormClass gives);
  // without a name, a form for a kind of module (registers, lookups), tried when the class
  // has none, whose factory answers null for another kind. A library holds it as a static
  // object, so that its factories are gone before its code is unloaded.
  class FormRegistrar {
   public:
    FormRegistrar(const QString& className, FormFactory factory);
    explicit FormRegistrar(FormFactory padrao);
    ~FormRegistrar();
    FormRegistrar(const FormRegistrar&) = delete;
    FormRegistrar& operator=(const FormRegistrar&) = delete;

   private:
    quint64 FId;
  };
  // The form a module opens: its own, else the framework's for its kind; null when it has none.
  static QDialog* CriarForm(DataModule& dm, QWidget* parent = nullptr);
  // The form a lookup gives its choice on, standing on the row of `chave`: the
  // class's own form (which starts on the cursor's row), else the grid.
  static QDialog* CriarFormConsulta(TnDMLookup& consulta, const QVariantList& chave, QWidget* parent = nullptr);
  // A form that owns its module: the module ends with the form.
  static QDialog* CriarFormDono(DMPtr<> dm, QWidget* parent = nullptr);

  // Opens a register on a record (a finding of a message window).
  static void AbrirRegistro(const QString& className, const QVariantList& key);
  // A lookup's choice: the chosen code, or codes and ranges with `multipla`; none when cancelled.
  static std::optional<QString> SelecionarNaConsulta(const QString& lookupClass, const QString& atual, bool multipla);

  // The lookup a link or a selection names: the lookup itself, or the lookup
  // paired with the register it names; null (logged) when the class is not
  // there or has no lookup, so that nothing names a class to the user.
  static DMPtr<TnDMLookup> ConsultaDaClasse(const QString& className);

  // The window forms open over: the main window, when there is one.
  static QWidget* janelaPrincipal();
  static void setJanelaPrincipal(QWidget* janela);
};

}  // namespace platform

#pragma once
// What a register or process asks of the form it is shown on, without
// knowing widgets: its own toolbar buttons. Headless, there is no form and
// the request is dropped.
#include <QObject>
#include <QString>
#include <functional>

namespace platform {

class TnFrmVisual {
 public:
  virtual ~TnFrmVisual() = default;
  /// Adds a button to the form's toolbar; the shortcut is a key text ("F6", "Ctrl+D").
  virtual void CriarToolButton(const QString& nome, const QString& caption, int imageIndex,
                               std::function<void()> handler, const QString& shortCut) = 0;
  /// Switches one of those buttons on or off.
  virtual void HabilitarToolButton(const QString& nome, bool habilitado) {}
};

// The form's toolbar button, when the module is shown on a form.
inline void CriarToolButton(QObject* form, const QString& nome, const QString& caption, int imageIndex,
                            std::function<void()> handler, const QString& shortCut = {}) {
  if (auto* visual = dynamic_cast<TnFrmVisual*>(form))
    visual->CriarToolButton(nome, caption, imageIndex, std::move(handler), shortCut);
}

inline void HabilitarToolButton(QObject* form, const QString& nome, bool habilitado) {
  if (auto* visual = dynamic_cast<TnFrmVisual*>(form)) visual->HabilitarToolButton(nome, habilitado);
}

}  // namespace platform

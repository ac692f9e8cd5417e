#pragma once
// A scroll area as tall as its content while the screen has room: a form of
// few fields shows them all at once, one of many scrolls and keeps its buttons
// in sight. It is never narrower than its content, and a message that appears
// in it (a refusal under a field) makes the window grow while the screen allows.
#include <QScrollArea>

namespace platform {

class TnRolagem : public QScrollArea {
  Q_OBJECT
 public:
  explicit TnRolagem(QWidget* conteudo, QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QSize TamanhoDoConteudo() const;
  void Crescer();
  bool FCrescendo = false;
};

// Keeps a window inside the screen it opens on: wide enough for its tool
// bars, no larger than the screen's free area (a title bar's height kept for
// the window manager) and moved inside it.
void CaberNaTela(QWidget& janela);

}  // namespace platform

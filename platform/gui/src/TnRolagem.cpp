#include <platform/gui/TnRolagem.h>

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>

namespace platform {

namespace {
constexpr int kTituloJanela = 32;  // the title bar a window manager adds
constexpr int kMinimoVisivel = 120;

QRect AreaLivre(const QWidget& janela) {
  const QScreen* tela = janela.screen() ? janela.screen() : QGuiApplication::primaryScreen();
  if (!tela) return {};
  return tela->availableGeometry().adjusted(0, kTituloJanela, 0, 0);
}
}  // namespace

void CaberNaTela(QWidget& janela) {
  const QRect livre = AreaLivre(janela);
  if (livre.isEmpty()) return;
  // A tool bar shows all its buttons while the screen has room for them.
  int falta = 0;
  for (const QToolBar* barra : janela.findChildren<QToolBar*>())
    if (barra->window() == &janela && barra->isVisibleTo(&janela) && barra->orientation() == Qt::Horizontal)
      falta = std::max(falta, barra->sizeHint().width() - barra->width());
  if (falta > 0) janela.resize(janela.width() + falta, janela.height());
  const QSize tamanho = janela.size();
  const QSize cabe = tamanho.boundedTo(livre.size());
  if (cabe != tamanho) janela.resize(cabe);
  QRect g = janela.geometry();
  if (g.right() > livre.right()) g.moveRight(livre.right());
  if (g.bottom() > livre.bottom()) g.moveBottom(livre.bottom());
  if (g.left() < livre.left()) g.moveLeft(livre.left());
  if (g.top() < livre.top()) g.moveTop(livre.top());
  if (g.topLeft() != janela.geometry().topLeft()) janela.move(g.topLeft());
}

TnRolagem::TnRolagem(QWidget* conteudo, QWidget* parent) : QScrollArea(parent) {
  setObjectName(QStringLiteral("rolagem"));
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWidget(conteudo);
  conteudo->installEventFilter(this);
}

QSize TnRolagem::TamanhoDoConteudo() const {
  const QWidget* w = widget();
  if (!w) return {};
  QSize s = w->sizeHint().expandedTo(w->minimumSizeHint());
  if (w->hasHeightForWidth()) s.setHeight(std::max(s.height(), w->heightForWidth(s.width())));
  return s;
}

QSize TnRolagem::sizeHint() const {
  const QSize c = TamanhoDoConteudo();
  const int moldura = 2 * frameWidth();
  return {c.width() + verticalScrollBar()->sizeHint().width() + moldura, c.height() + moldura};
}

QSize TnRolagem::minimumSizeHint() const {
  const QWidget* w = widget();
  const int moldura = 2 * frameWidth();
  const int largura = w ? w->minimumSizeHint().width() : 0;
  return {largura + verticalScrollBar()->sizeHint().width() + moldura,
          std::min(TamanhoDoConteudo().height(), kMinimoVisivel) + moldura};
}

bool TnRolagem::eventFilter(QObject* watched, QEvent* event) {
  if (watched == widget() && event->type() == QEvent::LayoutRequest) {
    updateGeometry();
    if (!FCrescendo) {
      FCrescendo = true;
      QMetaObject::invokeMethod(this, &TnRolagem::Crescer, Qt::QueuedConnection);
    }
  }
  return QScrollArea::eventFilter(watched, event);
}

// The window grows to show what the content now needs, while the screen has room.
void TnRolagem::Crescer() {
  FCrescendo = false;
  QWidget* janela = window();
  if (!janela || !janela->isVisible()) return;
  const int falta = TamanhoDoConteudo().height() + 2 * frameWidth() - viewport()->height();
  if (falta <= 0) return;
  const QRect livre = AreaLivre(*janela);
  const int altura = livre.isEmpty() ? janela->height() + falta : std::min(janela->height() + falta, livre.height());
  if (altura > janela->height()) {
    janela->resize(janela->width(), altura);
    CaberNaTela(*janela);
  }
}

}  // namespace platform

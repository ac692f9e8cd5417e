#include "ZuliFPAtualizarIndiceIBPTLeiTransp.h"

#include "ZuliDPAtualizarIndiceIBPTLeiTransp.h"

#include <platform/gui/TnDesktopUi.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

using namespace platform;

namespace {

// The small "tax eye" mark beside the guidance, drawn rather than shipped.
QPixmap MarcaImposto() {
  QPixmap p(82, 25);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(QColor(0x1F, 0x5F, 0x9F), 2));
  g.setBrush(QColor(0xE8, 0xF0, 0xF8));
  g.drawEllipse(QRectF(2, 3, 30, 19));
  g.setBrush(QColor(0x1F, 0x5F, 0x9F));
  g.drawEllipse(QRectF(12, 7.5, 10, 10));
  QFont f = g.font();
  f.setBold(true);
  f.setPixelSize(12);
  g.setFont(f);
  g.drawText(QRectF(36, 0, 46, 25), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("IBPT"));
  return p;
}

}  // namespace

const char* TZuliFPAtualizarIndiceIBPTLeiTransp::EnderecoPublicador() { return "https://deolhonoimposto.ibpt.org.br/"; }

TZuliFPAtualizarIndiceIBPTLeiTransp::TZuliFPAtualizarIndiceIBPTLeiTransp(TZuliDPAtualizarIndiceIBPTLeiTransp& process,
                                                                         QWidget* parent)
    : TnFrmPowerParam(process, parent) {
  setObjectName(QStringLiteral("TZuliFPAtualizarIndiceIBPTLeiTransp"));
  resize(635, 299);

  auto* titulo = new QLabel(QStringLiteral("Orientações"), this);
  QFont negrito = titulo->font();
  negrito.setBold(true);
  titulo->setFont(negrito);
  auto* linha = new QFrame(this);
  linha->setFrameShape(QFrame::HLine);
  linha->setFrameShadow(QFrame::Sunken);
  auto* separador = new QHBoxLayout;
  separador->addWidget(titulo);
  separador->addWidget(linha, 1);

  auto* painel = new QWidget(this);
  painel->setObjectName(QStringLiteral("pnlOrientacoes"));
  auto* fila = new QHBoxLayout(painel);
  fila->setContentsMargins(10, 0, 0, 0);
  fila->setSpacing(15);
  auto* texto = new QLabel(
      QStringLiteral("Não Possui os arquivos? Clique no link ao lado e siga as intruções, é prático, é rápido!"),
      painel);
  texto->setFont(negrito);
  FImagem = new QLabel(painel);
  FImagem->setObjectName(QStringLiteral("nImageOlhoImposto"));
  FImagem->setPixmap(MarcaImposto());
  FImagem->setFixedSize(82, 25);
  // Text the user copies into a browser: the form opens nothing by itself.
  FEndereco = new QLabel(QString::fromLatin1(EnderecoPublicador()), painel);
  FEndereco->setObjectName(QStringLiteral("lblEnderecoIBPT"));
  FEndereco->setTextFormat(Qt::PlainText);
  FEndereco->setTextInteractionFlags(Qt::TextSelectableByMouse);
  FEndereco->setMinimumWidth(260);
  FEndereco->setStyleSheet(QStringLiteral("color: #1F5F9F; text-decoration: underline;"));
  fila->addWidget(texto);
  fila->addWidget(FImagem);
  fila->addWidget(FEndereco);
  fila->addStretch(1);

  // Right under the parameters, before the progress and the buttons.
  layoutPrincipal()->insertLayout(1, separador);
  layoutPrincipal()->insertWidget(2, painel);
}

static const TnDesktopUi::FormRegistrar registro(QStringLiteral("TZuliFPAtualizarIndiceIBPTLeiTransp"),
                                                 [](DataModule& dm, QWidget* parent) -> QDialog* {
                                                   auto* p = dynamic_cast<TZuliDPAtualizarIndiceIBPTLeiTransp*>(&dm);
                                                   return p ? new TZuliFPAtualizarIndiceIBPTLeiTransp(*p, parent)
                                                            : nullptr;
                                                 });

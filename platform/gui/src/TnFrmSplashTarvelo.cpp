#include <platform/gui/TnFrmSplashTarvelo.h>

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace platform {

TnFrmSplashTarvelo::TnFrmSplashTarvelo(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("FrmSplashTarvelo"));
  auto* layout = new QVBoxLayout(this);
  FImageFundo = new QLabel;
  FImageFundo->setObjectName(QStringLiteral("nImageFundo"));
  FImageFundo->setAlignment(Qt::AlignCenter);
  FItens = new QLabel;
  FItens->setObjectName(QStringLiteral("lblItens"));
  FItens->setAlignment(Qt::AlignCenter);
  FTexto = new QLabel;
  FTexto->setObjectName(QStringLiteral("lblTexto"));
  layout->addWidget(FImageFundo, 1);
  layout->addWidget(FItens);
  layout->addWidget(FTexto);
  resize(700, 467);
}

void TnFrmSplashTarvelo::showEvent(QShowEvent* event) {
  // The list is virtual: read when shown, not while constructing.
  FItens->setText(GetListaSplashItens().join(QLatin1Char('\n')));
  QWidget::showEvent(event);
}

void TnFrmSplashTarvelo::SetTexto(const QString& texto) {
  FTexto->setText(texto);
  if (isVisible()) QApplication::processEvents();
}

QString TnFrmSplashTarvelo::texto() const { return FTexto->text(); }

QStringList TnFrmSplashTarvelo::itensMostrados() const {
  return FItens->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace platform

#include <platform/gui/TnFrmProgresso.h>

#include <platform/progress.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform {

TnFrmProgresso::TnFrmProgresso(TnFraProgresso& progresso, QWidget* parent) : QWidget(parent), FProgresso(progresso) {
  setObjectName(QStringLiteral("FraProgresso"));
  auto* layout = new QVBoxLayout(this);
  FTextoTotal = new QLabel;
  FTotal = new QProgressBar;
  FTotal->setObjectName(QStringLiteral("pbTotal"));
  FTextoParcial = new QLabel;
  FParcial = new QProgressBar;
  FParcial->setObjectName(QStringLiteral("pbParcial"));
  FCancelar = new QPushButton(QStringLiteral("Cancelar"));
  FCancelar->setObjectName(QStringLiteral("btnCancelar"));
  FCancelar->setAutoDefault(false);  // Enter runs the form, it never cancels
  layout->addWidget(FTextoTotal);
  layout->addWidget(FTotal);
  layout->addWidget(FTextoParcial);
  layout->addWidget(FParcial);
  layout->addWidget(FCancelar, 0, Qt::AlignRight);
  connect(FCancelar, &QPushButton::clicked, this, [this] { FProgresso.Cancelar(); });
  FListener = FProgresso.addListener([this](const TnFraProgresso&, TnFraProgresso::Evento e) {
    Atualizar();
    // The run holds the event loop: let the screen repaint and the button be pressed.
    if (e != TnFraProgresso::Evento::Cancelado) QApplication::processEvents();
  });
  Atualizar();
}

TnFrmProgresso::~TnFrmProgresso() { FProgresso.removeListener(FListener); }

void TnFrmProgresso::Atualizar() {
  setVisible(FProgresso.visivel());
  FTextoTotal->setText(FProgresso.totalTexto());
  FTotal->setMaximum(std::max(0, FProgresso.totalMaximo()));
  FTotal->setValue(std::min(FProgresso.totalPosicao(), FTotal->maximum()));
  const bool multiplo = FProgresso.modo() == npvMultiplo;
  FTextoParcial->setVisible(multiplo);
  FParcial->setVisible(multiplo);
  FTextoParcial->setText(FProgresso.parcialTexto());
  FParcial->setMaximum(std::max(0, FProgresso.parcialMaximo()));
  FParcial->setValue(std::min(FProgresso.parcialPosicao(), FParcial->maximum()));
  FCancelar->setEnabled(!FProgresso.Cancelado());
}

}  // namespace platform

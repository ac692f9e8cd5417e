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

static void mostrar(QLabel* rotulo, QProgressBar* barra, const QString& texto, int posicao, int maximo) {
  rotulo->setText(texto);
  barra->setMaximum(std::max(0, maximo));
  barra->setValue(std::min(posicao, barra->maximum()));
}

TnFrmProgresso::~TnFrmProgresso() { FProgresso.removeListener(FListener); }

void TnFrmProgresso::Atualizar() {
  setVisible(FProgresso.visivel());
  mostrar(FTextoTotal, FTotal, FProgresso.totalTexto(), FProgresso.totalPosicao(), FProgresso.totalMaximo());
  const bool multiplo = FProgresso.modo() == npvMultiplo;
  FTextoParcial->setVisible(multiplo);
  FParcial->setVisible(multiplo);
  mostrar(FTextoParcial, FParcial, FProgresso.parcialTexto(), FProgresso.parcialPosicao(), FProgresso.parcialMaximo());
  FCancelar->setEnabled(!FProgresso.Cancelado());
}

}  // namespace platform

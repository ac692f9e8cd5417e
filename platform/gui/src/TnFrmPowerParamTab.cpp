#include <platform/gui/TnFrmPowerParamTab.h>

#include <platform/gui/MostrarErro.h>

#include <platform/process_tab.h>

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace platform {

TnFrmPowerParamTab::TnFrmPowerParamTab(TnDMPowerParamTab& process, QWidget* parent)
    : TnFrmPowerParam(process, parent), FTabProcess(process) {
  FPaginas = new QTabWidget;
  FPaginas->setObjectName(QStringLiteral("nPageControl"));
  auto* barra = new QHBoxLayout;
  FGravar = new QPushButton(QStringLiteral("Gravar"));
  FGravar->setObjectName(QStringLiteral("btnGravar"));
  FCancelar = new QPushButton(QStringLiteral("Cancelar"));
  FCancelar->setObjectName(QStringLiteral("btnCancelarAlteracao"));
  barra->addStretch();
  barra->addWidget(FGravar);
  barra->addWidget(FCancelar);
  const int pos = layoutPrincipal()->count() - 1;
  layoutPrincipal()->insertWidget(pos, FPaginas, 1);
  layoutPrincipal()->insertLayout(pos + 1, barra);
  connect(FGravar, &QPushButton::clicked, this, [this] {
    try {
      FTabProcess.Gravar(FGravar);
    } catch (const std::exception& e) {
      MostrarErro(e);
    }
  });
  connect(FCancelar, &QPushButton::clicked, this, [this] {
    try {
      FTabProcess.Cancelar(FCancelar);
    } catch (const std::exception& e) {
      MostrarErro(e);
    }
  });
  connect(FPaginas, &QTabWidget::currentChanged, this, [this](int index) {
    if (FEspelhando || index == FTabProcess.ActivePageIndex()) return;
    bool permite = true;
    FTabProcess.nPageControlOnChanging(permite);
    if (!permite) return Espelhar();
    try {
      FTabProcess.SetActivePageIndexExecute(index);
    } catch (const std::exception& e) {
      MostrarErro(e);
      Espelhar();
    }
  });
  process.OnEstadoAlterado = [this] { Espelhar(); };
  Espelhar();
  resize(800, 600);
}

TnFrmPowerParamTab::~TnFrmPowerParamTab() { FTabProcess.OnEstadoAlterado = nullptr; }

QWidget* TnFrmPowerParamTab::Pagina(int index) const { return FPaginas->widget(index); }

void TnFrmPowerParamTab::Espelhar() {
  FEspelhando = true;
  const QStringList& tabs = FTabProcess.tabs();
  while (FPaginas->count() < tabs.size()) FPaginas->addTab(new QWidget, QString());
  for (int i = 0; i < tabs.size(); ++i) FPaginas->setTabText(i, tabs.at(i));
  FPaginas->setCurrentIndex(FTabProcess.ActivePageIndex());
  FGravar->setVisible(FTabProcess.GetActionGravar());
  FCancelar->setVisible(FTabProcess.GetActionCancelar());
  FGravar->setEnabled(FTabProcess.PodeGravar());
  FCancelar->setEnabled(FTabProcess.PodeCancelar());
  FEspelhando = false;
}

}  // namespace platform

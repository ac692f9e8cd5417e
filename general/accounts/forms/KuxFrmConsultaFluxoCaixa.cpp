#include "KuxFrmConsultaFluxoCaixa.h"

#include "../KuxDPConsultaFluxoCaixa.h"

#include <platform/gui/TnDatasetModel.h>
#include <platform/gui/TnDesktopUi.h>
#include <platform/process.h>

#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace platform;

TnFrmConsultaFluxoCaixa::TnFrmConsultaFluxoCaixa(TnKuxDPConsultaFluxoCaixa& process, QWidget* parent)
    : TnFrmPowerParamTab(process, parent), FFluxo(process) {
  setWindowTitle(QStringLiteral("Fluxo de Caixa Previsto"));
  QWidget* pagina = Pagina(process.PaginaGrade());
  auto* layout = pagina ? qobject_cast<QVBoxLayout*>(pagina->layout()) : nullptr;
  if (!layout) return;
  FDetalhe = new QTableView;
  FDetalhe->setObjectName(QStringLiteral("nDBGridEhDet"));
  FDetalhe->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FDetalhe->setSelectionBehavior(QAbstractItemView::SelectRows);
  FDetalhe->horizontalHeader()->setStretchLastSection(true);
  FDetalhe->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  FDetalhe->setModel(new TnDatasetModel(process.nClientDataSetDet, {}, this));
  layout->addWidget(new QLabel(QStringLiteral("Itens da linha")));
  layout->addWidget(FDetalhe, 0);
  FDetalhe->setMaximumHeight(160);
  if (QTableView* mestre = nDBGrid()) {
    mestre->setObjectName(QStringLiteral("nDBGridEh"));
    connect(mestre->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { nDBGridEhRowDetailPanelShow(); });
  }
  nDBGridEhRowDetailPanelShow();
  resize(1100, 650);
}

void TnFrmConsultaFluxoCaixa::DepoisExecutar(const RunResult& resultado) {
  TnFrmPowerParamTab::DepoisExecutar(resultado);
  nDBGridEhRowDetailPanelShow();
}

void TnFrmConsultaFluxoCaixa::nDBGridEhRowDetailPanelShow() {
  if (!FDetalhe) return;
  const QStringList colunas = FFluxo.ColunasDetalhe();
  auto* modelo = static_cast<TnDatasetModel*>(FDetalhe->model());
  for (int c = 0; c < modelo->columnCount(); ++c)
    FDetalhe->setColumnHidden(c, !colunas.contains(modelo->coluna(c).name));
}

static const TnDesktopUi::FormRegistrar registro(QStringLiteral("TnFrmConsultaFluxoCaixa"),
                                                 [](DataModule& dm, QWidget* parent) -> QDialog* {
                                                   auto* p = dynamic_cast<TnKuxDPConsultaFluxoCaixa*>(&dm);
                                                   return p ? new TnFrmConsultaFluxoCaixa(*p, parent) : nullptr;
                                                 });

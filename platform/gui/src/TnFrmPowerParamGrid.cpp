#include <platform/gui/TnFrmPowerParamGrid.h>

#include <platform/gui/MostrarErro.h>
#include <platform/gui/TnDatasetModel.h>

#include <platform/process_grid.h>

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace platform {

TnFrmPowerParamGrid::TnFrmPowerParamGrid(TnDMPowerParamGrid& process, QWidget* parent)
    : TnFrmPowerParam(process, parent), FGridProcess(process) {
  FGrid = new QTableView;
  FGrid->setObjectName(QStringLiteral("nDBGrid"));
  FGrid->setSortingEnabled(process.GetDBGridOrdenar());
  FGrid->setEditTriggers(process.GetDBGridReadOnly()
                             ? QAbstractItemView::NoEditTriggers
                             : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  FGrid->horizontalHeader()->setStretchLastSection(true);
  FGrid->setModel(new TnDatasetModel(process.nClientDataSet, {}, this));
  FGrid->installEventFilter(this);
  layoutPrincipal()->insertWidget(layoutPrincipal()->count() - 1, FGrid, 1);
  connect(FGrid, &QTableView::doubleClicked, this, [this] {
    try {
      FGridProcess.nDBGridDblClick();
    } catch (const std::exception& e) {
      MostrarErro(e);
    }
  });
  try {
    process.ConfigurarDBGrid();
  } catch (const std::exception& e) {
    MostrarErro(e);
  }
  resize(800, 600);
}

// The grid goes with the form's children, after the form's own parts: from
// then on it, its header and its model must neither filter nor signal into
// the form (a subclass's slots would run on a destroyed object).
TnFrmPowerParamGrid::~TnFrmPowerParamGrid() {
  FGrid->removeEventFilter(this);
  FGrid->disconnect(this);
  FGrid->horizontalHeader()->disconnect(this);
  FGrid->verticalHeader()->disconnect(this);
  if (QAbstractItemModel* modelo = FGrid->model()) modelo->disconnect(this);
}

bool TnFrmPowerParamGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FGrid && event->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(event);
    int key = ke->key();
    try {
      FGridProcess.nDBGridKeyDown(key, ke->modifiers());
    } catch (const std::exception& e) {
      MostrarErro(e);
      return true;
    }
    if (key == 0) return true;  // the process consumed it
  }
  return TnFrmPowerParam::eventFilter(watched, event);
}

}  // namespace platform

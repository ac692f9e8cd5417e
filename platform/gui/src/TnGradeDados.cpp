#include <platform/gui/TnGradeDados.h>

#include <platform/gui/TnDatasetModel.h>

#include <platform/dataset.h>
#include <platform/error.h>

#include <QHeaderView>
#include <QKeyEvent>

namespace platform {

TnGradeDados::TnGradeDados(Dataset& ds, QList<ColumnDef> colunas, QWidget* parent)
    : QTableView(parent), FDataset(ds), FModelo(new TnDatasetModel(ds, std::move(colunas), this)) {
  setModel(FModelo);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setStretchLastSection(true);
  connect(FModelo, &TnDatasetModel::cursorMudou, this, &TnGradeDados::SeguirCursor);
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& atual) { IrParaLinha(atual.row()); });
  connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
    IrParaLinha(i.row());
    emit escolhido();
  });
  // A click on a column's header orders the rows by it; a second click reverses.
  horizontalHeader()->setSectionsClickable(true);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TnGradeDados::OrdenarPor);
  // Columns fit their caption and the rows read so far, within reason.
  connect(FModelo, &QAbstractItemModel::modelReset, this, &TnGradeDados::AjustarColunas);
  AjustarColunas();
  SeguirCursor();
}

void TnGradeDados::AjustarColunas() {
  constexpr int kLarguraMaxima = 320;
  resizeColumnsToContents();
  for (int c = 0; c < FModelo->columnCount(); ++c)
    if (columnWidth(c) > kLarguraMaxima) setColumnWidth(c, kLarguraMaxima);
}

void TnGradeDados::OrdenarPor(int coluna) {
  if (!FDataset.active() || coluna < 0 || coluna >= FModelo->columnCount()) return;
  if (FDataset.state() == DataSetState::Edit || FDataset.state() == DataSetState::Insert) return;
  const QString campo = FModelo->coluna(coluna).name;
  const bool descendente = FColunaOrdem == coluna && !FDescendente;
  try {
    FDataset.setIndex({campo}, descendente ? QStringList{campo} : QStringList{}, true);
  } catch (const Error& e) {
    emit recusado(e.mensagem());
    return;
  }
  FColunaOrdem = coluna;
  FDescendente = descendente;
  horizontalHeader()->setSortIndicatorShown(true);
  horizontalHeader()->setSortIndicator(coluna, descendente ? Qt::DescendingOrder : Qt::AscendingOrder);
  FModelo->reset();
  SeguirCursor();
}

void TnGradeDados::SeguirCursor() {
  if (FSeguindo) return;
  FSeguindo = true;
  const int linha = FDataset.active() ? FDataset.recNo() - 1 : -1;
  if (linha >= 0 && linha < FModelo->rowCount()) {
    const QModelIndex atual = currentIndex();
    if (atual.row() != linha) setCurrentIndex(FModelo->index(linha, std::max(0, atual.column())));
  } else {
    clearSelection();
  }
  FSeguindo = false;
}

void TnGradeDados::IrParaLinha(int linha) {
  if (FSeguindo || linha < 0 || !FDataset.active() || FDataset.recNo() == linha + 1) return;
  FSeguindo = true;
  if (FAntesDeMover && !FAntesDeMover()) {
    FSeguindo = false;
    SeguirCursor();  // the selection goes back to the row that stays
    return;
  }
  try {
    FDataset.setRecNo(linha + 1);
  } catch (const Error& e) {
    FSeguindo = false;
    SeguirCursor();
    emit recusado(e.mensagem());
    return;
  }
  FSeguindo = false;
}

void TnGradeDados::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (currentIndex().isValid()) IrParaLinha(currentIndex().row());
    emit escolhido();
    return;
  }
  QTableView::keyPressEvent(event);
}

}  // namespace platform

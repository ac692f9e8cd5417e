/*
 * Adds to the parameter form a grid over the process's dataset, with the process's actions above
 * it and its totals below. Rows pass from nClientDataSet through TnDatasetModel and
 * ModeloEstilizado to the view. Moving in the grid moves the dataset's record; the other way
 * round, SeguirCursor must be called after anything that lets the process act, to bring back the
 * current row, the spans and the totals. The process must outlive the form, whose destructor
 * withdraws the callback left in it.
 */
#include <platform/gui/TnFrmPowerParamGrid.h>

#include <platform/gui/MostrarErro.h>
#include <platform/gui/TnDatasetModel.h>

#include <platform/process_grid.h>

#include <QAction>
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {

namespace {

// Each cell as the process styles it.
class ModeloEstilizado : public QIdentityProxyModel {
 public:
  // The proxy keeps rows and columns as they are, so an index of the view serves directly to find
  // the process's row and the column in fonte.
  ModeloEstilizado(TnDMPowerParamGrid& processo, TnDatasetModel* fonte, QObject* parent)
      : QIdentityProxyModel(parent), FProcesso(processo), FFonte(fonte) {
    setSourceModel(fonte);
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (index.isValid() && (role == Qt::BackgroundRole || role == Qt::ForegroundRole || role == Qt::FontRole)) {
      const TnDMPowerParamGrid::EstiloCelula e =
          FProcesso.PegarEstiloCelula(index.row(), FFonte->coluna(index.column()).name);
      // A negative colour means none, since 0 is a valid one, black. The number is read as
      // 0xRRGGBB, so 0xFF0000 is red.
      if (role == Qt::BackgroundRole && e.fundo >= 0) return QBrush(QColor::fromRgb(QRgb(e.fundo)));
      if (role == Qt::ForegroundRole && e.texto >= 0) return QBrush(QColor::fromRgb(QRgb(e.texto)));
      if (role == Qt::FontRole && e.negrito) {
        QFont f;
        f.setBold(true);
        return f;
      }
    }
    // A row drawn across shows every cell's text in its first one, which spans it.
    if (index.isValid() && index.column() == 0 && role == Qt::DisplayRole && FProcesso.LinhaAtravessada(index.row())) {
      QStringList partes;
      for (int c = 0; c < columnCount(); ++c) {
        // The base class's data is called on purpose: this override would come back here for
        // column 0 without end. Blank texts are left out, so "Total", "" and "10" become "Total
        // 10".
        const QString texto = QIdentityProxyModel::data(this->index(index.row(), c), role).toString();
        if (!texto.trimmed().isEmpty()) partes << texto;
      }
      return partes.join(QStringLiteral("    "));
    }
    return QIdentityProxyModel::data(index, role);
  }

 private:
  TnDMPowerParamGrid& FProcesso;
  TnDatasetModel* FFonte;
};

// The rows the process draws across the grid span every column; those it
// spanned before are put back first.
void Atravessar(QTableView& grade, const TnDMPowerParamGrid& processo, QList<int>& atravessadas) {
  QAbstractItemModel* modelo = grade.model();
  // A span of one by one undoes the old one. Rows that no longer exist are skipped.
  for (int r : atravessadas)
    if (modelo && r < modelo->rowCount()) grade.setSpan(r, 0, 1, 1);
  atravessadas.clear();
  // A single column has nothing to span. The list is already emptied by now, so no stale row is
  // left in it.
  if (!modelo || modelo->columnCount() < 2) return;
  for (int r = 0; r < modelo->rowCount(); ++r)
    if (processo.LinhaAtravessada(r)) {
      grade.setSpan(r, 0, 1, modelo->columnCount());
      atravessadas << r;
    }
}

}  // namespace

TnFrmPowerParamGrid::TnFrmPowerParamGrid(TnDMPowerParamGrid& process, QWidget* parent)
    : TnFrmPowerParam(process, parent), FGridProcess(process) {
  FGrid = new QTableView;
  FGrid->setObjectName(QStringLiteral("nDBGrid"));
  FGrid->setSortingEnabled(process.GetDBGridOrdenar());
  FGrid->setEditTriggers(process.GetDBGridReadOnly()
                             ? QAbstractItemView::NoEditTriggers
                             : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  FGrid->horizontalHeader()->setStretchLastSection(true);
  // The form owns both models, so they last until its children are destroyed.
  FGrid->setModel(new ModeloEstilizado(process, new TnDatasetModel(process.nClientDataSet, {}, this), this));
  FGrid->installEventFilter(this);
  // Rows come one by one: the spans are laid once they stop coming.
  auto* spans = new QTimer(this);
  spans->setSingleShot(true);
  spans->setInterval(0);
  connect(spans, &QTimer::timeout, this, [this] { Atravessar(*FGrid, FGridProcess, FLinhasAtravessadas); });
  // start() restarts a pending timer: a hundred rows inserted in one go lead to one laying of the
  // spans, when control returns to the event loop.
  const auto agendar = [spans] { spans->start(); };
  connect(FGrid->model(), &QAbstractItemModel::modelReset, spans, agendar);
  connect(FGrid->model(), &QAbstractItemModel::layoutChanged, spans, agendar);
  connect(FGrid->model(), &QAbstractItemModel::rowsInserted, spans, agendar);
  connect(FGrid->model(), &QAbstractItemModel::rowsRemoved, spans, agendar);
  Dataset& ds = process.nClientDataSet;
  // The grid's current row is the dataset's, both ways.
  connect(FGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [&ds](const QModelIndex& atual) {
    // Grid rows count from 0 and records from 1: row 4 is record 5. The comparison ends the round
    // trip when SeguirCursor moves the grid to the record the dataset is already on.
    if (atual.isValid() && ds.active() && atual.row() + 1 != ds.recNo()) ds.setRecNo(atual.row() + 1);
  });
  // The process adds its grid's actions here.
  try {
    // Has to come before AcoesGrade and Totalizadores are read below, or what it adds would get no
    // button or field. If it throws, the error is shown and the form still opens.
    process.ConfigurarDBGrid();
  } catch (const std::exception& e) {
    MostrarErro(e);
  }
  if (!process.AcoesGrade().empty()) {
    auto* barra = new QHBoxLayout;
    for (const TnDMPowerParamGrid::AcaoGrade& a : process.AcoesGrade()) {
      auto* acao = new QAction(a.caption, this);
      acao->setToolTip(a.hint);
      if (!a.atalho.isEmpty()) acao->setShortcut(QKeySequence(a.atalho));
      acao->setShortcutContext(Qt::WindowShortcut);
      // A copy, so that the slot does not depend on the entry in the process's list.
      auto executar = a.executar;
      connect(acao, &QAction::triggered, this, [this, executar] {
        try {
          executar();
        } catch (const std::exception& e) {
          MostrarErro(e);
        }
        SeguirCursor();
      });
      addAction(acao);
      // The grid's context menu offers the same actions.
      FGrid->addAction(acao);
      FGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
      auto* botao = new QPushButton(a.caption);
      botao->setToolTip(a.hint + (a.atalho.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(a.atalho)));
      // Buttons in a dialog take Enter once focused unless told otherwise; this leaves it to
      // "Executar".
      botao->setAutoDefault(false);
      // The click goes through the action, so button, shortcut and context menu share the same
      // error handling and refresh.
      connect(botao, &QPushButton::clicked, acao, &QAction::trigger);
      barra->addWidget(botao);
    }
    barra->addStretch();
    // The last place in the layout belongs to the button box, and each insertion goes just before
    // it. From top to bottom this gives parameters, progress, actions, grid, totals and buttons.
    layoutPrincipal()->insertLayout(layoutPrincipal()->count() - 1, barra);
  }
  layoutPrincipal()->insertWidget(layoutPrincipal()->count() - 1, FGrid, 1);
  if (!process.Totalizadores().empty()) {
    auto* painel = new QHBoxLayout;
    painel->addStretch();
    int i = 0;
    for (const TnDMPowerParamGrid::Totalizador& t : process.Totalizadores()) {
      painel->addWidget(new QLabel(t.caption));
      auto* campo = new QLineEdit;
      campo->setObjectName(QStringLiteral("EditTotal%1").arg(i++));
      campo->setReadOnly(true);
      campo->setAlignment(Qt::AlignRight);
      campo->setMaximumWidth(140);
      painel->addWidget(campo);
      FTotais << campo;
    }
    layoutPrincipal()->insertLayout(layoutPrincipal()->count() - 1, painel);
  }
  connect(FGrid, &QTableView::doubleClicked, this, [this] {
    try {
      FGridProcess.nDBGridDblClick();
    } catch (const std::exception& e) {
      MostrarErro(e);
    }
    SeguirCursor();
  });
  process.OnConfirmarForm = [this] { accept(); };
  if (process.GetExecutarAoAbrir())
    QTimer::singleShot(0, this, [this] {
      ExecutarAoAbrir();
      FGrid->resizeColumnsToContents();
      SeguirCursor();
    });
  resize(800, 600);
  // The totalisers show from the start, not after the first action.
  const auto& totais = process.Totalizadores();
  // Fields and totals are paired by position, and the loop stops at the shorter list; a total
  // without a function leaves its field as it is.
  for (int i = 0; i < FTotais.size() && i < static_cast<int>(totais.size()); ++i)
    if (totais[static_cast<size_t>(i)].texto) FTotais[i]->setText(totais[static_cast<size_t>(i)].texto());
}

// The grid goes with the form's children, after the form's own parts: from
// then on it, its header and its model must neither filter nor signal into
// the form (a subclass's slots would run on a destroyed object).
TnFrmPowerParamGrid::~TnFrmPowerParamGrid() {
  // The process lives on after the form, and this callback would call accept() on a destroyed
  // dialog.
  FGridProcess.OnConfirmarForm = nullptr;
  FGrid->removeEventFilter(this);
  FGrid->disconnect(this);
  FGrid->horizontalHeader()->disconnect(this);
  FGrid->verticalHeader()->disconnect(this);
  if (FGrid->selectionModel()) FGrid->selectionModel()->disconnect(this);
  if (QAbstractItemModel* modelo = FGrid->model()) modelo->disconnect(this);
}

void TnFrmPowerParamGrid::SeguirCursor() {
  const Dataset& ds = FGridProcess.nClientDataSet;
  // Spans come first because the process may have changed which rows are drawn across.
  Atravessar(*FGrid, FGridProcess, FLinhasAtravessadas);
  // Record 5 selects row 4, in the first column. With the dataset closed or without a current
  // record, the selection stays where it was.
  if (ds.active() && ds.recNo() > 0) FGrid->setCurrentIndex(FGrid->model()->index(ds.recNo() - 1, 0));
  // Styles come from the process and can change without any signal from the model, so the visible
  // cells are painted again.
  FGrid->viewport()->update();
  const auto& totais = FGridProcess.Totalizadores();
  for (int i = 0; i < FTotais.size() && i < static_cast<int>(totais.size()); ++i)
    if (totais[static_cast<size_t>(i)].texto) FTotais[i]->setText(totais[static_cast<size_t>(i)].texto());
}

void TnFrmPowerParamGrid::DepoisExecutar(const RunResult& resultado) {
  // The base form reports the outcome first, and may already have accepted the dialog when the
  // columns are fitted.
  TnFrmPowerParam::DepoisExecutar(resultado);
  // The columns as wide as their headings and texts, so that none is cut
  // while another stands almost empty; the last one still takes what is left.
  if (FGrid->model() && FGrid->model()->rowCount() > 0) {
    FGrid->resizeColumnsToContents();
    // No column takes more than half of the grid, but the limit does not fall below 80: a viewport
    // of 1000 gives 500, one of 100 gives 80.
    const int largura = std::max(80, FGrid->viewport()->width() / 2);
    for (int c = 0; c < FGrid->model()->columnCount(); ++c)
      if (FGrid->columnWidth(c) > largura) FGrid->setColumnWidth(c, largura);
  }
  SeguirCursor();
}

bool TnFrmPowerParamGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FGrid && event->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(event);
    int key = ke->key();
    try {
      // The process sees the key before the grid does, and consumes it by setting key to 0. After
      // an exception the key is dropped too, so the grid does not act on it.
      FGridProcess.nDBGridKeyDown(key, ke->modifiers());
    } catch (const std::exception& e) {
      MostrarErro(e);
      return true;
    }
    if (key == 0) {  // the process consumed it
      SeguirCursor();
      return true;
    }
  }
  return TnFrmPowerParam::eventFilter(watched, event);
}

}  // namespace platform

/*
 * Rearranges the tabbed parameter page for cheque compensation: the inherited grid moves into a
 * group box and a read-only history grid is added under it. Both grids read datasets owned by the
 * process, and the history follows the current cheque through a filter on CODIGOCHEQUE, without a
 * new query. That filter is renewed after a run, on a change of current row and after a key press
 * in the cheque grid. The list's buttons and grid actions are enabled only while there are cheques
 * to act on. A registrar at the end lets the page be created by its class name.
 */
#include "KuxFrmCompensacaoCheque.h"

#include "../KuxDPCompensacaoCheque.h"

#include <platform/gui/TnDatasetModel.h>
#include <platform/gui/TnDesktopUi.h>

#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

using namespace platform;

TnKuxFrmCompensacaoCheque::TnKuxFrmCompensacaoCheque(TnKuxDPCompensacaoCheque& process, QWidget* parent)
    : TnFrmPowerParamTab(process, parent), FCheques(process) {
  setWindowTitle(QStringLiteral("Compensação de Cheques"));
  QWidget* pagina = Pagina(process.PaginaGrade());
  auto* layout = pagina ? qobject_cast<QVBoxLayout*>(pagina->layout()) : nullptr;
  QTableView* mestre = nDBGrid();
  // Without the page's vertical layout or the inherited grid there is nothing to rearrange: the
  // page stays as the base built it and FDetalhe stays null.
  if (!layout || !mestre) return;
  // The cheques in their group box, the history of the current one below.
  auto* grpCheques = new QGroupBox(QStringLiteral("Cheques"));
  grpCheques->setObjectName(QStringLiteral("GrpCheques"));
  auto* colCheques = new QVBoxLayout(grpCheques);
  // The position is read before the grid is removed, because afterwards indexOf would give -1. The
  // group box then takes the grid's old place.
  const int indice = layout->indexOf(mestre);
  layout->removeWidget(mestre);
  colCheques->addWidget(mestre);
  layout->insertWidget(indice < 0 ? 0 : indice, grpCheques, 3);
  const QScreen* tela = screen();
  const int altura = tela ? tela->geometry().height() : 1024;
  // The minimum height scales with the screen: 1024 pixels give 400 * 0.6 = 240, and 1080 give
  // 253.
  grpCheques->setMinimumHeight(qRound(400.0 * altura / 1024.0 * 0.6));
  auto* grpDetalhe = new QGroupBox(QStringLiteral("Detalhe"));
  grpDetalhe->setObjectName(QStringLiteral("GrpDetalhe"));
  auto* colDetalhe = new QVBoxLayout(grpDetalhe);
  FDetalhe = new QTableView;
  FDetalhe->setObjectName(QStringLiteral("nDBGridDetalhe"));
  FDetalhe->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FDetalhe->setSelectionBehavior(QAbstractItemView::SelectRows);
  FDetalhe->horizontalHeader()->setStretchLastSection(true);
  FDetalhe->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  const QString status = QStringLiteral("Recebido=1;Compensado=2;Devolvido=3;Reapresentado=4;Repassado=5;Emitido=6");
  FDetalhe->setModel(new TnDatasetModel(process.CdsDetalhe,
                                        {{.name = "STATUS", .label = "Status Atual", .pickList = status},
                                         {.name = "DATA", .type = FieldType::Date, .label = "Data"},
                                         {.name = "HISTORICO", .label = "Histórico"},
                                         {.name = "NOMEPESSOA", .label = "Nome do Cliente/Fornecedor"}},
                                        this));
  FDetalhe->installEventFilter(this);
  colDetalhe->addWidget(FDetalhe);
  layout->insertWidget(layout->indexOf(grpCheques) + 1, grpDetalhe, 2);
  mestre->installEventFilter(this);
  // The connection belongs to the present selection model. Giving the grid another model replaces
  // that object, and the history would stop following the row until connected again.
  connect(mestre->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { MostrarHistorico(); });
  resize(1100, 700);
  MostrarHistorico();
  AtualizarBotoes(false);
  // Back on the parameters, and after a cancel, the list's buttons rest.
  connect(nPageControl(), &QTabWidget::currentChanged, this,
          [this](int pagina) { AtualizarBotoes(pagina != 0 && !FCheques.CdsCheque().isEmpty()); });
  if (QPushButton* cancelar = btnCancelar())
    connect(cancelar, &QPushButton::clicked, this, [this] { AtualizarBotoes(false); });
}

// The buttons are found by their visible caption, so a changed caption must be changed here too or
// the button is no longer switched. The grid's actions go with them, which keeps menu and shortcut
// in step with the buttons.
void TnKuxFrmCompensacaoCheque::AtualizarBotoes(bool podem) {
  for (QPushButton* b : findChildren<QPushButton*>())
    if (b->text() == QLatin1String("Selecionar todos.") || b->text() == QLatin1String("Detalhamento"))
      b->setEnabled(podem);
  if (QTableView* grade = nDBGrid())
    for (QAction* a : grade->actions()) a->setEnabled(podem);
}

// The base handles the result first; the history and the buttons are then set from the list the
// run left behind.
void TnKuxFrmCompensacaoCheque::DepoisExecutar(const RunResult& resultado) {
  TnFrmPowerParamTab::DepoisExecutar(resultado);
  MostrarHistorico();
  AtualizarBotoes(!FCheques.CdsCheque().isEmpty());
}

void TnKuxFrmCompensacaoCheque::MostrarHistorico() {
  Dataset& ds = FCheques.CdsCheque();
  Dataset& hist = FCheques.CdsDetalhe;
  if (ds.isEmpty()) {
    // No cheque is expected to have code -1, so an empty list shows an empty history instead of
    // the last cheque's.
    hist.setFilter(QStringLiteral("CODIGOCHEQUE = -1"));
  } else {
    // recNo counts from 1 and valueAt from 0, so record 3 is row 2. The grid's current row wins
    // when it has one, and max keeps a recNo of 0 from becoming row -1.
    int linha = ds.recNo() - 1;
    if (QTableView* mestre = nDBGrid(); mestre && mestre->currentIndex().isValid())
      linha = mestre->currentIndex().row();
    const QVariant codigo = ds.valueAt(std::max(linha, 0), ds.field(QStringLiteral("CODIGOCHEQUE")).index());
    hist.setFilter(QStringLiteral("CODIGOCHEQUE = %1").arg(codigo.toInt()));
  }
  hist.setFiltered(true);
}

bool TnKuxFrmCompensacaoCheque::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    // Ctrl+Down goes to the history, Ctrl+Up back to the cheques.
    if (k->modifiers() == Qt::ControlModifier && k->key() == Qt::Key_Down && watched == nDBGrid()) {
      FDetalhe->setFocus();
      // Returning true consumes the key, so the grid does not act on it as well.
      return true;
    }
    if (k->modifiers() == Qt::ControlModifier && k->key() == Qt::Key_Up && watched == FDetalhe) {
      nDBGrid()->setFocus();
      return true;
    }
  }
  // The base sees the key first, so the history reflects what it did with it. A key the grid
  // handles itself moves the row only after this filter returns, and currentRowChanged covers that
  // case.
  const bool r = TnFrmPowerParamTab::eventFilter(watched, event);
  if (event->type() == QEvent::KeyPress && watched == nDBGrid()) MostrarHistorico();
  return r;
}

static const TnDesktopUi::FormRegistrar registro(QStringLiteral("TnKuxFrmCompensacaoCheque"),
                                                 [](DataModule& dm, QWidget* parent) -> QDialog* {
                                                   auto* p = dynamic_cast<TnKuxDPCompensacaoCheque*>(&dm);
                                                   // A module of another type gives a null dialog
                                                   // rather than a page bound to the wrong process.
                                                   return p ? new TnKuxFrmCompensacaoCheque(*p, parent) : nullptr;
                                                 });

/*
 * Shows one month as a grid of day cells over the titles of the selected day, and leaves periods,
 * totals, marks and write-off to the agenda it is given. A month is set on the agenda first, then
 * the cells are refilled, then one cell is focused, which also fixes the selected date. Choosing
 * an item in a cell loads that day's titles into the agenda's dataset, and the lower grid is
 * redrawn from it after each change. Buttons, shortcut keys, window activation and the write-off
 * end in the same load and focus steps, so the focused cell's index and the selected date move
 * together.
 */
#include "KuxFPAgendaFinanceira.h"

#include "../KuxDPAgendaFinanceira.h"

#include <platform/clock.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/gui/TnDesktopUi.h>

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace platform;

namespace {

// Splits 0xRRGGBB into its channels: 0xBBE6FF gives red 187, green 230 and blue 255.
QColor Cor(int rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// Payable items carry "PAGAR"; the focused cell shows its items lighter.
QColor CorItem(const QString& caption, bool focado) {
  // The test is on the caption's text, whatever its case: "A Pagar 80,00" takes the blue pair, and
  // a caption without the word, such as "A Receber 100,00", takes the green one.
  if (caption.toUpper().contains(QLatin1String("PAGAR"))) return Cor(focado ? 0xE1F4FF : 0xBBE6FF);
  return Cor(focado ? 0xD5F7DC : 0xA4ECB6);
}

// Headings and dataset fields are paired by position, so both arrays must keep the same order and
// length. MostrarGrade also relies on position 0 being the mark and position 7 the amount. The
// headings hold accents and are read as UTF-8.
const char* const kColunas[] = {"Baixar", "Código",    "Parcela", "Cliente / Fornecedor", "Nome / Razão Social",
                                "Conta",  "Descrição", "Valor"};
const char* const kCampos[] = {"Baixar",     "CodigoCabecalho", "CodigoParcela", "CodigoPessoaFin",
                               "NomePessoa", "Conta",           "Descricao",     "Valor"};

}  // namespace

// The agenda is kept by reference and must outlive the form. The widgets are all built before the
// first load at the end, because CarregaCalendario writes to the cells, the grid and the labels.
TnKuxFPAgendaFinanceira::TnKuxFPAgendaFinanceira(TnKuxDPAgendaFinanceira& agenda, QWidget* parent)
    : QDialog(parent), FAgenda(agenda) {
  setObjectName(QStringLiteral("TnKuxFPAgendaFinanceira"));
  setWindowTitle(QStringLiteral("Agenda Financeira"));
  setMinimumSize(700, 500);
  resize(1331, 725);
  auto* raiz = new QVBoxLayout(this);

  auto* titulo = new QWidget;
  titulo->setObjectName(QStringLiteral("pnlTitulo"));
  auto* linhaTitulo = new QHBoxLayout(titulo);
  FInfoMes = new QLabel;
  FInfoMes->setObjectName(QStringLiteral("lblInfoMes"));
  FInfoMes->setWordWrap(true);
  FInfoMes->setMinimumWidth(319);
  QFont negrito = font();
  negrito.setBold(true);
  FInfoMes->setFont(negrito);
  const auto botao = [this](const char* nome, const QString& texto, const QString& dica) {
    auto* b = new QPushButton(texto);
    b->setObjectName(QLatin1String(nome));
    b->setToolTip(dica);
    // Without focus, a click on a button leaves the keyboard on the day cell or grid where the
    // user was.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  QPushButton* anterior = botao("btnAnterior", QStringLiteral("<"), QStringLiteral("Anterior (Ctrl+PageUp)"));
  QPushButton* atual = botao("btnAtual", QStringLiteral("Mês"), QString());
  QPushButton* proximo = botao("btnProximo", QStringLiteral(">"), QStringLiteral("Próximo (Ctrl+PageDown)"));
  QPushButton* atualizar = botao("btnAtualizar", QStringLiteral("Atualizar"), QStringLiteral("Atualizar (F5)"));
  anterior->setFixedWidth(25);
  proximo->setFixedWidth(25);
  atual->setFixedWidth(46);
  linhaTitulo->addWidget(FInfoMes);
  linhaTitulo->addStretch();
  linhaTitulo->addWidget(anterior);
  linhaTitulo->addWidget(atual);
  linhaTitulo->addWidget(proximo);
  linhaTitulo->addStretch();
  linhaTitulo->addWidget(atualizar);
  connect(anterior, &QPushButton::clicked, this, &TnKuxFPAgendaFinanceira::DoAnteriorClick);
  connect(proximo, &QPushButton::clicked, this, &TnKuxFPAgendaFinanceira::DoProximoClick);
  connect(atualizar, &QPushButton::clicked, this, &TnKuxFPAgendaFinanceira::DoAtualizarClick);
  raiz->addWidget(titulo);

  auto* divisor = new QSplitter(Qt::Vertical);
  auto* calendario = new QWidget;
  calendario->setObjectName(QStringLiteral("nPanelAgenda"));
  auto* grade = new QGridLayout(calendario);
  grade->setSpacing(1);
  grade->setContentsMargins(0, 0, 0, 0);
  const char* const semana[] = {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sab"};
  for (int c = 0; c < 7; ++c) {
    auto* cab = new QLabel(QLatin1String(semana[c]));
    cab->setObjectName(QStringLiteral("nPnlSem%1").arg(c + 1));
    cab->setAlignment(Qt::AlignCenter);
    cab->setFont(negrito);
    cab->setFrameShape(QFrame::Panel);
    cab->setFrameShadow(QFrame::Sunken);
    cab->setFixedHeight(25);
    grade->addWidget(cab, 0, c);
    grade->setColumnStretch(c, 1);
  }
  // The 42 cells (six weeks of seven days) are created once and reused for every month; a shorter
  // month only hides the tail. Row 0 holds the weekday names, so cell 8 lands on row 2, column 1.
  for (int i = 0; i < 42; ++i) {
    auto* cel = new QTreeWidget;
    cel->setObjectName(QStringLiteral("nListView%1").arg(i + 1));
    cel->setColumnCount(1);
    cel->setRootIsDecorated(false);
    cel->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cel->setSelectionBehavior(QAbstractItemView::SelectRows);
    cel->header()->setSectionsClickable(false);
    cel->header()->setStretchLastSection(true);
    cel->setMinimumHeight(40);
    // Focus and key events of a cell go to the cell, not to the dialog, so the filter is what lets
    // the form follow the focus and see its shortcuts.
    cel->installEventFilter(this);
    // The lambda captures the cell's index by value, since the index also gives the day: the
    // period's first date plus i.
    connect(cel, &QTreeWidget::itemClicked, this, [this, i](QTreeWidgetItem* item) {
      Selecionar(i, FnListView[static_cast<size_t>(i)]->indexOfTopLevelItem(item));
    });
    connect(cel, &QTreeWidget::itemActivated, this, [this, i](QTreeWidgetItem* item) {
      Selecionar(i, FnListView[static_cast<size_t>(i)]->indexOfTopLevelItem(item));
    });
    FnListView.push_back(cel);
    grade->addWidget(cel, 1 + i / 7, i % 7);
  }
  divisor->addWidget(calendario);

  auto* baixo = new QWidget;
  auto* colBaixo = new QVBoxLayout(baixo);
  colBaixo->setContentsMargins(0, 0, 0, 0);
  auto* venc = new QWidget;
  auto* linhaVenc = new QHBoxLayout(venc);
  linhaVenc->setContentsMargins(0, 0, 0, 0);
  FVencimento = new QLabel;
  FVencimento->setObjectName(QStringLiteral("pnlVencimento"));
  FVencimento->setFont(negrito);
  FVencimento->setMinimumHeight(30);
  auto* baixar = new QPushButton(QStringLiteral("Baixar Títulos"));
  baixar->setObjectName(QStringLiteral("btnBaixarTitulos"));
  baixar->setToolTip(QStringLiteral("Baixar Títulos (F4)"));
  baixar->setFocusPolicy(Qt::NoFocus);
  connect(baixar, &QPushButton::clicked, this, &TnKuxFPAgendaFinanceira::DoBaixarTitulosClick);
  linhaVenc->addWidget(FVencimento, 1);
  linhaVenc->addWidget(baixar);
  colBaixo->addWidget(venc);
  FGrade = new QTableWidget(0, 8);
  FGrade->setObjectName(QStringLiteral("nDBGridEhBaixar"));
  QStringList rotulos;
  for (const char* r : kColunas) rotulos << QString::fromUtf8(r);
  FGrade->setHorizontalHeaderLabels(rotulos);
  FGrade->setSelectionBehavior(QAbstractItemView::SelectRows);
  FGrade->setSelectionMode(QAbstractItemView::SingleSelection);
  FGrade->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FGrade->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // Has to follow the call that stretches all columns, which would otherwise override the fitted
  // width of the mark column.
  FGrade->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  FGrade->installEventFilter(this);
  FGrade->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(FGrade, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    QMenu menu(this);
    menu.addAction(QStringLiteral("Selecionar Todos"), this, [this] { MarcarTodos(1); });
    menu.addAction(QStringLiteral("Desmarcar Todos"), this, [this] { MarcarTodos(0); });
    menu.exec(FGrade->viewport()->mapToGlobal(p));
  });
  connect(FGrade, &QTableWidget::cellClicked, this, [this](int linha, int coluna) {
    if (coluna != 0) return;
    // Grid rows count from 0 and records from 1, so row 2 is record 3. The record must be made
    // current first, because AlternarMarca takes no row and works on the current one.
    FAgenda.nClientDataSet.setRecNo(linha + 1);
    FAgenda.AlternarMarca();
    MostrarGrade();
  });
  colBaixo->addWidget(FGrade, 1);
  FTotal = new QLabel;
  FTotal->setObjectName(QStringLiteral("lblTotal"));
  FTotal->setAlignment(Qt::AlignRight);
  colBaixo->addWidget(FTotal);
  divisor->addWidget(baixo);
  divisor->setStretchFactor(0, 3);
  divisor->setStretchFactor(1, 1);
  raiz->addWidget(divisor, 1);

  // Today's caption follows the clock.
  FTimer.setInterval(30000);
  // The caption shows minutes, so a tick every 30 seconds keeps it at most about half a minute
  // behind.
  connect(&FTimer, &QTimer::timeout, this, &TnKuxFPAgendaFinanceira::DoTimerTimer);
  FTimer.start();
  FAgenda.FDataSelecionada = platform::Nutil::Date();
  FAgenda.SetMes(FAgenda.FDataSelecionada);
  CarregaCalendario();
}

// Refills the cells for the month already set on the agenda; callers call SetMes before it and
// FocarCelula after it. The day's list is emptied too, so marks not yet written off are lost with
// each reload.
void TnKuxFPAgendaFinanceira::CarregaCalendario() {
  // Hiding or refilling cells can make Qt move the focus, and the filter would then enter a cell
  // and change the selected date midway. EntrarCelula and the activation reload do nothing while
  // this flag is set.
  FMontando = true;
  FAgenda.LimpaGrid();
  MostrarGrade();
  FAgenda.CarregaCalendario();
  const kux::PeriodoAgenda& p = FAgenda.Periodo();
  const QLocale br(QLocale::Portuguese, QLocale::Brazil);
  const QString formato = QStringLiteral("dd 'de' MMMM 'de' yyyy");
  FInfoMes->setText(br.toString(p.dataIni, formato) + QStringLiteral(" - ") + br.toString(p.dataFin, formato));
  for (int i = 0; i < 42; ++i) {
    QTreeWidget* cel = FnListView[static_cast<size_t>(i)];
    // Cleared before the visibility check, so that a cell hidden in a five-week month keeps no
    // items from a longer one. With 35 cells, indexes 35 to 41 are emptied, hidden and skipped.
    cel->clear();
    cel->setVisible(i < p.celulas);
    if (i >= p.celulas) continue;
    const kux::CelulaAgenda& c = FAgenda.Celulas()[static_cast<size_t>(i)];
    cel->setHeaderLabel(c.caption);
    QPalette pal = cel->palette();
    pal.setColor(QPalette::Base, Cor(c.cor));
    cel->setPalette(pal);
    cel->setAutoFillBackground(true);
    for (const QString& texto : c.itens) {
      auto* item = new QTreeWidgetItem(cel, {texto});
      item->setBackground(0, CorItem(texto, false));
    }
  }
  FMontando = false;
}

// Rebuilds every row from the dataset, in record order, so that row r is record r + 1; the click
// and Enter handlers depend on this. The table owns its items, and setItem deletes the one it
// replaces.
void TnKuxFPAgendaFinanceira::MostrarGrade() {
  Dataset& ds = FAgenda.nClientDataSet;
  FGrade->setRowCount(ds.recordCount());
  const QColor verde(0, 128, 0);
  for (int linha = 0; linha < ds.recordCount(); ++linha) {
    const bool marcado = ds.valueAt(linha, ds.field(QStringLiteral("Baixar")).index()).toInt() > 0;
    for (int c = 0; c < 8; ++c) {
      const QVariant v = ds.valueAt(linha, ds.field(QLatin1String(kCampos[c])).index());
      auto* item = new QTableWidgetItem;
      if (c == 0) {
        // The tick is drawn from the dataset's value, not kept in the widget, so a mark must be
        // changed in the agenda and then shown by this method.
        item->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
      } else if (c == 7) {
        item->setText(FormatarDecimal(Decimal::fromVariant(v)));
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      } else {
        item->setText(v.toString());
      }
      if (marcado) item->setForeground(verde);
      FGrade->setItem(linha, c, item);
    }
  }
  FTotal->setText(QStringLiteral("Total: ") + FormatarDecimal(FAgenda.TotalGrid()));
}

// Makes cell i the current day, coming from the focus filter, FocarCelula or Selecionar. The date
// follows from the index: with a period starting on 29/11/2026, cell 11 is 10/12/2026. The titles
// listed for the former day are dropped, and nothing is listed until an item is chosen.
void TnKuxFPAgendaFinanceira::EntrarCelula(int i) {
  if (FMontando || i < 0 || i >= FAgenda.Periodo().celulas) return;
  FListViewComFoco = i;
  FAgenda.FDataSelecionada = FAgenda.Periodo().dataIni.addDays(i);
  FAgenda.LimpaGrid();
  MostrarGrade();
  FVencimento->setText(QStringLiteral("  ") + FAgenda.FDataSelecionada.toString(QStringLiteral("dd/MM/yyyy")));
  // The index of the former cell is already overwritten here, so all the visible cells are
  // repainted: cell i gets the light colours and the others return to the normal ones.
  for (int k = 0; k < FAgenda.Periodo().celulas; ++k) {
    QTreeWidget* cel = FnListView[static_cast<size_t>(k)];
    for (int t = 0; t < cel->topLevelItemCount(); ++t)
      cel->topLevelItem(t)->setBackground(0, CorItem(cel->topLevelItem(t)->text(0), k == i));
  }
}

// Out-of-range indexes are brought to the nearest cell: with 35 cells, 41 becomes 34 and -1
// becomes 0. An empty period leaves early, since clamping needs an upper bound that is not below
// the lower.
void TnKuxFPAgendaFinanceira::FocarCelula(int i) {
  const int n = FAgenda.Periodo().celulas;
  if (n == 0) return;
  i = std::clamp(i, 0, n - 1);
  QTreeWidget* cel = FnListView[static_cast<size_t>(i)];
  cel->setFocus();
  // Called directly as well, because setFocus brings no FocusIn when the cell already has the
  // focus or the window is not active, and the filter skips an unchanged index.
  EntrarCelula(i);
}

void TnKuxFPAgendaFinanceira::Selecionar(int celula, int item) {
  QTreeWidget* cel = FnListView[static_cast<size_t>(celula)];
  // An index of -1, which Qt returns for an item that is not top-level, stops here, as does one
  // past the end.
  if (item < 0 || item >= cel->topLevelItemCount()) return;
  // Entering the cell empties the grid, so it has to come before ExibirDadosGrid fills it.
  if (FListViewComFoco != celula) EntrarCelula(celula);
  cel->setCurrentItem(cel->topLevelItem(item));
  const QDate dia = FAgenda.Periodo().dataIni.addDays(celula);
  FAgenda.ExibirDadosGrid(dia, TnKuxDPAgendaFinanceira::TipoDoItem(cel->topLevelItem(item)->text(0)));
  FVencimento->setText(FAgenda.CaptionVencimento());
  MostrarGrade();
}

void TnKuxFPAgendaFinanceira::MarcarTodos(int valor) {
  FAgenda.MarcarDesmarcarGrid(valor);
  MostrarGrade();
}

// Going back lands on the last cell and going forward on the first, so that stepping day by day
// continues across the month's edge.
void TnKuxFPAgendaFinanceira::DoAnteriorClick() {
  FAgenda.SetMes(FAgenda.DataMesAtual().addMonths(-1));
  CarregaCalendario();
  FocarCelula(FAgenda.Periodo().celulas - 1);
}

void TnKuxFPAgendaFinanceira::DoProximoClick() {
  FAgenda.SetMes(FAgenda.DataMesAtual().addMonths(1));
  CarregaCalendario();
  FocarCelula(0);
}

// The month reloaded is that of the selected date, not necessarily the one on screen: with a
// January day selected at the end of December's cells, a refresh opens January. The day is copied
// before the reload and then looked up again, since its index can differ in the new period.
void TnKuxFPAgendaFinanceira::DoAtualizarClick() {
  FAgenda.SetMes(FAgenda.FDataSelecionada);
  const QDate dia = FAgenda.FDataSelecionada;
  CarregaCalendario();
  FocarCelula(FAgenda.IndiceDe(dia));
}

void TnKuxFPAgendaFinanceira::DoBaixarTitulosClick() {
  try {
    // The calendar is reloaded only when the agenda reports the titles as handed over; a cancelled
    // or refused write-off keeps the list and its marks. An Error is shown as a message and does
    // not leave the handler.
    if (FAgenda.BaixarTitulos()) DoAtualizarClick();
  } catch (const Error& e) {
    Dialogs::current().nShowMessage(e.mensagem());
  }
}

void TnKuxFPAgendaFinanceira::DoTimerTimer() {
  // The index is negative when today is not among the cells shown; then there is no caption to
  // update.
  const int hoje = FAgenda.IdxHoje();
  if (hoje >= 0) FnListView[static_cast<size_t>(hoje)]->setHeaderLabel(kux::CaptionHoje(platform::Nutil::Now().time()));
}

// Each time the form is shown it returns to today, whatever day was selected before it was hidden.
void TnKuxFPAgendaFinanceira::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FAgenda.FDataSelecionada = platform::Nutil::Date();
  DoAtualizarClick();
}

// The reload waits until the form is visible and no load is running. It empties the day's list, so
// marks set before switching to another window have to be set again.
bool TnKuxFPAgendaFinanceira::event(QEvent* e) {
  // Back from another window: the month is read again.
  if (e->type() == QEvent::WindowActivate && isVisible() && !FMontando) DoAtualizarClick();
  return QDialog::event(e);
}

// Watches the 42 cells and the grid. A FocusIn on the cell that is already current is passed over,
// so moving from the grid back to it keeps the listed titles.
bool TnKuxFPAgendaFinanceira::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusIn)
    for (int i = 0; i < 42; ++i)
      if (watched == FnListView[static_cast<size_t>(i)] && i != FListViewComFoco) EntrarCelula(i);
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (watched == FGrade && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
        k->modifiers() == Qt::NoModifier) {
      if (FGrade->currentRow() >= 0 && !FAgenda.nClientDataSet.isEmpty()) {
        FAgenda.nClientDataSet.setRecNo(FGrade->currentRow() + 1);
        // The row is noted before the redraw and selected again after it, so repeated Enter
        // toggles the same title.
        const int linha = FGrade->currentRow();
        FAgenda.AlternarMarca();
        MostrarGrade();
        FGrade->selectRow(linha);
      }
      // Enter is consumed even with nothing to toggle, or QDialog could take it as a press of its
      // default button.
      return true;
    }
    // The form sees the keys before its controls.
    if (k->modifiers() == Qt::ControlModifier || k->key() == Qt::Key_F4 || k->key() == Qt::Key_F5) {
      // keyPressEvent accepts only the combinations it handles. Shift+F5 gets this far but is
      // ignored there, and so goes on to the control as usual.
      keyPressEvent(k);
      if (k->isAccepted()) return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

// Reached from Qt directly and from eventFilter. With Ctrl, the side arrows move one cell and the
// vertical ones a week; a move past the edge changes the month instead. In a month of 35 cells,
// Down from cell 30 would be 37, so the next month opens on its first cell, not on the same
// weekday.
void TnKuxFPAgendaFinanceira::keyPressEvent(QKeyEvent* e) {
  const int n = FAgenda.Periodo().celulas;
  if (e->modifiers() == Qt::ControlModifier) {
    switch (e->key()) {
      case Qt::Key_PageUp:
        DoAnteriorClick();
        return e->accept();
      case Qt::Key_PageDown:
        DoProximoClick();
        return e->accept();
      case Qt::Key_Left:
        if (FListViewComFoco <= 0)
          DoAnteriorClick();
        else
          FocarCelula(FListViewComFoco - 1);
        return e->accept();
      case Qt::Key_Right:
        if (FListViewComFoco >= n - 1)
          DoProximoClick();
        else
          FocarCelula(FListViewComFoco + 1);
        return e->accept();
      case Qt::Key_Up:
        if (FListViewComFoco < 7)
          DoAnteriorClick();
        else
          FocarCelula(FListViewComFoco - 7);
        return e->accept();
      case Qt::Key_Down:
        if (FListViewComFoco + 7 >= n)
          DoProximoClick();
        else
          FocarCelula(FListViewComFoco + 7);
        return e->accept();
      default:
        break;
    }
  } else if (e->modifiers() == Qt::NoModifier) {
    if (e->key() == Qt::Key_F5) {
      DoAtualizarClick();
      return e->accept();
    }
    if (e->key() == Qt::Key_F4) {
      DoBaixarTitulosClick();
      return e->accept();
    }
  }
  // Marks the key as not handled, which the filter checks, before QDialog gets its turn with keys
  // such as Escape.
  e->ignore();
  QDialog::keyPressEvent(e);
}

// Registers the form's factory during static initialisation. The cast guards the type: a data
// module of another class gets no form.
static const TnDesktopUi::FormRegistrar registro(QStringLiteral("TnKuxFPAgendaFinanceira"),
                                                 [](DataModule& dm, QWidget* parent) -> QDialog* {
                                                   auto* p = dynamic_cast<TnKuxDPAgendaFinanceira*>(&dm);
                                                   return p ? new TnKuxFPAgendaFinanceira(*p, parent) : nullptr;
                                                 });

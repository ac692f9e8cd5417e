#include <platform/gui/TnFrmPowerParamTab.h>

#include <platform/gui/MostrarErro.h>
#include <platform/gui/TnRolagem.h>

#include <platform/process_tab.h>

#include <platform/gui/TnDatasetModel.h>

#include <QAction>
#include <QBrush>
#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QTableView>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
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
    // What the save did (or why it did not) is told, as after a run.
    MostrarMensagens();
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
  MontarGrade();
  ArrumarParametros();
  if (process.GetExecutarAoAbrir()) QTimer::singleShot(0, this, [this] { ExecutarAoAbrir(); });
  resize(800, 600);
}

namespace {
// The rows the process marks as changed are drawn green; other cells as the
// process's cell style says.
class ModeloDestacado : public QIdentityProxyModel {
 public:
  ModeloDestacado(TnDMPowerParamTab& processo, QObject* parent) : QIdentityProxyModel(parent), FProcesso(processo) {}
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::ForegroundRole && FProcesso.LinhaDestacada && FProcesso.LinhaDestacada(index.row()))
      return QBrush(QColor(0, 128, 0));
    if (index.isValid() && (role == Qt::BackgroundRole || role == Qt::ForegroundRole)) {
      const auto* fonte = static_cast<const TnDatasetModel*>(sourceModel());
      const TnDMPowerParamGrid::EstiloCelula e =
          FProcesso.PegarEstiloCelula(index.row(), fonte->coluna(index.column()).name);
      if (role == Qt::BackgroundRole && e.fundo >= 0) return QBrush(QColor::fromRgb(QRgb(e.fundo)));
      if (role == Qt::ForegroundRole && e.texto >= 0) return QBrush(QColor::fromRgb(QRgb(e.texto)));
    }
    return QIdentityProxyModel::data(index, role);
  }

 private:
  TnDMPowerParamTab& FProcesso;
};
}  // namespace

void TnFrmPowerParamTab::MontarGrade() {
  const int pagina = FTabProcess.PaginaGrade();
  if (pagina < 0 || pagina >= FPaginas->count()) return;
  auto* layout = new QVBoxLayout(FPaginas->widget(pagina));
  auto* barra = new QHBoxLayout;
  FGrade = new QTableView;
  FGrade->setObjectName(QStringLiteral("nDBGrid"));
  FGrade->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FGrade->setSelectionBehavior(QAbstractItemView::SelectRows);
  FGrade->horizontalHeader()->setStretchLastSection(true);
  auto* modelo = new ModeloDestacado(FTabProcess, this);
  modelo->setSourceModel(new TnDatasetModel(FTabProcess.nClientDataSet, FTabProcess.ColunasGrade, this));
  FGrade->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  FGrade->setModel(modelo);
  FGrade->setContextMenuPolicy(Qt::ActionsContextMenu);
  FGrade->installEventFilter(this);
  connect(FGrade, &QTableView::doubleClicked, this, [this] {
    try {
      FTabProcess.nDBGridDblClick();
    } catch (const std::exception& e) {
      MostrarErro(e);
    }
    FGrade->viewport()->update();
  });
  Dataset& ds = FTabProcess.nClientDataSet;
  // The grid's current row is the dataset's.
  connect(FGrade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [&ds](const QModelIndex& atual) {
    if (atual.isValid() && ds.active() && atual.row() + 1 != ds.recNo()) ds.setRecNo(atual.row() + 1);
  });
  for (const TnDMPowerParamTab::AcaoGrade& a : FTabProcess.AcoesGrade()) {
    auto* acao = new QAction(a.caption, FGrade);
    acao->setToolTip(a.hint);
    if (!a.atalho.isEmpty()) acao->setShortcut(QKeySequence(a.atalho));
    acao->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    auto executar = a.executar;
    connect(acao, &QAction::triggered, this, [this, executar] {
      try {
        executar();
      } catch (const std::exception& e) {
        MostrarErro(e);
      }
      FGrade->viewport()->update();
    });
    FGrade->addAction(acao);
    auto* botao = new QPushButton(a.caption);
    botao->setToolTip(a.hint);
    connect(botao, &QPushButton::clicked, acao, &QAction::trigger);
    barra->addWidget(botao);
  }
  barra->addStretch();
  layout->addLayout(barra);
  layout->addWidget(FGrade, 1);
}

bool TnFrmPowerParamTab::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FGrade && event->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(event);
    int key = ke->key();
    try {
      FTabProcess.nDBGridKeyDown(key, ke->modifiers());
    } catch (const std::exception& e) {
      MostrarErro(e);
      return true;
    }
    FGrade->viewport()->update();
    if (key == 0) return true;  // the process consumed it
  }
  return TnFrmPowerParam::eventFilter(watched, event);
}

TnFrmPowerParamTab::~TnFrmPowerParamTab() { FTabProcess.OnEstadoAlterado = nullptr; }

QWidget* TnFrmPowerParamTab::Pagina(int index) const { return FPaginas->widget(index); }

// The parameters stand on the first page when the process leaves it empty for
// them; above the pages (a header), they show whole, not a few in a scroll box.
void TnFrmPowerParamTab::ArrumarParametros() {
  auto* rolagem = findChild<TnRolagem*>(QStringLiteral("rolagem"), Qt::FindDirectChildrenOnly);
  if (!rolagem) return;
  QWidget* primeira = FPaginas->count() > 0 ? FPaginas->widget(0) : nullptr;
  if (primeira && !primeira->layout() && primeira->findChildren<QWidget*>().isEmpty()) {
    auto* l = new QVBoxLayout(primeira);
    l->addWidget(rolagem);
    return;
  }
  const int conteudo = rolagem->sizeHint().height();
  rolagem->setMinimumHeight(std::min(conteudo, 320));
}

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

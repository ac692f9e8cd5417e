#include "KuxFrmConciliacaoBancaria.h"

#include "../KuxDPConciliacaoBancaria.h"

#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/gui/TnDatasetModel.h>
#include <platform/gui/TnDesktopUi.h>

#include <QBrush>
#include <QColor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace platform;

namespace {

// Selected rows in green (32768).
class Verde : public QIdentityProxyModel {
 public:
  Verde(std::function<bool(int)> verde, QObject* parent) : QIdentityProxyModel(parent), FVerde(std::move(verde)) {}
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::ForegroundRole && index.isValid() && FVerde(index.row())) return QBrush(QColor(0, 128, 0));
    return QIdentityProxyModel::data(index, role);
  }

 private:
  std::function<bool(int)> FVerde;
};

QString valor(const Decimal& v) { return platform::FormatarDecimal(v, QStringLiteral("#,##0.00")); }

}  // namespace

QTableView* TnKuxFrmConciliacaoBancaria::grade(Dataset& ds, const QString& nome,
                                               const std::function<bool(int)>& verde) {
  auto* g = new QTableView;
  g->setObjectName(nome);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->horizontalHeader()->setStretchLastSection(true);
  // A few rows in sight, whatever room the other grids take.
  g->setMinimumHeight(g->horizontalHeader()->sizeHint().height() + 5 * g->verticalHeader()->defaultSectionSize() +
                      2 * g->frameWidth());
  // The movement kind by its name, amounts as money; hidden fields stay out.
  QList<ColumnDef> colunas;
  for (const FieldDef& f : ds.fieldDefs()) {
    if (!f.visible) continue;
    ColumnDef c{
        .name = f.name, .type = f.type, .size = f.size, .precision = f.precision, .scale = f.scale, .label = f.label};
    if (f.name == QLatin1String("TipoMovCaixa")) c.pickList = QStringLiteral("Débito=1;Crédito=-1");
    if (f.type == FieldType::Decimal) c.displayFormat = QStringLiteral("#,##0.00");
    colunas << c;
  }
  auto* modelo = new TnDatasetModel(ds, colunas, this);
  auto* proxy = new Verde(verde, this);
  proxy->setSourceModel(modelo);
  g->setModel(proxy);
  g->installEventFilter(this);
  connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [&ds](const QModelIndex& atual) {
    if (atual.isValid() && atual.row() + 1 != ds.recNo()) ds.setRecNo(atual.row() + 1);
  });
  return g;
}

TnKuxFrmConciliacaoBancaria::TnKuxFrmConciliacaoBancaria(TnKuxDPConciliacaoBancaria& process, QWidget* parent)
    : TnFrmPowerParamTab(process, parent), FConciliacao(process) {
  setWindowTitle(QStringLiteral("Conciliação Bancária"));
  QWidget* pagina = Pagina(process.PaginaGrade());
  auto* layout = pagina ? qobject_cast<QVBoxLayout*>(pagina->layout()) : nullptr;
  if (!layout) return;
  auto* botoes = new QHBoxLayout;
  auto botao = [&](const QString& texto, const QString& atalho, const std::function<void()>& acao) {
    auto* b = new QToolButton;
    b->setText(texto);
    b->setToolTip(QStringLiteral("%1 (%2)").arg(texto, atalho));
    b->setShortcut(QKeySequence(atalho));
    b->setEnabled(false);
    connect(b, &QToolButton::clicked, this, [this, acao] { agir(acao); });
    botoes->addWidget(b);
    return b;
  };
  FParcial = botao(QStringLiteral("Conciliação Parcial"), QStringLiteral("Shift+Alt+P"),
                   [this] { FConciliacao.ConciliacaoParcial(); });
  FAdicionar = botao(QStringLiteral("Adicionar Caixa/Extrato"), QStringLiteral("F6"), [this] {
    QList<int> selecionadas;
    const bool naLigacao = GridCaixaExtrato() && GridCaixaExtrato()->hasFocus();
    if (naLigacao)
      for (const QModelIndex& i : GridCaixaExtrato()->selectionModel()->selectedRows())
        selecionadas << FConciliacao.CdsCaixaExtrato().valueAt(i.row(), 0).toInt();
    FConciliacao.AdicionarCaixaExtrato(naLigacao, selecionadas);
  });
  FAgrupamento = botao(QStringLiteral("Agrupamento Caixa/Extrato"), QStringLiteral("Ctrl+Shift+A"),
                       [this] { FConciliacao.AgrupamentoCaixaExtrato(); });
  botoes->addStretch();
  layout->insertLayout(0, botoes);

  auto* topo = new QSplitter(Qt::Horizontal);
  topo->setObjectName(QStringLiteral("PnlTop"));
  auto lado = [&](const QString& nome, const QString& titulo, QTableView* g, QLabel*& total) {
    auto* caixa = new QGroupBox(titulo);
    caixa->setObjectName(nome);
    auto* v = new QVBoxLayout(caixa);
    v->addWidget(g);
    total = new QLabel(QStringLiteral("0,00"));
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    v->addWidget(total);
    topo->addWidget(caixa);
  };
  Dataset& cx = process.CdsCaixa;
  Dataset& ex = process.CdsExtrato;
  FGridCaixa = grade(cx, QStringLiteral("GridCaixa"), [&cx](int r) {
    return r < cx.recordCount() && Decimal::fromVariant(cx.valueAt(r, cx["ValorConciliar"].index())).sign() > 0;
  });
  FGridExtrato = grade(ex, QStringLiteral("GridExtrato"), [&ex](int r) {
    return r < ex.recordCount() && ex.valueAt(r, ex["Selecionado"].index()).toInt() == 1;
  });
  lado(QStringLiteral("GrpCaixa"), QStringLiteral("Lançamentos Caixa"), FGridCaixa, FTotalCaixa);
  lado(QStringLiteral("GrpExtrato"), QStringLiteral("Lançamentos Extrato"), FGridExtrato, FTotalExtrato);
  topo->setStretchFactor(0, 590);
  topo->setStretchFactor(1, 562);
  layout->insertWidget(1, topo, 1);
  layout->insertWidget(2, new QLabel(QStringLiteral("Lançamentos Caixa/Extrato")));
  if (QTableView* ligacoes = GridCaixaExtrato()) {
    ligacoes->setObjectName(QStringLiteral("GridCaixaExtrato"));
    ligacoes->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ligacoes->installEventFilter(this);
    ligacoes->setMinimumHeight(ligacoes->horizontalHeader()->sizeHint().height() +
                               5 * ligacoes->verticalHeader()->defaultSectionSize() + 2 * ligacoes->frameWidth());
    layout->setStretchFactor(ligacoes, 1);
    connect(ligacoes->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { atualizar(); });
  }
  resize(1280, 760);
  atualizar();
}

void TnKuxFrmConciliacaoBancaria::agir(const std::function<void()>& acao) {
  try {
    acao();
  } catch (const EAbort&) {
  } catch (const Error& e) {
    Dialogs::current().nShowMessage(e.mensagem());
  }
  atualizar();
}

void TnKuxFrmConciliacaoBancaria::atualizar() {
  if (!FTotalCaixa) return;
  FTotalCaixa->setText(valor(FConciliacao.TotalCaixa()));
  FTotalExtrato->setText(valor(FConciliacao.TotalExtrato()));
  const bool naLigacao = GridCaixaExtrato() && GridCaixaExtrato()->hasFocus();
  Dataset& ds = FConciliacao.CdsCaixaExtrato();
  FParcial->setEnabled(!FConciliacao.CdsCaixa.isEmpty());
  FAdicionar->setEnabled(naLigacao ? !ds.isEmpty() && !ds["CodigoConta"].isNull() : FConciliacao.PodeAdicionar());
  FAgrupamento->setEnabled(!ds.isEmpty() &&
                           (ds["TemGrupoCaixa"].asInteger() == 1 || ds["TemGrupoExtrato"].asInteger() == 1));
  for (QTableView* g : {FGridCaixa, FGridExtrato, GridCaixaExtrato()})
    if (g) g->viewport()->update();
}

void TnKuxFrmConciliacaoBancaria::DepoisExecutar(const RunResult& resultado) {
  TnFrmPowerParamTab::DepoisExecutar(resultado);
  atualizar();
  if (FGridCaixa) FGridCaixa->setFocus();
}

bool TnKuxFrmConciliacaoBancaria::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) atualizar();
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    const bool ctrl = k->modifiers() & Qt::ControlModifier;
    if (watched == FGridCaixa) {
      if (enter) return agir([this] { FConciliacao.SelecionarCaixa(); }), true;
      if (ctrl && k->key() == Qt::Key_Right) return FGridExtrato->setFocus(), true;
      if (ctrl && k->key() == Qt::Key_Down) return GridCaixaExtrato()->setFocus(), true;
    } else if (watched == FGridExtrato) {
      if (enter) return agir([this] { FConciliacao.SelecionarExtrato(); }), true;
      if (ctrl && k->key() == Qt::Key_Left) return FGridCaixa->setFocus(), true;
      if (ctrl && k->key() == Qt::Key_Down) return GridCaixaExtrato()->setFocus(), true;
    } else if (watched == GridCaixaExtrato()) {
      if (k->key() == Qt::Key_Delete) {
        if (!FConciliacao.CdsCaixaExtrato().isEmpty() &&
            Ndialogs::nMessageDlg(QStringLiteral("Deseja remover a ligação de Caixa/Extrato?"),
                                  DlgKind::Confirmation) == 0)
          agir([this] { FConciliacao.RemoverLigacao(); });
        return true;
      }
      if (ctrl && k->key() == Qt::Key_Up) return FGridCaixa->setFocus(), true;
    }
  }
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (watched == FGridCaixa->viewport() || watched == FGridCaixa) agir([this] { FConciliacao.SelecionarCaixa(); });
    if (watched == FGridExtrato->viewport() || watched == FGridExtrato)
      agir([this] { FConciliacao.SelecionarExtrato(); });
  }
  return TnFrmPowerParamTab::eventFilter(watched, event);
}

static const TnDesktopUi::FormRegistrar registro(QStringLiteral("TnKuxFrmConciliacaoBancaria"),
                                                 [](DataModule& dm, QWidget* parent) -> QDialog* {
                                                   auto* p = dynamic_cast<TnKuxDPConciliacaoBancaria*>(&dm);
                                                   return p ? new TnKuxFrmConciliacaoBancaria(*p, parent) : nullptr;
                                                 });

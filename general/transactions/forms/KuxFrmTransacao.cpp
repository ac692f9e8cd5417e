#include "KuxFrmTransacao.h"

#include "KuxDPTransacao.h"

#include <platform/gui/MostrarErro.h>
#include <platform/gui/TnDatasetModel.h>
#include <platform/gui/TnDesktopUi.h>

#include <QGroupBox>
#include <memory>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace platform;
using Lista = TnKuxDPTransacao::Lista;

namespace {

// Typing into a cell runs the page's account and value rules.
class ModeloLinhas : public QIdentityProxyModel {
 public:
  ModeloLinhas(TnKuxDPTransacao& pagina, Lista lista, Dataset& ds, QObject* parent)
      : QIdentityProxyModel(parent), FPagina(pagina), FLista(lista), FDs(ds) {}

  QString nomeCampo(const QModelIndex& index) const {
    auto* origem = static_cast<TnDatasetModel*>(sourceModel());
    return index.isValid() ? origem->coluna(index.column()).name : QString();
  }
  // The row being typed is shown after the stored ones.
  bool ehNova(const QModelIndex& index) const {
    return index.isValid() && FDs.state() == DataSetState::Insert && index.row() == FDs.recordCount();
  }
  int rowCount(const QModelIndex& parent = {}) const override {
    if (parent.isValid()) return 0;
    return QIdentityProxyModel::rowCount(parent) + (FDs.state() == DataSetState::Insert ? 1 : 0);
  }
  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override {
    if (!parent.isValid() && FDs.state() == DataSetState::Insert && row == FDs.recordCount() && column >= 0 &&
        column < columnCount())
      return createIndex(row, column);
    return QIdentityProxyModel::index(row, column, parent);
  }
  QModelIndex parent(const QModelIndex& child) const override {
    if (ehNova(child)) return {};
    return QIdentityProxyModel::parent(child);
  }
  QModelIndex sibling(int row, int column, const QModelIndex& idx) const override { return index(row, column); }
  void recarregar() {
    beginResetModel();
    endResetModel();
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = ehNova(index) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : QIdentityProxyModel::flags(index);
    const QString n = nomeCampo(index);
    const bool bloqueada = FLista == Lista::Origens && FPagina.Tela().origensBloqueadas;
    if (FLista != Lista::OrigensCalc && !bloqueada &&
        (n == QLatin1String("CODIGOCONTA") || n == QLatin1String("VALOR")))
      f |= Qt::ItemIsEditable;
    return f;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (ehNova(index)) {
      if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
      auto* origem = static_cast<TnDatasetModel*>(sourceModel());
      const Field* f = FDs.findField(nomeCampo(index));
      return f ? TnDatasetModel::TextoExibicao(f->value(), origem->coluna(index.column())) : QVariant();
    }
    if (role == Qt::EditRole) return QIdentityProxyModel::data(index, Qt::DisplayRole);
    if (role == Qt::ForegroundRole && FLista == Lista::Destinos) {
      const Field* s = FDs.findField(QStringLiteral("ContaSugerida"));
      if (s && FDs.valueAt(index.row(), s->index()).toInt() == 1) return QBrush(QColor(0x51, 0x51, 0x51));
    }
    return QIdentityProxyModel::data(index, role);
  }
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (role != Qt::EditRole) return false;
    const QString n = nomeCampo(index);
    try {
      if (index.row() < FDs.recordCount() && FDs.state() == DataSetState::Browse) FDs.setRecNo(index.row() + 1);
      if (n == QLatin1String("CODIGOCONTA")) {
        // An editor left empty over a line without an account (a new line, a
        // line the save took away) changes nothing and refuses nothing.
        if (value.toString().trimmed().isEmpty() && data(index, Qt::EditRole).toString().trimmed().isEmpty())
          return false;
        FPagina.Linhas().DigitarConta(FLista, value.toString());
        FPagina.Linhas().SairConta(FLista);
      } else if (n == QLatin1String("VALOR")) {
        FDs.editarOuIncluir();
        FDs[QStringLiteral("VALOR")].setText(value.toString().trimmed());
        FPagina.Linhas().MarcarTecla(QLatin1Char('A'));
        FPagina.Linhas().SairValor(FLista);
      }
    } catch (const std::exception& e) {
      MostrarErro(e);
      return false;
    }
    recarregar();
    return true;
  }

 private:
  TnKuxDPTransacao& FPagina;
  Lista FLista;
  Dataset& FDs;
};

int escala(int v) {
  const QScreen* tela = QGuiApplication::primaryScreen();
  const int w = tela ? tela->geometry().width() : 1280;
  return qRound(v * w / 1280.0);
}

// A total's read-only field.
QLineEdit* campoTotal(const QString& nome) {
  auto* e = new QLineEdit(QStringLiteral("0,00"));
  e->setObjectName(nome);
  e->setReadOnly(true);
  e->setAlignment(Qt::AlignRight);
  e->setFixedWidth(escala(120));
  return e;
}

}  // namespace

TnKuxFrmTransacao::TnKuxFrmTransacao(TnKuxDPTransacao& pagina, QWidget* parent)
    : TnFrmPowerParamTab(pagina, parent), FPagina(pagina) {
  setWindowTitle(QStringLiteral("Transação"));
  QWidget* lancamentos = Pagina(1);
  auto* layout = new QVBoxLayout(lancamentos);
  criarFerramentas(lancamentos, layout);
  ligarAcoes();
  criarGrades(lancamentos, layout);
  criarRodape(layout);
  FPagina.OnAtualizarTela = [this] { Atualizar(); };
  FPagina.OnFoco = [this](Lista l, const QString& campo) {
    QTableView* g = l == Lista::Destinos ? FDestino : FOrigem;
    auto* m = static_cast<TnDatasetModel*>(static_cast<QIdentityProxyModel*>(g->model())->sourceModel());
    const int col = m->colunaDoCampo(campo);
    const Dataset& ds = l == Lista::Destinos ? FPagina.Linhas().CdsDestino : FPagina.Linhas().CdsOrigem;
    const int linha = ds.recNo() > 0 ? ds.recNo() - 1 : std::max(0, ds.recordCount() - 1);
    if (col >= 0) g->setCurrentIndex(g->model()->index(linha, col));
  };
  resize(escala(1000), 700);
  Atualizar();
}

// The page's tool buttons, by their captions.
void TnKuxFrmTransacao::criarFerramentas(QWidget* lancamentos, QVBoxLayout* layout) {
  auto* ferramentas = new QHBoxLayout;
  for (const char* c :
       {"Excluir Transação", "Detalhamento", "Títulos", "Cheques", "Integração Contábil",
        "Rateio Centros de Custo Financeiro", "Títulos Integração", "Documentos Diversos", "Imprimir Recibo"}) {
    auto* b = new QToolButton(lancamentos);
    b->setText(QString::fromUtf8(c));
    b->setToolTip(QString::fromUtf8(c));
    ferramentas->addWidget(b);
    FAcoes.insert(QString::fromUtf8(c), b);
  }
  ferramentas->addStretch();
  layout->addLayout(ferramentas);
}

void TnKuxFrmTransacao::ligarAcoes() {
  connect(FAcoes.value(QStringLiteral("Excluir Transação")), &QToolButton::clicked, this, [this] {
    try {
      FPagina.ExcluirTransacao();
    } catch (const std::exception& e) {
      MostrarErro(e);
    }
  });
  connect(FAcoes.value(QStringLiteral("Integração Contábil")), &QToolButton::clicked, this, [this] {
    try {
      if (TnDMPowerParam* modulo = FPagina.AbrirIntegracaoContabil())
        if (std::unique_ptr<QDialog> f{TnDesktopUi::CriarForm(*modulo, this)}) f->exec();
    } catch (const std::exception& e) {
      MostrarErro(e);
    }
  });
  connect(FAcoes.value(QStringLiteral("Documentos Diversos")), &QToolButton::clicked, this, [this] {
    try {
      if (DataModule* docs = FPagina.AbrirDocumentos())
        if (std::unique_ptr<QDialog> f{TnDesktopUi::CriarForm(*docs, this)}) {
          f->resize(1000, 700);
          f->exec();
          FPagina.DepoisDocumentos();
        }
    } catch (const std::exception& e) {
      MostrarErro(e);
    }
  });
  // Plain functions, not member pointers: the sanitizer build's vptr check
  // takes the slot object for the form when a member pointer is called
  // through a captured `this`, and stops a sound call.
  using Abrir = void (*)(TnKuxDPTransacao&);
  const struct {
    const char* acao;
    const char* atalho;
    Abrir abrir;
  } companheiros[] = {
      {"Títulos", "Ctrl+Shift+T", [](TnKuxDPTransacao& p) { p.AbrirTitulos(); }},
      {"Títulos Integração", "Ctrl+Shift+L", [](TnKuxDPTransacao& p) { p.AbrirTitulosIntegracao(); }},
      {"Detalhamento", "F6", [](TnKuxDPTransacao& p) { p.AbrirDetalhamento(); }},
      {"Cheques", "Ctrl+Shift+Q", [](TnKuxDPTransacao& p) { p.AbrirCheques(); }},
      {"Rateio Centros de Custo Financeiro", "Ctrl+Shift+R", [](TnKuxDPTransacao& p) { p.AbrirRateioCentroCusto(); }}};
  for (const auto& c : companheiros) {
    QToolButton* b = FAcoes.value(QString::fromUtf8(c.acao));
    b->setShortcut(QKeySequence(QString::fromLatin1(c.atalho)));
    const Abrir abrir = c.abrir;
    connect(b, &QToolButton::clicked, this, [this, abrir] {
      try {
        abrir(FPagina);
      } catch (const std::exception& e) {
        MostrarErro(e);
      }
    });
  }
  connect(FAcoes.value(QStringLiteral("Imprimir Recibo")), &QToolButton::clicked, this, [this] {
    try {
      FPagina.ImprimirRecibo();
    } catch (const std::exception& e) {
      MostrarErro(e);
    }
  });
}

// The origin and calculated-origin grids over the destination grid, each with its total.
void TnKuxFrmTransacao::criarGrades(QWidget* lancamentos, QVBoxLayout* layout) {
  auto* divisor = new QSplitter(Qt::Vertical, lancamentos);
  auto* origens = new QGroupBox(QStringLiteral("Origens"), divisor);
  origens->setObjectName(QStringLiteral("PnlOrigens"));
  auto* lo = new QVBoxLayout(origens);
  FOrigem = criarGrade(1);
  FOrigem->setObjectName(QStringLiteral("DbgOrigem"));
  FCalc = criarGrade(3);
  FCalc->setObjectName(QStringLiteral("DbgOrigemCalc"));
  FCalc->horizontalHeader()->hide();
  lo->addWidget(FOrigem, 3);
  lo->addWidget(FCalc, 1);
  auto* to = new QHBoxLayout;
  to->addStretch();
  auto* lto = new QLabel(QStringLiteral("<b>Total das Origens</b>"));
  FTotalOrigem = campoTotal(QStringLiteral("EdtTotalOrigem"));
  to->addWidget(lto);
  to->addWidget(FTotalOrigem);
  lo->addLayout(to);

  auto* destinos = new QGroupBox(QStringLiteral("Destinos"), divisor);
  destinos->setObjectName(QStringLiteral("PnlDestinos"));
  auto* ld = new QVBoxLayout(destinos);
  FDestino = criarGrade(2);
  FDestino->setObjectName(QStringLiteral("DbgDestino"));
  ld->addWidget(FDestino);
  auto* td = new QHBoxLayout;
  td->addStretch();
  FTotalDestino = campoTotal(QStringLiteral("EdtTotalDestino"));
  td->addWidget(new QLabel(QStringLiteral("<b>Total dos Destinos</b>")));
  td->addWidget(FTotalDestino);
  ld->addLayout(td);
  layout->addWidget(divisor, 1);
}

// The status line, the balance and the last change's panel.
void TnKuxFrmTransacao::criarRodape(QVBoxLayout* layout) {
  auto* total = new QHBoxLayout;
  FStatus = new QLabel;
  FStatus->setObjectName(QStringLiteral("LblTransacao"));
  QFont negrito = FStatus->font();
  negrito.setBold(true);
  FStatus->setFont(negrito);
  total->addWidget(FStatus, 1);
  auto* ls = new QLabel(QStringLiteral("Saldo"));
  ls->setFont(negrito);
  FSaldo = campoTotal(QStringLiteral("EdtTotal"));
  total->addWidget(ls);
  total->addWidget(FSaldo);
  layout->addLayout(total);
  FPainel = new QLabel;
  FPainel->setObjectName(QStringLiteral("PainelAlteracao"));
  layout->addWidget(FPainel);
}

TnKuxFrmTransacao::~TnKuxFrmTransacao() {
  FPagina.OnAtualizarTela = {};
  FPagina.OnFoco = {};
}

QTableView* TnKuxFrmTransacao::criarGrade(int lista) {
  const auto l = static_cast<Lista>(lista);
  Dataset& ds = l == Lista::Destinos      ? FPagina.Linhas().CdsDestino
                : l == Lista::OrigensCalc ? FPagina.Linhas().CdsOrigemCalc
                                          : FPagina.Linhas().CdsOrigem;
  auto* g = new QTableView;
  auto* modelo = new ModeloLinhas(FPagina, l, ds, g);
  // Movements by name and values as money.
  QList<ColumnDef> colunas;
  for (const FieldDef& f : ds.fieldDefs()) {
    if (!f.visible) continue;
    ColumnDef c{
        .name = f.name, .type = f.type, .size = f.size, .precision = f.precision, .scale = f.scale, .label = f.label};
    if (f.name == QLatin1String("TIPOMOVCAIXA")) c.pickList = QStringLiteral("Débito=1;Crédito=-1");
    if (f.type == FieldType::Decimal) c.displayFormat = QStringLiteral("#,##0.00");
    colunas << c;
  }
  modelo->setSourceModel(new TnDatasetModel(ds, colunas, g));
  g->setModel(modelo);
  g->horizontalHeader()->setStretchLastSection(true);
  g->setSelectionBehavior(QAbstractItemView::SelectItems);
  g->setEditTriggers(QAbstractItemView::AllEditTriggers);
  g->installEventFilter(this);
  g->setProperty("lista", lista);
  connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [&ds](const QModelIndex& atual) {
    if (atual.isValid() && ds.state() == DataSetState::Browse && atual.row() < ds.recordCount() &&
        atual.row() + 1 != ds.recNo())
      ds.setRecNo(atual.row() + 1);
  });
  return g;
}

bool TnKuxFrmTransacao::eventFilter(QObject* watched, QEvent* event) {
  auto* g = qobject_cast<QTableView*>(watched);
  if (g && (g == FOrigem || g == FDestino || g == FCalc)) {
    if (event->type() == QEvent::ShortcutOverride) {
      // A grid that edits on any key would take a companion's shortcut for typing.
      const QKeySequence tecla(static_cast<QKeyEvent*>(event)->keyCombination());
      for (const QToolButton* b : std::as_const(FAcoes))
        if (b->shortcut() == tecla && !tecla.isEmpty()) {
          event->ignore();
          return true;
        }
    }
    if (event->type() == QEvent::FocusIn) {
      FPagina.Linhas().SetListaAtiva(static_cast<Lista>(g->property("lista").toInt()));
      FPagina.Linhas().RecarregarCache();  // a register saved meanwhile
    }
    if (event->type() == QEvent::KeyPress) {
      auto* ke = static_cast<QKeyEvent*>(event);
      int key = ke->key();
      // A new line by keyboard: Insert, or Down on the last line (an empty
      // grid has no cell to type the account into).
      const auto lista = static_cast<Lista>(g->property("lista").toInt());
      Dataset& linhas = lista == Lista::Destinos ? FPagina.Linhas().CdsDestino : FPagina.Linhas().CdsOrigem;
      const bool ultima = !g->currentIndex().isValid() || g->currentIndex().row() >= linhas.recordCount() - 1;
      if (g != FCalc && ke->modifiers() == Qt::NoModifier && linhas.state() == DataSetState::Browse &&
          (key == Qt::Key_Insert || (key == Qt::Key_Down && ultima)) &&
          !(lista == Lista::Origens && FPagina.Tela().origensBloqueadas)) {
        try {
          FPagina.Linhas().SetListaAtiva(lista);
          linhas.append();
          if (auto* m = dynamic_cast<ModeloLinhas*>(g->model())) {
            m->recarregar();
            // The cursor goes to the new line's account, so that what is typed lands there; no
            // editor opens by the move itself (typing opens it).
            int conta = 0;
            for (int c = 0; c < m->columnCount(); ++c)
              if (m->flags(m->index(linhas.recordCount(), c)) & Qt::ItemIsEditable) {
                conta = c;
                break;
              }
            const QAbstractItemView::EditTriggers gatilhos = g->editTriggers();
            g->setEditTriggers(gatilhos & ~QAbstractItemView::CurrentChanged);
            g->setCurrentIndex(m->index(linhas.recordCount(), conta));
            g->setEditTriggers(gatilhos);
          }
        } catch (const std::exception& e) {
          MostrarErro(e);
        }
        return true;
      }
      try {
        FPagina.Linhas().TeclaGrade(static_cast<Lista>(g->property("lista").toInt()), key, ke->modifiers());
      } catch (const std::exception& e) {
        MostrarErro(e);
        return true;
      }
      if (key == 0) {
        if (FPagina.Linhas().ListaAtiva() == Lista::Destinos && g == FOrigem) FDestino->setFocus();
        if (FPagina.Linhas().ListaAtiva() == Lista::Origens && g == FDestino) FOrigem->setFocus();
        return true;
      }
    }
  }
  return TnFrmPowerParamTab::eventFilter(watched, event);
}

void TnKuxFrmTransacao::DepoisExecutar(const RunResult& resultado) {
  TnFrmPowerParamTab::DepoisExecutar(resultado);
  if (resultado.status != RunResult::Status::Concluido) return;
  try {
    FPagina.MarcarTitulosPendentes();
  } catch (const std::exception& e) {
    MostrarErro(e);
  }
  Atualizar();
}

void TnKuxFrmTransacao::Atualizar() {
  for (QTableView* g : {FOrigem, FDestino})
    if (auto* m = dynamic_cast<ModeloLinhas*>(g->model()); m && m->rowCount() != g->verticalHeader()->count())
      m->recarregar();
  FTotalOrigem->setText(FPagina.Tela().TextoTotalOrigem());
  FTotalDestino->setText(FPagina.Tela().TextoTotalDestino());
  FSaldo->setText(FPagina.Tela().TextoSaldo());
  const int cor = FPagina.Tela().CorSaldo();
  FSaldo->setStyleSheet(cor == 255     ? QStringLiteral("color: #ff0000;")
                        : cor == 32768 ? QStringLiteral("color: #008000;")
                                       : QString());
  FStatus->setText(FPagina.Tela().status);
  FPainel->setText(FPagina.Tela().painelAlteracao);
  FCalc->setVisible(!FPagina.Linhas().CdsOrigemCalc.isEmpty());
  const auto& a = FPagina.Tela().acoes;
  FAcoes.value(QStringLiteral("Excluir Transação"))->setEnabled(a.excluir);
  FAcoes.value(QStringLiteral("Detalhamento"))->setEnabled(a.detalhamento);
  QToolButton* titulos = FAcoes.value(QStringLiteral("Títulos"));
  if (titulos->text() != a.captionTitulos) {
    // A button's new text takes its shortcut with it.
    const QKeySequence atalho = titulos->shortcut();
    titulos->setText(a.captionTitulos);
    titulos->setShortcut(atalho);
  }
  titulos->setEnabled(a.titulos);
  FAcoes.value(QStringLiteral("Cheques"))->setEnabled(a.cheques);
  FAcoes.value(QStringLiteral("Integração Contábil"))->setEnabled(a.integracao);
  FAcoes.value(QStringLiteral("Rateio Centros de Custo Financeiro"))->setEnabled(a.rateio);
  FAcoes.value(QStringLiteral("Títulos Integração"))->setVisible(a.titulosIntegracaoVisivel);
  FAcoes.value(QStringLiteral("Documentos Diversos"))->setEnabled(a.documentos);
  FAcoes.value(QStringLiteral("Imprimir Recibo"))->setVisible(a.imprimirReciboVisivel);
  const bool titulosVisiveis = FPagina.Tela().titulosVisiveis;
  auto* m = static_cast<TnDatasetModel*>(static_cast<QIdentityProxyModel*>(FOrigem->model())->sourceModel());
  for (const char* c : {"CODIGOTITULO", "DESCRTITULO"}) {
    const int col = m->colunaDoCampo(QString::fromLatin1(c));
    if (col >= 0) FOrigem->setColumnHidden(col, !titulosVisiveis);
  }
  if (FPagina.ActivePageIndex() != 1 && FPagina.CodigoEscrit() > 0) nPageControl()->setCurrentIndex(1);
}

static const TnDesktopUi::FormRegistrar registro(QStringLiteral("TnKuxDPTransacao"),
                                                 [](DataModule& dm, QWidget* parent) -> QDialog* {
                                                   auto* p = dynamic_cast<TnKuxDPTransacao*>(&dm);
                                                   return p ? new TnKuxFrmTransacao(*p, parent) : nullptr;
                                                 });

#include <platform/gui/TnFrmCadastro.h>

#include <platform/gui/MostrarErro.h>
#include <platform/gui/Mnemonico.h>
#include <platform/gui/TnCampoControle.h>
#include <platform/gui/TnFrmConGridInativo.h>
#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TnGradeDados.h>

#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/lookup.h>
#include <platform/register.h>
#include <platform/settings.h>
#include <platform/titulos_relatorios.h>

#include <QAction>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHeaderView>
#include <QTabBar>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLabel>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace platform {

namespace {
// The rows a register's grid shows when its window first opens.
constexpr int kLinhasVisiveis = 10;
constexpr int kTituloJanela = 32;  // what a window manager's title bar takes
}  // namespace

static QString tituloDe(const TnDMClientDataSet& dm) {
  if (dm.action() && !dm.action()->Caption.isEmpty()) return dm.action()->Caption;
  return CaptionDaClasse(dm.className());
}

TnFrmCadastro::TnFrmCadastro(TnDMClientDataSet& dm, QWidget* parent)
    : QDialog(parent), FDM(dm), FEhPagina(qobject_cast<QTabWidget*>(parent) != nullptr) {
  setObjectName(QStringLiteral("frmCadastro"));
  setWindowTitle(tituloDe(dm));
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  resize(900, 620);
  dm.AntesConfigurar(this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 0);
  FBarra = new QToolBar(this);
  FBarra->setObjectName(QStringLiteral("tlbBotoes"));
  FBarra->setToolButtonStyle(Qt::ToolButtonTextOnly);
  layout->addWidget(FBarra);
  NovaAcao(QStringLiteral("actPrimeiro"), QStringLiteral("Pri&meiro"), QKeySequence(Qt::CTRL | Qt::Key_Home), nullptr);
  NovaAcao(QStringLiteral("actAnterior"), QStringLiteral("&Anterior"), QKeySequence(Qt::CTRL | Qt::Key_PageUp),
           nullptr);
  NovaAcao(QStringLiteral("actProximo"), QStringLiteral("Pró&ximo"), QKeySequence(Qt::CTRL | Qt::Key_PageDown),
           nullptr);
  NovaAcao(QStringLiteral("actUltimo"), QStringLiteral("Ú&ltimo"), QKeySequence(Qt::CTRL | Qt::Key_End), nullptr);
  FBarra->addSeparator();
  NovaAcao(QStringLiteral("actIncluir"), QStringLiteral("&Incluir"), QKeySequence(Qt::Key_Insert),
           &TnFrmCadastro::Incluir);
  NovaAcao(QStringLiteral("actAlterar"), QStringLiteral("Al&terar"), QKeySequence(Qt::CTRL | Qt::Key_E),
           &TnFrmCadastro::Alterar);
  NovaAcao(QStringLiteral("actGravar"), QStringLiteral("&Gravar"), QKeySequence(Qt::CTRL | Qt::Key_S), nullptr);
  NovaAcao(QStringLiteral("actCancelar"), QStringLiteral("&Cancelar"), QKeySequence(), &TnFrmCadastro::Cancelar);
  NovaAcao(QStringLiteral("actExcluir"), QStringLiteral("&Excluir"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
           &TnFrmCadastro::Excluir);
  NovaAcao(QStringLiteral("actAtualizar"), QStringLiteral("Atuali&zar"), QKeySequence(Qt::Key_F5),
           &TnFrmCadastro::AtualizarDados);
  if (!FDM.PegarRelatorios().isEmpty())
    NovaAcao(QStringLiteral("nActFImprimir"), QStringLiteral("Imp&rimir"), QKeySequence(Qt::CTRL | Qt::Key_P),
             &TnFrmCadastro::Imprimir);
  connect(acao(QStringLiteral("actGravar")), &QAction::triggered, this, [this] { Gravar(); });
  Dataset& ds = FDM.nClientDataSet;
  auto mover = [this, &ds](void (Dataset::*passo)()) {
    return [this, &ds, passo] {
      try {
        // Leaving a row saves it; a refusal keeps the row with its message.
        if (GravarPendente()) (ds.*passo)();
      } catch (const std::exception& e) {
        MostrarRecusa(e);
      }
    };
  };
  connect(acao(QStringLiteral("actPrimeiro")), &QAction::triggered, this, mover(&Dataset::first));
  connect(acao(QStringLiteral("actAnterior")), &QAction::triggered, this, mover(&Dataset::prior));
  connect(acao(QStringLiteral("actProximo")), &QAction::triggered, this, mover(&Dataset::next));
  connect(acao(QStringLiteral("actUltimo")), &QAction::triggered, this, mover(&Dataset::last));
  FBarra->addSeparator();

  try {
    if (!ds.active()) FDM.Abrir();
  } catch (const std::exception& e) {
    MostrarErro(e);
  }

  auto* divisor = new QSplitter(Qt::Vertical, this);
  divisor->setObjectName(QStringLiteral("spltDivisor"));
  divisor->setChildrenCollapsible(false);
  FDivisor = divisor;
  FGrade = new TnGradeDados(ds, FDM.Colunas(), divisor);
  FGrade->setObjectName(QStringLiteral("grdDados"));
  connect(FGrade, &TnGradeDados::recusado, this, [this](const QString& m) { MostrarRecusa(Error(m)); });
  FGrade->setAntesDeMover([this] { return GravarPendente(); });
  auto* rolagem = new QScrollArea(divisor);
  FRolagem = rolagem;
  rolagem->setWidgetResizable(true);
  auto* painel = new QWidget;
  painel->setObjectName(QStringLiteral("pnlEditor"));
  FPainelEditor = painel;
  MontarEditor(painel);
  rolagem->setWidget(painel);
  divisor->addWidget(FGrade);
  divisor->addWidget(rolagem);
  // The grid keeps room for several rows; the editor takes no more than its
  // fields need, and scrolls when given less.
  divisor->setStretchFactor(0, 2);
  divisor->setStretchFactor(1, 3);
  FAlturaEditor = painel->sizeHint().height() + 2 * rolagem->frameWidth() + 2;
  rolagem->setMaximumHeight(FAlturaEditor);
  // As wide as the editor's columns, so that no field hides past the window's
  // edge; a window wider than the screen is brought inside it when shown.
  const int largura = painel->sizeHint().width() + rolagem->verticalScrollBar()->sizeHint().width() +
                      2 * rolagem->frameWidth() + layout->contentsMargins().left() + layout->contentsMargins().right();
  if (largura > width()) resize(largura, height());
  layout->addWidget(divisor, 1);

  // Details share the window with the grid and the editor, by the same divider.
  FDetalhes = new QTabWidget(divisor);
  FDetalhes->setObjectName(QStringLiteral("pgcDetalhes"));
  // A page with many fields scrolls inside; it does not push the register's own fields away.
  FDetalhes->setMinimumHeight(120);
  divisor->addWidget(FDetalhes);
  divisor->setStretchFactor(2, 2);

  if (!FDM.Totalizadores().empty()) {
    auto* totais = new QHBoxLayout;
    totais->addStretch();
    for (const TnDMClientDataSet::TotalizadorCadastro& t : FDM.Totalizadores()) {
      totais->addWidget(new QLabel(t.caption));
      auto* campo = new QLineEdit;
      campo->setObjectName(QStringLiteral("EditTotal%1").arg(FTotais.size()));
      campo->setReadOnly(true);
      campo->setFocusPolicy(Qt::NoFocus);
      campo->setAlignment(Qt::AlignRight);
      campo->setMaximumWidth(140);
      totais->addWidget(campo);
      FTotais << campo;
    }
    layout->addLayout(totais);
  }

  FStatus = new QStatusBar(this);
  FStatus->setObjectName(QStringLiteral("stbStatus"));
  FPainel0 = new QLabel;
  FPainel0->setObjectName(QStringLiteral("pnlStatus0"));
  FPainel1 = new QLabel;
  FPainel1->setObjectName(QStringLiteral("pnlStatus1"));
  FPendente = new QLabel;
  FPendente->setObjectName(QStringLiteral("pnlPendente"));
  FPendente->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
  FStatus->addWidget(FPainel0);
  FStatus->addWidget(FPendente);
  FStatus->addWidget(FPainel1, 1);
  layout->addWidget(FStatus);

  ds.addListener(this);
  FConexaoAcoes = FDM.AcoesForm().changed.connect([this] { Espelhar(); });
  FDM.DepoisConfigurar(this);
  AbrirDetalhes();
  // The divider stays where the user left it, per register.
  const QByteArray estado = QByteArray::fromBase64(Settings::current().value(ChaveDivisor()).toByteArray());
  FDivisorPosto = !estado.isEmpty();
  if (!estado.isEmpty()) {
    FDivisor->restoreState(estado);
    FDivisor->setProperty("restaurado", true);
  } else {
    // The window takes the screen's height, so that the grid shows its rows
    // beside the fields; the divider's place is set once it is shown (showEvent).
    resize(width(), std::max(height(), 760));  // brought inside the screen when shown
  }
  Espelhar();
}

int TnFrmCadastro::AlturaDePagina() const {
  const int grade =
      FGrade->horizontalHeader()->sizeHint().height() + 3 * FGrade->verticalHeader()->defaultSectionSize();
  return FBarra->sizeHint().height() + FStatus->sizeHint().height() + grade + FAlturaEditor + 24;
}

// First shown without a place kept: a detail page shows all its fields and
// gives the grid the rest; a register without pages shows ten rows of its
// grid and its fields below (they scroll); a register with pages keeps its
// fields in a tab beside them, gives the tabs what the tallest needs and the
// grid the rest, never fewer than its ten rows while the tabs keep a few.
void TnFrmCadastro::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Ten rows of the grid in sight, a row just saved among them (one more of
  // room for a heading of two lines); the fields scroll in what is left.
  const int grade = FGrade->horizontalHeader()->sizeHint().height() +
                    (kLinhasVisiveis + 1) * FGrade->verticalHeader()->defaultSectionSize() + 2 * FGrade->frameWidth() +
                    FGrade->horizontalScrollBar()->sizeHint().height();
  if (FDivisorPosto) {
    // A place kept from an earlier opening stands while it leaves the grid its rows.
    if (!isWindow() || !FDivisor->property("restaurado").toBool()) return;
    FDivisor->setProperty("restaurado", false);
    if (layout()) layout()->activate();
    if (FDivisor->sizes().value(0) >= grade) return;
  }
  FDivisorPosto = true;
  if (layout()) layout()->activate();  // the divider's height as shown, not as built
  const int editor = FAlturaEditor;
  const bool emAbas = FDetalhes->indexOf(FRolagem) >= 0;
  int pagina = emAbas ? editor : 0;
  for (const Detalhe& d : FListaDetalhes)
    if (d.form) pagina = std::max(pagina, d.form->AlturaDePagina());
  pagina +=
      FDetalhes->tabBar()->sizeHint().height() + 2 * FDetalhes->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
  if (!isWindow()) {
    // The grid takes what the editor (or the tabs) leave.
    FDivisor->setSizes(emAbas ? QList<int>{1, pagina} : QList<int>{1, editor, 0});
    return;
  }
  int total = FDivisor->height();
  if (emAbas) {
    // A window too low for the grid's rows and the tallest tab grows, inside the screen.
    CrescerAte(grade + pagina, total);
    const int paraGrade = std::max(total - pagina, std::min(grade, total - 120));
    FDivisor->setSizes({paraGrade, total - paraGrade});
    return;
  }
  if (FDetalhes->count() == 0) {
    const int paraEditor = std::clamp(total - grade, 90, editor);
    FDivisor->setSizes({std::max(grade, total - paraEditor), paraEditor, 0});
    return;
  }
  // A window too low for the grid's rows, a few fields and the pages grows, inside the screen.
  CrescerAte(grade + 90 + pagina, total);
  // The register's own fields first, when the pages keep room for a few of
  // theirs; the pages then what they need; the grid what is left, from a few
  // rows up to its ten.
  const int minimo =
      FGrade->horizontalHeader()->sizeHint().height() + 3 * FGrade->verticalHeader()->defaultSectionSize();
  const int paraEditor =
      total - minimo - editor >= std::min(pagina, 260) ? editor : std::clamp(total - minimo - pagina, 90, editor);
  const int paginas = std::max(120, std::min(pagina, total - minimo - paraEditor));
  const int paraGrade = std::clamp(total - paraEditor - paginas, minimo, std::max(minimo, grade));
  FDivisor->setSizes({paraGrade, paraEditor, std::max(120, total - paraGrade - paraEditor)});
}

// The window grows, inside the screen, until its divider has `altura`; `total` the divider's height after.
void TnFrmCadastro::CrescerAte(int altura, int& total) {
  const int falta = altura - total;
  if (falta <= 0) return;
  if (const QScreen* tela = screen()) {
    const int livre = tela->availableGeometry().height() - kTituloJanela;
    if (height() < livre) {
      resize(width(), std::min(livre, height() + falta));
      if (layout()) layout()->activate();
      total = FDivisor->height();
    }
  }
}

QString TnFrmCadastro::ChaveDivisor() const { return QStringLiteral("Formularios/%1/Divisor").arg(FDM.className()); }

TnFrmCadastro::~TnFrmCadastro() {
  if (isWindow() && FDivisor && isVisible()) {
    try {
      Settings::current().setValue(ChaveDivisor(), QString::fromLatin1(FDivisor->saveState().toBase64()));
    } catch (const std::exception&) {
      // Losing the divider's place is no reason to fail closing.
    }
  }
  FDM.AcoesForm().changed.disconnect(FConexaoAcoes);
  FDM.nClientDataSet.removeListener(this);
}

QAction* TnFrmCadastro::NovaAcao(const QString& nome, const QString& texto, const QKeySequence& atalho,
                                 void (TnFrmCadastro::*metodo)()) {
  if (acao(nome)) return acao(nome);
  auto* a = new QAction(texto, this);
  a->setObjectName(nome);
  a->setIconText(texto);  // the toolbar keeps the mnemonic
  if (!atalho.isEmpty()) a->setShortcut(atalho);
  a->setShortcutContext(Qt::WindowShortcut);
  FBarra->addAction(a);
  if (metodo) connect(a, &QAction::triggered, this, metodo);
  return a;
}

QAction* TnFrmCadastro::acao(const QString& nome) const {
  return findChild<QAction*>(nome, Qt::FindDirectChildrenOnly);
}

TnCampoControle* TnFrmCadastro::controle(const QString& campo) const {
  for (TnCampoControle* c : FControles)
    if (c->campo().name().compare(campo, Qt::CaseInsensitive) == 0) return c;
  return nullptr;
}

void TnFrmCadastro::MontarEditor(QWidget* painel) {
  QList<QPair<QLabel*, QWidget*>> linhas;
  for (const ColumnDef& c : FDM.Colunas()) {
    Field* f = FDM.nClientDataSet.findField(c.name);
    if (!f || !c.visible) continue;
    auto* ctl = new TnCampoControle(*f, painel);
    FControles << ctl;
    connect(ctl, &TnCampoControle::editado, this, [this] {
      FDigitado = true;
      if (!FEspelhando) EspelharEstado();
    });
    connect(ctl, &TnCampoControle::enter, this, [this, ctl] { ProximoCampo(ctl); });
    auto* linha = new QWidget(painel);
    auto* v = new QVBoxLayout(linha);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(1);
    ctl->editor()->setParent(linha);
    ctl->lblErro()->setParent(linha);
    v->addWidget(ctl->editor());
    v->addWidget(ctl->lblErro());
    ctl->lblErro()->hide();
    linhas << qMakePair(ctl->rotulo(), linha);
  }
  // Many fields go in two columns, so that the form needs less scrolling.
  constexpr int kCamposPorColuna = 8;
  const int colunas = linhas.size() > kCamposPorColuna ? 2 : 1;
  const int porColuna = (static_cast<int>(linhas.size()) + colunas - 1) / colunas;
  auto* h = new QHBoxLayout(painel);
  for (int col = 0; col < colunas; ++col) {
    if (col > 0) h->addSpacing(24);
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    for (int i = col * porColuna; i < std::min<int>(linhas.size(), (col + 1) * porColuna); ++i)
      form->addRow(linhas[i].first, linhas[i].second);
    // The shorter column keeps its rows together at the top.
    auto* coluna = new QVBoxLayout;
    coluna->addLayout(form);
    coluna->addStretch(1);
    h->addLayout(coluna, 1);
  }
}

void TnFrmCadastro::AbrirDetalhes() {
  const auto& infos = FDM.InfoDetalhes();
  for (int i = 0; i < infos.size(); ++i) {
    try {
      if (auto* d = dynamic_cast<TnDMClientDataSet*>(FDM.CriarDetalhe(i, this))) {
        QStringList chaves;
        for (const QString& k : infos[i].chaves.split(QLatin1Char(';'), Qt::SkipEmptyParts)) chaves << k.trimmed();
        auto* pagina = qobject_cast<TnFrmCadastro*>(FDetalhes->widget(FDetalhes->count() - 1));
        FListaDetalhes.push_back({d, chaves, pagina && &pagina->dm() == d ? pagina : nullptr});
        // A detail's buttons take the letters the master's left: the same letter twice would answer neither.
        if (pagina) {
          QStringList doMestre;
          for (const QAction* acao : FBarra->actions()) doMestre << acao->text();
          QString usadas = LetrasDosMnemonicos(doMestre);
          for (QAction* acao : pagina->tlbBotoes()->actions())
            if (!acao->isSeparator()) acao->setIconText(ComMnemonico(acao->text().remove(QLatin1Char('&')), usadas));
        }
        if (!infos[i].caption.isEmpty()) FDetalhes->setTabText(FDetalhes->count() - 1, infos[i].caption);
      }
    } catch (const std::exception& e) {
      MostrarErro(e);
    }
  }
  // A window's own fields become a tab beside its pages, so that the pages'
  // room does not come out of the grid's rows.
  if (!FEhPagina && FDetalhes->count() > 0) {
    FRolagem->setMaximumHeight(QWIDGETSIZE_MAX);
    FDetalhes->insertTab(0, FRolagem, QStringLiteral("Dados"));
    FDetalhes->setCurrentIndex(0);
  }
  FDetalhes->setVisible(FDetalhes->count() > 0);
  SeguirMestre();
}

// Each detail shows the rows of the master's current record.
void TnFrmCadastro::SeguirMestre() {
  Dataset& ds = FDM.nClientDataSet;
  for (const Detalhe& d : FListaDetalhes) {
    QList<QPair<QString, QVariant>> valores;
    for (const QString& k : d.chaves) {
      const Field* f = ds.findField(k);
      valores << qMakePair(d.dm->CampoDaChaveMestre(k),
                           f && ds.active() && !ds.isEmpty() ? f->value() : QVariant(-195));
    }
    try {
      if (d.dm->nClientDataSet.state() == DataSetState::Browse || !d.dm->nClientDataSet.active())
        d.dm->AbrirPorValores(valores);
    } catch (const std::exception& e) {
      MostrarErro(e);
    }
  }
}

void TnFrmCadastro::CriarToolButton(const QString& nome, const QString& caption, int imageIndex,
                                    std::function<void()> handler, const QString& shortCut) {
  auto* a = NovaAcao(nome, caption, QKeySequence(shortCut), nullptr);
  connect(a, &QAction::triggered, this, [this, handler] {
    // The handler works on what the user typed, not yet sent to the record.
    if (!EnviarControles()) return;
    try {
      handler();
    } catch (const std::exception& e) {
      MostrarErro(e);
    }
    Espelhar();
  });
}

void TnFrmCadastro::HabilitarToolButton(const QString& nome, bool habilitado) {
  if (QAction* a = acao(nome)) a->setEnabled(habilitado);
}

void TnFrmCadastro::rowChanged(int) {
  if (!FEspelhando) Espelhar();
}

void TnFrmCadastro::currentChanged() {
  Espelhar();
  SeguirMestre();
}

void TnFrmCadastro::Espelhar() {
  if (FEspelhando) return;
  FEspelhando = true;
  for (TnCampoControle* c : FControles) c->Espelhar();
  FEspelhando = false;
  EspelharEstado();
}

// The actions and the status bar, leaving the controls as they are.
void TnFrmCadastro::EspelharEstado() {
  if (FEspelhando) return;
  FEspelhando = true;
  Dataset& ds = FDM.nClientDataSet;
  const bool ativo = ds.active();
  const bool editando = ativo && (ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert);
  const bool temLinha = ativo && !ds.isEmpty();
  // What the register switched off stays off.
  const ActionState& permitidas = FDM.AcoesForm();
  acao(QStringLiteral("actIncluir"))->setEnabled(ativo && !editando && permitidas.enabled(TnActBtnForm::Inserir));
  acao(QStringLiteral("actAlterar"))->setEnabled(temLinha && !editando && permitidas.enabled(TnActBtnForm::Alterar));
  const bool pendente = ativo && (editando || ds.changeCount() > 0);
  acao(QStringLiteral("actGravar"))->setEnabled(pendente && permitidas.enabled(TnActBtnForm::Gravar));
  acao(QStringLiteral("actCancelar"))->setEnabled(pendente && permitidas.enabled(TnActBtnForm::Cancelar));
  acao(QStringLiteral("actExcluir"))->setEnabled(temLinha && !editando && permitidas.enabled(TnActBtnForm::Excluir));
  // Atualizar asks about pending changes first; a record in edit is not printed.
  acao(QStringLiteral("actAtualizar"))->setEnabled(ativo);
  if (QAction* imprimir = acao(QStringLiteral("nActFImprimir")))
    imprimir->setEnabled(ativo && !editando && FDM.AcoesForm().enabled(TnActBtnForm::Imprimir));
  for (const char* n : {"actPrimeiro", "actAnterior", "actProximo", "actUltimo"})
    acao(QString::fromLatin1(n))->setEnabled(temLinha);
  if (!ativo)
    FPainel0->clear();
  else if (ds.state() == DataSetState::Insert)
    FPainel0->setText(QStringLiteral("Incluindo"));
  else if (ds.state() == DataSetState::Edit)
    FPainel0->setText(QStringLiteral("Alterando"));
  else if (!temLinha)
    FPainel0->setText(QStringLiteral("Nenhum registro"));
  else
    FPainel0->setText(QStringLiteral("Registro %1 de %2").arg(ds.recNo()).arg(ds.recordCount()));
  const Field* usuario = ds.findField(QStringLiteral("CODIGOUSUARIO"));
  const Field* momento = ds.findField(QStringLiteral("DATAHORALCTO"));
  if (usuario && momento && temLinha && ds.state() == DataSetState::Browse)
    FPainel1->setText(FDM.FormatarNomeDataCadastro(*usuario, *momento, this));
  else
    FPainel1->setText(ds.state() == DataSetState::Browse ? FDM.TextoStatus() : QString());
  FPendente->setText(TemPendencias() ? QStringLiteral("Não gravado") : QString());
  const auto& totais = FDM.Totalizadores();
  for (qsizetype i = 0; i < FTotais.size() && i < static_cast<qsizetype>(totais.size()); ++i) {
    const auto& t = totais[static_cast<size_t>(i)];
    try {
      FTotais[i]->setText(t.texto ? t.texto() : QString());
    } catch (const std::exception&) {
      FTotais[i]->clear();  // a total that cannot be read now shows nothing, never stops the form
    }
  }
  FGrade->SeguirCursor();
  FEspelhando = false;
}

bool TnFrmCadastro::EnviarControles() {
  bool ok = true;
  for (TnCampoControle* c : FControles)
    if (c->editor()->isVisible() || c->editor()->isVisibleTo(FPainelEditor)) ok = c->Enviar() && ok;
  return ok;
}

void TnFrmCadastro::MostrarRecusa(const std::exception& e) {
  if (const auto* campo = dynamic_cast<const EnField*>(&e)) {
    if (TnCampoControle* c = controle(campo->campo()); c && c->editor()->isVisibleTo(FPainelEditor)) {
      MostrarCampos();
      c->MostrarErro(campo->mensagem());
      // The refused field may lie below the visible part of the form.
      if (FRolagem) FRolagem->ensureWidgetVisible(c->editor());
      c->foco()->setFocus();
      return;
    }
  }
  MostrarErro(e);
}

void TnFrmCadastro::Incluir() {
  try {
    if (!GravarPendente()) return;
    if (TnFrmCadastro* mestre = FormMestre()) {
      // A detail row takes its master's key: the master is saved first.
      if (!mestre->GravarPendente()) return;
      const Dataset& m = mestre->dm().nClientDataSet;
      if (!m.active() || m.isEmpty()) {
        Ndialogs::nShowMessage(
            QStringLiteral("Grave o registro principal antes de incluir em \"%1\".").arg(windowTitle()));
        return;
      }
    }
    FDM.nClientDataSet.append();
    FDigitado = false;
    MostrarCampos();
    for (TnCampoControle* c : FControles) c->LimparErro();
    for (TnCampoControle* c : FControles)
      if (c->foco()->isEnabled() && c->editor()->isVisibleTo(FPainelEditor)) {
        c->foco()->setFocus();
        break;
      }
  } catch (const std::exception& e) {
    MostrarRecusa(e);
  }
}

// The register's own fields in sight: their tab, when they share the tabs with the pages.
void TnFrmCadastro::MostrarCampos() {
  if (FDetalhes && FDetalhes->indexOf(FRolagem) >= 0) FDetalhes->setCurrentWidget(FRolagem);
}

void TnFrmCadastro::Alterar() {
  try {
    if (!FDM.nClientDataSet.isEmpty()) {
      FDM.nClientDataSet.edit();
      MostrarCampos();
    }
  } catch (const std::exception& e) {
    MostrarRecusa(e);
  }
}

bool TnFrmCadastro::Gravar() {
  Dataset& ds = FDM.nClientDataSet;
  if (!EnviarControles()) return false;
  if (ds.state() == DataSetState::Insert && FDM.DmMaster()) {
    // A row begun while the master was new takes the master's key once it is saved.
    if (TnFrmCadastro* mestre = FormMestre();
        mestre && mestre->dm().nClientDataSet.state() != DataSetState::Browse && !mestre->GravarPendente())
      return false;
    FDM.PreencherChavesMestre();
  }
  try {
    if (ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert) ds.post();
  } catch (const std::exception& e) {
    MostrarRecusa(e);
    return false;
  }
  for (TnCampoControle* c : FControles) c->LimparErro();
  try {
    if (FDM.ApplyUpdates(0) > 0) {
      const std::vector<Delta> pendentes = ds.delta();
      const QString erro =
          pendentes.empty() ? QStringLiteral("O registro não foi gravado.") : pendentes.front().error();
      // The row stays pending with what the user typed, to be corrected and saved again.
      Ndialogs::nMessageDlg(erro, DlgKind::Error, {QStringLiteral("OK")});
      return false;
    }
  } catch (const std::exception& e) {
    MostrarErro(e);
    return false;
  }
  FDigitado = false;
  Espelhar();
  // The save may have written the details' rows (an instalment plan) or
  // numbered the key they follow: they show what now stands.
  SeguirMestre();
  return true;
}

void TnFrmCadastro::Cancelar() {
  try {
    Dataset& ds = FDM.nClientDataSet;
    if (ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert) ds.cancel();
    if (ds.changeCount() > 0) ds.cancelUpdates();
    for (TnCampoControle* c : FControles) c->LimparErro();
    FDigitado = false;
    Espelhar();
  } catch (const std::exception& e) {
    MostrarErro(e);
  }
}

void TnFrmCadastro::Excluir() {
  Dataset& ds = FDM.nClientDataSet;
  if (!ds.active() || ds.isEmpty()) return;
  if (Ndialogs::nMessageDlg(QStringLiteral("Confirma a exclusão do registro?"), DlgKind::Confirmation,
                            {QStringLiteral("Sim"), QStringLiteral("Não")}, 1) != 0)
    return;
  try {
    ds.remove();
    if (FDM.ApplyUpdates(0) > 0) {
      const std::vector<Delta> pendentes = ds.delta();
      const QString erro =
          pendentes.empty() ? QStringLiteral("O registro não foi excluído.") : pendentes.front().error();
      ds.cancelUpdates();
      Ndialogs::nMessageDlg(erro, DlgKind::Error, {QStringLiteral("OK")});
    }
  } catch (const std::exception& e) {
    if (ds.changeCount() > 0) ds.cancelUpdates();
    MostrarErro(e);
  }
  Espelhar();
}

void TnFrmCadastro::AtualizarDados() {
  bool continuar = true;
  if (!Perguntar(continuar) || !continuar) return;
  try {
    FDM.Refresh();
  } catch (const std::exception& e) {
    MostrarErro(e);
  }
}

void TnFrmCadastro::Imprimir() {
  // The report prints what the database holds: pending changes are settled first.
  bool continuar = true;
  if (!Perguntar(continuar) || !continuar) return;
  const QStringList relatorios = FDM.PegarRelatorios();
  QString escolhido = relatorios.value(0);
  if (relatorios.size() > 1) {
    // The clerk chooses by the reports' titles.
    QStringList titulos;
    for (const QString& r : relatorios) titulos << TituloRelatorio(r);
    QString titulo;
    if (!Ndialogs::nInputQueryListBox(QStringLiteral("Relatórios"), titulos, titulo)) return;
    escolhido = relatorios.value(static_cast<int>(titulos.indexOf(titulo)), escolhido);
  }
  try {
    FDM.Imprimir(escolhido);
  } catch (const std::exception& e) {
    MostrarErro(e);
  }
  Espelhar();
}

bool TnFrmCadastro::EmEdicao() const {
  const DataSetState e = FDM.nClientDataSet.state();
  return FDM.nClientDataSet.active() && (e == DataSetState::Edit || e == DataSetState::Insert);
}

bool TnFrmCadastro::TemPendencias() const {
  const Dataset& ds = FDM.nClientDataSet;
  if (ds.active()) {
    if (ds.changeCount() > 0) return true;
    if (ds.state() == DataSetState::Edit && (ds.modified() || FDigitado)) return true;
    if (ds.state() == DataSetState::Insert && FDigitado) return true;
    if (EmEdicao())
      for (const TnCampoControle* c : FControles)
        if (c->Alterado()) return true;
  }
  for (const Detalhe& d : FListaDetalhes)
    if (d.form && d.form->TemPendencias()) return true;
  return false;
}

bool TnFrmCadastro::GravarPendente() {
  for (int i = 0; i < FListaDetalhes.size(); ++i) {
    const Detalhe& d = FListaDetalhes[i];
    if (d.form && !d.form->GravarPendente()) {
      FDetalhes->setCurrentWidget(d.form);
      return false;
    }
  }
  Dataset& ds = FDM.nClientDataSet;
  if (!ds.active()) return true;
  if (!TemPendencias()) {
    // A row opened for edit or insert and left as it was goes back quietly.
    if (EmEdicao()) Cancelar();
    return true;
  }
  return Gravar();
}

void TnFrmCadastro::Descartar() {
  for (const Detalhe& d : FListaDetalhes)
    if (d.form) d.form->Descartar();
  Cancelar();
}

// Pending changes are saved, dropped or kept by the user's answer; false when
// the question could not settle them (refused save). `continuar` is false
// when the user chose to stay.
bool TnFrmCadastro::Perguntar(bool& continuar) {
  continuar = true;
  if (!TemPendencias()) {
    if (EmEdicao()) Cancelar();
    return true;
  }
  const int r = Ndialogs::nMessageDlg(QStringLiteral("Deseja gravar as alterações?"), DlgKind::Confirmation,
                                      {QStringLiteral("Sim"), QStringLiteral("Não"), QStringLiteral("Cancelar")});
  if (r == 0) return GravarPendente();
  if (r == 1) {
    Descartar();
    return true;
  }
  continuar = false;
  return true;
}

bool TnFrmCadastro::PodeFechar() {
  bool continuar = true;
  return Perguntar(continuar) && continuar;
}

TnFrmCadastro* TnFrmCadastro::FormMestre() const {
  if (!FDM.DmMaster()) return nullptr;
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* f = qobject_cast<TnFrmCadastro*>(w)) return &f->dm() == FDM.DmMaster() ? f : nullptr;
  return nullptr;
}

void TnFrmCadastro::closeEvent(QCloseEvent* event) {
  if (PodeFechar())
    event->accept();
  else
    event->ignore();
}

// Esc drops a row being typed only when the user says so; an untouched one
// goes quietly. A browsing form closes; on a detail page, the window it is in.
void TnFrmCadastro::reject() {
  if (EmEdicao()) {
    if (TemPendencias() &&
        Ndialogs::nMessageDlg(QStringLiteral("Deseja descartar as alterações?"), DlgKind::Confirmation,
                              {QStringLiteral("Sim"), QStringLiteral("Não")}, 1) != 0)
      return;
    Cancelar();
    return;
  }
  if (!isWindow()) {
    if (auto* janela = qobject_cast<QDialog*>(window()); janela && janela != this) janela->reject();
    return;
  }
  if (PodeFechar()) QDialog::reject();
}

QList<QWidget*> TnFrmCadastro::CadeiaDeFoco() const {
  QList<QWidget*> out;
  for (TnCampoControle* c : FControles)
    if (c->foco()->isVisibleTo(this) && c->foco()->isEnabled() && (c->foco()->focusPolicy() & Qt::TabFocus))
      out << c->foco();
  return out;
}

bool TnFrmCadastro::focusNextPrevChild(bool next) {
  if (isWindow()) return QDialog::focusNextPrevChild(next);
  QList<QWidget*> cadeia = CadeiaDeFoco();
  cadeia.prepend(FGrade);
  const int i = cadeia.indexOf(focusWidget());
  if (i < 0) return QDialog::focusNextPrevChild(next);
  const int n = cadeia.size();
  cadeia.at(((next ? i + 1 : i - 1) % n + n) % n)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

// Enter goes to the next field and saves on the last.
void TnFrmCadastro::ProximoCampo(TnCampoControle* de) {
  const QList<QWidget*> cadeia = CadeiaDeFoco();
  const int i = cadeia.indexOf(de->foco());
  if (i >= 0 && i + 1 < cadeia.size()) {
    cadeia.at(i + 1)->setFocus(Qt::TabFocusReason);
    return;
  }
  if (EmEdicao() || FDM.nClientDataSet.changeCount() > 0) Gravar();
}

// Registers and lookups open on the framework's forms unless their class names one.
static const TnDesktopUi::FormRegistrar registro([](DataModule& dm, QWidget* parent) -> QDialog* {
  if (auto* consulta = dynamic_cast<TnDMLookup*>(&dm)) return new TnFrmConGridInativo(*consulta, parent);
  if (auto* reg = dynamic_cast<TnDMClientDataSet*>(&dm)) return new TnFrmCadastro(*reg, parent);
  return nullptr;
});

}  // namespace platform

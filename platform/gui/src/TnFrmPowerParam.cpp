/*
 * Edits the parameters of a process, runs it and shows its outcome. MontarParametros makes one
 * control per parameter that is not hidden; changes made by the process come back to them through
 * an observer, and Executar sends the typed values the other way before the run. DepoisExecutar
 * turns the result into an error at a control, a message box or a message window.
 * FValoresIniciais, taken at the first show and renewed by a completed run, tells whether closing
 * would lose typed values.
 */
#include <platform/gui/TnFrmPowerParam.h>

#include <platform/gui/MostrarErro.h>
#include <platform/gui/TnFrmMsgTree.h>
#include <platform/gui/TnFrmProgresso.h>
#include <platform/gui/TnParamControle.h>
#include <platform/gui/TnRolagem.h>

#include <platform/actions.h>
#include <platform/dialogs.h>
#include <platform/process.h>
#include <platform/registry.h>

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QTabWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {

static QString tituloDe(const TnDMPowerParam& process) {
  // The process's own title wins, then the caption of the action that opened it, then the class's
  // caption.
  if (const QString proprio = process.PegarTituloForm(); !proprio.isEmpty()) return proprio;
  if (const Action* a = process.action(); a && !a->Caption.isEmpty()) return a->Caption;
  return CaptionDaClasse(process.className());
}

TnFrmPowerParam::TnFrmPowerParam(TnDMPowerParam& process, QWidget* parent) : QDialog(parent), FProcess(process) {
  setObjectName(QStringLiteral("FrmPowerParam"));
  setWindowTitle(tituloDe(process));
  FLayout = new QVBoxLayout(this);
  MontarParametros();
  FLayout->addWidget(new TnFrmProgresso(process.GetProgresso(), this));
  auto* botoes = new QDialogButtonBox;
  FExecutar = botoes->addButton(QStringLiteral("Executar"), QDialogButtonBox::ActionRole);
  FExecutar->setObjectName(QStringLiteral("btnExecutar"));
  botoes->addButton(QStringLiteral("Fechar"), QDialogButtonBox::RejectRole);
  FLayout->addWidget(botoes);
  // Only once inside the dialog: else the dialog picks its first button (the hidden "Cancelar") for Enter.
  FExecutar->setDefault(true);
  // A size counts only when both sides are positive; otherwise the layout decides.
  if (const auto [largura, altura] = process.PegarTamanhoForm(); largura > 0 && altura > 0) resize(largura, altura);
  connect(FExecutar, &QPushButton::clicked, this, [this] { Executar(); });
  connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Parameters without a control, such as the hidden ones, are simply not mirrored.
  FObserver = process.npqPowerParam.addObserver([this](TnpqParamItem& item) {
    if (TnParamControle* c = EdFindFieldControl(item.alias())) c->Espelhar();
  });
}

// The observer holds this form and must not outlive it. FProcess is a reference, so the process
// has to be still alive here.
TnFrmPowerParam::~TnFrmPowerParam() { FProcess.npqPowerParam.removeObserver(FObserver); }

void TnFrmPowerParam::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Taken at the first show only: hiding and showing again must not turn typed values into initial
  // ones. Values set between the construction and the first show count as initial.
  if (!FValoresIniciais.isEmpty()) return;
  for (TnParamControle* c : FControles) FValoresIniciais.insert(c->item().alias(), c->item().GetAsString());
  // The form opens on its first parameter, so that what is typed lands there.
  QWidget* atual = focusWidget();
  const bool numParametro = std::any_of(FControles.begin(), FControles.end(),
                                        [atual](TnParamControle* c) { return atual && c->foco() == atual; });
  if (numParametro) return;
  for (TnParamControle* c : FControles)
    if (c->foco()->isVisibleTo(this) && c->foco()->isEnabled() && (c->foco()->focusPolicy() & Qt::TabFocus)) {
      c->foco()->setFocus(Qt::OtherFocusReason);
      break;
    }
}

bool TnFrmPowerParam::TemValoresDigitados() const {
  for (TnParamControle* c : FControles) {
    // Two signs are needed: isModified tells of text typed in a line edit, even if the parameter
    // has not received it, and the comparison covers the other editors. A parameter that opened
    // with "10" and now holds "12" counts as changed.
    if (auto* ed = qobject_cast<QLineEdit*>(c->foco()); ed && ed->isModified()) return true;
    if (auto i = FValoresIniciais.constFind(c->item().alias());
        i != FValoresIniciais.cend() && *i != c->item().GetAsString())
      return true;
  }
  return false;
}

bool TnFrmPowerParam::PodeFechar() {
  if (!TemValoresDigitados()) return true;
  // Button 0, "Sim", is the only answer that lets the form close.
  return Ndialogs::nMessageDlg(QStringLiteral("\"%1\" tem valores digitados que não foram executados. Fechar assim"
                                              " mesmo?")
                                   .arg(windowTitle()),
                               DlgKind::Confirmation, {QStringLiteral("Sim"), QStringLiteral("Não")}, 1) == 0;
}

void TnFrmPowerParam::closeEvent(QCloseEvent* event) {
  // A form inside another window (a page) goes with that window's question.
  if (isWindow() && isVisible() && !FFechando && !PodeFechar()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TnFrmPowerParam::MontarParametros() {
  // Many parameters scroll: the progress and the buttons stay in sight.
  auto* conteudo = new QWidget;
  conteudo->setObjectName(QStringLiteral("pnlParametros"));
  auto* blocos = new QVBoxLayout(conteudo);
  blocos->setContentsMargins(0, 0, 0, 0);
  QString grupoAtual;
  QFormLayout* form = nullptr;
  QWidget* dono = nullptr;
  for (TnpqParamItem* item : FProcess.npqPowerParam.itemsNaOrdemDoForm()) {
    // With no control here, a refusal that names this parameter appears in a message box, by way
    // of DepoisExecutar.
    if (item->kind() == TnTipoParam::ntpOculto) continue;
    // A block lasts while consecutive items share a group, so the items of one group must come
    // together: groups A, A, B, A would make three blocks, with A appearing twice.
    if (!form || item->group() != grupoAtual) {
      grupoAtual = item->group();
      if (grupoAtual.isEmpty()) {
        dono = new QWidget;
        blocos->addWidget(dono);
      } else if (FProcess.GruposEmAbas()) {
        // All named groups share one tab widget, which sits where the first of them came; items
        // without a group stay outside it.
        if (!FAbas) {
          FAbas = new QTabWidget;
          FAbas->setObjectName(QStringLiteral("pgcParametros"));
          blocos->addWidget(FAbas);
        }
        dono = new QWidget;
        FAbas->addTab(dono, grupoAtual);
      } else {
        dono = new QGroupBox(grupoAtual);
        blocos->addWidget(dono);
      }
      form = new QFormLayout(dono);
    }
    auto* c = new TnParamControle(*item, dono);
    FControles.push_back(c);
    form->addRow(c->rotulo(), c->editor());
    form->addRow(c->lblErro());  // the whole row: a long refusal takes fewer lines
  }
  blocos->addStretch(1);
  FLayout->addWidget(new TnRolagem(conteudo, this));
  if (FAbas) {
    // A remembered page may no longer exist: page 5 with 3 tabs opens on index 2. The connection
    // comes after, so that this correction is not written back to the process.
    FAbas->setCurrentIndex(std::clamp(FProcess.PaginaAtiva(), 0, FAbas->count() - 1));
    connect(FAbas, &QTabWidget::currentChanged, this, [this](int i) { FProcess.SetPaginaAtiva(i); });
  }
}

TnParamControle* TnFrmPowerParam::EdFindFieldControl(const QString& alias) const {
  for (TnParamControle* c : FControles)
    if (c->item().alias().compare(alias, Qt::CaseInsensitive) == 0) return c;
  return nullptr;
}

// The page and the place of the form where a control lies come to sight, so that
// its refusal is read; false when it cannot be seen (a hidden group).
bool TnFrmPowerParam::MostrarControle(TnParamControle& c) {
  QWidget* filho = c.editor();
  // A QTabWidget keeps its pages in an inner QStackedWidget, so the child just below that stack is
  // the page to select. Climbing up to the form does this for nested tabs too.
  for (QWidget* w = filho->parentWidget(); w && w != this; filho = w, w = w->parentWidget()) {
    if (auto* pilha = qobject_cast<QStackedWidget*>(w))
      if (auto* abas = qobject_cast<QTabWidget*>(pilha->parentWidget())) abas->setCurrentWidget(filho);
  }
  // Scrolling is a second pass because the page must be the current one before a place on it can
  // be brought into view.
  for (QWidget* w = c.editor()->parentWidget(); w && w != this; w = w->parentWidget())
    if (auto* rolagem = qobject_cast<QScrollArea*>(w)) rolagem->ensureWidgetVisible(c.editor());
  return c.editor()->isVisibleTo(this);
}

// The first control that refuses its value stops everything before the process is touched, and
// gets the focus. True means that the run completed without errors and did not move to another
// page.
bool TnFrmPowerParam::Executar() {
  for (TnParamControle* c : FControles)
    if (!c->Enviar()) {
      MostrarControle(*c);
      c->foco()->setFocus();
      return false;
    }
  for (TnParamControle* c : FControles) c->LimparErro();
  // A new run's messages are its own: the last run's error does not stand above them.
  FProcess.LimparMsgLista();
  FProcess.LimparMsgTreeLista();
  if (FMsgTree) FMsgTree->close();
  // Disabled for the length of the run, so that neither a click nor Enter starts another one
  // inside it.
  FExecutar->setEnabled(false);
  // Kept to see whether the run itself changes the page: 0 before and 1 after means that it only
  // moved on.
  const int pagina = FProcess.PaginaAtiva();
  const RunResult r = ProcessRunner().run(FProcess);
  FExecutar->setEnabled(true);
  // What was run is no longer a value typed and left.
  if (r.status == RunResult::Status::Concluido) {
    for (TnParamControle* c : FControles) {
      FValoresIniciais.insert(c->item().alias(), c->item().GetAsString());
      if (auto* ed = qobject_cast<QLineEdit*>(c->foco())) ed->setModified(false);
    }
  }
  // A run that only moved to another page leaves the form open on it.
  if (FAbas && FProcess.PaginaAtiva() != pagina) {
    FAbas->setCurrentIndex(FProcess.PaginaAtiva());
    // DepoisExecutar is skipped on this path, so a modal form is not accepted after a mere change
    // of page.
    MostrarMensagens();
    return false;
  }
  if (FAbas) FAbas->setCurrentIndex(FProcess.PaginaAtiva());
  DepoisExecutar(r);
  return r.status == RunResult::Status::Concluido && r.semErros;
}

void TnFrmPowerParam::DepoisExecutar(const RunResult& r) {
  switch (r.status) {
    case RunResult::Status::Recusado:
      // The test also acts: MostrarControle brings the control's page to sight. Only if the
      // control can then be seen does the error go beside it; otherwise a message box carries it,
      // so that the refusal is not lost.
      if (TnParamControle* c = EdFindFieldControl(r.item); c && c->item().visible() && MostrarControle(*c)) {
        c->MostrarErro(r.mensagem);
        c->foco()->setFocus();
      } else {
        Ndialogs::nShowMessage(r.mensagem);
      }
      return;
    case RunResult::Status::Falhou:
      // With either message display switched on, MostrarMensagens below is left to report the
      // failure, and the box would repeat it.
      if (!FProcess.GetMsgTreeExibir() && !FProcess.GetMsgExibir()) Ndialogs::nShowMessage(r.mensagem);
      break;
    case RunResult::Status::Abortado:
    case RunResult::Status::Concluido:
      break;
  }
  MostrarMensagens();
  // Shown modally, a run that went through confirms the form.
  if (r.status == RunResult::Status::Concluido && r.semErros && isModal() && !FAbrindo) accept();
}

void TnFrmPowerParam::ExecutarAoAbrir() {
  FAbrindo = true;
  // Cleared however Executar ends, by an exception too. While it is set, a successful run does not
  // accept a modal form, which would otherwise close as soon as it opened.
  const auto fim = qScopeGuard([this] { FAbrindo = false; });
  Executar();
}

void TnFrmPowerParam::MostrarMensagens() {
  const MessageTree* arvore = nullptr;
  // One window at most: the message tree comes before the plain list, and each counts only when
  // its display is on and it has something in it.
  if (FProcess.GetMsgTreeExibir() && FProcess.GetMsgTreeLista() && !FProcess.GetMsgTreeLista()->empty())
    arvore = FProcess.GetMsgTreeLista();
  else if (FProcess.GetMsgExibir() && !FProcess.GetMsgLista().empty())
    arvore = &FProcess.GetMsgLista();
  if (!arvore) return;
  if (FMsgTree) FMsgTree->close();
  // Kept beside the form: it stays when a modal form closes on success.
  FMsgTree = new TnFrmMsgTree(*arvore, windowTitle(), parentWidget());
  FMsgTree->setAttribute(Qt::WA_DeleteOnClose);
  FMsgTree->show();
}

}  // namespace platform

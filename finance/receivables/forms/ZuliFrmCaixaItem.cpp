// The cash items' form: the items on the left three quarters, the accounts
// pane on the right quarter (title, column header, the check list, the
// cash entry's values and a status bar), the ALT+I button and the
// "Informações complementares" dialog that asks how much to settle.
#include <platform/error.h>
#include <platform/gui/MostrarErro.h>
#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TnFrmCadastro.h>
#include <platform/gui/TnGradeDados.h>

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "ZuliDMCaixaItem.h"

using namespace platform;

namespace {

QLabel* Cabecalho(const QString& texto, QWidget* pai) {
  auto* l = new QLabel(texto, pai);
  l->setFixedHeight(20);
  l->setStyleSheet(QStringLiteral("font-weight: bold"));
  return l;
}

// The form keeps no account data of its own: FItens holds the lines, texts and values, and the
// form redraws them when FItens signals a change. User actions go the other way, as calls on
// FItens run inside Proteger. FItens must outlive the form, because the destructor still uses it.
class TZuliFrmCaixaItem : public TnFrmCadastro {
 public:
  TZuliFrmCaixaItem(TZuliDMCaixaItem& dm, QWidget* parent) : TnFrmCadastro(dm, parent), FItens(dm) {
    auto* principal = qobject_cast<QVBoxLayout*>(layout());
    auto* fundo = new QWidget(this);
    fundo->setObjectName(QStringLiteral("pnlInferior"));
    auto* h = new QHBoxLayout(fundo);
    h->setContentsMargins(0, 0, 0, 0);

    // The register's own controls move into the item pane.
    auto* esquerda = new QWidget(fundo);
    esquerda->setObjectName(QStringLiteral("pnlItens"));
    auto* ve = new QVBoxLayout(esquerda);
    ve->setContentsMargins(0, 0, 0, 0);
    ve->addWidget(Cabecalho(QStringLiteral("(ALT+2)"), esquerda));
    if (principal) {
      // The index advances only past the status bar and the tool bar, which stay. Taking an item
      // shifts the rest down, so the same index then holds the next one: with tool bar, grid and
      // status bar, index 1 is the grid and, once that is taken, the status bar.
      for (int i = 0; i < principal->count();) {
        QLayoutItem* item = principal->itemAt(i);
        if (item->widget() == stbStatus() || item->widget() == tlbBotoes()) {
          ++i;
          continue;
        }
        principal->takeAt(i);
        if (QWidget* w = item->widget()) {
          w->setParent(esquerda);
          ve->addWidget(w, 1);
          // takeAt hands the item to the caller. It only wraps the widget, which addWidget has
          // just wrapped anew, so deleting it leaves the widget alive.
          delete item;
        } else {
          ve->addItem(item);
        }
      }
      // Looked up after the loop, as the removals move the status bar. If it isn't in the layout,
      // indexOf gives -1 and the panes go to the end.
      const int status = principal->indexOf(stbStatus());
      principal->insertWidget(status < 0 ? principal->count() : status, fundo, 1);
    }

    auto* direita = new QWidget(fundo);
    direita->setObjectName(QStringLiteral("pnlContas"));
    auto* vd = new QVBoxLayout(direita);
    vd->setContentsMargins(0, 0, 0, 0);
    vd->setSpacing(2);
    vd->addWidget(Cabecalho(QStringLiteral("(ALT+3)"), direita));
    FTitulo = new QLabel(direita);
    FTitulo->setObjectName(QStringLiteral("lblTitulo"));
    FTitulo->setAlignment(Qt::AlignCenter);
    FTitulo->setStyleSheet(QStringLiteral("font-weight: bold"));
    vd->addWidget(FTitulo);
    FDescr = new QLabel(direita);
    FDescr->setObjectName(QStringLiteral("lblDescr"));
    FDescr->setWordWrap(true);
    vd->addWidget(FDescr);
    FAviso = new QLabel(direita);
    FAviso->setWordWrap(true);
    FAviso->setStyleSheet(QStringLiteral("color: #c00000"));
    vd->addWidget(FAviso);
    FLista = new QListWidget(direita);
    FLista->setObjectName(QStringLiteral("chkContas"));
    // Lets eventFilter see the list's keys before the list does.
    FLista->installEventFilter(this);
    vd->addWidget(FLista, 1);
    FValores = new QWidget(direita);
    auto* g = new QGridLayout(FValores);
    g->setContentsMargins(4, 2, 4, 2);
    const char* const rotulos[] = {"Valor: ", "Parcial: ", "Restante: "};
    for (int i = 0; i < 3; ++i) {
      auto* r = new QLabel(QString::fromUtf8(rotulos[i]), FValores);
      r->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      FRotulos[i] = r;
      FNumeros[i] = new QLabel(FValores);
      FNumeros[i]->setObjectName(QStringLiteral("lblValor%1").arg(i));
      FNumeros[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      g->addWidget(r, i, 0);
      g->addWidget(FNumeros[i], i, 1);
    }
    g->setColumnStretch(0, 1);
    g->setColumnStretch(1, 2);
    vd->addWidget(FValores);
    FStatusContas = new QStatusBar(direita);
    FStatusContas->setSizeGripEnabled(false);
    vd->addWidget(FStatusContas);
    h->addWidget(esquerda, 3);
    h->addWidget(direita, 1);

    FPgto = tlbBotoes()->addAction(QStringLiteral("Pagamento de Antecipação de Clientes"));
    FPgto->setObjectName(QStringLiteral("ServicoVarPgtoAntecip"));
    FPgto->setShortcut(QKeySequence(QStringLiteral("Alt+I")));
    QObject::connect(FPgto, &QAction::triggered, this, [this] { Proteger([this] { AbrirPagamento(); }); });
    auto* alt2 = new QShortcut(QKeySequence(QStringLiteral("Alt+2")), this);
    QObject::connect(alt2, &QShortcut::activated, this, [this] {
      if (grdDados()) grdDados()->setFocus();
    });
    auto* alt3 = new QShortcut(QKeySequence(QStringLiteral("Alt+3")), this);
    QObject::connect(alt3, &QShortcut::activated, this, [this] { FLista->setFocus(); });

    // Filling the list in Mostrar also raises this signal, hence the flag; without it each ticked
    // line drawn would be settled again. Unticking a line settles nothing.
    QObject::connect(FLista, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
      if (FPreenchendo || item->checkState() != Qt::Checked) return;
      // The row number is kept rather than the item, because a redraw before the timer fires
      // deletes the items.
      const int linha = FLista->row(item);
      // Settled from a clean stack: the dialog and the list's rebuilding come after the click.
      QTimer::singleShot(0, this, [this, linha] {
        Proteger([this, linha] { FItens.MarcarConta(linha); });
        // Runs even when settling failed or was cancelled, since Proteger lets no standard
        // exception through; the tick then goes back to what FItens holds.
        Mostrar();
      });
    });
    // Row changes caused by the refilling are not passed on: Mostrar reads the current line from
    // FItens only after the refill, and they could replace it first.
    QObject::connect(FLista, &QListWidget::currentRowChanged, this, [this](int linha) {
      if (!FPreenchendo) FItens.SetLinhaAtual(linha);
    });
    QObject::connect(FLista, &QListWidget::itemDoubleClicked, this,
                     [this] { Proteger([this] { FItens.actAbrirContaPagarReceber(FLista); }); });

    // FItens asks for the amounts through this hook and gets no value when the user cancels. This
    // hook and the next one capture the form, so the destructor has to empty them.
    FItens.InformarDadosComplementares = [this](const TZuliDMCaixaItem::DadosDialogo& d) { return Dialogo(d); };
    FItens.MostrarPagamentoAntecipacao = [this](DataModule& dp) {
      if (QDialog* form = TnDesktopUi::CriarForm(dp, this)) {
        // The window is shown without blocking and nothing here keeps its pointer, so it deletes
        // itself on closing.
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->move(form->x(), 0);
        form->show();
      }
    };
    // The order matters: the destructor disconnects by position, 0 for the values, 1 for the
    // accounts and 2 for the focus request.
    FConexoes << FItens.ValoresAlterados.connect([this] { MostrarValores(); })
              << FItens.ContasAlteradas.connect([this] { Mostrar(); }) << FItens.FocoPedido.connect([this] {
                   if (FLista->isEnabled()) FLista->setFocus();
                 });
    // The signals only report later changes, so what FItens already holds is drawn once here.
    Mostrar();
    MostrarValores();
    resize(qMax(width(), 1000), qMax(height(), 600));
  }
  // The connected functions and the hooks all hold this form's address; left in place, the next
  // signal from FItens would call into a destroyed form.
  ~TZuliFrmCaixaItem() override {
    FItens.ValoresAlterados.disconnect(FConexoes.value(0));
    FItens.ContasAlteradas.disconnect(FConexoes.value(1));
    FItens.FocoPedido.disconnect(FConexoes.value(2));
    FItens.InformarDadosComplementares = {};
    FItens.MostrarPagamentoAntecipacao = {};
  }

  // How much of the account to settle.
  std::optional<TZuliDMCaixaItem::Complemento> Dialogo(const TZuliDMCaixaItem::DadosDialogo& d) {
    // The dialog lives on the stack and its widgets are its children, so every return frees them.
    // exec blocks until the user answers.
    QDialog dlg(this, Qt::Tool);
    dlg.setObjectName(QStringLiteral("FrmInformacoesComplementares"));
    dlg.setWindowTitle(QStringLiteral("Informações complementares"));
    dlg.resize(735, 305);
    auto* v = new QVBoxLayout(&dlg);
    auto* f = new QFormLayout;
    const auto edit = [&dlg, f](const QString& rotulo, const QString& texto, bool habilitado) {
      auto* e = new QLineEdit(texto, &dlg);
      // The object name is the label without its spaces, "Caixa Conta" becoming "edCaixaConta".
      // Rewording a label therefore renames its field, and the form's test finds the fields by
      // these names.
      e->setObjectName(QStringLiteral("ed") + rotulo.simplified().remove(QLatin1Char(' ')));
      e->setEnabled(habilitado);
      f->addRow(rotulo, e);
      return e;
    };
    // Starts at the open balance, so pressing Ok without typing settles the whole of it with no
    // fine, interest or discount.
    QLineEdit* valor = edit(QStringLiteral("Valor"), FormatarDecimal(d.saldo), true);
    valor->setAlignment(Qt::AlignRight);
    QLineEdit* multa = edit(QStringLiteral("Multa"), QStringLiteral("0,00"), true);
    QLineEdit* juro = edit(QStringLiteral("Juro"), QStringLiteral("0,00"), true);
    QLineEdit* desconto = edit(QStringLiteral("Desconto"), QStringLiteral("0,00"), true);
    // The two cash fields are for reading only; they are disabled and are not part of the answer.
    edit(QStringLiteral("Caixa Conta"), d.caixaConta.toString(), false);
    edit(QStringLiteral("Caixa Plano"), d.caixaPlano.toString(), false);
    v->addLayout(f);
    auto* nota = new QLabel(TZuliDMCaixaItem::NotaDialogo(d.pagamento).trimmed(), &dlg);
    nota->setObjectName(QStringLiteral("mmoNota"));
    nota->setWordWrap(true);
    nota->setAlignment(Qt::AlignCenter);
    nota->setMinimumHeight(70);
    nota->setFocusPolicy(Qt::NoFocus);
    v->addWidget(nota);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    QObject::connect(botoes, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(botoes, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    v->addWidget(botoes);
    // Half the dialog's size is taken off the centre of the screen: a centre at (960, 540) puts
    // the corner at (593, 388). The figures repeat the size given to resize above and must change
    // with it.
    if (QScreen* tela = screen()) dlg.move(tela->availableGeometry().center() - QPoint(735 / 2, 305 / 2));
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    // An amount that does not read is no amount.
    const auto ler = [](const QLineEdit* e) { return Decimal::tryParseBr(e->text().trimmed()).value_or(Decimal()); };
    // Filled by position: amount, fine, interest, discount. All four are of the same type, so a
    // swap would compile unnoticed.
    return TZuliDMCaixaItem::Complemento{ler(valor), ler(multa), ler(juro), ler(desconto)};
  }

 protected:
  // Ctrl+Return on the list opens the account, as a double click does. Returning true keeps the
  // list from handling the key as well; other events go on to the register's form.
  bool eventFilter(QObject* obj, QEvent* ev) override {
    if (obj == FLista && ev->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(ev);
      if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::ControlModifier) {
        Proteger([this] { FItens.actAbrirContaPagarReceber(FLista); });
        return true;
      }
    }
    return TnFrmCadastro::eventFilter(obj, ev);
  }
  // A list 400 pixels high gives the values 100, and one of 200 gives them 72 rather than 50.
  void resizeEvent(QResizeEvent* ev) override {
    TnFrmCadastro::resizeEvent(ev);
    // The values take a quarter of the list's height, never under 72 pixels.
    if (FValores && FLista) FValores->setFixedHeight(qMax(72, FLista->height() / 4));
  }

 private:
  // Runs an action called from Qt's event loop, which exceptions must not cross. An EAbort ends
  // the action silently and stands first so that it doesn't reach the message; other standard
  // exceptions are shown to the user.
  void Proteger(const std::function<void()>& f) {
    try {
      f();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
      MostrarErro(e);
    }
  }
  void AbrirPagamento() {
    // Asked again because the button's enabled state dates from the last Mostrar and FItens may
    // have changed since.
    if (!FItens.AcaoPgtoAntecipHabilitada()) return;
    FItens.AbrirPagamentoAntecipacao();
  }
  void MostrarValores() {
    FNumeros[0]->setText(FItens.TextoValor());
    FNumeros[1]->setText(FItens.TextoParcial());
    FNumeros[2]->setText(FItens.TextoRestante());
    // The colour is set in both cases, otherwise the label would stay red once the remainder is no
    // longer in red.
    FNumeros[2]->setStyleSheet(FItens.RestanteEmVermelho() ? QStringLiteral("color: red")
                                                           : QStringLiteral("color: black"));
  }
  // Rebuilds the whole accounts pane from FItens. FPreenchendo is true from start to end, so that
  // the list's own signals are not taken for clicks.
  void Mostrar() {
    FPreenchendo = true;
    FTitulo->setText(FItens.Contas().titulo);
    FDescr->setText(FItens.Contas().cabecalho);
    FAviso->setText(FItens.Contas().aviso);
    FAviso->setVisible(!FItens.Contas().aviso.isEmpty());
    FLista->clear();
    for (const auto& l : FItens.Contas().linhas) {
      auto* item = new QListWidgetItem(l.texto, FLista);
      // Only lines that stand for an account get a check box; the others are plain text and can't
      // be ticked.
      if (l.conta) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(l.marcada ? Qt::Checked : Qt::Unchecked);
      }
    }
    FLista->setEnabled(FItens.Contas().listaHabilitada);
    // A negative line means no current line, and the list is then left without a selection of its
    // own.
    if (FItens.Contas().linhaAtual >= 0) FLista->setCurrentRow(FItens.Contas().linhaAtual);
    FStatusContas->showMessage(FItens.Contas().status);
    FPgto->setEnabled(FItens.AcaoPgtoAntecipHabilitada());
    FPreenchendo = false;
  }

  TZuliDMCaixaItem& FItens;
  QLabel* FTitulo = nullptr;
  QLabel* FDescr = nullptr;
  QLabel* FAviso = nullptr;
  QListWidget* FLista = nullptr;
  QWidget* FValores = nullptr;
  QLabel* FRotulos[3] = {};
  QLabel* FNumeros[3] = {};
  QStatusBar* FStatusContas = nullptr;
  QAction* FPgto = nullptr;
  QList<int> FConexoes;
  bool FPreenchendo = false;
};

// Built when the library is loaded, this ties the form to the data module's class name, which is
// how CriarForm finds it. A module of another type gets no form.
const TnDesktopUi::FormRegistrar registro(QStringLiteral("TZuliDMCaixaItem"),
                                          [](DataModule& dm, QWidget* parent) -> QDialog* {
                                            auto* r = dynamic_cast<TZuliDMCaixaItem*>(&dm);
                                            return r ? new TZuliFrmCaixaItem(*r, parent) : nullptr;
                                          });

}  // namespace

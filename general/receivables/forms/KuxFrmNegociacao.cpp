// The negotiation page's form: the origin grid with its client and total
// over the destination grid with its own, the footer, and the page's four
// buttons enabled as the page says.
#include "../KuxDPNegociacao.h"

#include <platform/gui/TnDatasetModel.h>
#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TnFrmMsgTree.h>
#include <platform/gui/TnFrmPowerParamTab.h>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace platform;

namespace {

// The height is fixed, so an empty name takes the same room as a full one and the grid below does
// not jump when the person changes.
QLabel* rotuloPessoa(const QString& nome) {
  auto* l = new QLabel;
  l->setObjectName(nome);
  QFont f = l->font();
  f.setPointSize(14);
  f.setBold(true);
  l->setFont(f);
  l->setFixedHeight(30);
  return l;
}

// Read-only: the text starts at "0,00" and is afterwards replaced by Atualizar with what the page
// has formatted. No sum is made in the form.
QLineEdit* caixaTotal(const QString& nome) {
  auto* e = new QLineEdit(QStringLiteral("0,00"));
  e->setObjectName(nome);
  e->setReadOnly(true);
  e->setAlignment(Qt::AlignRight);
  e->setMaximumWidth(160);
  return e;
}

QLabel* negrito(const QString& texto, const QString& nome) {
  auto* l = new QLabel(texto);
  l->setObjectName(nome);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

// Keeps no copy of the negotiation: texts, totals and button states are read from FNeg at every
// Atualizar. The process must outlive the form, because the form holds it by reference and still
// writes to it in its destructor.
class TnFrmKuxDPNegociacao : public TnFrmPowerParamTab {
 public:
  TnFrmKuxDPNegociacao(TnKuxDPNegociacao& processo, QWidget* parent)
      : TnFrmPowerParamTab(processo, parent), FNeg(processo) {
    setObjectName(QStringLiteral("TnFrmKuxDPNegociacao"));
    // The grid's page was laid out by the base form. The code below relies on that layout being a
    // QVBoxLayout, since the cast gives null for another kind.
    QWidget* pagina = Pagina(processo.PaginaGrade());
    auto* layout = qobject_cast<QVBoxLayout*>(pagina->layout());
    QTableView* origem = nDBGrid();
    // Takes the grid out of the page's layout without deleting it. It is put back further down,
    // inside the origins box, which then becomes its parent.
    layout->removeWidget(origem);
    // The buttons the base form put over the grid, by caption.
    for (QPushButton* b : pagina->findChildren<QPushButton*>()) FBotoes.insert(b->text(), b);

    auto* origens = new QGroupBox(QStringLiteral("Origens"));
    origens->setObjectName(QStringLiteral("PnlOrigens"));
    auto* lo = new QVBoxLayout(origens);
    FPessoaOrigem = rotuloPessoa(QStringLiteral("lblPessoaOrigem"));
    lo->addWidget(FPessoaOrigem);
    lo->addWidget(origem, 1);
    auto* po = new QHBoxLayout;
    po->addStretch();
    po->addWidget(negrito(QStringLiteral("Total das Origens"), QStringLiteral("LblTotalOrigem")));
    FTotalOrigem = caixaTotal(QStringLiteral("EdtTotalOrigem"));
    po->addWidget(FTotalOrigem);
    lo->addLayout(po);

    auto* destinos = new QGroupBox(QStringLiteral("Destinos"));
    destinos->setObjectName(QStringLiteral("PnlDestinos"));
    auto* ld = new QVBoxLayout(destinos);
    FPessoaDestino = rotuloPessoa(QStringLiteral("lblPessoaDestino"));
    ld->addWidget(FPessoaDestino);
    FDestino = new QTableView;
    FDestino->setObjectName(QStringLiteral("DbgDestino"));
    FDestino->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FDestino->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The model shows the process's own dataset, so the destinations are not copied. The form is
    // the model's parent and deletes it.
    FDestino->setModel(new TnDatasetModel(processo.CdsDestino, {}, this));
    FDestino->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    FDestino->horizontalHeader()->setStretchLastSection(true);
    ld->addWidget(FDestino, 1);
    auto* pd = new QHBoxLayout;
    pd->addStretch();
    pd->addWidget(negrito(QStringLiteral("Total dos Destinos"), QStringLiteral("LblTotalDestino")));
    FTotalDestino = caixaTotal(QStringLiteral("EdtTotalDestino"));
    pd->addWidget(FTotalDestino);
    ld->addLayout(pd);

    // The origins take a third of the screen's height, the destinations the rest.
    layout->addWidget(origens, 1);
    layout->addWidget(destinos, 1);
    // Created empty; Atualizar writes the text the page gives for it.
    FRodape = negrito(QString(), QStringLiteral("LblTransacao"));
    layout->addWidget(FRodape);

    // Ctrl+Up and Ctrl+Down move between the two grids.
    auto* cima = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up), this);
    // The grid is the context object of the connection, so Qt drops the connection when the grid
    // is destroyed and the captured pointer is not used after that.
    connect(cima, &QShortcut::activated, origem, [origem] { origem->setFocus(); });
    auto* baixo = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down), this);
    connect(baixo, &QShortcut::activated, FDestino, [this] { FDestino->setFocus(); });
    // Changing tabs refreshes too, so texts and buttons are current when the user comes back to
    // the page.
    connect(nPageControl(), &QTabWidget::currentChanged, this, [this](int) { Atualizar(); });

    // A handler may already be set on the process, so it is kept and called before the form's own
    // refresh. Assigning over it would silence whoever set it first.
    auto anterior = processo.OnEstadoAlterado;
    processo.OnEstadoAlterado = [this, anterior] {
      if (anterior) anterior();
      Atualizar();
    };
    // What the entity answered to a save or a deletion, beside the form.
    processo.OnMensagens = [this] {
      // With no messages there is nothing to show, so no empty window opens.
      if (FNeg.GetMsgLista().empty()) return;
      auto* janela = new TnFrmMsgTree(FNeg.GetMsgLista(), windowTitle(), this);
      // The window is shown without blocking and nobody waits for its result, so it deletes itself
      // on closing.
      janela->setAttribute(Qt::WA_DeleteOnClose);
      janela->show();
    };
    // The handlers above run only on a change, so the first fill is made here, after every widget
    // that Atualizar touches exists.
    Atualizar();
    // Nine tenths of the free screen area: 1920 by 1040 gives 1728 by 936. Without a screen the
    // size stays as it was.
    if (const QScreen* tela = screen()) resize(tela->availableGeometry().size() * 0.9);
  }

  // The handler captures this form, so it is cleared before the form goes; a later answer from the
  // entity would otherwise call into a deleted object.
  ~TnFrmKuxDPNegociacao() override { FNeg.OnMensagens = nullptr; }

  // Copies the page's whole visible state into the widgets. It is cheap and can be repeated, which
  // is why the constructor, the state handler and the tab change all call it.
  void Atualizar() {
    FPessoaOrigem->setText(FNeg.PessoaOrigem());
    FPessoaDestino->setText(FNeg.PessoaDestino());
    FTotalOrigem->setText(FNeg.TotalOrigem());
    FTotalDestino->setText(FNeg.TotalDestino());
    FRodape->setText(FNeg.Rodape());
    // The captions are the keys of FBotoes and must match the button texts letter by letter,
    // accents included. A caption that matches no button is skipped silently, and that button
    // keeps the state it had.
    const std::pair<const char*, bool> estados[] = {
        {"Excluir Negociação", FNeg.BtnExcluirLigado()},
        {"Detalhamento", FNeg.BtnDetalharLigado()},
        {"Negociar", FNeg.BtnNegociarLigado()},
        {"Imprimir Boletos", FNeg.BtnBoletoLigado()},
    };
    for (const auto& [texto, ligado] : estados)
      if (QPushButton* b = FBotoes.value(QString::fromUtf8(texto))) b->setEnabled(ligado);
    // The setters above do not touch the origin grid, so its cells are asked to repaint here.
    nDBGrid()->viewport()->update();
  }

 private:
  TnKuxDPNegociacao& FNeg;
  // Filled once in the constructor from the captions of that moment; a button renamed later is
  // still found under its old text. The page owns the buttons.
  QHash<QString, QPushButton*> FBotoes;
  QLabel *FPessoaOrigem, *FPessoaDestino, *FRodape;
  QLineEdit *FTotalOrigem, *FTotalDestino;
  QTableView* FDestino;
};

// Ties the form to the process by class name while the program loads. If the module handed over is
// of another class, the cast gives null and no form is made.
const TnDesktopUi::FormRegistrar registro(QStringLiteral("TnKuxDPNegociacao"),
                                          [](DataModule& dm, QWidget* parent) -> QDialog* {
                                            auto* p = dynamic_cast<TnKuxDPNegociacao*>(&dm);
                                            return p ? new TnFrmKuxDPNegociacao(*p, parent) : nullptr;
                                          });

}  // namespace

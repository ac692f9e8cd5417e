/*
 * Shows the cash accounts in a grid where only the plan account can be edited, and passes each
 * entry to the process. ModeloAssociacao sits over the grid's own model and turns an edit into a
 * call to DefinirConta on the matching dataset record. The account is typed or picked through
 * TZuliDelegadoEscolha. Closing the form also runs the process unless it has already run, and a
 * refusal or error keeps the form open.
 */
#include "ZuliFrmAssociarContaCaixa.h"

#include <platform/error.h>
#include <platform/gui/MostrarErro.h>
#include <platform/gui/TnDesktopUi.h>
#include <platform/lookup.h>
#include <platform/registry.h>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "ZuliDelegadoEscolha.h"
#include "ZuliDPAssociarContaCaixaPlanoContas.h"

using namespace platform;

namespace {

constexpr int ColunaConta = 2;

// The account cell is the only one typed in; the process checks the account.
class ModeloAssociacao : public QIdentityProxyModel {
 public:
  ModeloAssociacao(TZuliDPAssociarContaCaixaPlanoContas& processo, QObject* parent)
      : QIdentityProxyModel(parent), FProcesso(processo) {}
  // Editing is removed from the other columns even where the source model allows it.
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = QIdentityProxyModel::flags(index);
    return index.column() == ColunaConta ? f | Qt::ItemIsEditable : f & ~Qt::ItemIsEditable;
  }
  // Writes through the process rather than the source model, so its check applies to typed and
  // picked accounts alike.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (role != Qt::EditRole || index.column() != ColunaConta) return false;
    Dataset& ds = FProcesso.nClientDataSet;
    try {
      // Records count from 1 and rows from 0: row 0 is record 1. The dataset must stand on the
      // edited row, since DefinirConta receives only the account.
      ds.setRecNo(index.row() + 1);
      // An emptied cell is passed as null, not as 0.
      const QString texto = value.toString().trimmed();
      FProcesso.DefinirConta(texto.isEmpty() ? QVariant() : QVariant(texto.toInt()));
    } catch (const std::exception& e) {
      // A refused account can leave the record in edit state; cancelling drops the pending change
      // before the error is shown.
      if (ds.state() != DataSetState::Browse) ds.cancel();
      MostrarErro(e);
    }
    // The whole row is repainted, after a refusal too, so the cells show what the dataset holds
    // now.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
  }

 private:
  TZuliDPAssociarContaCaixaPlanoContas& FProcesso;
};

}  // namespace

TnFrmAssociarContaCaixaPlanoConta::TnFrmAssociarContaCaixaPlanoConta(TZuliDPAssociarContaCaixaPlanoContas& process,
                                                                     QWidget* parent)
    : TnFrmPowerParamGrid(process, parent), FAssociar(process) {
  setObjectName(QStringLiteral("TnFrmAssociarContaCaixaPlanoConta"));
  setWindowTitle(QStringLiteral("Associação Plano Conta / Conta Caixa"));
  auto* topo = new QHBoxLayout;
  auto* plano = new QPushButton(QStringLiteral("Plano Receita / Despesa..."));
  plano->setObjectName(QStringLiteral("btnPlanoContas"));
  auto* config = new QPushButton(QStringLiteral("Configuração do Plano de Contas..."));
  config->setObjectName(QStringLiteral("btnCfgPlanoContas"));
  connect(plano, &QPushButton::clicked, this, [this] { AbrirCadastroPlanoContas(QStringLiteral("TnKuxDMKUXCONTA")); });
  connect(config, &QPushButton::clicked, this,
          [this] { AbrirCadastroPlanoContas(QStringLiteral("TnKuxDMKUXCFGCONTA")); });
  topo->addWidget(plano);
  topo->addWidget(config);
  topo->addStretch();
  layoutPrincipal()->insertLayout(0, topo);

  QTableView* grade = nDBGrid();
  // Both the model and the selection handler take row + 1 as the record number, so the grid must
  // keep the dataset's order.
  grade->setSortingEnabled(false);
  auto* modelo = new ModeloAssociacao(process, this);
  modelo->setSourceModel(grade->model());
  // Setting a model gives the view a new selection model, so the currentRowChanged connection
  // below has to come after this line.
  grade->setModel(modelo);
  grade->setItemDelegateForColumn(ColunaConta, new TZuliDelegadoEscolha(this, QStringLiteral("edCodigoConta"),
                                                                        QStringLiteral("actSelecionarContaPlano"),
                                                                        [this] { return SelecionarContaPlano(); }));
  grade->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  Dataset& ds = process.nClientDataSet;
  // Keeps the dataset on the selected row; the comparison skips the move when it is already there.
  connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [&ds](const QModelIndex& atual) {
    if (atual.isValid() && ds.active() && atual.row() + 1 != ds.recNo()) ds.setRecNo(atual.row() + 1);
  });
  // A failed load is shown and the form still opens, so the constructor does not throw for it.
  try {
    process.CarregarContasCaixa();
  } catch (const std::exception& e) {
    MostrarErro(e);
  }
  grade->setColumnWidth(1, 140);
  grade->setColumnWidth(3, 178);
  resize(640, 420);
}

// EscolherConta, when set, replaces the lookup dialog. A cancelled or failed lookup returns a null
// value, on which the delegate leaves the cell's editor untouched.
QVariant TnFrmAssociarContaCaixaPlanoConta::SelecionarContaPlano() {
  if (EscolherConta) return EscolherConta();
  DMPtr<TnDMLookup> consulta = TnDesktopUi::ConsultaDaClasse(QStringLiteral("TnKuxDCKuxConta"));
  if (!consulta) return {};
  try {
    consulta->Abrir();
    std::unique_ptr<QDialog> form(TnDesktopUi::CriarFormConsulta(*consulta, {}, this));
    if (!form || form->exec() != QDialog::Accepted) return {};
    return consulta->ValorEscolhido(QStringLiteral("CODIGOCONTA"));
  } catch (const std::exception& e) {
    MostrarErro(e);
    return {};
  }
}

void TnFrmAssociarContaCaixaPlanoConta::AbrirCadastroPlanoContas(const QString& classe) {
  try {
    DMPtr<> cadastro = CriarDMNovo(classe);
    // The form is declared after its data module so that it is destroyed first, while the module
    // it works on still exists.
    std::unique_ptr<QDialog> form(TnDesktopUi::CriarForm(*cadastro, this));
    if (!form) throw Error(QStringLiteral("A classe %1 não tem tela.").arg(classe));
    form->exec();
  } catch (const std::exception& e) {
    MostrarErro(e);
  }
}

bool TnFrmAssociarContaCaixaPlanoConta::Executar() {
  const bool ok = TnFrmPowerParamGrid::Executar();
  // FFechando is set before close() because closing leads to done(), which must not start the
  // process again.
  if (FAssociar.Executado()) {
    FFechando = true;
    close();
  }
  return ok;
}

// Closing by any route that ends here runs the process first. Returning without calling the base
// method is what keeps the dialog open after a refusal or an error.
void TnFrmAssociarContaCaixaPlanoConta::done(int resultado) {
  if (!FFechando && !FAssociar.Executado()) {
    try {
      FAssociar.Executar();
    } catch (const EAbort&) {
      return;  // the confirmation was refused
    } catch (const std::exception& e) {
      MostrarErro(e);
      return;
    }
  }
  FFechando = true;
  TnFrmPowerParamGrid::done(resultado);
}

static const TnDesktopUi::FormRegistrar registro(QStringLiteral("TnFrmAssociarContaCaixaPlanoConta"),
                                                 [](DataModule& dm, QWidget* parent) -> QDialog* {
                                                   // A data module of another class gives no form
                                                   // instead of a wrong cast.
                                                   auto* p = dynamic_cast<TZuliDPAssociarContaCaixaPlanoContas*>(&dm);
                                                   return p ? new TnFrmAssociarContaCaixaPlanoConta(*p, parent)
                                                            : nullptr;
                                                 });

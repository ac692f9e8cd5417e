/*
 * Shows a process's dataset in a grid and writes each cell edit straight back to it, through a
 * proxy laid over the grid's own model. The base form runs the process while it is being built, so
 * the grid opens with its data. Selecting a grid row moves the dataset to the same record, which
 * the lookup buttons rely on when they write their choice. Closing goes through done, which has
 * the derived form save first and stays open if that fails.
 */
#include "ZuliFrmDadosBancarios.h"

#include <platform/gui/MostrarErro.h>
#include <platform/gui/TnDatasetModel.h>
#include <platform/gui/TnDesktopUi.h>
#include <platform/lookup.h>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "ZuliDPDadosBancarios.h"

using namespace platform;

namespace {

// Cells of the writable columns change the dataset's row in place.
class ModeloEditavel : public QIdentityProxyModel {
 public:
  ModeloEditavel(TnDMPowerParamTab& processo, QObject* parent) : QIdentityProxyModel(parent), FProcesso(processo) {}

  // Finds the field by the column's position in ColunasGrade, so the model's columns must follow
  // the same order. Null means there is no field behind the cell, and the callers then treat it as
  // not editable.
  Field* campo(const QModelIndex& index) const {
    const auto& colunas = FProcesso.ColunasGrade;
    if (!index.isValid() || index.column() >= colunas.size()) return nullptr;
    return FProcesso.nClientDataSet.findField(colunas.at(index.column()).name);
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = QIdentityProxyModel::flags(index);
    const Field* c = campo(index);
    // The field's definition and the grid column can each forbid editing; one of them is enough.
    if (c && !c->def().readOnly && !FProcesso.ColunasGrade.at(index.column()).readOnly) f |= Qt::ItemIsEditable;
    return f;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    // The editor starts from the dataset's own value as text; the other roles keep what the source
    // model answers.
    if (role == Qt::EditRole) {
      if (const Field* c = campo(index)) {
        const Dataset& ds = FProcesso.nClientDataSet;
        return ds.valueAt(index.row(), c->index()).toString();
      }
    }
    return QIdentityProxyModel::data(index, role);
  }
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    Field* c = campo(index);
    if (role != Qt::EditRole || !c) return false;
    Dataset& ds = FProcesso.nClientDataSet;
    try {
      // Model rows count from 0 and records from 1, so row 4 is record 5. The record has to be
      // current before edit(), because setText writes to the current one.
      ds.setRecNo(index.row() + 1);
      ds.edit();
      c->setText(value.toString().trimmed());
      ds.post();
    } catch (const std::exception& e) {
      // Leaves no half-made edit behind; false tells the view that the value was not taken.
      ds.cancel();
      MostrarErro(e);
      return false;
    }
    // The whole row is announced, not just the cell, so cells that depend on the edited value are
    // painted again too.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
  }

 private:
  TnDMPowerParamTab& FProcesso;
};

}  // namespace

TnFrmDadosBancarios::TnFrmDadosBancarios(TnDMPowerParamTab& process, const QString& caption, const QString& hint,
                                         QWidget* parent)
    : TnFrmPowerParamTab(process, parent) {
  setWindowTitle(caption);
  // Neither button is needed here: the process runs in this constructor and the save happens on
  // closing.
  btnExecutar()->hide();
  btnCancelar()->hide();
  nPageControl()->tabBar()->hide();
  QTableView* grade = nDBGrid();
  grade->setToolTip(hint);
  grade->setSelectionBehavior(QAbstractItemView::SelectItems);
  grade->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  grade->setAlternatingRowColors(true);
  grade->setStyleSheet(QStringLiteral("QTableView { alternate-background-color: rgb(226, 226, 226); }"));
  auto* modelo = new ModeloEditavel(process, this);
  // The grid's present model has to become the proxy's source before setModel replaces it;
  // afterwards grade->model() would answer the proxy itself.
  modelo->setSourceModel(grade->model());
  grade->setModel(modelo);
  Dataset& ds = process.nClientDataSet;
  // Connected after setModel because the view gets a new selection model with it, and a connection
  // to the earlier one would no longer follow the grid.
  connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [&ds](const QModelIndex& atual) {
    if (atual.isValid() && ds.active() && atual.row() + 1 != ds.recNo()) ds.setRecNo(atual.row() + 1);
  });
  // A lookup button for each linked column.
  auto* botoes = new QHBoxLayout;
  for (const ColumnDef& c : process.ColunasGrade) {
    if (!c.link) continue;
    auto* botao = new QPushButton(c.label + QStringLiteral("..."));
    botao->setObjectName(QStringLiteral("btnConsulta") + c.name);
    // The name is copied so that the click handler does not depend on the loop's reference.
    const QString nome = c.name;
    connect(botao, &QPushButton::clicked, this, [this, nome] { AbrirConsulta(nome); });
    botoes->addWidget(botao);
  }
  botoes->addStretch();
  if (auto* layout = qobject_cast<QVBoxLayout*>(Pagina(process.PaginaGrade())->layout()))
    layout->insertLayout(0, botoes);
  try {
    // An error here is shown and the form still opens. The column widths are fitted only
    // afterwards, when there is content to measure.
    process.Executar();
  } catch (const std::exception& e) {
    MostrarErro(e);
  }
  grade->resizeColumnsToContents();
  resize(900, 450);
}

void TnFrmDadosBancarios::AbrirConsulta(const QString& coluna) {
  auto& processo = static_cast<TnDMPowerParamTab&>(process());
  Dataset& ds = processo.nClientDataSet;
  const ColumnDef* def = nullptr;
  for (const ColumnDef& c : processo.ColunasGrade)
    if (c.name == coluna) def = &c;
  // An unknown column, one without a link, or an empty dataset ends here, before any lookup is
  // created.
  if (!def || !def->link || ds.isEmpty()) return;
  DMPtr<TnDMLookup> consulta = TnDesktopUi::ConsultaDaClasse(def->link->lookupClass);
  if (!consulta) return;
  try {
    consulta->Abrir();
    std::unique_ptr<QDialog> form(TnDesktopUi::CriarFormConsulta(*consulta, {}, this));
    if (!form || form->exec() != QDialog::Accepted) return;
    const QVariant valor = consulta->ValorEscolhido(def->link->resultField);
    // Reached only when the lookup was accepted. The value goes to the dataset's current record,
    // which is the row last selected in the grid.
    ds.edit();
    ds[coluna].setValue(valor);
    ds.post();
  } catch (const std::exception& e) {
    // The error may come from the lookup, before edit(), or from the write after it; only the
    // second leaves something to cancel.
    if (ds.state() != DataSetState::Browse) ds.cancel();
    MostrarErro(e);
  }
  // This write does not pass through the proxy's setData, which would announce the change, so the
  // repaint is asked for here.
  nDBGrid()->viewport()->update();
}

void TnFrmDadosBancarios::showEvent(QShowEvent* event) {
  TnFrmPowerParamTab::showEvent(event);
  nDBGrid()->setFocus();
  // Put off to the next turn of the event loop, because DoPaint may close the form and the show
  // event should be over by then.
  QTimer::singleShot(0, this, [this] { DoPaint(); });
}

void TnFrmDadosBancarios::done(int resultado) {
  // FFechando means the question of saving is settled. It is set after a successful save, or
  // beforehand by a derived form that wants to close without one, and from then on done goes
  // straight to the base.
  if (!FFechando && !GravarAoFechar()) return;
  FFechando = true;
  TnFrmPowerParamTab::done(resultado);
}

// ---- office per bank account ----

TnFrmDPDadosBancariosPessoaContaBanc::TnFrmDPDadosBancariosPessoaContaBanc(TnDPDadosBancariosPessoaContaBanc& process,
                                                                           QWidget* parent)
    : TnFrmDadosBancarios(
          process, QStringLiteral("Converter Novo Financeiro - Vincular Código do Escritório com Contas Bancárias"),
          QStringLiteral("Associar Escritório"), parent),
      FDados(process) {
  setObjectName(QStringLiteral("TnFrmDPDadosBancariosPessoaContaBanc"));
}

void TnFrmDPDadosBancariosPessoaContaBanc::DoPaint() {
  // A form can be shown more than once. The flag is set before the work, so a failed attempt is
  // not repeated either.
  if (FPintado) return;
  FPintado = true;
  try {
    // When the process answers true the form closes at once; FFechando goes first so that done
    // does not call GravarAoFechar.
    if (FDados.DoPaint()) {
      FFechando = true;
      close();
    }
  } catch (const std::exception& e) {
    MostrarErro(e);
  }
}

bool TnFrmDPDadosBancariosPessoaContaBanc::GravarAoFechar() {
  // Data already saved lets the form close without a second write. Otherwise the save runs now,
  // and an exception is shown and turned into false, which makes done return with the form still
  // open.
  if (FDados.Gravou()) return true;
  try {
    FDados.GravaDadosCDS();
    return true;
  } catch (const std::exception& e) {
    MostrarErro(e);
    return false;
  }
}

// ---- bank data of cash accounts ----

TnFrmDPDadosBancariosCaixaConta::TnFrmDPDadosBancariosCaixaConta(TnDPDadosBancariosCaixaConta& process, QWidget* parent)
    : TnFrmDadosBancarios(process, QStringLiteral("Dados Bancários da Conta Caixa"),
                          QStringLiteral("Gerar Repasse Proprietário"), parent),
      FDados(process) {
  setObjectName(QStringLiteral("TnFrmDPDadosBancariosCaixaConta"));
  // Lets the process close the form without another save. The close is queued, so the code that
  // called OnFechar returns first, and with the form as the timer's context the call is dropped if
  // the form is destroyed before it fires.
  process.OnFechar = [this] {
    FFechando = true;
    QTimer::singleShot(0, this, &QDialog::close);
  };
}

// Follows the same contract as the office form's version, but saves through the process's
// actGravarExecute.
bool TnFrmDPDadosBancariosCaixaConta::GravarAoFechar() {
  if (FDados.Gravou()) return true;
  try {
    FDados.actGravarExecute();
    return true;
  } catch (const std::exception& e) {
    MostrarErro(e);
    return false;
  }
}

// Each form is registered under its own class name; a data module of another class fails the cast
// and yields no form.
static const TnDesktopUi::FormRegistrar registroPessoa(QStringLiteral("TnFrmDPDadosBancariosPessoaContaBanc"),
                                                       [](DataModule& dm, QWidget* parent) -> QDialog* {
                                                         auto* p =
                                                             dynamic_cast<TnDPDadosBancariosPessoaContaBanc*>(&dm);
                                                         return p ? new TnFrmDPDadosBancariosPessoaContaBanc(*p, parent)
                                                                  : nullptr;
                                                       });
static const TnDesktopUi::FormRegistrar registroCaixa(QStringLiteral("TnFrmDPDadosBancariosCaixaConta"),
                                                      [](DataModule& dm, QWidget* parent) -> QDialog* {
                                                        auto* p = dynamic_cast<TnDPDadosBancariosCaixaConta*>(&dm);
                                                        return p ? new TnFrmDPDadosBancariosCaixaConta(*p, parent)
                                                                 : nullptr;
                                                      });

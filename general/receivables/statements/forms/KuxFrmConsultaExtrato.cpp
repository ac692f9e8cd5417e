#include "KuxFrmConsultaExtrato.h"

#include "../KuxDPConsultaExtrato.h"

#include <platform/gui/TnDesktopUi.h>

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>

using namespace platform;

TnFrmConsultaExtrato::TnFrmConsultaExtrato(TnKuxDPConsultaExtrato& process, QWidget* parent)
    : TnFrmPowerParamGrid(process, parent), FExtrato(process) {
  setWindowTitle(process.fornecedor() ? QStringLiteral("Extrato Fornecedor") : QStringLiteral("Extrato Cliente"));
  resize(1100, 650);
  // The grid's rows come back with every change of the dataset: the spans follow them.
  if (QTableView* grade = nDBGrid(); grade && grade->model()) {
    QAbstractItemModel* m = grade->model();
    const auto marcar = [this] { QTimer::singleShot(0, this, [this] { MarcarAberturas(); }); };
    connect(m, &QAbstractItemModel::modelReset, this, marcar);
    connect(m, &QAbstractItemModel::rowsInserted, this, marcar);
    connect(m, &QAbstractItemModel::layoutChanged, this, marcar);
  }
}

void TnFrmConsultaExtrato::DepoisExecutar(const RunResult& resultado) {
  TnFrmPowerParamGrid::DepoisExecutar(resultado);
  MarcarAberturas();
}

void TnFrmConsultaExtrato::MarcarAberturas() {
  QTableView* grade = nDBGrid();
  if (!grade || !grade->model()) return;
  grade->clearSpans();
  QAbstractItemModel* m = grade->model();
  int historico = -1, debito = -1;
  for (int c = 0; c < m->columnCount(); ++c) {
    const QString titulo = m->headerData(c, Qt::Horizontal).toString();
    if (titulo == QStringLiteral("Histórico")) historico = c;
    if (titulo == QStringLiteral("Débito")) debito = c;
  }
  if (historico < 0 || debito <= historico) return;
  // The person's name runs from the history to the debit column.
  for (int linha = 0; linha < m->rowCount(); ++linha)
    if (FExtrato.EhAbertura(linha)) grade->setSpan(linha, historico, 1, debito - historico + 1);
}

static const TnDesktopUi::FormRegistrar registroCliente(QStringLiteral("TnFrmConsultaExtratoCliente"),
                                                        [](DataModule& dm, QWidget* parent) -> QDialog* {
                                                          auto* p = dynamic_cast<TnKuxDPConsultaExtrato*>(&dm);
                                                          return p ? new TnFrmConsultaExtrato(*p, parent) : nullptr;
                                                        });
static const TnDesktopUi::FormRegistrar registroFornecedor(QStringLiteral("TnFrmConsultaExtratoFornecedor"),
                                                           [](DataModule& dm, QWidget* parent) -> QDialog* {
                                                             auto* p = dynamic_cast<TnKuxDPConsultaExtrato*>(&dm);
                                                             return p ? new TnFrmConsultaExtrato(*p, parent) : nullptr;
                                                           });

/*
 * Adds the lower grid to the standard parameter window by putting a vertical splitter where the
 * upper grid stood. Data and actions stay in the process object: the grid reads its nCdsDetail,
 * and choosing a row calls its SelecionarTransacao.
 */
#include "KuxFPPesquisaTransacaoTitulo.h"

#include "../KuxDPPesquisaTransacaoTitulo.h"

#include <platform/gui/MostrarErro.h>
#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TnGradeDados.h>

#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

using namespace platform;

TnKuxFPPesquisaTransacaoTitulo::TnKuxFPPesquisaTransacaoTitulo(TnKuxDPPesquisaTransacaoTitulo& process, QWidget* parent)
    : TnFrmPowerParamTab(process, parent), FPesquisa(process) {
  setWindowTitle(QStringLiteral("Pesquisa de Transações por Título"));
  QWidget* pagina = Pagina(process.PaginaGrade());
  auto* layout = pagina ? qobject_cast<QVBoxLayout*>(pagina->layout()) : nullptr;
  QTableView* mestre = nDBGrid();
  // Without the page's layout or the upper grid the window stays as the base class built it.
  if (!layout || !mestre) return;
  auto* detalhe = new TnGradeDados(process.nCdsDetail, process.ColunasDetalhe());
  detalhe->setObjectName(QStringLiteral("nDBGridDet"));
  detalhe->setSelectionBehavior(QAbstractItemView::SelectRows);
  detalhe->setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(detalhe, &TnGradeDados::escolhido, this, [this] {
    // Exceptions are shown here because they must not escape into Qt's event loop.
    try {
      FPesquisa.SelecionarTransacao();
    } catch (const std::exception& e) {
      MostrarErro(e);
    }
  });
  FDetalhe = detalhe;
  auto* divisor = new QSplitter(Qt::Vertical);
  // Must precede addWidget, which reparents the grid and takes it out of the layout.
  delete layout->replaceWidget(mestre, divisor);  // the layout hands back the item it held the grid in
  divisor->addWidget(mestre);
  divisor->addWidget(detalhe);
  // Extra height is shared three to two in favour of the titles.
  divisor->setStretchFactor(0, 3);
  divisor->setStretchFactor(1, 2);
  resize(1000, 650);
}

static const TnDesktopUi::FormRegistrar registro(QStringLiteral("TnKuxFPPesquisaTransacaoTitulo"),
                                                 [](DataModule& dm, QWidget* parent) -> QDialog* {
                                                   auto* p = dynamic_cast<TnKuxDPPesquisaTransacaoTitulo*>(&dm);
                                                   // A module of another class yields no window.
                                                   return p ? new TnKuxFPPesquisaTransacaoTitulo(*p, parent) : nullptr;
                                                 });

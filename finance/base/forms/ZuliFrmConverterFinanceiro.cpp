/*
 * Builds a check list from the process's "name=number" strings and ticks it from what the process
 * itself reports done. The constructor keeps each item's number beside its label, and after a run
 * AtualizarMarcas looks those numbers up in the process's answer. The registrar at the end makes
 * the form available to the desktop UI by name.
 */
#include "ZuliFrmConverterFinanceiro.h"

#include <platform/gui/TnDesktopUi.h>

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ZuliDPConverterFinanceiro.h"

using namespace platform;

TnFrmConverterFinanceiro::TnFrmConverterFinanceiro(TZuliDPConverterFinanceiro& process, QWidget* parent)
    : TnFrmPowerParam(process, parent), FConversao(process) {
  setObjectName(QStringLiteral("TnFrmConverterFinanceiro"));
  setWindowTitle(QStringLiteral("Converter Novo Financeiro"));
  FLista = new QTreeWidget(this);
  FLista->setObjectName(QStringLiteral("FTree"));
  FLista->setHeaderLabels({QStringLiteral("Conversão Financeiro")});
  FLista->setRootIsDecorated(false);
  FLista->header()->setStretchLastSection(true);
  // An item "X=3" shows X and keeps 3 in the user role, the key AtualizarMarcas matches on.
  for (const QString& item : TZuliDPConverterFinanceiro::ItensConversao()) {
    auto* linha = new QTreeWidgetItem(FLista, {item.section(QLatin1Char('='), 0, 0)});
    linha->setData(0, Qt::UserRole, item.section(QLatin1Char('='), 1).toInt());
    // Checked by the run only.
    linha->setFlags(Qt::ItemIsEnabled);
    linha->setCheckState(0, Qt::Unchecked);
  }
  layoutPrincipal()->insertWidget(0, FLista, 1);
  resize(560, 440);
}

void TnFrmConverterFinanceiro::AtualizarMarcas() {
  // Whole entries are compared, so "1;12" ticks items 1 and 12 but not 2. Each row is set either
  // way, so a mark can also be cleared.
  const QStringList feitos = FConversao.ItensMarcados().split(QLatin1Char(';'), Qt::SkipEmptyParts);
  for (int i = 0; i < FLista->topLevelItemCount(); ++i) {
    QTreeWidgetItem* linha = FLista->topLevelItem(i);
    linha->setCheckState(
        0, feitos.contains(QString::number(linha->data(0, Qt::UserRole).toInt())) ? Qt::Checked : Qt::Unchecked);
  }
}

bool TnFrmConverterFinanceiro::Executar() {
  const bool ok = TnFrmPowerParam::Executar();
  // Refreshed whether the run returned true or false; an exception from the base skips it.
  AtualizarMarcas();
  return ok;
}

static const TnDesktopUi::FormRegistrar registro(QStringLiteral("TnFrmConverterFinanceiro"),
                                                 [](DataModule& dm, QWidget* parent) -> QDialog* {
                                                   auto* p = dynamic_cast<TZuliDPConverterFinanceiro*>(&dm);
                                                   return p ? new TnFrmConverterFinanceiro(*p, parent) : nullptr;
                                                 });

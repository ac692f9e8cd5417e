/*
 * Asks for as many client codes as the process says it needs, one per grid row, and hands them
 * over when it runs. That number is read once, in the constructor, and decides the message, the
 * row count and whether the run button is enabled. A change to a cell is checked against the
 * highest code at once, while Executar copies the cells as they stand and leaves the rest to the
 * process.
 */
#include "ZuliFrmEscritorioCliente.h"

#include <platform/dialogs.h>
#include <platform/gui/MostrarErro.h>
#include <platform/gui/TnDesktopUi.h>
#include <platform/lookup.h>
#include <platform/registry.h>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ZuliDelegadoEscolha.h"
#include "ZuliDPEscritorioCliente.h"

using namespace platform;

namespace {

// The limit is inclusive: 9999 is accepted and 10000 is cleared.
constexpr qint64 MaiorCodigo = 9999;

}  // namespace

TnFrmEscritorioCliente::TnFrmEscritorioCliente(TZuliDPEscritorioCliente& process, QWidget* parent)
    : TnFrmPowerParam(process, parent), FTransferir(process) {
  setObjectName(QStringLiteral("TnFrmEscritorioCliente"));
  setWindowTitle(QStringLiteral("Clientes para Conversão de Escritórios"));
  const int quantidade = TZuliDPEscritorioCliente::ClientesNecessarios();
  auto* texto = new QLabel(quantidade > 0 ? TZuliDPEscritorioCliente::MensagemInforme(quantidade)
                                          : QStringLiteral("Há códigos livres para todos os escritórios."));
  texto->setObjectName(QStringLiteral("lblMensagem"));
  texto->setWordWrap(true);
  layoutPrincipal()->insertWidget(0, texto);
  FGrade = new QTableWidget(quantidade, 1, this);
  FGrade->setObjectName(QStringLiteral("grdClientes"));
  FGrade->setHorizontalHeaderLabels({QStringLiteral("Cliente")});
  FGrade->horizontalHeader()->setStretchLastSection(true);
  FGrade->setItemDelegateForColumn(
      0, new TZuliDelegadoEscolha(this, QStringLiteral("edCodigoCliente"), QStringLiteral("actSelecionarCliente"),
                                  [this] { return SelecionarCliente(); }));
  layoutPrincipal()->insertWidget(1, FGrade);
  // A code above 9999 would not make room: it is cleared as soon as typed.
  connect(FGrade, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    // Text that is not a number leaves ok false and passes here untouched.
    bool ok = false;
    const qint64 codigo = item->text().trimmed().toLongLong(&ok);
    if (!ok || codigo <= MaiorCodigo) return;
    // Setting the text fires itemChanged again. The empty text does not convert, so the nested
    // call returns at once and the warning appears a single time.
    item->setText(QString());
    Ndialogs::nMessageDlg(QStringLiteral("O código do cliente deve ser menor ou igual a 9999."), DlgKind::Warning,
                          {QStringLiteral("Ok")});
  });
  btnExecutar()->setEnabled(quantidade > 0);
  resize(520, 360);
}

QVariant TnFrmEscritorioCliente::SelecionarCliente() {
  // When set, this answers in place of the dialog, and no lookup is created.
  if (EscolherCliente) return EscolherCliente();
  DMPtr<TnDMLookup> consulta = TnDesktopUi::ConsultaDaClasse(QStringLiteral("TZuliDCCliente"));
  if (!consulta) return {};
  try {
    consulta->Abrir();
    std::unique_ptr<QDialog> form(TnDesktopUi::CriarFormConsulta(*consulta, {}, this));
    // A cancelled lookup gives the same invalid QVariant as one that could not be created or that
    // failed.
    if (!form || form->exec() != QDialog::Accepted) return {};
    return consulta->ValorEscolhido(QStringLiteral("CODIGOCLIENTE"));
  } catch (const std::exception& e) {
    MostrarErro(e);
    return {};
  }
}

bool TnFrmEscritorioCliente::Executar() {
  // Emptied first, so running again after a failure does not add to the earlier codes.
  FTransferir.FClientes.clear();
  for (int i = 0; i < FGrade->rowCount(); ++i) {
    // A cell that was never filled has no item; it goes in as an empty string, so the list keeps
    // one entry per row and its positions match the grid.
    const QTableWidgetItem* item = FGrade->item(i, 0);
    FTransferir.FClientes << (item ? item->text().trimmed() : QString());
  }
  return TnFrmPowerParam::Executar();
}

static const TnDesktopUi::FormRegistrar registro(QStringLiteral("TnFrmEscritorioCliente"),
                                                 [](DataModule& dm, QWidget* parent) -> QDialog* {
                                                   auto* p = dynamic_cast<TZuliDPEscritorioCliente*>(&dm);
                                                   return p ? new TnFrmEscritorioCliente(*p, parent) : nullptr;
                                                 });

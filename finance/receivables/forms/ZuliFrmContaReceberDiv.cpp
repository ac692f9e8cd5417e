// The split screen: the instalments typed so far, what stays on the source
// (plain mode) or the withheld totals, "Dividir Contas" (F9) and "Cancelar" (F10).
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/fields.h>
#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TnGradeDados.h>

#include <QAction>
#include <QDateEdit>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "ZuliDMContaReceberDiv.h"

using namespace platform;

namespace {

// The dialog works straight on the data module: the grid shows its dataset, and the buttons add,
// delete and write instalments through Tentar, which reports errors and refreshes the totals. It
// keeps only a reference, so the module must outlive it.
class TZuliFrmContaReceberDiv : public QDialog {
 public:
  TZuliFrmContaReceberDiv(TZuliDMContaReceberDiv& dm, QWidget* parent) : QDialog(parent), FDM(dm) {
    setWindowTitle(QStringLiteral("Contas a Receber Divisão - %1").arg(dm.NumeroDctoCROrigem()));
    auto* layout = new QVBoxLayout(this);
    auto* barra = new QToolBar(this);
    QAction* dividir = barra->addAction(QStringLiteral("Dividir Contas"));
    dividir->setShortcut(QKeySequence(QStringLiteral("F9")));
    QAction* cancelar = barra->addAction(QStringLiteral("Cancelar"));
    cancelar->setShortcut(QKeySequence(QStringLiteral("F10")));
    layout->addWidget(barra);

    // The columns are copied from the dataset's own definitions, so a field added there appears
    // here too. All are read-only: instalments change only through the buttons, and so through the
    // module's methods. Decimals get two places, 1234.5 showing with its thousands separated.
    QList<ColumnDef> colunas;
    const Dataset& ds = dm.nClientDataSet;
    for (int i = 0; i < ds.fieldCount(); ++i) {
      const FieldDef& d = ds.field(i).def();
      colunas << ColumnDef{.name = d.name,
                           .type = d.type,
                           .size = d.size,
                           .precision = d.precision,
                           .scale = d.scale,
                           .label = d.label,
                           .readOnly = true,
                           .visible = d.visible,
                           .displayFormat = d.type == FieldType::Decimal ? QStringLiteral("#,##0.00") : QString()};
    }
    FGrade = new TnGradeDados(dm.nClientDataSet, colunas, this);
    layout->addWidget(FGrade);

    auto* linha = new QHBoxLayout;
    // Proposes the source's own due date for the first instalment.
    FData = new QDateEdit(dm.VencimentoOrigem(), this);
    FData->setCalendarPopup(true);
    FData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    FValor = new QLineEdit(this);
    auto* incluir = new QPushButton(QStringLiteral("Incluir Parcela"), this);
    auto* excluir = new QPushButton(QStringLiteral("Excluir Parcela"), this);
    linha->addWidget(new QLabel(QStringLiteral("Data Vencimento"), this));
    linha->addWidget(FData);
    linha->addWidget(new QLabel(QStringLiteral("Valor"), this));
    linha->addWidget(FValor);
    linha->addWidget(incluir);
    linha->addWidget(excluir);
    layout->addLayout(linha);
    FTotais = new QLabel(this);
    layout->addWidget(FTotais);
    Mostrar();

    connect(incluir, &QPushButton::clicked, this, [this] {
      // The amount is parsed inside Tentar, so an Error raised by the parsing is shown in the same
      // way as a refusal by AdicionarParcela.
      Tentar([this] { FDM.AdicionarParcela(FData->date(), Decimal::parseBr(FValor->text())); });
      // Cleared whether the instalment was taken or refused; the date stays for the next one.
      FValor->clear();
    });
    connect(excluir, &QPushButton::clicked, this, [this] {
      // An empty grid has no current record to delete, so the click is passed over before recNo is
      // asked.
      if (!FDM.nClientDataSet.isEmpty()) Tentar([this] { FDM.ExcluirParcela(FDM.nClientDataSet.recNo()); });
    });
    connect(dividir, &QAction::triggered, this, [this] {
      // The dialog closes only when the instalments were written. After an error it stays open, so
      // the user can correct them and press F9 again.
      if (Tentar([this] { FDM.GravarParcelas(); })) accept();
    });
    // Closes without calling GravarParcelas, so the instalments typed are not written from here.
    connect(cancelar, &QAction::triggered, this, &QDialog::reject);
    resize(900, 420);
  }

 private:
  // Runs one action and tells whether it finished. An Error becomes a warning and gives false,
  // which keeps the division from closing the dialog. The totals are redrawn on both paths, as the
  // action may have changed something before it failed.
  bool Tentar(const std::function<void()>& f) {
    try {
      f();
    } catch (const Error& e) {
      Ndialogs::nMessageDlg(e.mensagem(), DlgKind::Warning, {QStringLiteral("Ok")});
      Mostrar();
      return false;
    }
    Mostrar();
    return true;
  }
  void Mostrar() {
    // Without withheld taxes by due date, a source "123" with 500 left shows as "123-1: 500,00".
    // The texts go to a single arg call, so a percent sign inside the document number isn't taken
    // for a placeholder.
    if (FDM.CalculoRetidosPorVcto())
      FTotais->setText(QStringLiteral("Saldo Parcelar %1    Total Retidos %2    Total Impostos %3    Valor Bruto %4")
                           .arg(FormatarDecimal(FDM.SaldoParcelar()), FormatarDecimal(FDM.TotalRetido()),
                                FormatarDecimal(FDM.TotalImposto()), FormatarDecimal(FDM.ValorBrutoNS())));
    else
      FTotais->setText(QStringLiteral("%1-1: %2").arg(FDM.NumeroDctoCROrigem(), FormatarDecimal(FDM.ValorOrigem())));
  }

  TZuliDMContaReceberDiv& FDM;
  TnGradeDados* FGrade = nullptr;
  QDateEdit* FData = nullptr;
  QLineEdit* FValor = nullptr;
  QLabel* FTotais = nullptr;
};

// Registers the form under the module's class name when the library loads; the cast gives no form
// for a module of another type.
const TnDesktopUi::FormRegistrar registro(QStringLiteral("TZuliDMContaReceberDiv"),
                                          [](DataModule& dm, QWidget* parent) -> QDialog* {
                                            auto* div = dynamic_cast<TZuliDMContaReceberDiv*>(&dm);
                                            return div ? new TZuliFrmContaReceberDiv(*div, parent) : nullptr;
                                          });

}  // namespace

// The split screen offscreen, opened from the receivables form's action on a
// demo receivable; its picture is left in the build folder.
#include <gtest/gtest.h>
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TnFrmCadastro.h>
#include <platform/registry.h>
#include <platform/session.h>
#include <platform/users.h>

#include <QAction>
#include <QDialog>
#include <QDir>

#include "ZuliDMContaReceber.h"
#include "ZuliDMContaReceberDiv.h"
#include "screenshot.h"
#include "test_database.h"

using namespace platform;

namespace {

// Checks that the receivables form offers the split action, then opens the split module on a demo
// receivable, adds one instalment and photographs its screen. The action is looked up but not
// triggered; the module is created directly.
TEST(FormsParcelas, TheRegisterOffersTheSplitAndItsScreenShowsTheInstalments) {
  test::EntrarComoAdministrador();
  test::AbrirBancoDemo();
  {
    TZuliDMContaReceber cr;
    cr.Abrir();
    TnFrmCadastro form(cr);
    form.show();
    EXPECT_NE(form.findChild<QAction*>("DividirContaReceber"), nullptr);
  }
  // min() over no rows gives null, so the check below stops the test when the demo has no open
  // receivable with an invoice.
  const QVariant doc =
      nDMSQLDataSet().PegarValorCampo("CONTARECEBER", "min(NUMERODCTOCR)", "NUMERONS is not null and STATUSCR = 1");
  ASSERT_FALSE(doc.isNull());
  const int escrit = nDMSQLDataSet().PegarValorCampo("CONTARECEBER", "CODIGOESCRIT", "NUMERODCTOCR = ?", {doc}).toInt();
  DMPtr<TZuliDMContaReceberDiv> dm = CriarDMNovoAs<TZuliDMContaReceberDiv>("TZuliDMContaReceberDiv");
  TZuliDMContaReceberDiv& div = *dm;
  ASSERT_EQ(div.ProcessarContasReceber(escrit, doc.toString()), "");
  // A month after the original due date; addMonths falls back to the month's last day, so
  // 31/01/2024 becomes 29/02/2024.
  div.AdicionarParcela(div.VencimentoOrigem().addMonths(1), Decimal::fromString("10.00"));
  // Declared after dm, so the screen is destroyed before its module.
  std::unique_ptr<QDialog> tela(TnDesktopUi::CriarForm(div));
  ASSERT_NE(tela, nullptr);
  tela->show();
  test::Fotografar(*tela, "conta_receber_div");
}

}  // namespace

// The invoice, cash-account and receivable forms offscreen on the demo rows:
// the invoice opens with its items and complement as tabs; pictures are left
// in the build folder.
#include <gtest/gtest.h>
#include <platform/demo.h>
#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TnFrmCadastro.h>
#include <platform/schema.h>
#include <platform/session.h>
#include <platform/ui_service.h>
#include <platform/users.h>

#include <QAction>
#include <QDir>
#include <QScopeGuard>
#include <QTabWidget>

#include "ZuliDMCaixaConta.h"
#include "ZuliDMContaReceber.h"
#include "ZuliDMServicoNota.h"
#include "screenshot.h"
#include "test_database.h"

using namespace platform;

namespace {

TEST(FormsReceber, InvoiceWithItsDetailsAndTheReceivablesOfTheDemo) {
  test::EntrarComoAdministrador();
  test::AbrirBancoDemo();
  UiService::install(std::make_unique<TnDesktopUi>());
  const auto restaurar = qScopeGuard([] { UiService::install(nullptr); });
  {
    TZuliDMServicoNota dm;
    dm.Abrir();
    TnFrmCadastro form(dm);
    form.resize(1100, 750);
    form.show();
    ASSERT_NE(form.pgcDetalhes(), nullptr);
    EXPECT_EQ(form.pgcDetalhes()->count(), 3);  // its own fields and two pages
    EXPECT_FALSE(form.acao("actIncluir")->isEnabled());
    EXPECT_FALSE(form.acao("actExcluir")->isEnabled());
    test::Fotografar(form, "servico_nota");
  }
  {
    TZuliDMContaReceber dm;
    dm.Abrir();
    // The two invoices' four instalments and the month's two overdue fees.
    EXPECT_EQ(dm.nClientDataSet.recordCount(), 6);
    TnFrmCadastro form(dm);
    form.resize(1000, 700);
    form.show();
    test::Fotografar(form, "conta_receber");
  }
  TZuliDMCaixaConta dm;
  dm.Abrir();
  EXPECT_EQ(dm.nClientDataSet.recordCount(), 4);
  TnFrmCadastro form(dm);
  form.resize(1000, 700);
  form.show();
  test::Fotografar(form, "caixa_conta");
}

}  // namespace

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
#include "test_database.h"

using namespace platform;

namespace {

void Foto(QWidget& w, const QString& nome) {
  const QString pasta = QDir(QStringLiteral(BUILDDIR)).filePath(QStringLiteral("telas"));
  QDir().mkpath(pasta);
  w.grab().save(QDir(pasta).filePath(nome + QStringLiteral(".png")));
}

TEST(FormsReceber, InvoiceWithItsDetailsAndTheReceivablesOfTheDemo) {
  test::AbrirBancoTeste(true);
  Session::criarPrimeiroAdministrador("admin", "s");
  Session::current().login("admin", "s");
  DemoRegistry::executar();
  UiService::install(std::make_unique<TnDesktopUi>());
  const auto restaurar = qScopeGuard([] { UiService::install(nullptr); });
  {
    TZuliDMServicoNota dm;
    dm.Abrir();
    TnFrmCadastro form(dm);
    form.resize(1100, 750);
    form.show();
    ASSERT_NE(form.pgcDetalhes(), nullptr);
    EXPECT_EQ(form.pgcDetalhes()->count(), 2);
    EXPECT_FALSE(form.acao("actIncluir")->isEnabled());
    EXPECT_FALSE(form.acao("actExcluir")->isEnabled());
    Foto(form, "servico_nota");
  }
  {
    TZuliDMContaReceber dm;
    dm.Abrir();
    EXPECT_EQ(dm.nClientDataSet.recordCount(), 4);
    TnFrmCadastro form(dm);
    form.resize(1000, 700);
    form.show();
    Foto(form, "conta_receber");
  }
  TZuliDMCaixaConta dm;
  dm.Abrir();
  EXPECT_EQ(dm.nClientDataSet.recordCount(), 4);
  TnFrmCadastro form(dm);
  form.resize(1000, 700);
  form.show();
  Foto(form, "caixa_conta");
}

}  // namespace

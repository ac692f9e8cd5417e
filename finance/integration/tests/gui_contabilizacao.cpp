// The accounting registers and "Gerar Contabilização" on the demo office,
// offscreen, each photographed once.
#include <gtest/gtest.h>
#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TnFrmCadastro.h>
#include <platform/gui/TnFrmPowerParam.h>
#include <platform/process.h>
#include <platform/register.h>
#include <platform/registry.h>
#include <platform/session.h>
#include <platform/ui_service.h>

#include <QScopeGuard>

#include "screenshot.h"
#include "test_database.h"

using namespace platform;

namespace {

// Needs a working screenshot helper and the demo data; the record counts below are minimums, so
// the demo may gain rows without breaking the test.
TEST(FormContabilizacao, TheRegistersAndTheProcessOpenOnTheDemoOffice) {
  test::AbrirBancoDemo();
  UiService::install(std::make_unique<TnDesktopUi>());
  // Runs on every exit, including the early return of a failed ASSERT. The modules and forms are
  // declared later and so are destroyed before the service is removed.
  const auto restaurar = qScopeGuard([] { UiService::install(nullptr); });
  // The office of the selection: three of the registers show its rows only.
  TnSelecao::GetParams().setValue("CodigoEscrit", 1);
  const std::pair<const char*, int> registros[] = {{"TZuliDMTabelaCtbFin", 10},
                                                   {"TZuliDMServicoEscritCtb", 3},
                                                   {"TZuliDMTabelaCtbFinCaixaPlano", 1},
                                                   {"TZuliDMTabelaCtbFinCaixaConta", 1}};
  for (const auto& [classe, minimo] : registros) {
    // Adds the class name to each failure message, since the same checks run for four registers.
    SCOPED_TRACE(classe);
    DMPtr<TnDMClientDataSet> dm = CriarDMNovoAs<TnDMClientDataSet>(classe);
    ASSERT_TRUE(dm);
    // Declared after dm because it works on that module and has to be destroyed first.
    TnFrmCadastro form(*dm);
    form.resize(900, 560);
    form.show();
    // Both sides are bool: the action must exist for TZuliDMTabelaCtbFin and be absent from the
    // other three.
    EXPECT_GE(dm->nClientDataSet.recordCount(), minimo);
    // The complement's macros on F6.
    EXPECT_EQ(form.acao("actMacros") != nullptr, QString(classe) == "TZuliDMTabelaCtbFin");
    EXPECT_TRUE(test::Fotografar(form, classe));
  }
  DMPtr<TnDMPowerParam> dp = CriarDMNovoAs<TnDMPowerParam>("TZuliDPGerarContabilizacao");
  ASSERT_TRUE(dp);
  TnFrmPowerParam form(*dp);
  form.show();
  EXPECT_TRUE(test::Fotografar(form, "TZuliDPGerarContabilizacao"));
}

}  // namespace

// The parameter forms of the persons' processes, painted once for a person to look at.
#include <gtest/gtest.h>
#include <platform/gui/TnFrmPowerParam.h>
#include <platform/process.h>
#include <platform/registry.h>

#include "screenshot.h"
#include "test_database.h"

using namespace platform;

TEST(FormsImportacao, TheProcessesOpenTheirParameterForms) {
  test::AbrirBancoTeste(true);
  for (const char* classe : {"TZuliDPImportarFornecedorCliente", "TZuliDPImportarEstab", "TZuliDPTrocarCliente",
                             "TZuliDPGerarCodigoTributMunicRps", "TZuliDPGerarImpostoNFImportadas",
                             "TZuliDPImportarPlanoEspec", "TZuliDPAlterarClassifCaixaPlano"}) {
    SCOPED_TRACE(classe);
    DMPtr<TnDMPowerParam> dp = CriarDMNovoAs<TnDMPowerParam>(classe);
    ASSERT_TRUE(dp);
    TnFrmPowerParam form(*dp);
    form.show();
    EXPECT_TRUE(test::Fotografar(form, classe));
  }
}

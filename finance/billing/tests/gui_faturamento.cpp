// The billing run's parameter form offscreen: its controls follow the form's
// rules; a picture is left in the build folder.
#include <gtest/gtest.h>
#include <platform/gui/TnFrmPowerParam.h>
#include <platform/gui/TnParamControle.h>
#include <platform/registry.h>
#include <platform/session.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>

#include "ZuliDPGerarNotaFiscal.h"
#include "screenshot.h"
#include "test_database.h"

using namespace platform;

namespace {

// Opens the parameter form over a newly created billing process with office 1 active, then changes
// parameters on the process and reads the effect back from the form's controls. Some parameters
// must have no control at all, so for them a null lookup is the expected result. The active office
// is global state: it is set before the process is created, which picks it up as its office, and
// is emptied again at the end.
TEST(FormFaturamento, ShowsTheRunsParametersAndFollowsThePaymentForm) {
  test::AbrirBancoTeste(true);
  nDMDBXDataModel().set("gCodigoEscrit", "1");
  auto dp = CriarDMNovoAs<TZuliDPGerarNotaFiscal>("TZuliDPGerarNotaFiscal");
  TnFrmPowerParam form(*dp);
  form.resize(640, 820);
  for (const char* alias : {"pGerarValorServicoFixo", "pDataBase", "pSerie", "pNumeroInicialNota", "pFormaPgto",
                            "pObservacaoCaixa", "pOrdenacao"})
    EXPECT_NE(form.EdFindFieldControl(alias), nullptr) << alias;
  for (const char* alias : {"pRelatorioProcesso", "pFatPresumido"})
    EXPECT_EQ(form.EdFindFieldControl(alias), nullptr) << alias;
  EXPECT_EQ(dp->Param("pCodigoEscrit").GetAsString(), "1");

  // Payment form 2 works with a due date instead of a cash account, so one editor stays enabled
  // and the other does not.
  dp->Param("pFormaPgto").SetTextoControle("2");
  TnParamControle* vencimento = form.EdFindFieldControl("pDataVcto");
  ASSERT_NE(vencimento, nullptr);
  EXPECT_TRUE(vencimento->editor()->isEnabled());
  EXPECT_FALSE(form.EdFindFieldControl("pCodigoCaixaConta")->editor()->isEnabled());
  dp->Param("pDataBase").SetAsString("15/03/2024");
  // Nobody leaves a field here, so the exit rule is run by hand; it fills the base period that is
  // mirrored next.
  dp->Param("pDataBase").DoExit();
  form.EdFindFieldControl("pPeriodoBase")->Espelhar();

  test::Fotografar(form, "gerar_nota_fiscal");
  nDMDBXDataModel().set("gCodigoEscrit", "");
}

}  // namespace

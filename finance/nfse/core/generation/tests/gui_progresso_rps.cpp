// "Gerar RPS NFSe" offscreen while a provider builds its batch: the
// generator's progress shows on the front end's form, through its FForm, and
// is taken down when the step ends; a picture is left in the build folder.
#include <gtest/gtest.h>
#include <platform/gui/TnFrmPowerParam.h>
#include <platform/gui/TnFrmProgresso.h>
#include <platform/progresso_padrao.h>

#include <QLabel>
#include <QProgressBar>

#include "ZuliDPGerarArqRPSBase.h"
#include "ZuliGerarArqRPS.h"
#include "screenshot.h"
#include "test_database.h"

using namespace platform;

namespace {

TEST(FormProgressoRps, TheGeneratorsProgressShowsOnTheFrontEndsForm) {
  test::AbrirBancoTeste(true);
  TZuliDPGerarArqRPSBase frente;
  frente.DataModuleCreate();
  TnFrmPowerParam form(frente);
  form.resize(700, 520);
  form.show();
  auto* quadro = form.findChild<TnFrmProgresso*>();
  ASSERT_NE(quadro, nullptr);
  EXPECT_FALSE(quadro->isVisible());

  TZuliGerarArqRPS gerador;
  gerador.FForm = &frente;
  {
    TnProgressoPadrao progresso(gerador.ProgressoDoForm());
    progresso.Iniciar(QStringLiteral("Gerando NFS-e"), 4);
    progresso.Passo(QStringLiteral("Gerando NFS-e: lote 7"));
    EXPECT_TRUE(quadro->isVisible());
    auto* barra = quadro->findChild<QProgressBar*>(QStringLiteral("pbTotal"));
    ASSERT_NE(barra, nullptr);
    EXPECT_EQ(barra->maximum(), 4);
    EXPECT_EQ(barra->value(), 1);
    bool texto = false;
    for (const QLabel* l : quadro->findChildren<QLabel*>()) texto |= l->text() == "Gerando NFS-e: lote 7";
    EXPECT_TRUE(texto);
    EXPECT_TRUE(test::Fotografar(form, "gerar_rps_nfse_progresso"));
  }
  EXPECT_FALSE(quadro->isVisible());
  // Without a caller, the generator's own frame.
  TZuliGerarArqRPS sozinho;
  EXPECT_EQ(&sozinho.ProgressoDoForm(), &sozinho.GetProgresso());
}

}  // namespace

// The IBPT import's form offscreen: its guidance row with the publisher's
// address as text, and the file or folder choice following "Tipo do Local".
#include <gtest/gtest.h>
#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TnParamControle.h>

#include <QApplication>
#include <QLabel>

#include "ZuliDPAtualizarIndiceIBPTLeiTransp.h"
#include "ZuliFPAtualizarIndiceIBPTLeiTransp.h"
#include "screenshot.h"
#include "test_database.h"

using namespace platform;

TEST(FormIbpt, GuidanceRowAndTheLocationKindSwitchingFileAndFolder) {
  test::AbrirBancoTeste(true);
  TZuliDPAtualizarIndiceIBPTLeiTransp p;
  p.DataModuleCreate();
  std::unique_ptr<QDialog> dlg(TnDesktopUi::CriarForm(p));
  auto* form = dynamic_cast<TZuliFPAtualizarIndiceIBPTLeiTransp*>(dlg.get());
  ASSERT_NE(form, nullptr);
  QStringList textos;
  for (QLabel* l : form->findChildren<QLabel*>()) textos << l->text();
  EXPECT_TRUE(textos.contains("Orientações"));
  EXPECT_EQ(form->lblEndereco()->text(), TZuliFPAtualizarIndiceIBPTLeiTransp::EnderecoPublicador());
  EXPECT_FALSE(form->lblEndereco()->openExternalLinks());

  EXPECT_FALSE(p.Param("pDiretorio").enabled());
  p.Param("pTipoLocal").SetAsString("1");
  p.Param("pTipoLocal").DoChange();
  EXPECT_FALSE(p.Param("pCaminhoArquivo").enabled());
  EXPECT_TRUE(p.Param("pDiretorio").required());
  p.Param("pTipoLocal").SetAsString("0");
  p.Param("pTipoLocal").DoChange();
  EXPECT_TRUE(p.Param("pCaminhoArquivo").required());
  EXPECT_FALSE(p.Param("pDiretorio").enabled());

  form->show();
  QApplication::processEvents();
  EXPECT_TRUE(test::Fotografar(*form, "TZuliFPAtualizarIndiceIBPTLeiTransp"));
}

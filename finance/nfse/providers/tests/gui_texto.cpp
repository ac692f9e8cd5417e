// On the desktop: "Consultar Lote de RPS" for an office on system 21 asks for
// the result file, and Blumenau's generator is an action of "110 Arquivos".
#include <gtest/gtest.h>
#include <platform/gui/TnDesktopUi.h>
#include <platform/process.h>
#include <platform/registry.h>

#include <QApplication>
#include <QDialog>

#include "rps_fixture.h"
#include "screenshot.h"

using namespace platform;

namespace {

class TelaTexto : public zuli::test::BaseRps {};

TEST_F(TelaTexto, ConsultaDoSP0563PedeOArquivo) {
  // Set before the form is created, because the result file is expected to be required for this
  // system.
  FConexao->ExecuteDirect("UPDATE MUNICIPIO SET SISTEMANFSE = 21 WHERE CODIGOMUNIC = 8105");
  DMPtr<TnDMPowerParam> p = CriarDMNovoAs<TnDMPowerParam>(QStringLiteral("TZuliDPConsultarLoteRPSBase"));
  ASSERT_NE(p.get(), nullptr);
  p->Param("pCodigoEscrit").SetAsString("1");
  p->Param("pNumeroLoteRPS").SetAsString("40");
  std::unique_ptr<QDialog> dlg(TnDesktopUi::CriarForm(*p));
  ASSERT_NE(dlg, nullptr);
  dlg->show();
  // Lets the shown dialog handle its pending layout and paint events before the picture is taken.
  QApplication::processEvents();
  EXPECT_TRUE(p->Param("pNomeArquivoOrigem").required());
  EXPECT_TRUE(test::Fotografar(*dlg, "ConsultarLoteRPS_SP0563"));
}

TEST(AcaoSC0037, EmArquivos) {
  const ClassInfo* info = FindClassInfo(QStringLiteral("TZuliDPGerarArqRPSSC0037"));
  ASSERT_NE(info, nullptr);
  // Calling front() on an empty list is undefined, so the case has to stop here if there is no
  // menu.
  ASSERT_FALSE(info->menus.empty());
  EXPECT_EQ(info->menus.front().category, "110 Arquivos");
  // The comparison is exact, including the space at the end of the caption.
  EXPECT_EQ(info->menus.front().caption, "Gerar Arquivo RPS (Nota Blu Blumenau - SC) ");
  EXPECT_EQ(info->menus.front().index, 15);
}

}  // namespace

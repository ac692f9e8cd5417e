// The audit's tab offscreen: the findings under light-green bold headings.
#include <gtest/gtest.h>
#include <platform/gui/TnDesktopUi.h>

#include <QApplication>
#include <QDialog>

#include "ZuliDPAuditoriaDados.h"
#include "auditoria_tabelas.h"
#include "screenshot.h"
#include "test_database.h"

using namespace platform;

TEST(FormAuditoria, FindingsUnderTheirHeadingsOnTheAuditsTab) {
  TnDMConexao& con = test::AbrirBancoTeste();
  for (const char* t : zuli::test::Tabelas) con.ExecuteDefinition(QStringLiteral("CREATE TABLE ") + t);
  for (const char* c : zuli::test::Base) con.ExecuteDirect(c);
  for (const char* c :
       {"insert into SERVICONOTA values (1, 'A', 12, 7, '2024-01-10', 2)",
        "insert into KUXCAIXA values (1, 100, '2024-01-10', 30, 200)",
        "insert into KUXACERTOCX values (1, 20, 100, 30, 1)", "insert into KUXCAIXACUSTO values (1, 100, 60)",
        "insert into KUXCONTARECEBER values (1, 40, 30, '2024-01-10')"})
    con.ExecuteDirect(c);

  TZuliDPAuditoriaDados p;
  p.DataModuleCreate();
  std::unique_ptr<QDialog> form(TnDesktopUi::CriarForm(p));
  ASSERT_NE(form, nullptr);
  p.Param("pAuditoria").SetAsString("1;2;3;4;6;7;8;9");
  p.Param("pDataIni").SetAsString("01/01/2024");
  p.Param("pDataFim").SetAsString("31/01/2024");
  p.Param("pCodigoEscrit").SetAsString("1");
  ASSERT_TRUE(p.ExecutarProcesso()) << p.TextoMensagens().toStdString();
  EXPECT_EQ(p.tabs(), QStringList({"Parâmetros", "Auditorias"}));
  EXPECT_EQ(p.PaginaGrade(), 1);
  EXPECT_GE(p.nClientDataSet.recordCount(), 6);
  p.SetActivePageIndexExecute(1);
  form->resize(900, 640);
  form->show();
  QApplication::processEvents();
  EXPECT_TRUE(test::Fotografar(*form, "TZuliDPAuditoriaDados"));
}

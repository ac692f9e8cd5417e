// The audit over the real tables of the demo office: every group runs, the
// checks over tables this installation lacks are listed as not run, and the
// demo's finding is there.
#include <gtest/gtest.h>
#include <platform/db.h>

#include "ZuliDPAuditoriaDados.h"
#include "test_database.h"

using namespace platform;

TEST(AuditoriaDemo, EveryGroupRunsOnTheRealTablesOfTheDemo) {
  test::AbrirBancoDemo();
  TZuliDPAuditoriaDados p;
  p.DataModuleCreate();
  p.Param("pAuditoria").SetAsString("0;1;2;3;4;5;6;7;8;9");
  p.Param("pDataIni").SetAsString("01/01/2000");
  p.Param("pDataFim").SetAsString("31/12/2099");
  p.Param("pCodigoEscrit").SetAsString("1");
  const RunResult r = ProcessRunner().run(p);
  ASSERT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();
  for (const QString& t : p.NaoExecutadas())
    EXPECT_TRUE(t.contains("KUXCONTATABELACTB") || t.contains("KUXCONTAPAGARCABCTB")) << t.toStdString();
  EXPECT_FALSE(p.Achados().empty());
}

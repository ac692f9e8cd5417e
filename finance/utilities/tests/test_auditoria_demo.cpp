// The audit over the real tables of the demo office: every group runs, the
// checks over tables this installation lacks are listed as not run, and a
// finding opens its register or says why it cannot.
#include <gtest/gtest.h>
#include <platform/db.h>
#include <platform/dialogs.h>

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

TEST(AuditoriaDemo, AFindingWhoseRecordIsGoneOrWhoseRegisterIsMissingIsSaid) {
  TnDMConexao& con = test::AbrirBancoDemo();
  const QString numero =
      con.PrimeiraLinha("select first 1 NUMERODCTOCR from CONTARECEBER where CODIGOESCRIT = 1")->at(0).toString();
  TZuliDPAuditoriaDados p;
  p.DataModuleCreate();
  auto roteiro = std::make_unique<ScriptedDialogs>();
  ScriptedDialogs& d = *roteiro;
  DialogsGuard guarda(std::move(roteiro));
  using zuli::auditoria::Abertura;
  p.AbrirCadastroAuditoria(Abertura{"TZuliDMContaReceber", {{"CODIGOESCRIT", 1}, {"NUMERODCTOCR", numero}}, true});
  EXPECT_TRUE(d.shownMessages().isEmpty()) << d.shownMessages().join('|').toStdString();
  p.AbrirCadastroAuditoria(Abertura{"TZuliDMContaReceber", {{"CODIGOESCRIT", 1}, {"NUMERODCTOCR", "X-404"}}, true});
  p.AbrirCadastroAuditoria(Abertura{"TnKuxDMKuxContaPagarCab", {{"CODIGOESCRIT", 1}, {"CODIGOPAGARCAB", "7"}}, true});
  ASSERT_EQ(d.shownMessages().size(), 2);
  EXPECT_TRUE(d.shownMessages()[0].contains("não foi encontrado")) << d.shownMessages()[0].toStdString();
  EXPECT_TRUE(d.shownMessages()[0].contains("NUMERODCTOCR = X-404"));
  EXPECT_TRUE(d.shownMessages()[1].contains("TnKuxDMKuxContaPagarCab"));
}

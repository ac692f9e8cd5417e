// "Exportação/Integração Financeiro para Fiscal" offscreen on the demo office:
// the parameter form, its CST button and the message tree of a refused run.
#include <gtest/gtest.h>
#include <platform/dialogs.h>
#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TnFrmMsgTree.h>
#include <platform/gui/TnFrmPowerParam.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/ui_service.h>

#include <QScopeGuard>

#include "ZuliDPExportFinFiscal.h"
#include "screenshot.h"
#include "test_database.h"

using namespace platform;

namespace {

TEST(FormExportFiscal, FormCstButtonAndMessageTree) {
  test::AbrirBancoDemo();
  UiService::install(std::make_unique<TnDesktopUi>());
  const auto restaurar = qScopeGuard([] { UiService::install(nullptr); });
  auto dp = CriarDMNovoAs<TZuliDPExportFinFiscal>("TZuliDPExportFinFiscal");
  ASSERT_TRUE(dp);
  TnFrmPowerParam form(*dp);
  form.resize(dp->PegarTamanhoForm().first, dp->PegarTamanhoForm().second);
  dp->Param("GerarItensNota").SetTextoControle("1");
  form.show();
  EXPECT_TRUE(test::Fotografar(form, "TZuliDPExportFinFiscal"));

  {
    DialogsGuard d(std::make_unique<ScriptedDialogs>());
    static_cast<ScriptedDialogs&>(d.dialogs()).expect("CST do ISS", "02 - Isento");
    dp->Param("pCSTISS").ClicarBotao();
  }
  EXPECT_EQ(dp->Param("pCSTISS").GetAsString(), "2");

  // A run whose prepared rows the database refuses: the office node and its line.
  TnDMConexao& con = nDMConexao();
  con.ExecuteDirect(
      "insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS, VISTAPRAZO,"
      " VALORBRUTO, VALORSERVICO, VALORBONIF, VALORLIQUIDO, BASEIRRF, BASECSLL, BASEPIS, BASECOFINS, BASEISS, BASEINSS,"
      " BASEISSRETIDO, VALORIRRF, VALORCSLL, VALORPIS, VALORCOFINS, VALORISS, VALORINSS, VALORISSRETIDO, CODIGOUSUARIO,"
      " DATAHORALCTO, ORIGEMDADO, ALIQIRRF, ALIQCSLL, ALIQPIS, ALIQCOFINS, ALIQISS, ALIQINSS, ALIQISSRETIDO) select"
      " first 1 1, 'FX', 1, CODIGOCLIENTE, '2026-12-05', '2026-12-05', 1, 100, 100, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0,"
      " 0, 0, 0, 0, 0, 1, current_timestamp, 1, 0, 0, 0, 0, 0, 0, 0 from CLIENTE where CODIGOMUNIC is not null");
  for (const auto& [a, v] :
       {std::pair{"pCodigoEscrit", "1"}, std::pair{"pDataInicial", "01/12/2026"}, std::pair{"pDataFinal", "31/12/2026"},
        std::pair{"pMovimento", "2"}, std::pair{"pTipo", "2"}, std::pair{"pNaturezaAVista", "9002001"},
        std::pair{"pNaturezaAPrazo", "9002002"}})
    dp->Param(a).SetAsString(v);
  dp->Construtor = [](TZuliDPExportFinFiscal& x, int) {
    // One nature line twice.
    x.Conjunto().Add("LCTOFISSAI",
                     {{"CODIGOEMPRESA", 1}, {"CHAVELCTOFISSAI", 1}, {"CODIGOESTAB", 1}, {"CHAVEORIGEM", "DEMO"}});
    for (int i = 0; i < 2; ++i)
      x.Conjunto().Add("LCTOFISSAICFOP", {{"CODIGOEMPRESA", 1}, {"CHAVELCTOFISSAI", 1}, {"CODIGOCFOP", 9002001}});
  };
  ProcessRunner().run(*dp);
  ASSERT_NE(dp->GetMsgTreeLista(), nullptr);
  TnFrmMsgTree arvore(*dp->GetMsgTreeLista(), QStringLiteral("Exportação/Integração Financeiro para Fiscal"));
  arvore.resize(760, 360);
  arvore.show();
  EXPECT_TRUE(dp->TextoMensagens().contains("Escritório 1")) << dp->TextoMensagens().toStdString();
  EXPECT_TRUE(test::Fotografar(arvore, "TZuliDPExportFinFiscal_mensagens"));
}

}  // namespace

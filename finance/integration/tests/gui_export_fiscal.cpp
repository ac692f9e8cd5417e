// "Exportação/Integração Financeiro para Fiscal" offscreen on the demo office:
// the parameter form, its CST button and the message tree of a refused run.
#include <gtest/gtest.h>
#include <platform/dialogs.h>
#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TnFrmMsgTree.h>
#include <platform/gui/QtDialogs.h>
#include <platform/gui/TnFrmPowerParam.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/ui_service.h>

#include <QApplication>
#include <QInputDialog>
#include <QScopeGuard>
#include <QTimer>

#include "ZuliDPExportFinFiscal.h"
#include "screenshot.h"
#include "test_database.h"

using namespace platform;

namespace {

// Drives the export's form and its process through real Qt widgets on the demo database. Both
// tests open the database and install the desktop UiService before creating the process, because
// the service and the connection from nDMConexao are shared by the whole program. The first test
// answers a scripted dialog, photographs the form, then turns a refused run into a message tree.
// The second lets modal dialogs appear, answers them from a timer and reads the written rows back
// with SQL.
TEST(FormExportFiscal, FormCstButtonAndMessageTree) {
  test::AbrirBancoDemo();
  UiService::install(std::make_unique<TnDesktopUi>());
  // The guard removes the global service even when an ASSERT leaves the test early; declared
  // before dp and form, it runs after both are destroyed.
  const auto restaurar = qScopeGuard([] { UiService::install(nullptr); });
  auto dp = CriarDMNovoAs<TZuliDPExportFinFiscal>("TZuliDPExportFinFiscal");
  ASSERT_TRUE(dp);
  TnFrmPowerParam form(*dp);
  form.resize(dp->PegarTamanhoForm().first, dp->PegarTamanhoForm().second);
  dp->Param("GerarItensNota").SetTextoControle("1");
  form.show();
  EXPECT_TRUE(test::Fotografar(form, "TZuliDPExportFinFiscal"));

  {
    // The script answers the prompt "CST do ISS" with one list entry; the block ends the guard
    // right after the click.
    DialogsGuard d(std::make_unique<ScriptedDialogs>());
    static_cast<ScriptedDialogs&>(d.dialogs()).expect("CST do ISS", "02 - Isento");
    dp->Param("pCSTISS").ClicarBotao();
  }
  // The parameter keeps the bare code "2", not the list text "02 - Isento" nor its leading zero.
  EXPECT_EQ(dp->Param("pCSTISS").GetAsString(), "2");

  // A run whose prepared rows the database refuses: the office node and its line.
  TnDMConexao& con = nDMConexao();
  // The client is borrowed from the demo data with "first 1", so the row points to an existing
  // client that has a municipality. Its date, 5 December 2026, lies inside the period set below.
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
  // Replaces the step that fills the prepared set with one head and two identical nature rows, so
  // the second row repeats the key values of the first and the database has something to refuse.
  dp->Construtor = [](TZuliDPExportFinFiscal& x, int) {
    // One nature line twice.
    x.Conjunto().Add("LCTOFISSAI",
                     {{"CODIGOEMPRESA", 1}, {"CHAVELCTOFISSAI", 1}, {"CODIGOESTAB", 1}, {"CHAVEORIGEM", "DEMO"}});
    for (int i = 0; i < 2; ++i)
      x.Conjunto().Add("LCTOFISSAICFOP", {{"CODIGOEMPRESA", 1}, {"CHAVELCTOFISSAI", 1}, {"CODIGOCFOP", 9002001}});
  };
  ProcessRunner().run(*dp);
  // ASSERT, because the next line dereferences the list.
  ASSERT_NE(dp->GetMsgTreeLista(), nullptr);
  TnFrmMsgTree arvore(*dp->GetMsgTreeLista(), QStringLiteral("Exportação/Integração Financeiro para Fiscal"));
  arvore.resize(760, 360);
  arvore.show();
  EXPECT_TRUE(dp->TextoMensagens().contains("Escritório 1")) << dp->TextoMensagens().toStdString();
  EXPECT_TRUE(test::Fotografar(arvore, "TZuliDPExportFinFiscal_mensagens"));
}

// On the desktop the demo office's municipality asks its additional ISS
// fields once, in the fiscal module's dialogs, and every head gets them.
TEST(FormExportFiscal, DesktopAsksTheMunicipalitysIssFieldsOnce) {
  test::AbrirBancoDemo();
  UiService::install(std::make_unique<TnDesktopUi>());
  DialogsGuard dialogos(std::make_unique<QtDialogs>());
  const auto restaurar = qScopeGuard([] { UiService::install(nullptr); });
  auto dp = CriarDMNovoAs<TZuliDPExportFinFiscal>("TZuliDPExportFinFiscal");
  ASSERT_TRUE(dp);
  for (const auto& [a, v] :
       {std::pair{"pCodigoEscrit", "1"}, std::pair{"pDataInicial", "01/01/2024"}, std::pair{"pDataFinal", "31/01/2024"},
        std::pair{"pMovimento", "2"}, std::pair{"pTipo", "2"}, std::pair{"pNaturezaAVista", "9002001"},
        std::pair{"pNaturezaAPrazo", "9002002"}, std::pair{"pSomenteRetencao", "0"}})
    dp->Param(a).SetAsString(v);
  QStringList perguntas;
  bool fotografado = false;
  QTimer responder;
  responder.setInterval(50);
  // run() blocks while a modal question is open, so the answer has to come from a timer served by
  // the dialog's own event loop. Ticks that find no input dialog do nothing.
  QObject::connect(&responder, &QTimer::timeout, [&] {
    auto* d = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    perguntas << d->labelText();
    // The flag stays false after a failed picture, so the next question tries again.
    if (!fotografado) fotografado = test::Fotografar(*d, "TJureServicosISS_pergunta");
    // The label was appended just above, so size 1 means the first question, answered "01.07"; the
    // one after it gets "1".
    d->setTextValue(perguntas.size() == 1 ? QStringLiteral("01.07") : QStringLiteral("1"));
    d->accept();
  });
  responder.start();
  const RunResult r = ProcessRunner().run(*dp);
  responder.stop();
  ASSERT_EQ(r.status, RunResult::Status::Concluido) << dp->TextoMensagens().toStdString();
  EXPECT_TRUE(fotografado);
  // Exactly two labels: a question repeated for a second invoice would lengthen the list.
  EXPECT_EQ(perguntas, (QStringList{"Campos Adicionais do ISS - FLORIANOPOLIS - SC\nCódigo do serviço municipal",
                                    "Campos Adicionais do ISS - FLORIANOPOLIS - SC\nRegime especial de tributação"}));
  QSqlQuery q = nDMConexao().ExecuteQuery(
      "select count(*), count(distinct v.CHAVELCTOFISSAI), list(distinct v.CODIGOCAMPO || '=' || v.VALOR, ';') from"
      " LCTOFISSAIVALORISS v join LCTOFISSAI s on s.CODIGOEMPRESA = v.CODIGOEMPRESA and s.CHAVELCTOFISSAI ="
      " v.CHAVELCTOFISSAI where s.CHAVEORIGEM starting 'FN|1|'");
  ASSERT_TRUE(q.next());
  EXPECT_GT(q.value(1).toInt(), 0);
  // Two fields for each head: 5 heads must give 10 rows.
  EXPECT_EQ(q.value(0).toInt(), 2 * q.value(1).toInt());
  const QStringList campos = q.value(2).toString().split(';');
  // Compared as sets, since the SQL list has no fixed order.
  EXPECT_EQ(QSet<QString>(campos.begin(), campos.end()), (QSet<QString>{"30=01.07", "31=1"}));
}

}  // namespace

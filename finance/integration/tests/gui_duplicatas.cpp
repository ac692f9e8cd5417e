// "Integrar Duplicatas Pagar / Receber" and "Exportar Notas Fiscais" offscreen
// on the demo office: the parameter forms and the message tree of a run.
#include <gtest/gtest.h>
#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TnFrmMsgTree.h>
#include <platform/gui/TnFrmPowerParam.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/ui_service.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QScopeGuard>

#include "ZuliDPExportNF.h"
#include "ZuliDpIntegrarDuplicatas.h"
#include "screenshot.h"
#include "test_database.h"

using namespace platform;

namespace {

// The form is photographed with its initial values; the parameters are then set on the process
// itself, and the run does not go through the form.
TEST(FormDuplicatas, IntegrationFormAndTheMessagesOfTheDemoMonth) {
  test::AbrirBancoDemo();
  UiService::install(std::make_unique<TnDesktopUi>());
  const auto restaurar = qScopeGuard([] { UiService::install(nullptr); });
  auto dp = CriarDMNovoAs<TZuliDpIntegrarDuplicatas>("TZuliDpIntegrarDuplicatas");
  ASSERT_TRUE(dp);
  TnFrmPowerParam form(*dp);
  form.resize(520, 420);
  form.show();
  EXPECT_TRUE(test::Fotografar(form, "TZuliDpIntegrarDuplicatas"));

  // The demo's payables are of the current month.
  const QDate hoje = QDate::currentDate(), inicio(hoje.year(), hoje.month(), 1);
  dp->Param("pCodigoEscrit").SetAsString("1");
  dp->Param("pDataInicial").SetAsString(inicio.toString("dd/MM/yyyy"));
  // Going one month on and one day back gives the last day for any month length: from 1 February
  // 2027 to 1 March and back to 28 February. Both limits come from a single reading of today's
  // date.
  dp->Param("pDataFinal").SetAsString(inicio.addMonths(1).addDays(-1).toString("dd/MM/yyyy"));
  dp->Param("pTipoMovimento").SetAsString("1;2;3;4");
  const RunResult r = ProcessRunner().run(*dp);
  // Stops here on failure, since the checks below need a finished run, and prints the process
  // messages to show the cause.
  ASSERT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString() << dp->TextoMensagens().toStdString();
  EXPECT_TRUE(dp->TextoMensagens().contains(QLatin1String("Contas a Pagar integradas com sucesso.")))
      << dp->TextoMensagens().toStdString();
  // A success message alone does not prove that rows were written, so the target table is counted
  // too.
  EXPECT_GT(nDMConexao().PrimeiraLinha("select count(*) from DUPLICATAENT")->at(0).toInt(), 0)
      << dp->TextoMensagens().toStdString();
  // Built after the run, when the message list has been filled.
  TnFrmMsgTree arvore(*dp->GetMsgTreeLista(), QStringLiteral("Integrar Duplicatas Pagar / Receber"));
  arvore.resize(760, 360);
  arvore.show();
  EXPECT_TRUE(test::Fotografar(arvore, "TZuliDpIntegrarDuplicatas_mensagens"));
}

// Checks how the form presents the parameters; the export itself is not run.
TEST(FormDuplicatas, ExportFormGroupsTheDestinationAndMasksThePassword) {
  test::AbrirBancoDemo();
  UiService::install(std::make_unique<TnDesktopUi>());
  const auto restaurar = qScopeGuard([] { UiService::install(nullptr); });
  auto dp = CriarDMNovoAs<TZuliDPExportNF>("TZuliDPExportNF");
  ASSERT_TRUE(dp);
  TnFrmPowerParam form(*dp);
  form.resize(560, 480);
  // Set before the form is shown, so the photograph has a filled password field to mask.
  dp->Param("pSenha").SetTextoControle("segredo");
  form.show();
  bool grupo = false;
  // findChildren searches all levels below the form, so the group is found however deeply the
  // layout nests it.
  for (QGroupBox* g : form.findChildren<QGroupBox*>())
    grupo = grupo || g->title() == QString::fromUtf8("Informações sobre a conexão DESTINO");
  EXPECT_TRUE(grupo);
  int mascarados = 0;
  for (QLineEdit* e : form.findChildren<QLineEdit*>())
    if (e->echoMode() == QLineEdit::Password) ++mascarados;
  // Exactly one: zero would mean a readable password, and more would mean that an ordinary field
  // is masked.
  EXPECT_EQ(mascarados, 1);
  EXPECT_TRUE(test::Fotografar(form, "TZuliDPExportNF"));
}

}  // namespace

// "Gerar RPS NFSe" offscreen for the demo office, on Ginfes: the send option
// is on the form with "generate only" as it opens, and a run with it so
// reaches no service; the same form told to send does. The office's service
// is a loopback listener that counts the connections it gets.
#include <gtest/gtest.h>
#include <platform/db.h>
#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TnFrmPowerParam.h>
#include <platform/gui/TnParamControle.h>
#include <platform/nfse_sistema.h>

#include <QDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include "ZuliDPGerarArqRPSBase.h"
#include "contador_conexoes.h"
#include "screenshot.h"
#include "test_database.h"

using namespace platform;

namespace {

TEST(FormEnvioRps, AGinfesOfficeGeneratesOnlyUntilTheClerkSaysSend) {
  TnDMConexao& con = test::AbrirBancoDemo();
  ASSERT_EQ(PegarSistemaNFSeEscritorio(1), SistemaNFSe::GinfesGissOnline);
  test::ContadorDeConexoes servico;
  ASSERT_GT(servico.porta(), 0);
  // The office's configuration, its service address on the listener.
  const QVariant cfg = nDMSQLDataSet().PegarValorCampo("ESCRITORIO", "CODIGOCFGNFSE", "CODIGOESCRIT = 1");
  ASSERT_FALSE(cfg.isNull());
  QString chaves = nDMSQLDataSet().PegarValorCampo("CFGNFSE", "CONFIGURACOES", "CODIGOCFGNFSE = ?", {cfg}).toString();
  chaves.remove(QRegularExpression(QStringLiteral("(^|\\r?\\n)URLAmbiente=[^\\r\\n]*")));
  chaves += QStringLiteral("\r\nURLAmbiente=http://127.0.0.1:%1/").arg(servico.porta());
  con.ExecuteDirect("UPDATE CFGNFSE SET CONFIGURACOES = ? WHERE CODIGOCFGNFSE = ?", {chaves, cfg});

  UiService::install(std::make_unique<TnDesktopUi>());
  const auto semTela = qScopeGuard([] { UiService::install(nullptr); });
  QTemporaryDir pasta;
  TZuliDPGerarArqRPSBase frente;
  frente.DataModuleCreate();
  TnFrmPowerParam form(frente);
  form.resize(700, 560);
  form.show();
  TnParamControle* envio = form.EdFindFieldControl("pEnviarLoteWebService");
  ASSERT_NE(envio, nullptr);
  // The office typed and left: the option appears with its default.
  frente.Param("pCodigoEscrit").SetAsString("1");
  frente.Param("pCodigoEscrit").DoExit();
  EXPECT_TRUE(envio->editor()->isVisibleTo(&form));
  EXPECT_EQ(frente.Param("pEnviarLoteWebService").GetAsString(), "0");
  for (const auto& [alias, valor] :
       {std::pair{"pSerieNF", QStringLiteral("1")}, std::pair{"pNumNotaInicio", QStringLiteral("1")},
        std::pair{"pNumNotaFinal", QStringLiteral("2")}, std::pair{"pPath", pasta.path()}})
    frente.Param(alias).SetAsString(valor);
  const QString lote = frente.Param("pLote").GetAsString();
  ASSERT_FALSE(lote.isEmpty());
  QCoreApplication::processEvents();  // the shown option's row laid out
  EXPECT_TRUE(test::Fotografar(form, "gerar_rps_nfse_ginfes_so_gerar"));

  auto* executar = form.findChild<QPushButton*>("btnExecutar");
  ASSERT_NE(executar, nullptr);
  executar->click();
  const QString mensagens = frente.GetMsgTreeLista()->toText();
  const QStringList lotes = QDir(pasta.path()).entryList({"GINFES_ENVIAR_LOTE_RPS_ENVIO_ASSINADO_" + lote + "_*"});
  EXPECT_EQ(lotes.size(), 1) << mensagens.toStdString();
  EXPECT_FALSE(frente.GetMsgTreeLista()->temErro()) << mensagens.toStdString();
  EXPECT_EQ(servico.conexoes(), 0) << mensagens.toStdString();

  // Told to send, the next lot goes to the service: the listener is where
  // the office's batch would go.
  frente.Param("pEnviarLoteWebService").SetAsString("1");
  executar->click();
  EXPECT_GT(servico.conexoes(), 0) << frente.GetMsgTreeLista()->toText().toStdString();
}

}  // namespace

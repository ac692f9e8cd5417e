// On the demo office: the month's overdue fees received at once by the
// collective receipt, outside the cash, and then settled in the cash by
// "Ajustar Recebimentos" with the office's four receipt plans.
#include <gtest/gtest.h>
#include <platform/db.h>
#include <platform/finance/integracao.h>
#include <platform/process.h>
#include <platform/registry.h>

#include "ZuliDPAjustarDadosContaReceber.h"
#include "ZuliDPRecebimentoColet.h"
#include "test_database.h"

using namespace platform;

namespace {

TEST(AjustarRecebimentosDemo, TheCollectiveReceiptsOfTheMonthAreSettledInTheCash) {
  test::EntrarComoAdministrador();
  TnDMConexao& con = test::AbrirBancoDemo();

  TZuliDPRecebimentoColet coletivo;
  coletivo.DataModuleCreate();
  coletivo.SetGravarAoExecutar(false);
  coletivo.Param("pDataInicialVcto").SetAsString("01/12/2026");
  coletivo.Param("pDataFinalVcto").SetAsString("31/12/2026");
  coletivo.Param("pCodigoEscrit").SetAsString("1");
  coletivo.Param("pCodigoContaCaixa").SetAsString("1");
  coletivo.Param("pCodigoCaixaPlano").SetAsString("10");
  ASSERT_TRUE(coletivo.ExecutarProcesso()) << coletivo.GetMsgLista().toText().toStdString();
  coletivo.actGravarExecute();
  QStringList gravados = coletivo.RecebimentosGravados();
  gravados.sort();
  EXPECT_EQ(gravados, QStringList({"1|D1226-1|1|480,00", "1|D1226-2|1|520,00"}))
      << coletivo.GetMsgLista().toText().toStdString();
  for (const char* d : {"D1226-1", "D1226-2"})
    EXPECT_EQ(kux::TZuliIntegracaoKuxUtil::CodigoAcertoRecebimento(1, d, 1), 0) << d;

  auto ajuste = CriarDMNovoAs<TZuliDPAjustarDadosContaReceber>("TZuliDPAjustarDadosContaReceber");
  ajuste->Param("pCodigoEscrit").SetAsInteger(1);
  ajuste->Param("pCodigoContaOrigemPadrao").SetAsInteger(10);
  ajuste->Param("pDataInicial").SetAsString("01/12/2026");
  const RunResult r = ProcessRunner().run(*ajuste);
  const QString mensagens = ajuste->GetMsgLista().toText() + r.mensagem;
  EXPECT_TRUE(r.semErros) << mensagens.toStdString();
  EXPECT_TRUE(mensagens.contains("Concluído!")) << mensagens.toStdString();
  for (const char* d : {"D1226-1", "D1226-2"})
    EXPECT_GT(kux::TZuliIntegracaoKuxUtil::CodigoAcertoRecebimento(1, d, 1), 0) << d;
  QSqlQuery q = con.ExecuteQuery(
      "select count(*) from CONTARECEBER where CODIGOESCRIT = 1 and NUMERODCTOCR in ('D1226-1', 'D1226-2') and"
      " STATUSCR = 3");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 2);
}

}  // namespace

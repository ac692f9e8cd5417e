// The demo office's invoices go into an RPS batch as they stand.
#include <platform/db.h>

#include "ZuliGerarArqRPSContexto.h"
#include "test_database.h"

using namespace platform;

namespace {

TEST(DemoRps, TheDemoOfficesInvoicesLoadForABatch) {
  test::AbrirBancoDemo();
  zuli::rps::ContextoRps ctx;
  MessageTree arvore;
  ctx.FMsgTree = &arvore;
  zuli::rps::CarregarDadosRps(ctx, 1, "1", 1, 999);
  EXPECT_TRUE(arvore.empty()) << arvore.toText().toStdString();
  const qint64 notas = nDMSQLDataSet().PegarQtdRegistro("SERVICONOTA", "*", "CODIGOESCRIT = 1 AND SERIENS = '1'");
  EXPECT_GT(notas, 0);
  EXPECT_EQ(ctx.curCFGESCRITORIO->recordCount(), notas);
}

}  // namespace

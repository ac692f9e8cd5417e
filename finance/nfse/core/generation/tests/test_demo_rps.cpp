// The demo office's invoices go into an RPS batch and its ABRASF file as they stand.
#include <platform/db.h>
#include <platform/files.h>

#include <QTemporaryDir>

#include "ZuliDPGerarArqRPSAbrasf.h"
#include "test_database.h"

using namespace platform;

namespace {

TEST(DemoRps, TheDemoOfficesInvoicesMakeAValidBatch) {
  test::AbrirBancoDemo();
  zuli::rps::ContextoRps ctx;
  MessageTree arvore;
  ctx.FMsgTree = &arvore;
  zuli::rps::CarregarDadosRps(ctx, 1, "1", 1, 999);
  EXPECT_TRUE(arvore.empty()) << arvore.toText().toStdString();
  const qint64 notas = nDMSQLDataSet().PegarQtdRegistro("SERVICONOTA", "*", "CODIGOESCRIT = 1 AND SERIENS = '1'");
  EXPECT_GT(notas, 0);
  EXPECT_EQ(ctx.curCFGESCRITORIO->recordCount(), notas);

  QTemporaryDir pasta;
  TZuliDPGerarArqRPSAbrasf abrasf;
  abrasf.DataModuleCreate();
  for (const auto& [alias, valor] :
       {std::pair{"pCodigoEscrit", QStringLiteral("1")}, std::pair{"pSerieNF", QStringLiteral("1")},
        std::pair{"pNumNotaInicio", QStringLiteral("1")}, std::pair{"pNumNotaFinal", QStringLiteral("999")},
        std::pair{"pLote", QStringLiteral("1")}, std::pair{"pPath", pasta.path()}})
    abrasf.Param(alias).SetAsString(valor);
  abrasf.Executar();
  const QString arquivo = QDir(pasta.path()).filePath("Lote_RPS_1.xml");
  ASSERT_TRUE(QFile::exists(arquivo)) << abrasf.GetMsgTreeLista()->toText().toStdString();
  EXPECT_TRUE(
      Nutilarquivo::LerArquivo(arquivo).contains("<QuantidadeRps>" + QString::number(notas) + "</QuantidadeRps>"));
}

}  // namespace

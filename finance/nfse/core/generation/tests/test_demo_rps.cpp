// The demo office's invoices go into an RPS batch and its ABRASF file as they stand.
#include <platform/arquivo_seguro.h>
#include <platform/db.h>
#include <platform/files.h>
#include <platform/messages.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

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

// A family's batch on a disk that fails at its first write, its last or its
// close: the run raises naming the file, says nothing of a file made, and
// the batch written before stays whole with nothing left aside.
struct FamiliaQueGrava {
  const char* nome;
  std::function<std::unique_ptr<TZuliGerarArqRPS>()> criar;
  const char* arquivo;
  const char* gerado;  // the message of a batch written
};
void PrintTo(const FamiliaQueGrava& f, std::ostream* os) { *os << f.nome; }

class LoteEmDiscoCheio : public ::testing::TestWithParam<FamiliaQueGrava> {};

TEST_P(LoteEmDiscoCheio, KeepsTheEarlierBatchAndSaysSo) {
  const FamiliaQueGrava& c = GetParam();
  test::AbrirBancoDemo();
  QTemporaryDir pasta;
  const QString arquivo = QDir(pasta.path()).filePath(QString::fromLatin1(c.arquivo));
  const auto gerar = [&] {
    auto g = c.criar();
    g->DataModuleCreate();
    for (const auto& [alias, valor] :
         {std::pair{"pCodigoEscrit", QStringLiteral("1")}, std::pair{"pSerieNF", QStringLiteral("1")},
          std::pair{"pNumNotaInicio", QStringLiteral("1")}, std::pair{"pNumNotaFinal", QStringLiteral("999")},
          std::pair{"pLote", QStringLiteral("1")}, std::pair{"pPath", pasta.path()}})
      g->Param(alias).SetAsString(valor);
    QString erro;
    try {
      g->Executar();
    } catch (const Error& e) {
      erro = e.mensagem();
    }
    return std::pair{erro, g->GetMsgTreeLista()->toText()};
  };
  ArquivoSeguro::DesviarParaTeste(0);
  const auto [semErro, mensagens] = gerar();
  const int escritas = ArquivoSeguro::EscritasDesdeODesvio();
  ArquivoSeguro::RestaurarDesvio();
  ASSERT_TRUE(semErro.isEmpty()) << semErro.toStdString() << mensagens.toStdString();
  ASSERT_TRUE(mensagens.contains(Vdconsts::text(c.gerado, arquivo))) << mensagens.toStdString();
  ASSERT_GE(escritas, 1);
  for (const int falha : {1, escritas, int(ArquivoSeguro::FalharNoFechamento)}) {
    SCOPED_TRACE(falha);
    {
      QFile f(arquivo);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("anterior");
    }
    ArquivoSeguro::DesviarParaTeste(falha);
    const auto [erro, texto] = gerar();
    ArquivoSeguro::RestaurarDesvio();
    const QString tudo = erro + texto;
    EXPECT_TRUE(tudo.contains(QDir::toNativeSeparators(arquivo))) << tudo.toStdString();
    EXPECT_TRUE(tudo.contains("Não há espaço livre no dispositivo")) << tudo.toStdString();
    EXPECT_FALSE(texto.contains(Vdconsts::text(c.gerado, arquivo))) << texto.toStdString();
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "anterior");
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Familias, LoteEmDiscoCheio,
                         ::testing::Values(FamiliaQueGrava{"Abrasf",
                                                           [] { return std::make_unique<TZuliDPGerarArqRPSAbrasf>(); },
                                                           "Lote_RPS_1.xml", "ZuliSRpsAbrasfArquivoGerado"}),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace

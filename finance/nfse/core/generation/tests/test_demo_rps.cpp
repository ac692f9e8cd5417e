// The demo office's invoices go into an RPS batch and its ABRASF file as they stand.
#include <platform/arquivo_seguro.h>
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/files.h>
#include <platform/messages.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include "ZuliDPGerarArqRPSAbrasf.h"
#include "ZuliDPGerarArqRPSBase.h"
#include "test_database.h"
#include "testclock.h"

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
// close: the file being written keeps what it held, the error names it and
// the run says no success for it; every file the run writes is either as it
// was or whole, and nothing is left aside.
struct FamiliaQueGrava {
  const char* nome;
  std::function<std::unique_ptr<TnDMPowerParam>()> criar;
  std::function<QStringList(const QDateTime&)> arquivos;  // their names at the run's moment
  QList<std::pair<const char*, const char*>> parametros;
  const char* gerado;  // the message of a file written
};
void PrintTo(const FamiliaQueGrava& f, std::ostream* os) { *os << f.nome; }

class LoteEmDiscoCheio : public ::testing::TestWithParam<FamiliaQueGrava> {};

TEST_P(LoteEmDiscoCheio, KeepsTheEarlierBatchAndSaysSo) {
  const FamiliaQueGrava& c = GetParam();
  test::AbrirBancoDemo();
  // One moment for every run: the batches that take it in their names take the same one.
  TestClock relogio(QDateTime::currentDateTime());
  ClockGuard guarda(relogio);
  QTemporaryDir pasta;
  QStringList arquivos;
  for (const QString& n : c.arquivos(relogio.now())) arquivos << QDir(pasta.path()).filePath(n);
  const auto ler = [](const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  const auto gerar = [&] {
    auto g = c.criar();
    g->DataModuleCreate();
    for (const auto& [alias, valor] :
         {std::pair{"pCodigoEscrit", QStringLiteral("1")}, std::pair{"pSerieNF", QStringLiteral("1")},
          std::pair{"pNumNotaInicio", QStringLiteral("1")}, std::pair{"pNumNotaFinal", QStringLiteral("999")},
          std::pair{"pLote", QStringLiteral("1")}, std::pair{"pPath", pasta.path()}})
      g->Param(alias).SetAsString(valor);
    for (const auto& [alias, valor] : c.parametros) g->Param(alias).SetAsString(QString::fromUtf8(valor));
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
  ASSERT_TRUE(mensagens.contains(Vdconsts::text(c.gerado, arquivos.first()))) << mensagens.toStdString();
  QList<QByteArray> inteiros;
  for (const QString& a : arquivos) inteiros << ler(a);
  for (const QByteArray& b : inteiros) ASSERT_FALSE(b.isEmpty());
  ASSERT_GE(escritas, arquivos.size());
  for (const int falha : {1, escritas, int(ArquivoSeguro::FalharNoFechamento)}) {
    SCOPED_TRACE(falha);
    for (const QString& a : arquivos) {
      QFile f(a);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("anterior");
    }
    ArquivoSeguro::DesviarParaTeste(falha);
    const auto [erro, texto] = gerar();
    ArquivoSeguro::RestaurarDesvio();
    const QString tudo = erro + texto;
    EXPECT_TRUE(tudo.contains("Não há espaço livre no dispositivo")) << tudo.toStdString();
    bool algumComoEra = false;
    for (int i = 0; i < arquivos.size(); ++i) {
      const QByteArray agora = ler(arquivos[i]);
      if (agora == "anterior") {
        algumComoEra = true;
        if (tudo.contains(QDir::toNativeSeparators(arquivos[i])))
          EXPECT_FALSE(texto.contains(Vdconsts::text(c.gerado, arquivos[i]))) << texto.toStdString();
      } else {
        EXPECT_EQ(agora, inteiros[i]) << arquivos[i].toStdString();
      }
    }
    EXPECT_TRUE(algumComoEra);
    // Success is said only once every file of the batch is written.
    EXPECT_FALSE(texto.contains(Vdconsts::text(c.gerado, arquivos.first()))) << texto.toStdString();
    // The file that failed is named.
    bool nomeado = false;
    for (const QString& a : arquivos) nomeado |= ler(a) == "anterior" && tudo.contains(QDir::toNativeSeparators(a));
    EXPECT_TRUE(nomeado) << tudo.toStdString();
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).size(), arquivos.size());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Familias, LoteEmDiscoCheio,
    ::testing::Values(FamiliaQueGrava{"Abrasf",
                                      [] { return std::make_unique<TZuliDPGerarArqRPSAbrasf>(); },
                                      [](const QDateTime&) { return QStringList{"Lote_RPS_1.xml"}; },
                                      {},
                                      "ZuliSRpsAbrasfArquivoGerado"},
                      // The office's own system (Ginfes) through the front end, built and signed, not sent.
                      FamiliaQueGrava{"GinfesPeloSistemaDoEscritorio",
                                      [] { return std::make_unique<TZuliDPGerarArqRPSBase>(); },
                                      [](const QDateTime& t) {
                                        const QString carimbo = t.toString("yyMMddHHmmsszzz");
                                        // The batch, then its signed copy.
                                        return QStringList{
                                            "GINFES_ENVIAR_LOTE_RPS_ENVIO_1_" + carimbo + ".xml",
                                            "GINFES_ENVIAR_LOTE_RPS_ENVIO_ASSINADO_1_" + carimbo + ".xml"};
                                      },
                                      {{"pEnviarLoteWebService", "0"}},
                                      "ZuliSRpsAbrasfArquivoGerado"}),
    [](const auto& i) { return std::string(i.param.nome); });

}  // namespace

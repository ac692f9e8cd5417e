// The ledger's print: an account heading of a long name and a history of
// three hundred characters come out whole in the PDF, the heading across the
// row and the history wrapped inside its column, every page numbered.
#include "../KuxDPConsultaConta.h"
#include "fixture_saldos.h"

#include <platform/process.h>
#include <platform/registry.h>
#include <platform/reports.h>

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;

namespace {

QString PdfTexto(const QString& caminho) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), caminho, QStringLiteral("-")});
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The words, in order, whatever the lines they were wrapped on.
QString Palavras(const QString& texto) { return texto.simplified(); }

class RazaoImpressao : public SaldosTeste {};

TEST_F(RazaoImpressao, HeadingsAndHistoriesPrintWholeOnNumberedPages) {
  QTemporaryDir pasta;
  auto servico = std::make_unique<PdfReports>();
  servico->SetPastaRelatorios(pasta.path());
  ReportService::install(std::move(servico));
  struct Volta {
    ~Volta() { ReportService::install(nullptr); }
  } volta;

  // A name of a hundred characters: with "Conta: 41 - " before it the heading
  // is longer than the hundred the line once held.
  const QString nome = QStringLiteral(
      "DESPESAS COM MANUTENCAO DE EQUIPAMENTOS DE INFORMATICA E TELECOMUNICACOES "
      "DA SEDE ADMINISTRATIVA FIM");
  ASSERT_EQ(nome.size(), 100);
  conta(41, 2, "4.03", nome);
  QString historico;
  for (int i = 1; historico.size() < 200; ++i) historico += QStringLiteral("parte%1 ").arg(i, 3, 10, QLatin1Char('0'));
  historico += QStringLiteral("UMAPALAVRASEMESPACOSQUENAOCABENALARGURADACOLUNADOHISTORICODORAZAO fim");
  ASSERT_LE(historico.size(), 300 - 10);
  lancar(1, dia(5), 41, 1, "12.5", 2, 2, historico);
  // Enough entries for more than one page.
  for (int d = 1; d <= 28; ++d)
    for (int i = 0; i < 5; ++i) lancar(1, dia(d), 41, -1, "1", 2, 1, QStringLiteral("Linha %1/%2").arg(d).arg(i));

  auto razao = CriarDMNovoAs<TnKuxDPConsultaConta>("TnKuxDPConsultaConta");
  razao->Param("pDataInicial").SetAsString("01/12/2026");
  razao->Param("pDataFinal").SetAsString("31/12/2026");
  razao->Param("pContaContabil").SetAsString("41");
  razao->Param("pCodigoEscrit").SetAsString("1");
  ASSERT_EQ(ProcessRunner().run(*razao).status, RunResult::Status::Concluido);
  const QString cabecalho = razao->nClientDataSet.field("HISTORICO").asString();
  EXPECT_TRUE(cabecalho.startsWith("Conta: 41 - ") && cabecalho.endsWith(nome)) << cabecalho.toStdString();

  const QString caminho = razao->ImprimirResultado();
  ASSERT_FALSE(caminho.isEmpty());
  const QString texto = PdfTexto(caminho);
  const QString palavras = Palavras(texto);
  EXPECT_TRUE(palavras.contains(cabecalho)) << texto.left(2000).toStdString();
  // The long word is broken where the column ends, none of it lost.
  QString semQuebras = palavras;
  semQuebras.remove(QLatin1Char(' '));
  QString esperado = QString("Pagamento " + historico);
  esperado.remove(QLatin1Char(' '));
  EXPECT_TRUE(semQuebras.contains(esperado)) << texto.left(3000).toStdString();
  EXPECT_TRUE(palavras.contains("Linha 28/4"));
  EXPECT_TRUE(palavras.contains("Período: 01/12/2026 a 31/12/2026"));
  EXPECT_TRUE(palavras.contains("Emitido em "));
  const int paginas = static_cast<int>(texto.count(QLatin1Char('\f')));
  ASSERT_GE(paginas, 2);
  for (int p = 1; p <= paginas; ++p) EXPECT_TRUE(texto.contains(QString("Página %1 de %2").arg(p).arg(paginas))) << p;
}

}  // namespace

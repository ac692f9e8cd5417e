// The shipped DARF driver: one page per marked debt with the form's fields,
// rendered by the real PDF service and read back.
#include <platform/reports.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "darf_fixture.h"

using namespace boleto_teste;

namespace {

TEST_F(Darf, DriverPdfUmaPaginaPorDebito) {
  const QString txt = QStandardPaths::findExecutable("pdftotext");
  if (txt.isEmpty()) GTEST_SKIP() << "pdftotext ausente";
  QTemporaryDir pasta;
  auto servico = std::make_unique<PdfReports>();
  servico->SetPastaRelatorios(pasta.path());
  ReportService::install(std::move(servico));
  TnSicalc::Fabrica = [] { return std::make_unique<TnSicalcPdf>(); };
  auto p = Listar("0");
  p->MarcarTodos(1);
  p->EmitirCodigoBarras(true);
  const QString m = p->GetMsgTreeLista()->toText();
  ASSERT_TRUE(m.contains("Processo Concluído")) << m.toStdString();
  const QStringList pdfs = QDir(pasta.path()).entryList({"*.pdf"}, QDir::Files);
  ASSERT_EQ(pdfs.size(), 1);
  EXPECT_TRUE(m.contains(pdfs[0])) << m.toStdString() << pdfs[0].toStdString();
  QProcess proc;
  proc.start(txt, {pasta.filePath(pdfs[0]), "-"});
  ASSERT_TRUE(proc.waitForFinished(30000));
  const QString texto = QString::fromUtf8(proc.readAllStandardOutput());
  const QStringList paginas = texto.split('\f', Qt::SkipEmptyParts);
  ASSERT_GE(paginas.size(), 2) << texto.toStdString();
  EXPECT_TRUE(paginas[0].contains("01 Nome / Telefone: 1 - CLIENTE UM / 48 33334444")) << paginas[0].toStdString();
  EXPECT_TRUE(paginas[0].contains("04 Código da Receita: 1708"));
  EXPECT_TRUE(paginas[0].contains("07 Valor do Principal: 22,50"));
  EXPECT_TRUE(paginas[1].contains("2 - CLIENTE DOIS"));
}

}  // namespace

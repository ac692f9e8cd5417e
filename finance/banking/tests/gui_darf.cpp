// The shipped DARF driver: one page per marked debt with the form's fields,
// rendered by the real PDF service and read back.
#include <platform/reports.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <platform/dialogs.h>
#include <platform/gui/TnFrmPowerParamTab.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QTabWidget>

#include "ZuliDPExcluirBoletos.h"
#include "screenshot.h"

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

// The selection page: a debt marked with Space turns green.
TEST_F(Darf, PaginaDeSelecaoNaTela) {
  auto p = Listar();
  TnFrmPowerParamTab form(*p);
  form.resize(1000, 500);
  form.show();
  form.nPageControl()->setCurrentIndex(1);
  p->SetActivePageIndexExecute(1);
  EXPECT_EQ(form.nPageControl()->tabText(1), "Seleção ( &2 )");
  QTableView* grade = form.nDBGrid();
  ASSERT_NE(grade, nullptr);
  EXPECT_EQ(grade->model()->rowCount(), 4);
  grade->setFocus();
  grade->setCurrentIndex(grade->model()->index(1, 0));
  QKeyEvent espaco(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
  QApplication::sendEvent(grade, &espaco);
  EXPECT_EQ(grade->model()->data(grade->model()->index(1, 0), Qt::ForegroundRole).value<QBrush>().color(),
            QColor(0, 128, 0));
  test::Fotografar(form, "darf_selecao");
}

// The deletion grid: the "MarcarTodas" button asks for the protocolled row and
// the marked rows turn green.
TEST_F(Darf, GradeDeExclusaoNaTela) {
  Receber("A", "150.00", 10, {}, 1);
  Receber("B", "150.00", 11, {}, 1);
  FConexao->ExecuteDirect("delete from PROTOCOLOITEM");
  FConexao->ExecuteDirect("insert into PROTOCOLOITEM (CODIGOPROTOCOLO, SEQITEMPRO) values (3, 1)");
  FConexao->ExecuteDirect("update CONTARECEBER set SERIENS = 'U', NUMERONS = 1 where NUMERODCTOCR in ('A', 'B')");
  FConexao->ExecuteDirect("update CONTARECEBER set CODIGOPROTOCOLO = 3, SEQITEMPRO = 1 where NUMERODCTOCR = 'B'");
  auto p = CriarDMNovoAs<TZuliDPExcluirBoletos>("TZuliDPExcluirBoletos");
  p->Param("pCodigoEscrit").SetAsString("1");
  p->Param("pFiltrar").SetAsString("2");
  p->Param("pSerieNS").SetAsString("U");
  p->Param("pNumeroNSInicial").SetAsString("1");
  p->Param("pNumeroNSFinal").SetAsString("1");
  ASSERT_TRUE(p->ExecutarProcesso()) << p->TextoMensagens().toStdString();
  TnFrmPowerParamTab form(*p);
  form.resize(1000, 400);
  form.show();
  form.nPageControl()->setCurrentIndex(1);
  p->SetActivePageIndexExecute(1);
  QTableView* grade = form.nDBGrid();
  ASSERT_NE(grade, nullptr);
  EXPECT_EQ(grade->model()->rowCount(), 2);
  QPushButton* marcar = nullptr;
  for (QPushButton* b : form.findChildren<QPushButton*>())
    if (b->text() == "MarcarTodas") marcar = b;
  ASSERT_NE(marcar, nullptr);
  {
    auto roteiro = std::make_unique<ScriptedDialogs>();
    roteiro->expect("boleto B já foi protocolado", "Sim");
    DialogsGuard g(std::move(roteiro));
    marcar->click();
  }
  for (int r = 0; r < 2; ++r)
    EXPECT_EQ(grade->model()->data(grade->model()->index(r, 1), Qt::ForegroundRole).value<QBrush>().color(),
              QColor(0, 128, 0));
  EXPECT_TRUE(form.btnGravar()->isEnabled());
  test::Fotografar(form, "excluir_boletos");
}

}  // namespace

// The withheld taxes per instalment offscreen: titles of two levels over the
// tax columns, the footer with the sums, an invoice without instalments.
#include <gtest/gtest.h>
#include <platform/db.h>
#include <platform/gui/TnDesktopUi.h>

#include <QApplication>
#include <QDir>
#include <QTableView>

#include "ZuliDPExibirParcelaNotaFiscal.h"
#include "ZuliFPExibirParcelaNotaFiscal.h"
#include "screenshot.h"
#include "test_database.h"

using namespace platform;

namespace {

TEST(FormParcelas, TwoLevelTitlesAndFooterSumsByDueDate) {
  TnDMConexao& con = test::AbrirBancoTeste(true);
  // The seven placeholders take the document number, due date, instalment value, CSLL base, and
  // then the CSLL, PIS and COFINS values.
  const char* receber =
      "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS, DATAEMISSAOCR,"
      " DATAVCTOCR, VALORCR, STATUSCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, BASECSLL, ALIQCSLL, VALORCSLL,"
      " VALORPIS, VALORCOFINS) values (5, ?, 1, 'A', 7, '2024-01-10', ?, ?, 1, 1, current_timestamp, 1, ?, 1, ?, ?, ?)";
  // The rows go in with the March instalment ahead of the February one, so insertion order cannot
  // pass for the due-date order expected below.
  con.ExecuteDirect(receber, {"7-1", QDate(2024, 3, 10), "1000.00", "1000.00", "10.00", "6.50", "30.00"});
  con.ExecuteDirect(receber, {"7-2", QDate(2024, 2, 10), "1000.00", "1000.00", "10.00", "6.50", "30.00"});
  con.ExecuteDirect(receber, {"7-3", QDate(2024, 4, 10), "1234.56", "1234.56", "12.35", "8.02", "37.04"});

  TZuliDPExibirParcelaNotaFiscal p;
  p.DataModuleCreate();
  p.Param("pCodigoEscrit").SetAsString("5");
  p.Param("pSerieNS").SetAsString("A");
  p.Param("pNumeroNS").SetAsString("7");
  std::unique_ptr<QDialog> dlg(TnDesktopUi::CriarForm(p));
  // The cast gives null when another kind of form was created for the module, and the assertion
  // then ends the test before form is used.
  auto* form = dynamic_cast<TZuliFPExibirParcelaNotaFiscal*>(dlg.get());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle(), "Visualizar Impostos Retidos nas Parcelas");
  p.Executar();
  // The model pointers of grid and footer are taken once and read again after the second Executar,
  // so both models must survive a rerun.
  QAbstractItemModel* grade = form->nDBGrid()->model();
  ASSERT_EQ(grade->rowCount(), 3);
  EXPECT_EQ(grade->data(grade->index(0, 0)).toString(), "7-2");  // by due date
  EXPECT_EQ(grade->data(grade->index(2, 0)).toString(), "7-3");
  EXPECT_NE(dynamic_cast<TnCabecalhoDuplo*>(form->nDBGrid()->horizontalHeader()), nullptr);
  EXPECT_EQ(TnCabecalhoDuplo::Niveis(grade->headerData(3, Qt::Horizontal).toString()),
            std::make_pair(QString("CSLL"), QString("Base")));
  EXPECT_EQ(TnCabecalhoDuplo::Niveis("Valor"), std::make_pair(QString(), QString("Valor")));

  QAbstractItemModel* rodape = form->nRodape()->model();
  // The amounts are 1000 + 1000 + 1234.56 = 3234.56, 10 + 10 + 12.35 = 32.35, 6.50 + 6.50 + 8.02 =
  // 21.02 and 30 + 30 + 37.04 = 97.04. Column 3 holds a tax base and stays blank.
  const struct {
    int coluna;
    const char* texto;
  } somas[] = {{0, ""}, {2, "3.234,56"}, {3, ""}, {5, "32,35"}, {8, "21,02"}, {11, "97,04"}};
  for (const auto& s : somas) EXPECT_EQ(rodape->data(rodape->index(0, s.coluna)).toString(), s.texto) << s.coluna;

  form->show();
  QApplication::processEvents();
  test::Fotografar(*form, "TZuliFPExibirParcelaNotaFiscal");
  EXPECT_EQ(form->nRodape()->columnWidth(5), form->nDBGrid()->columnWidth(5));

  // Invoice 8 has no receivables: the footer must fall to 0,00 instead of keeping the sums of
  // invoice 7.
  p.Param("pNumeroNS").SetAsString("8");
  p.Executar();
  EXPECT_EQ(grade->rowCount(), 0);
  EXPECT_EQ(rodape->data(rodape->index(0, 2)).toString(), "0,00");
}

}  // namespace

// The agenda on the screen, offscreen: the day cells over a fixture, the
// day's grid and its marks, the write-off's messages, the keys that move
// across months, the hints, and a picture of the form.
#include "../forms/KuxFPAgendaFinanceira.h"
#include "fixture_agenda.h"
#include "screenshot.h"
#include "testclock.h"

#include <platform/dialogs.h>
#include <platform/registry.h>

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Freezes the clock at 16/12/2026 09:05, so that today's cell and its caption are predictable. The
// guard is declared after the clock it refers to and is therefore destroyed first.
class TelaAgenda : public AgendaTeste {
 protected:
  void SetUp() override {
    prepararAgenda("Padaria Bom Gosto");
    const QDate dia10(2026, 12, 10);
    int titulo = 100;
    // The comma joins the insert and the increment into one loop body, giving titles 100, 101 and
    // 102 as instalments 1, 2 and 3. The one with a zero balance gets status 3 and must not appear
    // in the grid.
    for (const char* saldo : {"60", "40", "0"})
      FConexao->ExecuteDirect(
          "insert into KUXCONTARECEBER (CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, CODIGOPESSOAFIN, PARCELAREC,"
          " DATALANCAMENTOREC, DATAVENCIMENTOREC, VALORREC, SALDOREC, CODIGOCONTA, SITUACAOREC)"
          " values (1, 10, ?, 5, ?, ?, ?, 100, ?, 31, ?)",
          {titulo, titulo - 99, dia10.addDays(-30), dia10, QString(saldo), QString(saldo) == "0" ? 3 : 1}),
          ++titulo;
    criarAgenda();
  }
  TestClock FRelogio{QDateTime(QDate(2026, 12, 16), QTime(9, 5))};
  ClockGuard FGuarda{FRelogio};
};

// Follows one day from the cell to the write-off. Showing the form loads the month of the frozen
// clock, so the test sets no month itself.
TEST_F(TelaAgenda, TheTenthShowsItsTotalsAndItsTitlesGoMarkedToTheGrid) {
  TnKuxFPAgendaFinanceira form(*FAgenda);
  form.show();
  QApplication::processEvents();
  const int dez = FAgenda->IndiceDe(QDate(2026, 12, 10));
  QTreeWidget* cel = form.Celula(dez);
  ASSERT_EQ(cel->topLevelItemCount(), 2);
  EXPECT_EQ(cel->topLevelItem(0)->text(0), "A Receber 100,00");
  EXPECT_EQ(cel->topLevelItem(1)->text(0), "A Pagar 80,00");
  EXPECT_EQ(cel->headerItem()->text(0), "10");
  EXPECT_EQ(form.Celula(FAgenda->IndiceDe(QDate(2026, 12, 16)))->headerItem()->text(0), "Hoje 09:05");
  EXPECT_EQ(form.Celula(0)->headerItem()->text(0), "nov 29 , 2026");
  // Cell 35 is the first of the sixth row, so its being hidden shows that only five weeks are in
  // view.
  EXPECT_FALSE(form.Celula(35)->isVisible());  // five weeks in December 2026
  // The hints name the keys that do it.
  EXPECT_EQ(form.findChild<QPushButton*>("btnAnterior")->toolTip(), "Anterior (Ctrl+PageUp)");
  EXPECT_EQ(form.findChild<QPushButton*>("btnProximo")->toolTip(), "Próximo (Ctrl+PageDown)");
  EXPECT_EQ(form.findChild<QPushButton*>("btnAtualizar")->toolTip(), "Atualizar (F5)");

  // Acts as a click on the receivable item, the first in the cell; its titles arrive already
  // marked.
  form.Selecionar(dez, 0);
  QTableWidget* grade = form.nDBGridEhBaixar();
  ASSERT_EQ(grade->rowCount(), 2);
  EXPECT_EQ(grade->item(0, 0)->checkState(), Qt::Checked);
  EXPECT_EQ(grade->item(1, 0)->checkState(), Qt::Checked);
  EXPECT_EQ(grade->item(0, 4)->text(), "Padaria Bom Gosto");
  EXPECT_EQ(form.pnlVencimento()->text(), "  Títulos a Receber com Vencimento em 10/12/2026");
  EXPECT_EQ(form.lblTotal()->text(), "Total: 100,00");
  test::Fotografar(form, "agenda_financeira");

  form.MarcarTodos(0);
  EXPECT_EQ(grade->item(0, 0)->checkState(), Qt::Unchecked);
  {
    auto* dlg = new ScriptedDialogs;
    dlg->expect("Não existem títulos selecionados a seram baixados.", "Ok");
    DialogsGuard guarda{std::unique_ptr<Dialogs>(dlg)};
    // The key goes to the form itself; with every mark removed, the agenda answers with its
    // message and opens nothing.
    QTest::keyClick(&form, Qt::Key_F4);
    EXPECT_TRUE(dlg->done());
  }
  // Entering another cell empties the grid; F4 then finds nothing to write off.
  form.FocarCelula(dez + 1);
  EXPECT_EQ(grade->rowCount(), 0);
  {
    auto* dlg = new ScriptedDialogs;
    dlg->expect("Não existem títulos a seram baixados.", "Ok");
    DialogsGuard guarda{std::unique_ptr<Dialogs>(dlg)};
    QTest::keyClick(&form, Qt::Key_F4);
    EXPECT_TRUE(dlg->done());
  }
}

// Walks over the month's edge in both directions and checks that the focused index and the
// selected date stay in step.
TEST_F(TelaAgenda, CtrlLeftOnTheFirstCellOpensThePreviousMonthOnItsLastCell) {
  TnKuxFPAgendaFinanceira form(*FAgenda);
  form.show();
  QApplication::processEvents();
  form.FocarCelula(0);
  QTest::keyClick(&form, Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(FAgenda->DataMesAtual(), QDate(2026, 11, 1));
  EXPECT_EQ(form.ListViewComFoco(), FAgenda->Periodo().celulas - 1);
  // The period's end date is one day past the last cell, hence the step back.
  EXPECT_EQ(FAgenda->FDataSelecionada, FAgenda->Periodo().dataFin.addDays(-1));
  QTest::keyClick(&form, Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(FAgenda->DataMesAtual(), QDate(2026, 12, 1));
  EXPECT_EQ(form.ListViewComFoco(), 0);
  QTest::keyClick(&form, Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(form.ListViewComFoco(), 1);
  QTest::keyClick(&form, Qt::Key_Down, Qt::ControlModifier);
  // One week down from cell 1 is 1 + 7 = 8.
  EXPECT_EQ(form.ListViewComFoco(), 8);
  // F5 with Shift does nothing; F5 alone keeps the selected day.
  QTest::keyClick(&form, Qt::Key_F5, Qt::ShiftModifier);
  EXPECT_EQ(form.ListViewComFoco(), 8);
  QTest::keyClick(&form, Qt::Key_F5);
  // Cell 8 counted from 29/11/2026 is 07/12/2026, and the refresh must return to that date, not to
  // today's.
  EXPECT_EQ(FAgenda->FDataSelecionada, QDate(2026, 12, 7));
}

}  // namespace

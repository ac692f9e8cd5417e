// The ledger and the chart list on the screen, offscreen: the styled rows,
// the grid's keys and buttons; a picture of each for a person to look at.
#include "../KuxDPConsultaConta.h"
#include "../KuxDPListaPlanoConta.h"
#include "fixture_saldos.h"
#include "screenshot.h"

#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TnFrmPowerParamGrid.h>

#include <platform/registry.h>

#include <QFont>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace platform;

namespace {

class TelasSaldos : public SaldosTeste {};

// Compares the whole text and returns nullptr when no button has it. The tests use that result
// both ways: to require a button and to prove that one is absent.
QPushButton* botao(QWidget& form, const QString& texto) {
  for (auto* b : form.findChildren<QPushButton*>())
    if (b->text() == texto) return b;
  return nullptr;
}

TEST_F(TelasSaldos, LedgerHeadingsAreGreenAndBoldAndThePreviousBalanceBold) {
  auto razao = CriarDMNovoAs<TnKuxDPConsultaConta>("TnKuxDPConsultaConta");
  razao->Param("pDataInicial").SetAsString("01/12/2026");
  razao->Param("pDataFinal").SetAsString("31/12/2026");
  razao->Param("pCodigoEscrit").SetAsString("1");
  std::unique_ptr<QDialog> form(TnDesktopUi::CriarForm(*razao));
  auto* grade = dynamic_cast<TnFrmPowerParamGrid*>(form.get());
  ASSERT_NE(grade, nullptr);
  ASSERT_NE(botao(*form, "Imprimir Dados da Consulta"), nullptr);
  form->show();
  // The ledger is run by this call, while the chart list further down runs as it opens.
  ASSERT_TRUE(grade->Executar());
  QAbstractItemModel& m = *grade->nDBGrid()->model();
  ASSERT_GT(m.rowCount(), 2);
  const int saldo = 4;  // DATA, CODIGOACERTO, HISTORICO, VALOR, SALDO
  // The space after the number is part of the check: "Conta: 3 " is nine characters long, and a
  // heading for account 30 would not match it.
  EXPECT_EQ(m.index(0, 2).data().toString().left(9), "Conta: 3 ");
  EXPECT_EQ(m.index(0, 2).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(192, 220, 192));
  EXPECT_TRUE(m.index(0, 2).data(Qt::FontRole).value<QFont>().bold());
  // Row 1 is the previous balance, bold in its balance cell and plain in its history cell. Row 2
  // is the first ordinary entry and must not inherit the bold.
  EXPECT_TRUE(m.index(1, saldo).data(Qt::FontRole).value<QFont>().bold());
  EXPECT_FALSE(m.index(1, 2).data(Qt::FontRole).value<QFont>().bold());
  EXPECT_FALSE(m.index(2, saldo).data(Qt::FontRole).value<QFont>().bold());
  grade->nDBGrid()->resizeColumnsToContents();
  form->resize(1100, 600);
  EXPECT_TRUE(test::Fotografar(*form, "razao_contas"));
}

TEST_F(TelasSaldos, ChartListOpensFilteredDrawsSyntheticRowsRedAndExpandsOnKeys) {
  auto lista = CriarDMNovoAs<TnKuxDPListaPlanoConta>("TnKuxDPListaPlanoConta");
  lista->Param("pTipoFiltro").SetAsString("1");
  lista->Param("pTextoFiltro").SetAsString("zzz");
  std::unique_ptr<QDialog> form(TnDesktopUi::CriarForm(*lista));
  auto* grade = dynamic_cast<TnFrmPowerParamGrid*>(form.get());
  ASSERT_NE(grade, nullptr);
  // Opened this way, the list offers the button that confirms a choice and leaves out the one that
  // leads to the register.
  EXPECT_NE(botao(*form, "Confirmar"), nullptr);
  EXPECT_EQ(botao(*form, "Cadastro"), nullptr);
  form->show();
  // It runs as it opens.
  QTRY_COMPARE(grade->nDBGrid()->model()->rowCount(), 4);
  // The reference is kept through the expansion and the collapse, so both must change this same
  // model and not put another in its place.
  QAbstractItemModel& m = *grade->nDBGrid()->model();
  EXPECT_EQ(m.index(0, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
  grade->nDBGrid()->setFocus();
  grade->nDBGrid()->setCurrentIndex(m.index(0, 0));
  // Alt+Down opens the whole branch under the current row: the 4 rows gain 1.01 and its two
  // accounts, which makes 7.
  QTest::keyClick(grade->nDBGrid(), Qt::Key_Down, Qt::AltModifier);
  // 1, 1.01 and the two shared accounts under it (account 5 is office 3's), then 2, 3, 4.
  EXPECT_EQ(m.rowCount(), 7);
  // Row 2 is an account under 1.01. An invalid QVariant means that the model gives no colour, so
  // the view paints its default one.
  EXPECT_EQ(m.index(2, 2).data(Qt::ForegroundRole), QVariant());
  // The current row must still be the branch's top, because the minus key below collapses from
  // there.
  EXPECT_EQ(grade->nDBGrid()->currentIndex().row(), 0);
  form->resize(900, 500);
  EXPECT_TRUE(test::Fotografar(*form, "plano_contas"));
  // The keypad's minus undoes the expansion, and 7 rows become 4 again.
  QTest::keyClick(grade->nDBGrid(), Qt::Key_Minus, Qt::KeypadModifier);
  EXPECT_EQ(m.rowCount(), 4);
}

}  // namespace

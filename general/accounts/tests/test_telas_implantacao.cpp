// The settings, opening balances, zeroing and reconciliation screens
// offscreen: opened as the menu opens them, the opening balances' rows drawn
// by their marks, the reconciliation's buttons; a picture of each for a
// person to look at.
#include "../KuxDMCfgZeramento.h"
#include "../KuxDMKuxCfgFinanceiro.h"
#include "../KuxDPConciliarLctoCtbAnterior.h"
#include "../KuxDPImplantarSaldo.h"
#include "fixture_implantacao.h"
#include "screenshot.h"

#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TnFrmCadastro.h>
#include <platform/gui/TnFrmPowerParamTab.h>

#include <platform/decimal.h>
#include <platform/dialogs.h>
#include <platform/registry.h>

#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace platform;

namespace {

class TelasImplantacao : public ImplantacaoTeste {};

QPushButton* botao(QWidget& form, const QString& texto) {
  for (auto* b : form.findChildren<QPushButton*>())
    if (b->text() == texto) return b;
  return nullptr;
}

TEST_F(TelasImplantacao, SettingsForm) {
  auto dm = CriarDMNovoAs<TnKuxDMKuxCfgFinanceiro>("TnKuxDMKuxCfgFinanceiro");
  dm->Abrir();
  TnFrmCadastro form(*dm);
  form.resize(1000, 700);
  form.show();
  EXPECT_TRUE(test::Fotografar(form, "gerais_da_empresa"));
}

TEST_F(TelasImplantacao, OpeningBalancesGridDrawsMarkedRowsGreenAndSyntheticRowsGrey) {
  auto p = CriarDMNovoAs<TnKuxDPImplantarSaldo>("TnKuxDPImplantarSaldo");
  p->Param("pCodigoEscrit").SetAsString("1");
  std::unique_ptr<QDialog> form(TnDesktopUi::CriarForm(*p));
  auto* tab = dynamic_cast<TnFrmPowerParamTab*>(form.get());
  ASSERT_NE(tab, nullptr);
  form->show();
  // It loads as it opens.
  for (int i = 0; i < 100 && tab->nDBGrid()->model()->rowCount() == 0; ++i) QTest::qWait(50);
  QAbstractItemModel& m = *tab->nDBGrid()->model();
  // The wait above gives up after 100 turns of 50 ms, about five seconds. A load that never comes
  // therefore stops here instead of failing in the later steps.
  ASSERT_EQ(m.rowCount(), 15);
  ASSERT_TRUE(p->nClientDataSet.FindKey({3}));
  // FindKey leaves the dataset on account 3. recNo counts from 1 and the model's rows from 0,
  // hence the minus one.
  const int linha = p->nClientDataSet.recNo() - 1;
  // The key events below act on the grid's current row, so focus and position must be set before
  // them.
  tab->nDBGrid()->setFocus();
  tab->nDBGrid()->setCurrentIndex(m.index(linha, 0));
  // Enter asks the balance; C gives the credit nature.
  auto* roteiro = new ScriptedDialogs;
  // The guard takes ownership of the script; the raw pointer stays usable for adding expectations
  // while the guard lives.
  DialogsGuard guarda{std::unique_ptr<Dialogs>(roteiro)};
  roteiro->expect("Saldo inicial da conta 1.01.001", "500,00");
  QTest::keyClick(tab->nDBGrid(), Qt::Key_Return);
  QTest::keyClick(tab->nDBGrid(), Qt::Key_C);
  EXPECT_EQ(p->nClientDataSet["SaldoIncial"].asDecimal(), Decimal(500));
  // The balance stays a positive 500 and the credit nature is held apart, as -1.
  EXPECT_EQ(p->nClientDataSet["TipoMovimento"].asInteger(), -1);
  EXPECT_EQ(m.index(linha, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 0x80, 0));
  EXPECT_EQ(m.index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0xDA, 0xDA, 0xDA));
  EXPECT_TRUE(tab->btnGravar()->isEnabled());
  form->resize(1000, 600);
  EXPECT_TRUE(test::Fotografar(*form, "implantar_saldos"));
}

TEST_F(TelasImplantacao, ZeroingScreens) {
  FConexao->ExecuteDirect("delete from KUXCFGZERAMENTO");
  auto cfg = CriarDMNovoAs<TnKuxDMCfgZeramento>("TnKuxDMCfgZeramento");
  cfg->Abrir();
  {
    TnFrmCadastro form(*cfg);
    form.resize(900, 600);
    form.show();
    EXPECT_TRUE(test::Fotografar(form, "configuracao_zeramento"));
  }
  for (const char* classe : {"TnKuxDPZeramentoSaldo", "TnKuxDPCancelarZeramentoSaldo", "TnKuxDPZeramentoSaldoGer",
                             "TnKuxDPCancelarZeramentoSaldoGer"}) {
    auto p = CriarDMNovo(classe);
    std::unique_ptr<QDialog> form(TnDesktopUi::CriarForm(*p));
    ASSERT_NE(form, nullptr) << classe;
    form->show();
    // The picture's name is the class name without its first five letters, in lower case:
    // "TnKuxDPZeramentoSaldo" gives "dpzeramentosaldo".
    EXPECT_TRUE(test::Fotografar(*form, QString(classe).mid(5).toLower())) << classe;
  }
}

TEST_F(TelasImplantacao, ReconciliationGridWithItsButtons) {
  lancar(1, QDate(2026, 11, 5), 3, 1, "10", 2, 1, "NF 1");
  lancar(3, QDate(2026, 11, 6), 5, -1, "20", 2, 2);
  // Both entries get the same value here, and both fall before the 30/11/2026 limit set below, so
  // the list is expected to show two rows.
  FConexao->ExecuteDirect("update KUXCAIXA set LCTOCONCICAIXA = 0");
  auto p = CriarDMNovoAs<TnKuxDPConciliarLctoCtbAnterior>("TnKuxDPConciliarLctoCtbAnterior");
  p->Param("pDataConciliacao").SetAsString("30/11/2026");
  std::unique_ptr<QDialog> form(TnDesktopUi::CriarForm(*p));
  auto* tab = dynamic_cast<TnFrmPowerParamTab*>(form.get());
  ASSERT_NE(tab, nullptr);
  ASSERT_NE(botao(*form, "Selecionar"), nullptr);
  ASSERT_NE(botao(*form, "Selecionar Todos"), nullptr);
  form->show();
  // Unlike the opening balances, this list is run explicitly before its rows are counted.
  ASSERT_TRUE(tab->Executar());
  ASSERT_EQ(tab->nDBGrid()->model()->rowCount(), 2);
  // One click marks a single row, which is also what enables the save button checked below.
  botao(*form, "Selecionar")->click();
  EXPECT_EQ(p->QuantidadeMarcada(), 1);
  EXPECT_TRUE(tab->btnGravar()->isEnabled());
  form->resize(1100, 500);
  EXPECT_TRUE(test::Fotografar(*form, "conciliar_lancamentos_anteriores"));
  // Saving takes the marked entry off the list: two rows less the one marked leave one.
  tab->btnGravar()->click();
  EXPECT_EQ(tab->nDBGrid()->model()->rowCount(), 1);
}

}  // namespace

// The negotiation page, its two dialogs and a settled-title view on the
// screen, offscreen: the page's grids, totals and button states after two
// titles were recalculated and planned; a picture of each to look at.
#include "../KuxDPNegociacaoDetalhamento.h"
#include "../KuxDPNegociacaoTitulo.h"
#include "../KuxDPTransacaoTituloIntegracao.h"
#include "../../transactions/KuxDPAreaTrabalho.h"
#include "../../transactions/forms/KuxFPAreaTrabalho.h"
#include "fixture_negociacao.h"
#include "screenshot.h"

#include <platform/finance_model.h>
#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TnFrmMsgTree.h>
#include <platform/gui/TnFrmPowerParamTab.h>
#include <platform/session.h>
#include <platform/settings.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace platform;

namespace {

// Looks through all nested push buttons for an exact caption, accents included, and gives nullptr
// when none has it. The callers use the result unchecked, so a caption changed on the form must be
// changed here too. Tool buttons are another class and are not found.
QPushButton* botao(QWidget& w, const QString& texto) {
  for (QPushButton* b : w.findChildren<QPushButton*>())
    if (b->text() == texto) return b;
  return nullptr;
}

// Walks the page through one whole negotiation: run, recalculate two titles, plan, save. The
// states checked along the way belong to the step just done, so the order of the blocks matters.
TEST_F(Negociacao, PaginaMostraOrigensDestinosTotaisEBotoes) {
  auto p = abrir("5");
  // Declared after the page, so it is destroyed first, while the page it shows still exists.
  std::unique_ptr<QDialog> form(TnDesktopUi::CriarForm(*p));
  ASSERT_NE(form, nullptr);
  auto* tab = dynamic_cast<TnFrmPowerParamTab*>(form.get());
  ASSERT_NE(tab, nullptr);
  // Shown before the process runs, so what the grids and buttons display later must have reached
  // an already open form.
  form->show();
  ASSERT_EQ(ProcessRunner().run(*p).status, RunResult::Status::Concluido);
  // Each recalculation is preceded by a move to its title; the two titles treated here are the two
  // green rows counted further down.
  ASSERT_TRUE(irPara(*p, "12  2/5"));
  ASSERT_TRUE(p->RecalcularOrigem(D("20"), D("2"), D("10")));
  ASSERT_TRUE(irPara(*p, "33"));
  ASSERT_TRUE(p->RecalcularOrigem(D("0"), D("1"), D("0")));
  tab->nPageControl()->setCurrentIndex(p->PaginaGrade());
  // Lets the event loop run, so that queued updates reach the widgets before they are read.
  QTest::qWait(20);
  // Checked between recalculating and planning: there is something to negotiate, but nothing yet
  // to delete.
  EXPECT_TRUE(botao(*form, "Negociar")->isEnabled());
  EXPECT_FALSE(botao(*form, "Excluir Negociação")->isEnabled());
  EXPECT_EQ(form->findChild<QLabel*>("lblPessoaOrigem")->text(), QStringLiteral("5  Cliente 5"));
  ASSERT_TRUE(p->Planejar({{"pCodigoConta", "10"}, {"pDataVencto", "10/01/2027"}, {"pParcela", "3"}}));
  QTest::qWait(20);
  // The edits are compared with the page's own total texts, which tests that the form follows the
  // page and not the amounts themselves.
  EXPECT_EQ(form->findChild<QLineEdit*>("EdtTotalOrigem")->text(), p->TotalOrigem());
  EXPECT_EQ(form->findChild<QLineEdit*>("EdtTotalDestino")->text(), p->TotalDestino());
  // Three rows because the plan was asked for with pParcela 3.
  EXPECT_EQ(form->findChild<QTableView*>("DbgDestino")->model()->rowCount(), 3);
  EXPECT_FALSE(botao(*form, "Detalhamento")->isEnabled());
  EXPECT_TRUE(tab->btnGravar()->isEnabled());
  // Selected rows are drawn green.
  QAbstractItemModel* m = tab->nDBGrid()->model();
  // Counts the rows whose first cell has a foreground colour of its own; rows without one return
  // an invalid variant. Which colour it is goes unchecked.
  int verdes = 0;
  for (int r = 0; r < m->rowCount(); ++r)
    if (m->data(m->index(r, 0), Qt::ForegroundRole).isValid()) ++verdes;
  EXPECT_EQ(verdes, 2);
  form->resize(1280, 900);
  QTest::qWait(20);
  EXPECT_TRUE(test::Fotografar(*form, "negociacao_lancamentos"));
  // Saved from the button: the entity's answer shows beside the page, and the page empties.
  tab->btnGravar()->click();
  QTest::qWait(20);
  EXPECT_NE(form->findChild<TnFrmMsgTree*>(), nullptr);
  EXPECT_EQ(p->CdsOrigem().recordCount(), 0);
  // Comparing with a one-element list checks two things at once: a single transaction was
  // recorded, and its kind is 2.
  EXPECT_EQ(linhas("select TIPOACERTO from KUXACERTO"), QStringList{"2"});
}

// Both dialogs take their input from the shared negotiation object, so it is filled before either
// of them is created and loaded. The Carregar calls have no arguments to pass it by.
TEST_F(Negociacao, DialogosDoTituloEDoPlano) {
  kux::TnNegociacao& n = kux::TnNegociacao::GetInstance();
  n.CodigoEscrit = 1;
  n.DataAcerto = dia(10, 12, 2026);
  n.CODIGOPESSOAFIN = 5;
  n.TituloAtual.CodigoEscrit = 1;
  n.TituloAtual.CODIGOPESSOAFIN = 5;
  n.TituloAtual.CodigoConta = 10;
  n.TituloAtual.ValorNominal = D("1000.00");
  n.TituloAtual.ValorTotal = D("1000.00");
  n.TituloAtual.DataVencto = dia(10, 11, 2026);
  auto titulo = CriarDMNovoAs<TnKuxDPNegociacaoTitulo>(QStringLiteral("TnKuxDPNegociacaoTitulo"));
  titulo->CarregarTitulo();
  // Parameters are set as text with a decimal comma, as typed on a form, while D() takes a decimal
  // point.
  titulo->Param("pMulta").SetAsString("20,00");
  titulo->Param("pTaxaJuro").SetAsString("2");
  titulo->Param("pDesconto").SetAsString("10,00");
  ASSERT_EQ(ProcessRunner().run(*titulo).status, RunResult::Status::Concluido);
  // The reverse order of the page test: the process has already concluded when its form is
  // created, so the form must pick up finished values.
  std::unique_ptr<QDialog> f1(TnDesktopUi::CriarForm(*titulo));
  ASSERT_NE(f1, nullptr);
  f1->resize(900, 450);
  f1->show();
  QTest::qWait(20);
  EXPECT_TRUE(test::Fotografar(*f1, "negociacao_titulo"));

  // A copy, so the HashCode given to the entry leaves TituloAtual as it is.
  kux::TnNegociacaoTitulos t = n.TituloAtual;
  t.HashCode = 1;
  n.AddEntrada(t);
  auto plano = CriarDMNovoAs<TnKuxDPNegociacaoDetalhamento>(QStringLiteral("TnKuxDPNegociacaoDetalhamento"));
  plano->CarregarNegociacao();
  for (const auto& [a, v] : {std::pair{"pCodigoConta", "10"}, std::pair{"pDataVencto", "10/01/2027"},
                             std::pair{"pParcela", "3"}, std::pair{"pTaxaJuro", "1"}, std::pair{"pTarifa", "2,50"}})
    plano->Param(QString::fromLatin1(a)).SetAsString(QString::fromLatin1(v));
  ASSERT_EQ(ProcessRunner().run(*plano).status, RunResult::Status::Concluido);
  // A fixed figure for exactly this title and these plan parameters; changing the value, dates,
  // rate, fee or number of instalments means working it out again.
  EXPECT_EQ(plano->Param("pDiferenca").GetAsDecimal(), D("28.45"));
  std::unique_ptr<QDialog> f2(TnDesktopUi::CriarForm(*plano));
  ASSERT_NE(f2, nullptr);
  f2->resize(1000, 800);
  f2->show();
  QTest::qWait(20);
  EXPECT_TRUE(test::Fotografar(*f2, "negociacao_plano"));
}

TEST_F(Negociacao, VistaDosTitulosDeVenda) {
  // Link rows go first, then write-offs, instalments and the header, so no row is removed while
  // others still refer to it.
  for (const char* t :
       {"KUXACERTOCXVCRPARC", "VENDAPARCELARECEBERBAIXA", "VENDAPARCELARECEBER", "VENDAPARCELARECEBERCAB"})
    exec(QStringLiteral("delete from %1").arg(QLatin1String(t)).toUtf8().constData());
  exec(
      "insert into KUXACERTO (CODIGOESCRIT, CODIGOACERTO, DATAACERTO, TIPOACERTO, FINALIDADEACERTO,"
      " DATAHORAALTERACAO) values (1, 60, '2026-12-10', 6, 1, current_timestamp)");
  exec("insert into VENDAPARCELARECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (1, 40, 5)");
  exec("insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SITUACAO) values (1, 40, 1, 3)");
  // Without a column list the values follow the table's column order, so a column added to the
  // table breaks this insert.
  exec("insert into VENDAPARCELARECEBERBAIXA values (1, 40, 1, 1, '2026-12-10', 100, 2, 1, 5, 3)");
  exec(
      "insert into KUXACERTOCXVCRPARC (CODIGOESCRIT, CODIGOACERTO, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA)"
      " values (1, 60, 40, 1, 1)");
  // The view's parameters are not set in this test. The office and transaction 60 are put into the
  // shared transaction before the view is created.
  kux::TTransacao& tr = kux::TTransacao::GetInstance();
  tr.CodigoEscrit = 1;
  tr.CodigoTransacao = 60;
  auto v = CriarDMNovoAs<TnKuxDPTransacaoTituloVenda>(QStringLiteral("TnKuxDPTransacaoTituloVenda"));
  std::unique_ptr<QDialog> form(TnDesktopUi::CriarForm(*v));
  ASSERT_NE(form, nullptr);
  form->resize(1000, 500);
  form->show();
  ASSERT_EQ(ProcessRunner().run(*v).status, RunResult::Status::Concluido);
  QTest::qWait(20);
  EXPECT_EQ(v->nClientDataSet.recordCount(), 1);
  EXPECT_TRUE(test::Fotografar(*form, "negociacao_vista_venda"));
  // The shared transaction outlives the test, so it is dropped here, and the rows inserted above
  // are removed, links before the transaction.
  kux::TTransacao::Destruir();
  exec("delete from KUXACERTOCXVCRPARC");
  exec("delete from KUXACERTO");
}

// The work area's negotiation button opens the page in a tab of the desk.
TEST_F(Negociacao, AreaDeTrabalhoAbreAPaginaDaNegociacao) {
  Settings::current().setValue(QStringLiteral("produto"), 1);
  test::EntrarComoAdministrador();
  // The selection is a singleton that may already have the field from earlier use: it is added
  // only when absent, and setValue then covers both cases.
  if (!TnSelecao::GetInstance().nSelecao.has("CODIGOESCRIT"))
    TnSelecao::GetInstance().nSelecao.add("CODIGOESCRIT", QMetaType(QMetaType::Int), 1);
  TnSelecao::GetInstance().nSelecao.setValue("CODIGOESCRIT", 1);
  {
    // The inner block destroys the form and the work area before the logout and the removal of the
    // setting below.
    auto area = CriarDMNovoAs<TnKuxDPAreaTrabalho>("TnKuxDPAreaTrabalho");
    std::unique_ptr<QDialog> form(TnDesktopUi::CriarForm(*area));
    auto* mesa = dynamic_cast<TnKuxFPAreaTrabalho*>(form.get());
    ASSERT_NE(mesa, nullptr);
    form->resize(1280, 1000);
    form->show();
    mesa->Botao("btnExNegociacao")->click();
    QTest::qWait(20);
    ASSERT_EQ(mesa->pgAreaTrabalho()->count(), 1);
    // The page is looked up by object name inside the tab, which proves that it was embedded there
    // and not opened as a window of its own.
    auto* pagina = mesa->pgAreaTrabalho()->widget(0)->findChild<TnFrmPowerParamTab*>("TnFrmKuxDPNegociacao");
    ASSERT_NE(pagina, nullptr);
    // Taken by reference and not owned here, unlike the modules made with CriarDMNovoAs.
    auto& p = CriarDMAs<TnKuxDPNegociacao>("TnKuxDPNegociacao", "DPAreaTrabalho");
    p.Param("pDataOper").SetAsString("10/12/2026");
    p.Param("pCodigoPessoaFin").SetAsString("5");
    ASSERT_EQ(ProcessRunner().run(p).status, RunResult::Status::Concluido);
    // The test never sets this parameter on the page; the value matches the office put into the
    // selection above.
    EXPECT_EQ(p.Param("pCodigoEscrit").GetAsInteger(), 1);
    EXPECT_EQ(p.CdsOrigem().recordCount(), 5);
    QTest::qWait(20);
    EXPECT_TRUE(test::Fotografar(*form, "negociacao_area_trabalho"));
  }
  Session::current().logout();
  Settings::current().remove(QStringLiteral("produto"));
}

}  // namespace

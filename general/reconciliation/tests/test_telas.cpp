// The reconciliation page, the rule registers and the dialogs on the screen,
// offscreen: the load, a selection in green with its total, a manual link
// through the form's keys, and a picture of each.
#include "../KuxDPConciliacaoBancaria.h"
#include "../KuxDPBuscarDadosCadastraisExtrato.h"
#include "../KuxDialogosConciliacao.h"
#include "../KuxRegrasConciliacao.h"
#include "../forms/KuxFrmConciliacaoBancaria.h"
#include "fixture_conciliacao.h"
#include "screenshot.h"

#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TnFrmPowerParamGrid.h>
#include <platform/gui/TnParamControle.h>
#include <platform/registry.h>
#include <platform/ui_service.h>

#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace platform;

namespace {

class Telas : public ConciliacaoTeste {
 protected:
  // The desktop interface is installed after the base set-up and replaces whatever service was in
  // place, since the forms below are created through it.
  void SetUp() override {
    ConciliacaoTeste::SetUp();
    UiService::install(std::make_unique<TnDesktopUi>());
  }
  // Taken out in the reverse order, before the fixture's own resources go, so that no later test
  // finds this interface still installed.
  void TearDown() override {
    UiService::install(nullptr);
    ConciliacaoTeste::TearDown();
  }
};

TEST_F(Telas, PaginaDeConciliacao) {
  // Declared before the page that is given a reference to it, so it is destroyed after the page.
  // The form comes last and goes first for the same reason.
  kux::TnConciliacaoBancaria motor(*FConexao);
  auto p = CriarDMNovoAs<TnKuxDPConciliacaoBancaria>(QStringLiteral("TnKuxDPConciliacaoBancaria"));
  p->SetMotor(motor);
  p->Param("pCodigoEscrit").SetAsString("1");
  p->Param("pCodigoPessoaFin").SetAsString("7");
  p->Param("pContaBco").SetAsString("1");
  p->Param("pTipoArquivo").SetAsString("2");
  p->Param("pCaminhoArq").SetAsString(FArquivo);
  std::unique_ptr<QDialog> form(TnDesktopUi::CriarForm(*p));
  // CriarForm returns a general dialog; the cast proves that the page gets its own form class and
  // gives access to the grids. The object stays owned by form.
  auto* tela = dynamic_cast<TnKuxFrmConciliacaoBancaria*>(form.get());
  ASSERT_NE(tela, nullptr);
  form->show();
  ASSERT_TRUE(tela->Executar());
  tela->nPageControl()->setCurrentIndex(p->PaginaGrade());
  // Starting point for the counts at the end: 4 links, 3 open cash entries and 2 open statement
  // lines.
  EXPECT_EQ(tela->GridCaixaExtrato()->model()->rowCount(), 4);
  EXPECT_EQ(tela->GridCaixa()->model()->rowCount(), 3);
  EXPECT_EQ(tela->GridExtrato()->model()->rowCount(), 2);
  // Enter on entry 3 (100,00, credit) and on the line "PAGTO" (100,00, debit): green, then linked by F6.
  tela->GridCaixa()->setFocus();
  // The key acts on the current row, so focus and current index are set before Return is sent.
  tela->GridCaixa()->setCurrentIndex(tela->GridCaixa()->model()->index(0, 1));
  QTest::keyClick(tela->GridCaixa(), Qt::Key_Return);
  const QModelIndex primeira = tela->GridCaixa()->model()->index(0, 1);
  // The green is read from the model's foreground role, so the check doesn't depend on painting.
  EXPECT_EQ(tela->GridCaixa()->model()->data(primeira, Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 128, 0));
  tela->GridExtrato()->setFocus();
  tela->GridExtrato()->setCurrentIndex(tela->GridExtrato()->model()->index(0, 1));
  QTest::keyClick(tela->GridExtrato(), Qt::Key_Return);
  // Taken before the link is made, while both rows are still selected.
  EXPECT_TRUE(test::Fotografar(*form, "conciliacao_bancaria"));
  QToolButton* adicionar = nullptr;
  // The button is looked up by its visible text, so a changed caption makes the ASSERT below fail.
  for (QToolButton* b : form->findChildren<QToolButton*>())
    if (b->text() == QStringLiteral("Adicionar Caixa/Extrato")) adicionar = b;
  ASSERT_TRUE(adicionar && adicionar->isEnabled());
  // A click on a disabled button does nothing in Qt, which is why isEnabled is asserted first.
  adicionar->click();
  // The two selected rows became one link: links go from 4 to 5 and open cash entries from 3 to 2.
  EXPECT_EQ(tela->GridCaixaExtrato()->model()->rowCount(), 5);
  EXPECT_EQ(tela->GridCaixa()->model()->rowCount(), 2);
}

// Executar without a bank says so at the Banco field, and loads nothing: left
// empty, by the required field's rule; a bank of 0, by the run's own check.
TEST_F(Telas, ExecutarSemBancoPedeOBanco) {
  // The first element spells out std::pair so that the list's element type can be deduced; the
  // second is then converted to it.
  for (auto [banco, mensagem] : {std::pair{"", "Informe Banco."}, {"0", "Informe o Banco."}}) {
    SCOPED_TRACE(banco);
    kux::TnConciliacaoBancaria motor(*FConexao);
    auto p = CriarDMNovoAs<TnKuxDPConciliacaoBancaria>(QStringLiteral("TnKuxDPConciliacaoBancaria"));
    p->SetMotor(motor);
    p->Param("pCodigoEscrit").SetAsString("1");
    p->Param("pCodigoPessoaFin").SetAsString(banco);
    p->Param("pContaBco").SetAsString("1");
    p->Param("pTipoArquivo").SetAsString("2");
    p->Param("pCaminhoArq").SetAsString(FArquivo);
    std::unique_ptr<QDialog> form(TnDesktopUi::CriarForm(*p));
    auto* tela = dynamic_cast<TnKuxFrmConciliacaoBancaria*>(form.get());
    ASSERT_NE(tela, nullptr);
    // The form must be shown, because isVisible on the error label below is true only if its
    // parents are visible too.
    form->show();
    EXPECT_FALSE(tela->Executar());
    TnParamControle* campo = tela->EdFindFieldControl(QStringLiteral("pCodigoPessoaFin"));
    ASSERT_NE(campo, nullptr);
    EXPECT_TRUE(campo->lblErro()->isVisible());
    EXPECT_EQ(campo->lblErro()->text(), QString::fromUtf8(mensagem));
    // The refusal comes before the file is loaded, so the dataset of links is still empty.
    EXPECT_EQ(p->CdsCaixaExtrato().recordCount(), 0);
  }
}

TEST_F(Telas, RegistrosEDialogos) {
  auto regra = CriarDMNovoAs<TnKuxDMKUXCBCOMPLEMENTO>(QStringLiteral("TnKuxDMKUXCBCOMPLEMENTO"));
  std::unique_ptr<QDialog> f1(TnDesktopUi::CriarForm(*regra));
  ASSERT_TRUE(f1);
  f1->show();
  EXPECT_TRUE(test::Fotografar(*f1, "conciliacao_ligacoes"));
  auto descr = CriarDMNovoAs<TnKuxDMKUXCBEXTRATO>(QStringLiteral("TnKuxDMKUXCBEXTRATO"));
  std::unique_ptr<QDialog> f2(TnDesktopUi::CriarForm(*descr));
  ASSERT_TRUE(f2);
  f2->show();
  EXPECT_TRUE(test::Fotografar(*f2, "conciliacao_descricoes"));
  auto parcial = CriarDMNovoAs<TnKuxDPConciliacaoBancariaParcial>(QStringLiteral("TnKuxDPConciliacaoBancariaParcial"));
  // The three amounts agree: 100,00 less 40,00 already reconciled leaves 60,00. AtualizarSaldo
  // runs before the form is created, so the picture shows the balance for these values.
  parcial->Param("pValorCaixa").SetAsString("100,00");
  parcial->Param("pValorConciliado").SetAsString("40,00");
  parcial->Param("pValorConciliar").SetAsString("60,00");
  parcial->AtualizarSaldo();
  std::unique_ptr<QDialog> f3(TnDesktopUi::CriarForm(*parcial));
  ASSERT_TRUE(f3);
  f3->resize(500, 350);
  f3->show();
  EXPECT_TRUE(test::Fotografar(*f3, "conciliacao_parcial"));
  // The statement line is built in memory, without the database. Its value is parsed with a
  // decimal point, while the parameters above take the comma.
  auto linha = std::make_shared<kux::TnExtrato>();
  linha->DataExtrato = QDate(2026, 12, 3);
  linha->TipoMovCaixa = 1;
  linha->ValorExtrato = Decimal::fromString("89.90");
  linha->HistoricoExtrato = "TARIFA BANCARIA";
  // The group holds one statement line and no cash entry, which is enough for the detail page.
  auto grupo = std::make_shared<kux::TnCaixaExtrato>();
  grupo->AddExtrato(linha);
  auto detalhe = CriarDMNovoAs<TnKuxDPConciliacaoBancariaDetalhe>(QStringLiteral("TnKuxDPConciliacaoBancariaDetalhe"));
  // The group is handed over before the form is created, so the window opens with its data.
  detalhe->DeterminarExtrato(grupo);
  std::unique_ptr<QDialog> f4(TnDesktopUi::CriarForm(*detalhe));
  ASSERT_TRUE(f4);
  f4->resize(800, 500);
  f4->show();
  EXPECT_TRUE(test::Fotografar(*f4, "conciliacao_detalhe"));
  kux::TnConciliacaoBancaria motor(*FConexao);
  auto busca =
      CriarDMNovoAs<TnKuxDPBuscarDadosCadastraisExtrato>(QStringLiteral("TnKuxDPBuscarDadosCadastraisExtrato"));
  // This page too needs the engine and its parameters before Executar; the engine is declared
  // first and outlives it.
  busca->SetMotor(motor);
  busca->Param("pTipoArquivo").SetAsString("2");
  busca->Param("pCaminhoArq").SetAsString(FArquivo);
  std::unique_ptr<QDialog> f5(TnDesktopUi::CriarForm(*busca));
  ASSERT_TRUE(f5);
  f5->resize(800, 500);
  f5->show();
  // The cast to the grid form is needed to start the run from the window, as the user would; a
  // null result ends the test before the count.
  auto* grade = dynamic_cast<TnFrmPowerParamGrid*>(f5.get());
  ASSERT_TRUE(grade && grade->Executar());
  EXPECT_EQ(busca->nClientDataSet.recordCount(), 6);
  EXPECT_TRUE(test::Fotografar(*f5, "conciliacao_buscar_descricoes"));
}

}  // namespace

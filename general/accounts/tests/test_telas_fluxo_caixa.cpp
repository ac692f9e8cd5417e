// The cash-flow forecast on the screen, offscreen: its lines in the master
// grid and the detail panel following the current line; a picture of it.
#include "../../../platform/finance/tests/fixture_modelo.h"
#include "../forms/KuxFrmConsultaFluxoCaixa.h"
#include "KuxDPConsultaFluxoCaixa.h"
#include "screenshot.h"

#include <platform/gui/TnDesktopUi.h>
#include <platform/registry.h>

#include <QTableView>
#include <QTest>

using namespace platform;

namespace {

class TelaFluxoCaixa : public ModeloTeste {};

// Drives the form with fixed figures and moves the master grid's current line to see the detail
// panel change its rows and columns.
TEST_F(TelaFluxoCaixa, MestreEDetalheDaLinha) {
  auto p = CriarDMNovoAs<TnKuxDPConsultaFluxoCaixa>(QStringLiteral("TnKuxDPConsultaFluxoCaixa"));
  const QDate dia(2027, 1, 10);
  // The loader ignores the parameters it is given and returns the same figures every time, so the
  // counts below don't depend on stored data.
  p->SetCarregador([dia](const kux::TnParametrosFluxo&) {
    TnKuxDPConsultaFluxoCaixa::Carga c;
    c.contas = {{4, "Banco Conta Movimento", Decimal(-200), Decimal(1000)}, {3, "Caixa", Decimal(150), Decimal(0)}};
    // Matches the two accounts above: -200 + 150 = -50.
    c.saldoAnterior = Decimal(-50);
    // Two items fall on 10/01 and one on 15/01.
    c.itens = {{dia, "Cliente Alfa - Parcela 1/2", Decimal(400), {}, {}, {}},
               {dia, "Imobiliária Centro - Parcela 1/3", {}, {}, Decimal(1500), {}},
               {dia.addDays(5), "Internet", {}, {}, {}, Decimal::fromString("199.90")}};
    return c;
  });
  p->Param("pDataInicial").SetAsString("01/01/2027");
  p->Param("pDataFinal").SetAsString("31/01/2027");
  p->Param("pOrigemLctoCaixaCh").SetAsString("1-9");
  p->Param("pCodigoEscrit").SetAsString("1");
  std::unique_ptr<QDialog> form(TnDesktopUi::CriarForm(*p));
  auto* fluxo = dynamic_cast<TnFrmConsultaFluxoCaixa*>(form.get());
  ASSERT_NE(fluxo, nullptr);
  form->show();
  ASSERT_TRUE(fluxo->Executar());
  fluxo->nPageControl()->setCurrentIndex(p->PaginaGrade());
  QTableView* mestre = fluxo->nDBGrid();
  ASSERT_EQ(mestre->model()->rowCount(), 5);
  mestre->setFocus();
  mestre->setCurrentIndex(mestre->model()->index(3, 1));
  QTableView* det = fluxo->nDBGridEhDet();
  EXPECT_EQ(det->model()->rowCount(), 2);
  const auto visivel = [det](const char* campo) {
    auto* m = det->model();
    for (int c = 0; c < m->columnCount(); ++c)
      if (m->headerData(c, Qt::Horizontal).toString() == QString::fromUtf8(campo)) return !det->isColumnHidden(c);
    return false;
  };
  EXPECT_TRUE(visivel("Valor Pagar R$"));
  EXPECT_FALSE(visivel("Limite R$"));
  EXPECT_TRUE(test::Fotografar(*form, "fluxo_caixa_previsto"));
  mestre->setCurrentIndex(mestre->model()->index(0, 1));
  EXPECT_EQ(det->model()->rowCount(), 1);
  EXPECT_TRUE(visivel("Limite R$"));
}

}  // namespace

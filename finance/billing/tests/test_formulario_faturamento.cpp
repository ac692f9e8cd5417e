// The billing run's parameter form, driven headless as the form drives it.
#include "faturamento_fixture.h"

#include <platform/dialogs.h>
#include <platform/messages.h>
#include <platform/registry.h>

using namespace platform;

namespace {

// Creates the billing process without a window, changes its parameters and checks what their rules
// do to the others. SetTextoControle is used where a change has to set off its rule at once, and
// DoExit where the rule belongs to leaving the field. A question to the user is answered by a
// HeadlessDialogs with the reply prepared, which has to be in place before the step that asks.
// TearDown empties the active office and removes the series B invoices, since both would affect
// later forms.
class FormularioFaturamento : public zuli::test::Faturamento {
 protected:
  void TearDown() override {
    nDMDBXDataModel().set("gCodigoEscrit", "");
    if (TabelaExiste(*FConexao, "SERVICONOTA")) FConexao->ExecuteDirect("delete from SERVICONOTA where SERIENS = 'B'");
    Faturamento::TearDown();
  }
  static DMPtr<TZuliDPGerarNotaFiscal> abrir() {
    return CriarDMNovoAs<TZuliDPGerarNotaFiscal>("TZuliDPGerarNotaFiscal");
  }
};

TEST_F(FormularioFaturamento, OpensOnTheActiveOfficeWithoutSeriesAndNumber) {
  nDMDBXDataModel().set("gCodigoEscrit", "1");
  auto dp = abrir();
  EXPECT_EQ(dp->Param("pCodigoEscrit").GetAsString(), "1");
  EXPECT_TRUE(dp->Param("pSerie").isEmpty());
  EXPECT_TRUE(dp->Param("pNumeroInicialNota").isEmpty());
  EXPECT_EQ(dp->Param("pSerie").validChars().size(), 52);
  EXPECT_EQ(dp->Param("pObservacao").maxLength(), 300);
}

TEST_F(FormularioFaturamento, SeriesProposesTheNextFreeNumber) {
  // Invoice 41 makes 42 the next number of series B, while series A has no invoice and starts at
  // 1.
  nota("B", 41, QDate(2024, 3, 1));
  auto dp = abrir();
  dp->Param("pCodigoEscrit").SetTextoControle("1");
  dp->Param("pSerie").SetTextoControle("A");
  EXPECT_EQ(dp->Param("pNumeroInicialNota").GetAsString(), "1");
  // A number of the user's own, to tell whether choosing a series again overwrites it. Case does
  // not make "a" a new series, so 7 stays; the real change to B replaces it with 42.
  dp->Param("pNumeroInicialNota").SetAsString("7");
  dp->Param("pSerie").SetTextoControle("a");  // the same series
  EXPECT_EQ(dp->Param("pNumeroInicialNota").GetAsString(), "7");
  dp->Param("pSerie").SetTextoControle("B");
  EXPECT_EQ(dp->Param("pNumeroInicialNota").GetAsString(), "42");

  // A typed number above the next one stays unless the user says no.
  for (const auto& [resposta, esperado] : {std::pair{"Sim", "50"}, std::pair{"Não", "42"}}) {
    // The prepared reply holds only for this turn of the loop. "Sim" keeps the 50, "Não" falls
    // back to the proposed 42.
    DialogsGuard d(std::make_unique<HeadlessDialogs>(QStringList{resposta}));
    dp->Param("pNumeroInicialNota").SetAsString("50");
    dp->Param("pNumeroInicialNota").DoExit();
    EXPECT_EQ(dp->Param("pNumeroInicialNota").GetAsString(), esperado) << resposta;
  }
}

TEST_F(FormularioFaturamento, PaymentFormEnablesWhatItNeeds) {
  auto dp = abrir();
  TnpqPowerParam& p = dp->npqPowerParam;
  p.Param("pFormaPgto").SetTextoControle("2");
  EXPECT_TRUE(p.Param("pDataVcto").required());  // single due date still empty
  EXPECT_TRUE(p.Param("pDesconsidDataVcto").required());
  EXPECT_FALSE(p.Param("pCodigoCaixaConta").enabled());
  EXPECT_FALSE(p.Param("pObservacaoCaixa").enabled());
  // Filled on purpose: choosing "0" below must both empty the due date and stop requiring it.
  p.Param("pDataVcto").SetAsString("10/04/2024");
  p.Param("pDesconsidDataVcto").SetTextoControle("0");
  EXPECT_FALSE(p.Param("pDataVcto").required());
  EXPECT_TRUE(p.Param("pDataVcto").isEmpty());

  // Filled again, to show that changing the payment form also drops a date that no longer applies.
  p.Param("pDataVcto").SetAsString("10/04/2024");
  p.Param("pFormaPgto").SetTextoControle("1");
  EXPECT_TRUE(p.Param("pDataVcto").isEmpty());
  EXPECT_TRUE(p.Param("pCodigoCaixaConta").required());
  EXPECT_TRUE(p.Param("pCodigoCaixaPlano").required());
  EXPECT_FALSE(p.Param("pDesconsidDataVcto").enabled());

  // Without variable services the movement period has no use, so its start is emptied as well as
  // disabled.
  p.Param("pGerarValoresServicoVariavel").SetTextoControle("0");
  EXPECT_FALSE(p.Param("pDataInicial").enabled());
  EXPECT_TRUE(p.Param("pDataInicial").isEmpty());
  p.Param("pHonorarioBalanco").SetTextoControle("1");
  EXPECT_TRUE(p.Param("pHBCodigoServicoEscrit").required());
  EXPECT_TRUE(p.Param("pPorcentagem").required());
}

TEST_F(FormularioFaturamento, DatesFillThePeriodTextAndTheMonthEnd) {
  auto dp = abrir();
  dp->Param("pDataBase").SetAsString("15/03/2024");
  dp->Param("pDataBase").DoExit();
  EXPECT_EQ(dp->Param("pPeriodoBase").GetAsString(), "Março/2024");
  EXPECT_EQ(dp->Param("pDataEmissao").GetAsString(), "15/03/2024");
  // An empty base date is allowed and clears the period text and emission date that came from it.
  dp->Param("pDataBase").SetAsString("");
  dp->Param("pDataBase").DoExit();
  EXPECT_TRUE(dp->Param("pPeriodoBase").isEmpty());
  EXPECT_TRUE(dp->Param("pDataEmissao").isEmpty());

  dp->Param("pDataInicial").SetAsString("10/02/2024");
  dp->Param("pDataInicial").DoExit();
  // The end is the last day of the month of the start, leap years included: 10/02/2024 gives
  // 29/02/2024.
  EXPECT_EQ(dp->Param("pDataFinal").GetAsString(), "29/02/2024");
  dp->Param("pDataInicial").SetAsString("");
  // Unlike the base date, the start of the period may not be left empty, so leaving the field
  // raises an error.
  EXPECT_THROW(dp->Param("pDataInicial").DoExit(), EnParam);
  // A month outside the year gives an empty name instead of an error.
  EXPECT_EQ(TZuliDPGerarNotaFiscal::PegarNomeMes(13), "");
}

TEST_F(FormularioFaturamento, TheObservationButtonAppendsAToken) {
  auto dp = abrir();
  dp->Param("pObservacaoCaixa").SetAsString("NF ");
  // The reply is the full caption of the choice, but only its bracketed token is added, after the
  // text already there.
  DialogsGuard d(std::make_unique<HeadlessDialogs>(QStringList{"Série Nota Fiscal [SERIENS]"}));
  dp->Param("pObservacaoCaixa").ClicarBotao();
  EXPECT_EQ(dp->Param("pObservacaoCaixa").GetAsString(), "NF [SERIENS]");
}

}  // namespace

// The service text of a note, its discriminated items with their share of the
// deductions, the totals and the value texts.
#include <platform/db.h>

#include <QLocale>

#include "rps_fixture.h"

using namespace platform;
using zuli::rps::ContextoRps;

namespace {

// Fixture for the text functions, which work on a loaded ContextoRps and not on a generator. Tests
// insert notes, call carregar to fill a context, and compare the text or items returned.
class TextosRps : public zuli::test::BaseRps {
 protected:
  // Undoes the fixed description that one test stores for office 1. Left in place, it would
  // replace the service lines in later tests.
  void TearDown() override {
    FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET DESCRPADRAOSERVICOS = NULL WHERE CODIGOESCRIT = 1");
    BaseRps::TearDown();
  }
  // The note's sources as a generator loads them before its text.
  ContextoRps& carregar(int numero, const char* observacao = "Obs digitada", int sistema = 0) {
    // Each call replaces the context, so a reference returned earlier is no longer valid. The
    // error flag starts afresh with it, but FArvore is shared and keeps its messages until a test
    // clears it.
    FCtx = std::make_unique<ContextoRps>();
    FCtx->FMsgTree = &FArvore;
    FCtx->FParCodigoEscrit = 1;
    FCtx->FParSerieNF = "A";
    FCtx->FParObservacao = QString::fromUtf8(observacao);
    FCtx->FSistemaNFSe = sistema;
    zuli::rps::CarregarDadosRps(*FCtx, 1, "A", numero, numero);
    zuli::rps::CarregarCfgEscritorio(*FCtx);
    zuli::rps::CarregarItensNota(*FCtx, 1, "A", numero);
    return *FCtx;
  }
  // Holds the latest context, so a test can examine its flags or reuse its data after carregar has
  // returned.
  std::unique_ptr<ContextoRps> FCtx;
  MessageTree FArvore;
};

TEST_F(TextosRps, TheDiscriminationListsServicesWithheldTaxesAndObservationsOneCarriageReturnApart) {
  nota("A", 1, 7, {{1, "1000.00", "mensal"}, {2, "100.00"}}, "15.00", 1, "Obs da nota");
  EXPECT_EQ(zuli::rps::MontarDiscriminacao(carregar(1)),
            "1 - HONORARIOS mensal - R$ 1.000,00\r"
            "2 - BONIFICACAO - R$ 100,00\r"
            "Retenção IRRF: R$ 15,00\r"
            "Obs da nota\r"
            "Obs digitada");

  // On credit, the due date of its receivable follows the services.
  nota("A", 2, 7, {{1, "500.00"}}, "0", 2);
  // The due date comes from the receivable linked to the note by series and number: 2024-04-10 is
  // printed as 10/04/2024.
  FConexao->ExecuteDirect(
      "INSERT INTO CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS, DATAEMISSAOCR,"
      " DATAVCTOCR, VALORCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO)"
      " VALUES (1, 'A2-1', 7, 'A', 2, '2024-03-03', '2024-04-10', 500, 1, CURRENT_TIMESTAMP, 1)");
  EXPECT_EQ(zuli::rps::MontarDiscriminacao(carregar(2, "")), "1 - HONORARIOS - R$ 500,00\r\rVencimento: 10/04/2024");
  // This variant differs in its details: no space after the colon, and CR LF pairs where the
  // discrimination uses single carriage returns.
  EXPECT_EQ(zuli::rps::MontarDescrVencimentoObs(carregar(2, "digitada")), "Vencimento:10/04/2024\r\ndigitada");

  // The office's fixed description replaces services, taxes and due date.
  FConexao->ExecuteDirect(
      "UPDATE CFGESCRITORIO SET DESCRPADRAOSERVICOS = ' SERVICOS CONTABEIS ' WHERE CODIGOESCRIT = 1");
  // The fixed text is trimmed and the observations still follow it. The IRRF line disappears along
  // with the services.
  EXPECT_EQ(zuli::rps::MontarDiscriminacao(carregar(1)), "SERVICOS CONTABEIS\rObs da nota\rObs digitada");
  EXPECT_EQ(zuli::rps::MontarDiscriminacao(carregar(2, "")), "SERVICOS CONTABEIS");
}

TEST_F(TextosRps, DeductionsAreSharedByTheItemsWithTheRemainderOnTheLast) {
  nota("A", 1, 7, {{1, "100.00"}, {1, "100.00"}, {1, "100.00"}, {2, "10.00"}});
  const zuli::rps::TnItemDiscriminacaoArray itens = zuli::rps::GerarItensDiscriminacao(carregar(1));
  // Service 2 is a deduction, so it adds its 10.00 to the amount shared out and does not appear as
  // an item.
  ASSERT_EQ(itens.size(), 3);
  QStringList descontos, unitarios;
  for (const auto& i : itens) {
    descontos << i.DescontoIncondicionado.toString();
    unitarios << Nutil::RoundValor(i.ValorUnitarioDescontado, 2).toString();
  }
  // 10 / 3 rounds to 3.33 for the first two items, and the last takes 10 - 6.66 = 3.34, so the
  // shares add up to exactly 10. The unit values follow: 100 - 3.33 = 96.67 and 100 - 3.34 =
  // 96.66.
  EXPECT_EQ(descontos, (QStringList{"3.33", "3.33", "3.34"}));
  EXPECT_EQ(unitarios, (QStringList{"96.67", "96.67", "96.66"}));
  EXPECT_EQ(zuli::rps::CalcularTotalDeducoesNota(*FCtx), Decimal(10));
}

TEST_F(TextosRps, ItemsSummingZeroOrOfQuantityZeroTakeNoShareAndKeepTheirUnit) {
  nota("A", 1, 7, {{1, "0.00"}, {2, "10.00"}});
  nota("A", 2, 7, {{1, "50.00", nullptr, nullptr, "0"}, {2, "10.00"}});
  const auto zero = zuli::rps::GerarItensDiscriminacao(carregar(1));
  ASSERT_EQ(zero.size(), 1);
  // With items totalling zero there is no base for a proportion, so the deduction is not shared
  // and the unit value stays as it was.
  EXPECT_TRUE(zero[0].DescontoIncondicionado.isZero());
  EXPECT_EQ(zero[0].ValorUnitarioDescontado, zero[0].ValorUnitario);
  const auto semQuantidade = zuli::rps::GerarItensDiscriminacao(carregar(2));
  ASSERT_EQ(semQuantidade.size(), 1);
  // An item of quantity 0 still takes the whole deduction of 10, and its discounted unit becomes
  // 50 - 10 = 40 without a division by the quantity.
  EXPECT_EQ(semQuantidade[0].DescontoIncondicionado, Decimal(10));
  EXPECT_EQ(semQuantidade[0].ValorUnitarioDescontado, Decimal(40));
}

TEST_F(TextosRps, SystemsThatReadTheActivityCodeRefuseAnItemCodeWithoutIt) {
  nota("A", 1, 7, {{1, "100.00", nullptr, nullptr, "1", "123|4567"}});
  nota("A", 2, 7, {{1, "100.00", nullptr, nullptr, "1", "0702"}});
  for (int sistema : {SistemaNFSe::SC0088, SistemaNFSe::Softplan}) {
    SCOPED_TRACE(sistema);
    // Needed on each pass, because the message of the previous system would otherwise still be
    // counted below.
    FArvore.clear();
    const auto certo = zuli::rps::GerarItensDiscriminacao(carregar(1, "", sistema));
    // The code is split at the bar: 123 becomes the activity and 4567 the CNAE identifier.
    EXPECT_EQ(certo[0].CodigoAtividade, 123);
    EXPECT_EQ(certo[0].IdCNAE, 4567);
    EXPECT_FALSE(FCtx->FOcorreramErros);
    // The items returned are ignored here. The refusal is seen through the context's error flag
    // and the message tree.
    zuli::rps::GerarItensDiscriminacao(carregar(2, "", sistema));
    EXPECT_TRUE(FCtx->FOcorreramErros);
    // Exactly one message also proves that the well-formed code loaded just before added none.
    ASSERT_EQ(FArvore.roots().size(), 1u);
    EXPECT_EQ(FArvore.roots()[0]->text,
              "O Código Municipal do serviço 1 (HONORARIOS) precisa ter o seguinte formato: Código da Atividade "
              "Federal|Identificador CNAE");
  }
  FArvore.clear();
  const auto outro = zuli::rps::GerarItensDiscriminacao(carregar(2, "", SistemaNFSe::Sistema40));
  // Under this system the code is passed on unchanged and needs no bar.
  EXPECT_EQ(outro[0].ItemListaServico, "0702");
  EXPECT_TRUE(FArvore.empty());
}

TEST(ValoresRps, TextHelpersKeepTheirShapesWhateverTheLocale) {
  // Captures the current default so it can be restored. The checks in between are EXPECTs, which
  // do not leave the test early, so the restoring line is reached.
  const QLocale antes;
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  // Under a locale with a decimal comma these results must still use a point. Zero gives the {sub}
  // marker instead of 0.00.
  EXPECT_EQ(zuli::rps::IntFormatFloatForcarZerado(Decimal()), "{sub}");
  EXPECT_EQ(zuli::rps::IntFormatFloatForcarZerado(Decimal::fromString("2.5")), "2.50");
  EXPECT_EQ(zuli::rps::IntFormatFloat(Decimal::fromString("1234.5"), 2), "1234.50");
  // A half is rounded away from zero: -0.125 becomes -0.13.
  EXPECT_EQ(zuli::rps::IntFormatFloat(Decimal::fromString("-0.125"), 2), "-0.13");
  QLocale::setDefault(antes);
  EXPECT_EQ(zuli::rps::ForcarTag("x"), "{exc}x{/exc}");
  EXPECT_EQ(zuli::rps::VerificarGerarValor("ISS", Decimal::fromString("12.5")), "ISS: R$ 12.50\r\n");
  EXPECT_EQ(zuli::rps::VerificarGerarValor("ISS", Decimal()), "");
  // Negative amounts are left out just like zero, so only a positive value produces a line.
  EXPECT_EQ(zuli::rps::VerificarGerarValor("ISS", Decimal(-1)), "");

  // Separators are stripped from both ends but kept inside, ;a;b;; giving a;b. A lone separator
  // survives while a pair vanishes, and spaces stay when the separator is another character.
  const struct {
    const char *texto, *separador, *esperado;
  } trims[] = {{";a;b;;", ";", "a;b"}, {";", ";", ";"}, {";;", ";", ""}, {"  a  ", "", "a"}, {" a;", ";", " a"}};
  for (const auto& t : trims) EXPECT_EQ(zuli::rps::TrimCaractere(t.texto, t.separador), t.esperado) << t.texto;
  EXPECT_EQ(zuli::rps::IntercalarStringsComSeparador({"", "B"}, ";"), ";B");
  // The blank middle entry is dropped with its separator, and the one already ending C; is not
  // doubled or left trailing.
  EXPECT_EQ(zuli::rps::IntercalarStringsComSeparador({"A", " ", "C;"}, ";"), "A;C");
  EXPECT_EQ(zuli::rps::IntercalarStringsComSeparador({}, ";"), "");
}

}  // namespace

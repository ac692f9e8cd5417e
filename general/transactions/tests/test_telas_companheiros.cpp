// The line's companions on the screen, offscreen: the detailing with its
// title group and change fields, the split with its total, and the cheque
// screen in each mode with its state.
#include "../../../platform/finance/tests/fixture_modelo.h"
#include "fixture_companheiros.h"
#include "KuxDPTransacaoCheque.h"
#include "KuxDPTransacaoDetalhamento.h"
#include "KuxDPTransacaoRateioCentroCusto.h"
#include "screenshot.h"

#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TnFrmPowerParam.h>
#include <platform/gui/TnParamControle.h>
#include <platform/registry.h>
#include <platform/session.h>
#include <platform/settings.h>

#include <QDialog>
#include <QLabel>
#include <QTest>

using namespace platform;
using namespace kux;

namespace {

using namespace companheiros;

// Puts the companion screens on the fixture's in-memory lines: each test fills a transaction,
// prepares a data module on one of its lines and only then builds the form from that module.
class TelasCompanheiros : public CompanheirosTeste {
 protected:
  void SetUp() override {
    CompanheirosTeste::SetUp();
    conta(7, 2, "1.01.005", "Cheques em Carteira", 3);
    // Centres 2 and 3 are the ones the split test types in; the classification also makes the
    // description, so 2 reads "Centro 1.01".
    for (const auto& [codigo, tipo, classif] : {std::tuple{2, 2, "1.01"}, std::tuple{3, 2, "1.02"}})
      FConexao->ExecuteDirect(
          "insert into KUXCENTROCUSTO (CODIGOCENTROCUSTO, TIPOCENTROCUSTO, CLASSIFCENTROCUSTO, DESCRCENTROCUSTO)"
          " values (?, ?, ?, ?)",
          {codigo, tipo, classif, QStringLiteral("Centro %1").arg(classif)});
    // The transaction is a shared instance, so it is dropped here and a test meets no lines left
    // by an earlier one.
    TTransacao::Destruir();
  }
  // The form lives only for this call, while the data module stays with the caller, who can go on
  // using it. A failed ASSERT leaves this helper but not the test that called it.
  static void mostrar(DataModule& dm, const QString& foto, int w, int h) {
    std::unique_ptr<QDialog> form(TnDesktopUi::CriarForm(dm));
    ASSERT_TRUE(form);
    form->resize(w, h);
    form->show();
    // Runs the event loop for a moment, so the pending layout and paint events are handled before
    // the picture is taken.
    QTest::qWait(30);
    EXPECT_TRUE(test::Fotografar(*form, foto));
  }
};

TEST_F(TelasCompanheiros, Detalhamento) {
  TTransacao& t = nova(TFinalidadeAcerto::tsRecebimento);
  t.TipoAcerto = TTipoAcerto::taIntegracaoFaturamento;
  // The line is worth 120.00 and its title has a balance of 100.00, so 20.00 is over: the case
  // that calls for the change fields looked up below.
  TConta& c = linha(t.NovaContaOrigem(), 10, "120.00");
  c.Titulo = std::make_unique<TTitulo>();
  c.Titulo->Tipo = TipoTituloFaturamento;
  c.Titulo->CodigoTitulo = 1;
  c.Titulo->Documento = "R-1";
  c.Titulo->ValorNominal = c.Titulo->Saldo = D("100.00");
  auto dm = CriarDMNovoAs<TnKuxDPTransacaoDetalhamento>("TnKuxDPTransacaoDetalhamento");
  dm->Preparar(c, 1, dia);
  // Nobody leaves the value field in this test, so its exit handler is called by hand, before the
  // form is built.
  dm->npqPowerParamParamExit(dm->Param("pValorConta"));
  std::unique_ptr<QDialog> form(TnDesktopUi::CriarForm(*dm));
  auto* f = dynamic_cast<TnFrmPowerParam*>(form.get());
  ASSERT_TRUE(f);
  EXPECT_EQ(f->windowTitle(), "Transação - Detalhamento");
  EXPECT_TRUE(f->EdFindFieldControl("pDocumentoTitulo"));
  EXPECT_TRUE(f->EdFindFieldControl("pTrocoConta"));
  EXPECT_TRUE(f->EdFindFieldControl("pDataDevTroco"));
  form->resize(950, 715);
  form->show();
  QTest::qWait(30);
  EXPECT_TRUE(test::Fotografar(*form, "transacao_detalhamento"));
}

TEST_F(TelasCompanheiros, RateioECheques) {
  TTransacao& t = nova(TFinalidadeAcerto::tsPagamento);
  TConta& c = linha(t.NovaContaOrigem(), 13, "100.00");
  auto rateio = CriarDMNovoAs<TnKuxDPTransacaoRateioCentroCusto>("TnKuxDPTransacaoRateioCentroCusto");
  rateio->Preparar(c, 1);
  for (const auto& [centro, valor] : {std::pair{2, "60.00"}, std::pair{3, "40.00"}}) {
    // The append opens the row that the next two calls fill, and post closes it before the next
    // turn appends again.
    rateio->Rateios().append();
    rateio->DigitarCentroCusto(centro);
    rateio->Rateios()["VALORRATEIO"].setValue(QVariant::fromValue(D(valor)));
    rateio->Rateios().post();
  }
  // 60.00 + 40.00 gives the line's 100.00, written with a decimal comma.
  EXPECT_EQ(rateio->TextoTotal(), "100,00");
  mostrar(*rateio, "transacao_rateio", 800, 400);

  FConexao->ExecuteDirect("update KUXCONTA set CODIGOPESSOACONTA = 1, CODIGOCONTABANC = 5 where CODIGOCONTA = 4");
  TConta& banco = linha(t.NovaContaDestino(), 4, "100.00");
  auto proprio = CriarDMNovoAs<TnKuxDPTransacaoCheque>("TnKuxDPTransacaoCheque");
  proprio->Preparar(banco, 2, {}, {}, TnKuxDPTransacaoCheque::AtualizarValorConta);
  // The trailing space belongs to the expected text. The test puts no cheque on this line, and
  // Preparar alone leaves the screen inserting.
  EXPECT_EQ(proprio->TextoEstado(), "Inserindo ");
  mostrar(*proprio, "transacao_cheques_proprio", 1000, 700);

  TTransacao& r = nova(TFinalidadeAcerto::tsRecebimento);
  TConta& carteira = linha(r.NovaContaDestino(), 7, "100.00");
  auto recebido = CriarDMNovoAs<TnKuxDPTransacaoCheque>("TnKuxDPTransacaoCheque");
  auto ch = std::make_unique<TnCheque>();
  ch->NumeroCheque = 501;
  ch->Valor = D("100.00");
  ch->DataEmissao = dia;
  ch->StatusCheque = 1;
  // The line takes ownership and ch is empty from here on. The cheque goes in before Preparar, so
  // the screen has a row to stand on when Editar is called.
  carteira.AddCheque(std::move(ch));
  recebido->Preparar(carteira, 2, {}, {}, TnKuxDPTransacaoCheque::AtualizarValorConta);
  recebido->Cheques().first();
  recebido->Editar();
  EXPECT_EQ(recebido->TextoEstado(), "Editando ");
  mostrar(*recebido, "transacao_cheques_recebido", 1000, 700);

  TTransacao& m = nova(TFinalidadeAcerto::tsMovimentacao);
  TConta& origem = linha(m.NovaContaOrigem(), 7, "100.00");
  auto repasse = CriarDMNovoAs<TnKuxDPTransacaoCheque>("TnKuxDPTransacaoCheque");
  // The second argument follows the line's side, 1 for origin and 2 for destination. This case
  // also passes two dates, which the earlier ones leave empty.
  repasse->Preparar(origem, 1, dia, dia, TnKuxDPTransacaoCheque::AtualizarValorConta);
  EXPECT_EQ(repasse->ModoAtual(), 2);
  mostrar(*repasse, "transacao_cheques_carteira", 1000, 700);
}

}  // namespace

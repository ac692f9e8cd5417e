// The title picker, the received-billing views and the suggested destination
// on the screen, offscreen: a title marked by Enter with its totals, the
// grids' rows, the grey suggestion; a picture of each for a person to look at.
#include "../../../platform/finance/tests/fixture_modelo.h"
#include "../forms/KuxFrmTransacao.h"
#include "KuxDPTransacao.h"
#include "KuxDPTransacaoTitulo.h"
#include "KuxGerenciadorTitulosRecebFat.h"
#include "screenshot.h"

#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TnFrmPowerParamGrid.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/session.h>
#include <platform/settings.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace platform;

namespace {

// A fixed day keeps the rows and pictures independent of the day the tests run. The instalments
// fall due on 5 and 10 December, so neither is later than it.
const QDate dia(2026, 12, 10);

// Gives the tests one client with two open instalments. Settings, session and the shared
// transaction outlive a test, so what SetUp changes there TearDown takes back.
class TelasTitulos : public ModeloTeste {
 protected:
  void SetUp() override {
    ModeloTeste::SetUp();
    Settings::current().setValue(QStringLiteral("produto"), 2);
    Settings::current().setValue(QStringLiteral("modoTeste"), false);
    test::EntrarComoAdministrador();
    // Rows that name others go before the rows they name: the link rows of KUXACERTOCXFINCR, then
    // the receipts, then the receivables, and the contracts before the cash accounts. The table
    // name is joined into the text because SQL takes no parameter in its place.
    for (const char* t : {"KUXACERTOCXFINCR", "KUXACERTOCXFINSERVICONOTA", "CONTARECEBIDA", "CONTARECEBER",
                          "SERVICOCONTRATO", "CAIXACONTA", "PESSOAFINANCEIRO"})
      FConexao->ExecuteDirect(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    configurarFinanceiro();
    FConexao->ExecuteDirect(
        "insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (3, 'Cliente Três', '1')");
    // The header's 200 in 2 parts agrees with the two instalments of 100 inserted next.
    FConexao->ExecuteDirect(
        "insert into KUXCONTARECEBERCAB (CODIGOESCRIT, CODIGORECEBERCAB, CODIGOPESSOAFIN, CODIGOCONTA, VALORRECCAB,"
        " PARCELASCAB) values (1, 7, 3, 10, 200, 2)");
    // The number p serves as key, instalment and due day: 1 gives HON-1 due on 5 December, 2 gives
    // HON-2 due on 10 December.
    for (int p : {1, 2})
      FConexao->ExecuteDirect(
          "insert into KUXCONTARECEBER (CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, PARCELAREC, DATALANCAMENTOREC,"
          " DATAVENCIMENTOREC, VALORREC, SALDOREC, SITUACAOREC, CODIGOCONTA, CODIGOPESSOAFIN, DOCUMENTOREC) values"
          " (1, 7, ?, ?, '2026-11-01', ?, 100, 100, 1, 10, 3, ?)",
          {p, p, QDate(2026, 12, 5 * p), QStringLiteral("HON-%1").arg(p)});
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the transaction goes while the session, the settings and the base
    // fixture are still up, and the base fixture goes last.
    kux::TTransacao::Destruir();
    Session::current().logout();
    Settings::current().remove(QStringLiteral("produto"));
    Settings::current().remove(QStringLiteral("modoTeste"));
    ModeloTeste::TearDown();
  }
  // The titles' picker of the shared transaction on its form, shown.
  struct Seletor {
    // Members are destroyed in reverse order, so the form declared below goes before the module it
    // was built on. Keep this order.
    DMPtr<TnKuxDPTransacaoTitulo> picker;
    std::unique_ptr<QDialog> form;
    // A view into form, which owns the object; it stays null when the form is of another class, so
    // the tests check it first.
    TnFrmPowerParamGrid* grade = nullptr;
  };
  // The shared transaction must be filled in before this call, since only the operation date is
  // handed to the picker here.
  static Seletor abrirSeletor() {
    Seletor s{CriarDMNovoAs<TnKuxDPTransacaoTitulo>("TnKuxDPTransacaoTitulo")};
    s.picker->npqPowerParam.Param("pDataOperacao").SetAsDate(dia);
    s.form.reset(TnDesktopUi::CriarForm(*s.picker));
    s.grade = dynamic_cast<TnFrmPowerParamGrid*>(s.form.get());
    s.form->resize(1000, 700);
    s.form->show();
    QTest::qWait(50);
    return s;
  }
};

TEST_F(TelasTitulos, EnterMarksATitleAndTheTotalsFollow) {
  kux::TTransacao::Destruir();
  // Taken after Destruir, as a reference from before it would point at the destroyed instance.
  kux::TTransacao& t = kux::TTransacao::GetInstance();
  t.CodigoEscrit = 1;
  t.DataTransacao = dia;
  t.Finalidade = kux::TFinalidadeAcerto::tsRecebimento;
  // The names bind by position, so they must follow the member order of Seletor.
  auto [picker, form, grade] = abrirSeletor();
  ASSERT_NE(grade, nullptr);
  EXPECT_EQ(form->windowTitle(), "Contas a Receber");
  ASSERT_EQ(grade->nDBGrid()->model()->rowCount(), 2);
  // A title's situation reads by its name.
  const QAbstractItemModel& m = *grade->nDBGrid()->model();
  // The column is found by its heading, so moving columns does not break the test. With no match
  // it stays -1 and the assertion stops the test before it is used as an index.
  int situacao = -1;
  for (int c = 0; c < m.columnCount(); ++c)
    if (m.headerData(c, Qt::Horizontal).toString() == "Situação") situacao = c;
  ASSERT_GE(situacao, 0);
  // The stored value is the number 1; the grid shows the word for it.
  EXPECT_EQ(m.data(m.index(0, situacao)).toString(), "Aberto");
  grade->nDBGrid()->setFocus();
  // The test picks no row first, so Enter acts on the row that is current when the form opens; the
  // colour check below expects that to be row 0.
  QTest::keyClick(grade->nDBGrid(), Qt::Key_Return);
  EXPECT_EQ(picker->Quantidade(), 1);
  // The first total is the sum of the marked titles, one of 100, and the second is their count.
  EXPECT_EQ(form->findChild<QLineEdit*>("EditTotal0")->text(), "100,00");
  EXPECT_EQ(form->findChild<QLineEdit*>("EditTotal1")->text(), "1");
  // Marking reaches beyond the grid: it also puts an origin line in the shared transaction.
  EXPECT_EQ(t.ContasOrigem().size(), 1);
  // A marked title is known by its green text, read from the model's foreground role rather than
  // from the picture.
  const QVariant cor = grade->nDBGrid()->model()->data(grade->nDBGrid()->model()->index(0, 1), Qt::ForegroundRole);
  EXPECT_EQ(cor.value<QBrush>().color(), QColor(0x00, 0x80, 0x00));
  EXPECT_TRUE(test::Fotografar(*form, "transacao_titulos"));
  // Space on the other title marks it too.
  grade->nDBGrid()->setCurrentIndex(grade->nDBGrid()->model()->index(1, 1));
  // The key works on the current row, hence the move to row 1 first. The first title stays marked,
  // so the count goes from 1 to 2.
  QTest::keyClick(grade->nDBGrid(), Qt::Key_Space);
  EXPECT_EQ(picker->Quantidade(), 2);
  EXPECT_EQ(form->findChild<QLineEdit*>("EditTotal1")->text(), "2");
}

TEST_F(TelasTitulos, TheSuggestedDestinationIsGreyAndTheViewsShowTheirRows) {
  // These two inserts tie client 3, whose titles are settled below, to an account: the contract
  // names cash account 1, and that one names account 4.
  FConexao->ExecuteDirect(
      "insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOCAIXAPLANO) values (1, 'BANCO', 4)");
  FConexao->ExecuteDirect(
      "insert into SERVICOCONTRATO (CODIGOESCRIT, CODIGOCLIENTE, IRRF, PIS, COFINS, CSLL, INSS, HONORARIOBALANCO,"
      " CODIGOCAIXACONTA, VENCIMENTOFIXOVAR, VCTOSABDOMFER) values (1, 3, '0', '0', '0', '0', '0', '0', 1, 1, 1)");
  auto pagina = CriarDMNovoAs<TnKuxDPTransacao>("TnKuxDPTransacao");
  TnpqPowerParam& p = pagina->npqPowerParam;
  p.Param("pCodigoEscrit").SetAsInteger(1);
  p.Param("pTipoOper").SetAsInteger(1);
  p.Param("pDataOper").SetAsDate(dia);
  // An entry holds office, header and instalment, each closed by a bar, and entries are parted by
  // a semicolon. This names both instalments that SetUp stored under header 7.
  p.Param("pListaTitulosBaixar").SetAsString("1|7|1|;1|7|2|");
  std::unique_ptr<QDialog> form(TnDesktopUi::CriarForm(*pagina));
  auto* tela = dynamic_cast<TnKuxFrmTransacao*>(form.get());
  ASSERT_NE(tela, nullptr);
  form->resize(1000, 700);
  form->show();
  // The parameters are all set before the form is built, and this click is what runs the operation
  // with them.
  tela->btnExecutar()->click();
  QTest::qWait(50);
  // Must stop the test on failure, because the colour below is read from row 0.
  ASSERT_EQ(pagina->Linhas().CdsDestino.recordCount(), 1);
  QAbstractItemModel& m = *tela->DbgDestino()->model();
  // Dark grey text tells a suggested destination from a line the user entered.
  EXPECT_EQ(m.data(m.index(0, 0), Qt::ForegroundRole).value<QBrush>().color(), QColor(0x51, 0x51, 0x51));
  EXPECT_TRUE(test::Fotografar(*form, "transacao_destino_sugerido"));

  // A billing transaction: its receipts and its invoices.
  FConexao->ExecuteDirect(
      "insert into KUXACERTO (CODIGOESCRIT, CODIGOACERTO, DATAACERTO, TIPOACERTO, FINALIDADEACERTO, VALORACERTO,"
      " DATAHORAALTERACAO) values (1, 40, ?, 7, 1, 985, current_timestamp)",
      {dia});
  FConexao->ExecuteDirect(
      "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR,"
      " STATUSCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, 'R1', 3, ?, ?, 1000, 2, 1, current_timestamp, 1)",
      {dia, dia});
  // 985 is received of the 1000 in R1, the same amount as transaction 40 carries.
  FConexao->ExecuteDirect(
      "insert into CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, DESCONTORCTOCR,"
      " CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, 'R1', 1, ?, 985, 0, 1, current_timestamp, 4)",
      {dia});
  // Joins transaction 40 to receipt 1 of R1; it comes last because it names rows of the earlier
  // inserts.
  FConexao->ExecuteDirect(
      "insert into KUXACERTOCXFINCR (CODIGOESCRIT, CODIGOACERTO, NUMERODCTOCR, SEQCR) values (1, 40, 'R1', 1)");
  // The view is given no parameters, so the office and transaction 40 are set on the shared
  // transaction before the module is created.
  kux::TTransacao::GetInstance().CodigoEscrit = 1;
  kux::TTransacao::GetInstance().CodigoTransacao = 40;
  // Created by its registered name and held as the general grid module, so the test needs nothing
  // of the concrete class.
  auto cr = CriarDMNovoAs<TnDMPowerParamGrid>("TnKuxDPTransacaoTituloFatCR");
  std::unique_ptr<QDialog> fcr(TnDesktopUi::CriarForm(*cr));
  auto* gcr = dynamic_cast<TnFrmPowerParamGrid*>(fcr.get());
  ASSERT_NE(gcr, nullptr);
  fcr->resize(1000, 700);
  fcr->show();
  QTest::qWait(50);
  EXPECT_EQ(gcr->nDBGrid()->model()->rowCount(), 1);
  EXPECT_TRUE(test::Fotografar(*fcr, "transacao_titulos_fat_cr"));
}

// A stored billing receipt: the picker shows its receivable marked, as it
// was before the receipt, with the totals.
TEST_F(TelasTitulos, AStoredBillingReceiptShowsItsReceivableMarked) {
  // Client 3 may already be there; matching on the code then updates the row instead of failing on
  // a duplicate key.
  FConexao->ExecuteDirect(
      "update or insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE) values (3, 'Cliente Três')"
      " matching (CODIGOCLIENTE)");
  FConexao->ExecuteDirect(
      "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR,"
      " STATUSCR, CODIGOCAIXAPLANO, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, 'R1', 3, ?, ?, 250, 1, 10, 1,"
      " current_timestamp, 1)",
      {dia, dia});
  kux::TTransacao::Destruir();
  kux::TTransacao& t = kux::TTransacao::GetInstance();
  t.CodigoEscrit = 1;
  t.DataTransacao = dia;
  t.Finalidade = kux::TFinalidadeAcerto::tsRecebimento;
  t.TipoAcerto = kux::TTipoAcerto::taIntegracaoFaturamento;
  // Works on t itself: the fields below describe the receipt, and SetarTitulo comes after them
  // because it uses them to put the title in the transaction.
  TnGerenciadorTitulosRecebFat g(t);
  g.Titulo.CodigoEscrit = 1;
  g.Titulo.Tipo = kux::TipoTituloFaturamento;
  g.Titulo.Documento = QStringLiteral("R1");
  g.CodigoConta = 10;
  g.ValorRecebido = Decimal::fromString(QStringLiteral("250.00"));
  g.SetarTitulo();
  // The destination takes the same 250.00 that was received, so both sides agree when the
  // transaction is saved.
  kux::TConta& d = t.NovaContaDestino();
  d.SetCodigoConta(3);
  d.SetValorConta(Decimal::fromString(QStringLiteral("250.00")));
  // The message is read only when saving fails, as the streamed part of an assertion is not
  // evaluated on success.
  ASSERT_TRUE(t.Salvar()) << t.Mensagens().back().Mensagem.toStdString();
  // Kept aside before Clear empties the transaction; office and code are then set again as the key
  // for loading. The picker thus sees what was stored, not what was left in memory.
  const int codigo = t.CodigoTransacao;
  t.Clear();
  t.CodigoEscrit = 1;
  t.CodigoTransacao = codigo;
  ASSERT_TRUE(t.CarregarTransacao());

  auto [picker, form, grade] = abrirSeletor();
  ASSERT_NE(grade, nullptr);
  // The one row is R1: the HON instalments from SetUp are not listed for a billing transaction.
  ASSERT_EQ(grade->nDBGrid()->model()->rowCount(), 1);
  EXPECT_EQ(form->findChild<QLineEdit*>("EditTotal0")->text(), "250,00");
  // No key was pressed in this test, so the mark, the count and the sum come from the loaded
  // transaction.
  EXPECT_EQ(form->findChild<QLineEdit*>("EditTotal1")->text(), "1");
  const QVariant cor = grade->nDBGrid()->model()->data(grade->nDBGrid()->model()->index(0, 1), Qt::ForegroundRole);
  EXPECT_EQ(cor.value<QBrush>().color(), QColor(0x00, 0x80, 0x00));
  EXPECT_TRUE(test::Fotografar(*form, "transacao_titulos_faturamento"));
  // Runs last, since the checks above need the stored receipt; it also proves that a reloaded
  // billing receipt can be deleted.
  ASSERT_TRUE(t.Deletar());
}

}  // namespace

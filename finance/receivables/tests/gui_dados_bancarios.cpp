// The conversion's bank-data dialogs on Firebird and offscreen: the cash
// accounts' bank data written all together or not at all, the offices of the
// bank accounts kept in memory, the forms that save when they close.
#include <gtest/gtest.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/gui/TnDesktopUi.h>
#include <platform/ui_service.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QBrush>
#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>

#include "ZuliDPAssociarContaCaixaPlanoContas.h"
#include "ZuliDPDadosBancarios.h"
#include "ZuliFrmAssociarContaCaixa.h"
#include "ZuliFrmDadosBancarios.h"
#include "screenshot.h"
#include "plano_teste.h"
#include "test_database.h"

using namespace platform;

namespace {

// Fixture for the bank-data dialogs. The suite creates the companies, offices, banks and the
// agency once, while SetUp rewrites the four cash accounts and their cheques before each test. The
// accounts are chosen so that 1 and 2 have cheques but incomplete bank data, 3 is complete and 4
// has no cheque. Offices are not rewritten by this SetUp, so a test that deletes one changes what
// later tests of the suite find.
class DadosBancarios : public test::BancoTeste {
 protected:
  static void SetUpTestSuite() {
    TnDMConexao& con = test::AbrirBancoTeste(true);
    TransactionGuard g(con);
    con.ExecuteDirect("CREATE TABLE CHEQUEEMITIDOBACKUP (CODIGOESCRIT INTEGER, CODIGOCAIXACONTA SMALLINT)");
    // Firebird lets a new table be used only after its DDL is committed, so this commit must come
    // before SetUp first writes to CHEQUEEMITIDOBACKUP.
    g.commit();
    TransactionGuard d(con);
    con.ExecuteDirect("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'EMPRESA UM')");
    // Office 1 belongs to company 1 and office 2 to none; choosing office 1 in the dialog is what
    // brings up the name EMPRESA UM.
    con.ExecuteDirect("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA) values (1, 'E1', 1)");
    con.ExecuteDirect("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (2, 'E2')");
    for (int b : {1, 237}) con.ExecuteDirect("insert into BANCO (CODIGOBANCO, NOMEBANCO) values (?, 'BANCO')", {b});
    // Agency 1234 of bank 1 is the source of the name CENTRO, expected once both numbers are typed
    // on a row.
    con.ExecuteDirect(
        "insert into AGENCIA (CODIGOAGENCIABANC, CODIGOBANCO, NUMEROAGENCIA, NOMEAGENCIA) values (1, 1, 1234, "
        "'CENTRO')");
    d.commit();
  }
  void SetUp() override {
    test::BancoTeste::SetUp();
    TransactionGuard g(*FConexao);
    FConexao->ExecuteDirect("delete from CHEQUEEMITIDOBACKUP");
    FConexao->ExecuteDirect("delete from CAIXACONTA");
    const char* caixa =
        "insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOBANCO, NUMEROAGENCIA,"
        " NUMEROCONTA, DIGITOCONTA) values (?, ?, ?, ?, ?, ?)";
    FConexao->ExecuteDirect(caixa, {1, "CAIXA", QVariant(), QVariant(), QVariant(), QVariant()});
    FConexao->ExecuteDirect(caixa, {2, "SO BANCO", 1, QVariant(), QVariant(), QVariant()});
    // The account number needs more than 32 bits, which tests that it survives as a 64-bit value
    // and as text.
    FConexao->ExecuteDirect(caixa, {3, "COMPLETA", 237, 55, Q_INT64_C(9876543210123), "7"});
    FConexao->ExecuteDirect(caixa, {4, "SEM CHEQUE", QVariant(), QVariant(), QVariant(), QVariant()});
    // Account 2 has two cheques and must still appear once in the dialog; account 4 gets none and
    // so is not asked about.
    for (int c : {1, 2, 2, 3}) FConexao->ExecuteDirect("insert into CHEQUEEMITIDOBACKUP values (1, ?)", {c});
    g.commit();
  }
  // Fills the current row in the order bank, agency, account, digit. The list may be shorter than
  // four, leaving the last fields as they were, but never longer: {1, 1234, 99} does not touch
  // DigitoConta.
  static void Preencher(Dataset& ds, const QVariantList& valores) {
    ds.edit();
    const char* campos[] = {"CodigoBanco", "NumeroAgencia", "NumeroConta", "DigitoConta"};
    for (int i = 0; i < valores.size(); ++i) ds[campos[i]].setValue(valores.at(i));
    ds.post();
  }
  // Bank, agency, account and digit as "b|a|c|d".
  QString Banco(int caixa) {
    // Reads the stored row, not the dialog's dataset, so it shows what was really written. Account
    // 3 as SetUp leaves it gives 237|55|9876543210123|7.
    return nDMSQLDataSet()
        .PegarValorCampo("CAIXACONTA", "CODIGOBANCO, NUMEROAGENCIA, NUMEROCONTA, trim(DIGITOCONTA)",
                         "CODIGOCAIXACONTA = ?", {caixa})
        .toStringList()
        .join("|");
  }
};

TEST_F(DadosBancarios, CashAccountsGetTheirWholeBankDataTogetherOrNotAtAll) {
  TnDPDadosBancariosCaixaConta p;
  p.DataModuleCreate();
  bool fechou = false;
  // Records the module's request to close: it must not come after a refused save and must come
  // after a good one.
  p.OnFechar = [&] { fechou = true; };
  p.Executar();
  Dataset& ds = p.nClientDataSet;
  ASSERT_EQ(ds.recordCount(), 2);  // complete or without cheques: not asked
  ds.first();
  EXPECT_EQ(ds["CodigoCaixaConta"].asInteger(), 1);
  EXPECT_EQ(ds["DescrCaixaConta"].asString(), "CAIXA");
  ds.next();
  EXPECT_EQ(ds["CodigoBanco"].asInteger(), 1);
  EXPECT_EQ(ds["Atualizar"].asInteger(), 0);  // a bank alone is not done
  EXPECT_FALSE(p.GetTemAlteracao());
  // The rows follow from the cash accounts, so the dataset refuses both deleting and adding with
  // EAbort.
  EXPECT_THROW(ds.remove(), EAbort);
  EXPECT_THROW(ds.append(), EAbort);

  ds.first();
  Preencher(ds, {237, 55, Q_INT64_C(123456789012), "X"});
  EXPECT_EQ(ds["Atualizar"].asInteger(), 1);
  EXPECT_TRUE(p.GetTemAlteracao());
  ds.next();
  // Three of the four values: the agency's name is already found, yet Atualizar stays 0 because
  // the digit is missing.
  Preencher(ds, {1, 1234, 99});  // no digit
  EXPECT_EQ(ds["NomeAgencia"].asString(), "CENTRO");
  EXPECT_EQ(ds["Atualizar"].asInteger(), 0);
  try {
    // Row 1 is complete and row 2 is not. The save must fail as a whole, naming account 2 and
    // leaving account 1 without a bank in the table.
    p.actGravarExecute();
    ADD_FAILURE() << "gravou sem o dígito da conta 2";
  } catch (const Error& e) {
    EXPECT_EQ(e.mensagem(), "Faltou informar os dados bancários da conta caixa 2");
  }
  EXPECT_FALSE(FConexao->InTransaction());
  EXPECT_TRUE(nDMSQLDataSet().PegarTemRegistro("CAIXACONTA", "*",
                                               "CODIGOCAIXACONTA = 1 and CODIGOBANCO is null"));  // rolled back
  EXPECT_FALSE(p.Gravou());
  EXPECT_FALSE(fechou);

  // Moves to account 2 explicitly instead of relying on where the failed save left the cursor. A
  // digit of "0" counts as informed.
  ds.last();
  Preencher(ds, {1, 1234, 99, "0"});
  p.actGravarExecute();
  EXPECT_TRUE(p.Gravou());
  EXPECT_TRUE(fechou);
  EXPECT_FALSE(p.GetTemAlteracao());
  EXPECT_EQ(Banco(1), "237|55|123456789012|X");
  EXPECT_EQ(Banco(2), "1|1234|99|0");
}

// Drives the module without a form. Accounts 2 and 3 have a bank code and make the two rows; the
// chosen offices end up in nContaEscrit, which stays empty until every row has one.
TEST_F(DadosBancarios, OfficesOfTheBankAccountsAreKeptInMemory) {
  TnDPDadosBancariosPessoaContaBanc p;
  p.DataModuleCreate();
  p.Executar();
  Dataset& ds = p.nClientDataSet;
  ASSERT_EQ(ds.recordCount(), 2);  // a bank code alone still makes a row
  EXPECT_FALSE(p.DoPaint());       // two offices: the user answers
  EXPECT_EQ(p.nContaEscrit.recordCount(), 0);

  ds.setRecNo(1);
  ds.edit();
  EXPECT_THROW(ds["CODIGOESCRIT"].setValue(9), Error);
  // The refused value is set a second time because EXPECT_THROW does not give access to the
  // message.
  try {
    ds["CODIGOESCRIT"].setValue(9);
  } catch (const Error& e) {
    EXPECT_EQ(e.mensagem(), "9 não é um código de escritório válido");
  }
  ds["CODIGOESCRIT"].setValue(1);
  ds.post();
  EXPECT_EQ(ds["Nome"].asString(), "EMPRESA UM");
  try {
    // One row has its office and the other does not: nothing may reach nContaEscrit, not even the
    // finished row.
    p.GravaDadosCDS();
    ADD_FAILURE() << "gravou com uma linha sem escritório";
  } catch (const Error& e) {
    EXPECT_TRUE(e.mensagem().startsWith("Faltou informar os dados do escritorio para:\r\nBanco = "))
        << e.mensagem().toStdString();
  }
  EXPECT_EQ(p.nContaEscrit.recordCount(), 0);
  EXPECT_FALSE(p.Gravou());
  ds.setRecNo(2);
  ds.edit();
  ds["CODIGOESCRIT"].setValue(2);
  ds.post();
  p.GravaDadosCDS();
  EXPECT_TRUE(p.Gravou());
  ASSERT_EQ(p.nContaEscrit.recordCount(), 2);
  EXPECT_TRUE(p.nContaEscrit.Locate("NumeroConta", {"9876543210123"}, 0));  // account as decimal text
  // Finds the row of bank 237 by value, since the test does not assume the order of the rows; -1
  // makes the comparison fail if it is not there.
  EXPECT_EQ(p.nContaEscrit["CodigoEscrit"].asInteger(),
            ds.Locate("CodigoBanco", {237}, 0) ? ds["CODIGOESCRIT"].asInteger() : -1);
}

TEST_F(DadosBancarios, FormsSaveOnCloseAndTheOneOfficeDialogClosesByItself) {
  UiService::install(std::make_unique<TnDesktopUi>());
  // Runs also when an ASSERT leaves the test early, so the desktop service does not stay installed
  // for the next test.
  const auto restaurar = qScopeGuard([] { UiService::install(nullptr); });
  {
    TnDPDadosBancariosCaixaConta p;
    p.DataModuleCreate();
    // The form is declared after the module it shows and is therefore destroyed before it.
    std::unique_ptr<QDialog> form(TnDesktopUi::CriarForm(p));
    ASSERT_NE(dynamic_cast<TnFrmDPDadosBancariosCaixaConta*>(form.get()), nullptr);
    EXPECT_EQ(form->windowTitle(), "Dados Bancários da Conta Caixa");
    auto* grade = form->findChild<QTableView*>("nDBGrid");
    ASSERT_NE(grade, nullptr);
    QAbstractItemModel* m = grade->model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_FALSE(m->flags(m->index(0, 0)).testFlag(Qt::ItemIsEditable));  // the cash account
    EXPECT_TRUE(m->flags(m->index(0, 2)).testFlag(Qt::ItemIsEditable));   // the bank
    // The four values go to grid columns 2, 4, 6 and 7, as the index expression skips 3 and 5: for
    // row 1, "77" has i = 2 and lands in column 6.
    for (const auto& [row, valores] :
         {std::pair{0, QStringList{"237", "55", "1234", "1"}}, std::pair{1, QStringList{"1", "1234", "77", "2"}}})
      for (int i = 0; i < 4; ++i) EXPECT_TRUE(m->setData(m->index(row, i == 0 ? 2 : i == 1 ? 4 : i + 4), valores[i]));
    // With its four values typed, the row is painted in green.
    EXPECT_EQ(m->data(m->index(0, 0), Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 128, 0));
    form->show();
    QApplication::processEvents();
    test::Fotografar(*form, "TnFrmDPDadosBancariosCaixaConta");
    form->close();  // saves: nothing saved before
    EXPECT_TRUE(p.Gravou());
    EXPECT_EQ(Banco(2), "1|1234|77|2");
  }
  {
    TnDPDadosBancariosPessoaContaBanc p;
    p.DataModuleCreate();
    std::unique_ptr<QDialog> form(TnDesktopUi::CriarForm(p));
    ASSERT_NE(form, nullptr);
    test::Fotografar(*form, "TnFrmDPDadosBancariosPessoaContaBanc");
    // Deleted after the form was created and before it is shown, so the single office must be
    // noticed at showing time and not at creation.
    FConexao->ExecuteDirect("delete from ESCRITORIO where CODIGOESCRIT = 2");
    form->show();
    // Gives the form up to five rounds of events to close itself; the limit makes a form that
    // stays open fail the test instead of hanging it.
    for (int i = 0; i < 5 && form->isVisible(); ++i) QApplication::processEvents();
    EXPECT_FALSE(form->isVisible());  // one office: filled, saved and closed without input
    EXPECT_TRUE(p.Gravou());
    // Account 1 got its bank in the block above and joins 2 and 3; account 4 still has none and
    // makes no row.
    ASSERT_EQ(p.nContaEscrit.recordCount(), 3);  // now every cash account has bank data
    for (p.nContaEscrit.first(); !p.nContaEscrit.eof(); p.nContaEscrit.next())
      EXPECT_EQ(p.nContaEscrit["CodigoEscrit"].asInteger(), 1);
  }
}

// Associates each cash account with a chart account through the grid, refuses the confirmation
// once and then accepts it. The database is counted after each close to prove that the answer
// decides the writing.
TEST_F(DadosBancarios, AssociationFormPicksAccountsAndSavesOnClose) {
  {
    TransactionGuard g(*FConexao);
    platform::test::GravarCfgConta(*FConexao);
    const char* conta =
        "insert into KUXCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO,"
        " MODALIDADECONTA) values (?, 2, ?, ?, 1, ?)";
    // The two chart accounts differ in MODALIDADECONTA: 3 is given to the cash accounts without a
    // bank and 4 to those with one.
    FConexao->ExecuteDirect(conta, {3, "1.01.001", "CAIXA GERAL", 1});
    FConexao->ExecuteDirect(conta, {4, "1.01.002", "BANCOS", 4});
    g.commit();
  }
  UiService::install(std::make_unique<TnDesktopUi>());
  const auto restaurar = qScopeGuard([] { UiService::install(nullptr); });
  TZuliDPAssociarContaCaixaPlanoContas p;
  p.DataModuleCreate();
  std::unique_ptr<QDialog> dlg(TnDesktopUi::CriarForm(p));
  auto* form = dynamic_cast<TnFrmAssociarContaCaixaPlanoConta*>(dlg.get());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle(), "Associação Plano Conta / Conta Caixa");
  EXPECT_NE(form->findChild<QPushButton*>("btnPlanoContas"), nullptr);
  EXPECT_NE(form->findChild<QPushButton*>("btnCfgPlanoContas"), nullptr);
  QTableView* grade = form->nDBGrid();
  QAbstractItemModel* m = grade->model();
  ASSERT_EQ(m->rowCount(), 4);
  EXPECT_FALSE(m->flags(m->index(0, 0)).testFlag(Qt::ItemIsEditable));
  form->show();
  QApplication::processEvents();

  // The ellipsis of the account cell asks the chart lookup.
  form->EscolherConta = [] { return QVariant(3); };
  grade->setCurrentIndex(m->index(0, 2));
  // Qt creates the cell's editor as a descendant of the view when editing starts, so the search
  // for edCodigoConta works only after this call.
  grade->edit(m->index(0, 2));
  auto* editor = grade->findChild<QLineEdit*>("edCodigoConta");
  ASSERT_NE(editor, nullptr);
  auto* reticencias = editor->findChild<QAction*>("actSelecionarContaPlano");
  ASSERT_NE(reticencias, nullptr);
  reticencias->trigger();
  QApplication::processEvents();
  EXPECT_EQ(m->data(m->index(0, 3)).toString(), "CAIXA GERAL");
  EXPECT_TRUE(m->setData(m->index(1, 2), "4"));  // bank data: a bank account
  EXPECT_TRUE(m->setData(m->index(2, 2), "4"));
  test::Fotografar(*form, "TnFrmAssociarContaCaixaPlanoConta");
  // Counts in the table on every call, so it can be compared before and after a save.
  auto associadas = [&] { return nDMSQLDataSet().PegarQtdRegistro("CAIXACONTA", "*", "CODIGOCAIXAPLANO is not null"); };
  {
    // The script lives in this block alone, so the second close below gets its own answers.
    auto roteiro = std::make_unique<ScriptedDialogs>();
    roteiro->expect("As contas caixa abaixo serão atualizadas", "Não");
    DialogsGuard guarda(std::move(roteiro));
    form->close();
  }
  EXPECT_TRUE(form->isVisible());  // refused: stays open, nothing written
  EXPECT_EQ(associadas(), 0);
  // The last row is filled before the second close, so the accepted save writes all four accounts
  // at once.
  EXPECT_TRUE(m->setData(m->index(3, 2), "3"));
  {
    auto roteiro = std::make_unique<ScriptedDialogs>();
    roteiro->expect("As contas caixa abaixo serão atualizadas", "Sim")
        .expect("Contas Caixa atualizadas com sucesso!", "OK");
    DialogsGuard guarda(std::move(roteiro));
    form->close();
  }
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(associadas(), 4);
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("CAIXACONTA", "CODIGOCAIXAPLANO", "CODIGOCAIXACONTA = 2").toInt(), 4);
}

}  // namespace

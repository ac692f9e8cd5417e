// Cash accounts and receivables on Firebird: assignor-code rules, plan-account
// checks, document numbering, date and deletion rules, accounting entries.
#include <gtest/gtest.h>
#include <platform/db.h>
#include <platform/error.h>
#include <platform/messages.h>

#include "ZuliDMCaixaConta.h"
#include "ZuliDMContaReceber.h"
#include "gravar_registro.h"
#include "plano_teste.h"
#include "test_database.h"

using namespace platform;

namespace {

// Seeds the plan of accounts, the banks and the offices that the tests of this file share, and
// commits them, so each test finds the same codes. The tests differ in what they add: those on
// cash accounts empty CAIXACONTA themselves, those on receivables go through the derived fixture
// below, which empties its own tables.
class Receber : public test::BancoTeste {
 protected:
  static void SetUpTestSuite() {
    TnDMConexao& con = test::AbrirBancoTeste(true);
    static bool feito = false;  // the derived suite runs this again
    if (feito) return;
    // Set before the inserts, so a seed that throws halfway is not tried again by the derived
    // suite.
    feito = true;
    TransactionGuard g(con);
    platform::test::GravarCfgConta(con, 2);
    // The four binds are code, type (1 synthetic, 2 analytic), classification and modality. The
    // group rule looks at the first character of the classification: "1.01.001" is in group 1,
    // "3.01.001" in group 3, and "X.01" in none.
    const char* conta =
        "insert into KUXCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO,"
        " MODALIDADECONTA) values (?, ?, ?, 'C', 1, ?)";
    con.ExecuteDirect(conta, {1, 1, "1", 0});          // synthetic asset
    con.ExecuteDirect(conta, {3, 2, "1.01.001", 1});   // analytic asset
    con.ExecuteDirect(conta, {10, 2, "3.01.001", 0});  // revenue
    con.ExecuteDirect(conta, {20, 2, "X.01", 0});      // no group digit
    con.ExecuteDirect("insert into PAIS (CODIGOPAIS, NOMEPAIS) values (1058, 'BRASIL')");
    con.ExecuteDirect("insert into ESTADO (SIGLAESTADO, NOMEESTADO, CODIGOPAIS) values ('SC', 'SC', 1058)");
    con.ExecuteDirect("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'EMPRESA')");
    for (int e : {1, 2}) con.ExecuteDirect("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (?, 'E')", {e});
    // Bank 748 is the one stored with '1' as its POSTOBENEFICIARIO; the cash account test expects
    // that field enabled for 748 and disabled for 1.
    for (const auto& [b, posto] : {std::pair{1, "0"}, std::pair{104, "0"}, std::pair{748, "1"}})
      con.ExecuteDirect("insert into BANCO (CODIGOBANCO, NOMEBANCO, POSTOBENEFICIARIO) values (?, 'B', ?)", {b, posto});
    g.commit();
  }
};

// Both functions under test are static and work on their arguments, so no fixture is needed.
// ValidarCedente answers with an empty text for a good code and with the message otherwise;
// CedentePadrao builds the code from the account and its digit.
TEST(CaixaContaCedente, FormatRulesPerBank) {
  // The last column picks the entry of mensagens and is ignored when the code is valid. For bank
  // 104 the refused codes of 14 characters get message 1 and the short ones without dots message
  // 2; for bank 1 the shape is eight digits, a dash and one digit. Bank 33 takes free text, and an
  // empty code passes.
  const struct {
    int banco;
    const char* cedente;
    bool valido;
    int mensagem;
  } casos[] = {
      {104, "123.45678901.2", true, 0},  {104, "123.4567890123", true, 0},  // dots at 4 and 13, or 4 only
      {104, "1234567890.123", false, 1}, {104, "1234567890123.", false, 1}, {104, "12345678901234", false, 1},
      {104, "123456", true, 0},          {104, "1234567", true, 0},         {104, "12345", false, 2},
      {104, "12345678", false, 2},       {1, "12345678-9", true, 0},        {1, "1234567-89", false, 3},
      {1, "123456789-", false, 3},       {1, "1234567-9", false, 3},        {1, "12345678-90", false, 3},
      {1, "12-45678-9", false, 3},       {33, "qualquer", true, 0},         {104, "", true, 0},
  };
  // Index 0 is the empty text, the answer for a valid code.
  const QString mensagens[] = {
      "", "Código do Cedente inválido. Verifique o formato: SICOB = 000.00000000.0 ou SIGCB = 000000",
      "Código do Cedente inválido. Verifique o formato: SICOB = 000.00000000.0, SIGCB = 000000 ou SIGCB (nova faixa) = "
      "0000000",
      "Código do Cedente inválido. Verifique o formato: 00000000-0"};
  for (const auto& c : casos)
    EXPECT_EQ(TZuliDMCaixaConta::ValidarCedente(c.banco, c.cedente), mensagens[c.valido ? 0 : c.mensagem])
        << c.banco << " " << c.cedente;
  // The width depends on the bank: 1234 becomes 00001234 for bank 1, 0001234 for 237 and 01234 for
  // 341. Bank 399 also pads the check digit, giving 01234-05. A digit can be the letter X, and a
  // bank without a pattern, like 33, gives an empty text.
  const struct {
    int banco;
    const char* conta;
    const char* digito;
    const char* esperado;
  } larguras[] = {
      {1, "1234", "5", "00001234-5"}, {237, "1234", "5", "0001234-5"}, {275, "1", "0", "0000001-0"},
      {356, "1", "X", "0000001-X"},   {341, "1234", "5", "01234-5"},   {399, "1234", "5", "01234-05"},
      {409, "1234", "5", "001234-5"}, {756, "1234", "5", "001234-5"},  {33, "1234", "5", ""},
  };
  for (const auto& l : larguras)
    EXPECT_EQ(TZuliDMCaixaConta::CedentePadrao(l.banco, l.conta, l.digito), l.esperado) << l.banco;
}

// One new row is carried through the whole test: first the fields that follow the bank, then the
// proposed assignor code, then the plan rules on post, and last the browsing state after the row
// is saved.
TEST_F(Receber, CashAccountFillsTheAssignorOnlyWhenEmptyAndChecksItsPlan) {
  FConexao->ExecuteDirect("delete from CAIXACONTA");
  TZuliDMCaixaConta dm;
  dm.Abrir();
  Dataset& ds = dm.nClientDataSet;
  ds.append();
  EXPECT_FALSE(dm.EdEnabledField(ds["CODIGOCEDENTE"]));  // no bank yet
  // The enabled state is asked again after each change of bank on the same unposted row, so it has
  // to follow the current value and not a stored one.
  ds["CODIGOBANCO"].setValue(1);
  EXPECT_TRUE(dm.EdEnabledField(ds["CODIGOCEDENTE"]));
  EXPECT_TRUE(dm.EdEnabledField(ds["NUMEROARQREM"]));
  EXPECT_FALSE(dm.EdEnabledField(ds["POSTOBENEFICIARIO"]));
  ds["CODIGOBANCO"].setValue(748);
  EXPECT_TRUE(dm.EdEnabledField(ds["POSTOBENEFICIARIO"]));
  // Back to bank 1 before the code is proposed: its width of eight turns account 1234 and digit 5
  // into 00001234-5.
  ds["CODIGOBANCO"].setValue(1);
  ds["DESCRCAIXACONTA"].setValue("Banco do Brasil");
  ds["NUMEROCONTA"].setValue(1234);
  ds["DIGITOCONTA"].setValue("5");
  // The handler of the field's enter event is called directly; no form is open.
  dm.nClientDataSetCODIGOCEDENTEDefIntEnter();
  EXPECT_EQ(ds["CODIGOCEDENTE"].asString(), "00001234-5");
  ds["CODIGOCEDENTE"].setValue("87654321-0");  // typed by hand: kept
  dm.nClientDataSetCODIGOCEDENTEDefIntEnter();
  EXPECT_EQ(ds["CODIGOCEDENTE"].asString(), "87654321-0");
  EXPECT_EQ(Tela(ds["CODIGOCEDENTE"]).validChars(), "-.0123456789X");

  // Tried in this order on the same row: a refused post leaves it open for the next plan, and
  // account 3 comes last because the post that succeeds closes it. Account 20 has no group digit,
  // 10 belongs to group 3, and 1 is in the right group but synthetic.
  const struct {
    int plano;
    QString mensagem;
  } planos[] = {
      {20, Vdconsts::text("ZuliSGrupoPlanoCaixaContaNaoExistente")},
      {10, Vdconsts::text("ZuliSTipoGrupoPlanoCaixaConta", QString("3"))},
      {1, Vdconsts::text("ZuliSCaixaPlanoSintetico")},
      {3, ""},
  };
  for (const auto& p : planos) {
    ds["CODIGOCAIXAPLANO"].setValue(p.plano);
    // Stays empty when the post goes through, so the last case also checks that nothing was
    // refused.
    QString erro;
    try {
      ds.post();
    } catch (const Error& e) {
      erro = e.mensagem();
    }
    EXPECT_EQ(erro, p.mensagem) << p.plano;
  }
  ASSERT_EQ(dm.ApplyUpdates(0), 0);
  // Browsing never changes the code.
  ds["CODIGOCEDENTE"].isNull();
  dm.nClientDataSetCODIGOCEDENTEDefIntEnter();
  EXPECT_EQ(ds.state(), DataSetState::Browse);
}

// Empties the tables it counts on before each test, so numbers and entry counts below are
// absolute. Each test then inserts client 1 itself. Rows come in two ways: linha writes to the
// table behind the module's back, incluir goes through the module and its rules.
class ContaReceber : public Receber {
 protected:
  void SetUp() override {
    Receber::SetUp();
    for (const char* t : {"CONTARECEBER", "SERVICONOTA", "LCTOCTB"})
      FConexao->ExecuteDirect(QString("delete from %1").arg(t));
    FConexao->ExecuteDirect("delete from CLIENTE");
  }
  // A plain insert, so none of the module's rules apply: this is how numbers like "2-1" and "A10"
  // get stored, which incluir would refuse. Without a series and a number the row belongs to no
  // invoice.
  void linha(int escrit, const char* doc, const char* serie = nullptr, QVariant numero = {}) {
    FConexao->ExecuteDirect(
        "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS, DATAEMISSAOCR,"
        " DATAVCTOCR, VALORCR, STATUSCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO)"
        " values (?, ?, 1, ?, ?, '2024-01-01', '2024-02-01', 100, 1, 1, current_timestamp, 1)",
        {escrit, doc, serie ? QVariant(serie) : QVariant(), numero});
  }
  // Returns the refusal's message, or an empty text when the receivable was saved. A null doc
  // leaves the number untouched so that the module assigns one. A refused row is cancelled, which
  // lets the same dm take the next call.
  std::string incluir(TZuliDMContaReceber& dm, const QVariant& doc, QDate emissao, QDate vcto) {
    dm.Abrir();
    return test::Gravar(dm, test::AposRecusa::Cancelar,
                        [&](Dataset& ds) {
                          ds.append();
                          ds["CODIGOESCRIT"].setValue(1);
                          if (!doc.isNull()) ds["NUMERODCTOCR"].setValue(doc);
                          ds["CODIGOCLIENTE"].setValue(1);
                          ds["DATAEMISSAOCR"].setValue(emissao);
                          ds["DATAVCTOCR"].setValue(vcto);
                          ds["VALORCR"].setValue(Decimal::fromString("150.00").toVariant());
                          ds["CODIGOCAIXAPLANO"].setValue(3);
                        })
        .mensagem.toStdString();
  }
};

TEST_F(ContaReceber, NextNumberIgnoresInstalmentsAndRefusesDuplicatesAndLetters) {
  for (const char* d : {"1", "2", "2-1", "2-2", "A10"}) linha(1, d);
  // Used twice: 900 in office 2 must not push office 1's next number to 901, and later office 1
  // may still take 900 itself.
  linha(2, "900");
  // Of 1, 2, 2-1, 2-2 and A10 only 1 and 2 are made of digits alone, so the highest is 2 and the
  // next is 3.
  EXPECT_EQ(TZuliDMContaReceber::ProximoNumero(1), "3");
  // An office without receivables starts at 1.
  EXPECT_EQ(TZuliDMContaReceber::ProximoNumero(3), "1");
  FConexao->ExecuteDirect("insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE) values (1, 'CLIENTE')");
  TZuliDMContaReceber dm;
  EXPECT_EQ(incluir(dm, {}, {2024, 1, 1}, {2024, 1, 1}), "");  // numbered, same day accepted
  // The row saved without a number received the very 3 that ProximoNumero had announced.
  EXPECT_TRUE(nDMSQLDataSet().PegarTemRegistro("CONTARECEBER", "*", "CODIGOESCRIT = 1 and NUMERODCTOCR = '3'"));
  EXPECT_EQ(incluir(dm, "2", {2024, 1, 1}, {2024, 1, 2}),
            "Já existe um lançamento com o número do documento informado!");
  EXPECT_EQ(incluir(dm, "900", {2024, 1, 1}, {2024, 1, 2}), "");  // another office's number
  EXPECT_EQ(incluir(dm, "7-1", {2024, 1, 1}, {2024, 1, 2}), "O número do documento deve conter apenas dígitos.");
  EXPECT_EQ(incluir(dm, "8", {2024, 1, 2}, {2024, 1, 1}), Vdconsts::text("ZuliSDataVctoDataEmiss").toStdString());
  // A document number full of quotes is only ever a bound value.
  EXPECT_EQ(incluir(dm, "1' or '1'='1", {2024, 1, 1}, {2024, 1, 2}),
            "O número do documento deve conter apenas dígitos.");
}

// Follows the accounting entry of receivable 50 through insert, change and deletion, then takes
// one that came from an invoice, which has no entry and can be deleted only once the invoice is
// cancelled.
TEST_F(ContaReceber, HandTypedReceivablesCarryTheirEntriesAndInvoiceOnesWaitForTheCancellation) {
  FConexao->ExecuteDirect("insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE) values (1, 'CLIENTE')");
  auto lctos = [&] { return nDMSQLDataSet().PegarQtdRegistro("LCTOCTB", "*", "ORIGEMLCTOCTB = 'FN'"); };
  TZuliDMContaReceber dm;
  ASSERT_EQ(incluir(dm, "50", {2024, 1, 1}, {2024, 1, 31}), "");
  EXPECT_EQ(lctos(), 1);
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("LCTOCTB", "VALORLCTOCTB", "DOCUMENTOLCTOCTB = 'CR 50'").toString(),
            "150.00");
  ASSERT_TRUE(dm.LocalizarChave({1, "50"}));
  dm.nClientDataSet.edit();
  dm.nClientDataSet["VALORCR"].setValue(Decimal::fromString("175.50").toVariant());
  dm.nClientDataSet.post();
  ASSERT_EQ(dm.ApplyUpdates(0), 0);
  // Still one entry, now of 175.50: a change must not add a second one beside the 150.00.
  EXPECT_EQ(lctos(), 1);
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("LCTOCTB", "VALORLCTOCTB", "DOCUMENTOLCTOCTB = 'CR 50'").toString(),
            "175.50");
  dm.nClientDataSet.remove();
  ASSERT_EQ(dm.ApplyUpdates(0), 0);
  EXPECT_EQ(lctos(), 0);

  // An invoice's receivable: no entries here, and kept while the invoice stands.
  FConexao->ExecuteDirect(
      "insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS, VALORBRUTO,"
      " VALORSERVICO, VALORBONIF, VALORLIQUIDO, BASEIRRF, BASECSLL, BASEPIS, BASECOFINS, BASEISS, BASEINSS,"
      " BASEISSRETIDO, VALORIRRF, VALORCSLL, VALORPIS, VALORCOFINS, VALORISS, VALORINSS, VALORISSRETIDO,"
      " CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, ALIQIRRF, ALIQCSLL, ALIQPIS, ALIQCOFINS, ALIQISS, ALIQINSS,"
      " ALIQISSRETIDO) values (1, 'A', 7, 1, '2024-01-01', '2024-01-01', 100, 100, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0,"
      " 0, 0, 0, 0, 0, 0, 1, current_timestamp, 1, 0, 0, 0, 0, 0, 0, 0)");
  // Series A and number 7 tie the receivable to the invoice above.
  linha(1, "60", "A", 7);
  // Opened again because the row was written straight to the table and dm has not read it.
  dm.Abrir();
  ASSERT_TRUE(dm.LocalizarChave({1, "60"}));
  EXPECT_FALSE(dm.EdEnabledField(dm.nClientDataSet["CODIGOCAIXAPLANO"]));
  // Refused at the removal itself, before any apply, and the row stays current for the second
  // attempt below.
  EXPECT_THROW(dm.nClientDataSet.remove(), Error);
  // dm is not reopened after this, so the removal has to read the invoice's state from the
  // database at that moment.
  FConexao->ExecuteDirect("update SERVICONOTA set CANCELADANS = '1'");
  dm.nClientDataSet.remove();
  ASSERT_EQ(dm.ApplyUpdates(0), 0);
  EXPECT_FALSE(nDMSQLDataSet().PegarTemRegistro("CONTARECEBER", "*", "NUMERODCTOCR = '60'"));
  EXPECT_EQ(lctos(), 0);
}

}  // namespace

#include "ZuliDPAssociarContaCaixaPlanoContas.h"
#include <platform/dialogs.h>

namespace {

// Modality 4 asks for a cash account with bank data and 1, 2 and 3 for one without; 0 and 5 are
// refused in the combinations tried. An empty answer means the pair is accepted.
TEST(AssociarContaCaixa, ModalityMatrix) {
  using P = TZuliDPAssociarContaCaixaPlanoContas;
  const struct {
    int modalidade;
    bool banco;
    bool passa;
  } casos[] = {
      {4, true, true},  {4, false, false}, {1, false, true},  {2, false, true}, {3, false, true},
      {1, true, false}, {3, true, false},  {0, false, false}, {5, true, false},
  };
  for (const auto& c : casos)
    EXPECT_EQ(P::ValidarModalidade(9, c.modalidade, c.banco).isEmpty(), c.passa) << c.modalidade << " " << c.banco;
  EXPECT_TRUE(P::ValidarModalidade(9, 4, false).startsWith("A conta 9 tem modalidade \""));
}

// Three cash accounts wait for a plan account and a fourth already has one. The run is confirmed
// first with one of the three left blank, which must write nothing, and then with all filled in.
TEST_F(Receber, AssociationWritesAllCashAccountsOrNone) {
  FConexao->ExecuteDirect("delete from CAIXACONTA");
  // Inserted only if absent, since the seeded plan is committed and outlives a test. Its modality
  // 4 makes it the counterpart for cash accounts with bank data.
  if (!nDMSQLDataSet().PegarTemRegistro("KUXCONTA", "*", "CODIGOCONTA = 4"))
    FConexao->ExecuteDirect(
        "insert into KUXCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO,"
        " MODALIDADECONTA) values (4, 2, '1.01.002', 'Banco', 1, 4)");
  const char* caixa =
      "insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOBANCO, NUMEROAGENCIA) values (?, 'C', ?, ?)";
  FConexao->ExecuteDirect(caixa, {1, QVariant(), QVariant()});  // a till
  FConexao->ExecuteDirect(caixa, {2, 1, QVariant()});           // a bank account
  FConexao->ExecuteDirect(caixa, {3, QVariant(), 1234});        // agency only: bank data all the same
  // Already associated: it must stay off the list, hence three records and not four, and it is the
  // 1 in the first count below.
  FConexao->ExecuteDirect(
      "insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOCAIXAPLANO) values (9, 'Feita', 3)");
  auto associadas = [&] { return nDMSQLDataSet().PegarQtdRegistro("CAIXACONTA", "*", "CODIGOCAIXAPLANO is not null"); };

  TZuliDPAssociarContaCaixaPlanoContas p;
  p.DataModuleCreate();
  p.CarregarContasCaixa();
  ASSERT_EQ(p.nClientDataSet.recordCount(), 3);
  Dataset& ds = p.nClientDataSet;
  ds.first();
  // After each refused choice the row is cancelled, so the next attempt starts from a clean one.
  EXPECT_THROW(p.DefinirConta(1), Error);  // synthetic
  EXPECT_TRUE(ds["CodigoConta"].isNull());
  ds.cancel();
  EXPECT_THROW(p.DefinirConta(10), Error);  // not an asset
  ds.cancel();
  p.DefinirConta(3);
  ds.next();
  p.DefinirConta(4);
  ds.next();
  EXPECT_THROW(p.DefinirConta(3), Error);  // a till account for a cash account with an agency
  ds.cancel();
  {
    auto roteiro = std::make_unique<ScriptedDialogs>();
    // The script answers the confirmation with "Sim", so the refusal comes after the user has
    // agreed; no success message is expected.
    roteiro->expect("As contas caixa abaixo serão atualizadas", "Sim");
    DialogsGuard guarda(std::move(roteiro));
    try {
      p.Executar();
      ADD_FAILURE() << "gravou sem a conta da terceira";
    } catch (const Error& e) {
      EXPECT_EQ(e.mensagem(), "Você deve informar um plano de conta para a conta caixa 3");
    }
  }
  // The first two cash accounts had valid plan accounts, yet neither was written.
  EXPECT_EQ(associadas(), 1);  // only the one made before
  EXPECT_FALSE(FConexao->InTransaction());
  ds.last();
  p.DefinirConta(4);
  {
    auto roteiro = std::make_unique<ScriptedDialogs>();
    // This time the success message must follow the confirmation.
    roteiro->expect("As contas caixa abaixo serão atualizadas", "Sim")
        .expect("Contas Caixa atualizadas com sucesso!", "OK");
    DialogsGuard guarda(std::move(roteiro));
    p.Executar();
  }
  EXPECT_TRUE(p.Executado());
  // The three of this run plus cash account 9.
  EXPECT_EQ(associadas(), 4);
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("CAIXACONTA", "CODIGOCAIXAPLANO", "CODIGOCAIXACONTA = 2").toInt(), 4);
}

// The texts the receivables raise join the catalogue with its library.
TEST(MensagensReceber, IdentifiersHaveTexts) {
  // The tests above take their expected texts from the same catalogue; here the entries themselves
  // are looked up.
  for (const char* id : {"ZuliSCaixaPlanoSintetico", "ZuliSDataVctoDataEmiss", "ZuliSGrupoPlanoCaixaContaNaoExistente",
                         "ZuliSTipoGrupoPlanoCaixaConta"}) {
    EXPECT_TRUE(Vdconsts::existe(id)) << id;
  }
}

}  // namespace

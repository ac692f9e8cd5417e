// The demo month's payables and transactions posted by their accounts'
// tables through the module's own engine.
#include "KuxContabilizacaoKux.h"
#include "KuxDPGerarIntegracaoContabil.h"
#include "test_database.h"

#include "../../transactions/maintenance/KuxDPAjustarHistoricos.h"

#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/process_grid.h>
#include <platform/register.h>
#include <platform/error.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/runner.h>
#include <platform/session.h>

#include <QFile>
#include <QLockFile>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <tuple>

using namespace platform;

namespace {

// Turns the entries of office 1 into comparable text, one '|'-joined line per linked document. The
// first field is the payable's code, or the transaction's code negated, so payable 12 ("12") and
// transaction 12 ("-12") stay apart in one column. The entry key is left out on purpose: a redo
// may write the same entry under another key, and the two lists must still compare equal.
QStringList Lancamentos(TnDMConexao& con) {
  QStringList r;
  // The left joins keep an entry that neither link table knows; its first field is then null.
  // Sorting by all six columns makes the order depend on content alone, so two calls can be
  // compared line by line.
  QSqlQuery q = con.ExecuteQuery(
      "select coalesce(P.CODIGOPAGARCAB, -A.CODIGOACERTO), L.DATALCTOCTB, L.CONTADEBITO, L.CONTACREDITO,"
      " L.VALORLCTOCTB, L.HISTORICOLCTOCTB from KUXLCTOCTB L left join KUXCONTAPAGARCABCTB P on P.CODIGOESCRIT ="
      " L.CODIGOESCRIT and P.KUXCHAVELCTOCTB = L.KUXCHAVELCTOCTB left join KUXACERTOCTB A on A.CODIGOESCRIT ="
      " L.CODIGOESCRIT and A.KUXCHAVELCTOCTB = L.KUXCHAVELCTOCTB where L.CODIGOESCRIT = 1"
      " order by 1, 2, 3, 4, 5, 6");
  while (q.next())
    r << QStringList{q.value(0).toString(),
                     q.value(1).toString(),
                     q.value(2).toString(),
                     q.value(3).toString(),
                     Decimal::fromVariant(q.value(4)).toString(),
                     q.value(5).toString()}
             .join('|');
  return r;
}

// Each entry's cost-centre shares, in key order of their entries' documents.
QStringList Rateios(TnDMConexao& con) {
  QStringList r;
  // The inner join lists only entries that have shares. As in Lancamentos, the entry key stays out
  // of the result and all the columns are sorted, so a rewritten but equal set gives the same
  // list.
  QSqlQuery q = con.ExecuteQuery(
      "select L.DATALCTOCTB, L.CONTADEBITO, L.CONTACREDITO, G.LADOLCTOGER, G.CODIGOCENTROCUSTO, G.PERCENTUALCC,"
      " G.VALORLCTOGER from KUXLCTOGER G join KUXLCTOCTB L on L.KUXCHAVELCTOCTB = G.KUXCHAVELCTOCTB where"
      " L.CODIGOESCRIT = 1 order by 1, 2, 3, 4, 5, 6, 7");
  while (q.next()) {
    QStringList c;
    for (int i = 0; i < 7; ++i) c << q.value(i).toString();
    r << c.join('|');
  }
  return r;
}

// Every test redoes or adds entries of the demo month: each runs in a
// transaction of its own, rolled back after it, and the next one meets the
// demo as it was written.
class ContabilDemo : public ::testing::Test {
 protected:
  // The transaction starts last, so opening the demo database and logging in are outside what
  // TearDown rolls back.
  void SetUp() override {
    test::AbrirBancoDemo();
    test::EntrarComoAdministrador();
    nDMConexao().StartTransaction();
  }
  void TearDown() override {
    while (nDMConexao().InTransaction()) nDMConexao().RollBack();
  }

  // The accounting module on a header of office 1: its key and its table.
  static DMPtr<> moduloLcto(const QString& cabecalho, const QString& origem) {
    // The module is created by its registered name, so its concrete class isn't needed here. If it
    // is not a TnDMPowerParam it comes back without parameters, and the callers' own cast and
    // ASSERT_NE stop the test.
    DMPtr<> dm = CriarDMNovo("TnKuxDMKuxLctoCtb");
    if (auto* lcto = dynamic_cast<TnDMPowerParam*>(dm.get())) {
      lcto->Param("pCodigoEscrit").SetAsInteger(1);
      // This parameter may not be declared on the module yet. It is added only when the lookup
      // finds none, because the Param call below needs it to exist.
      if (!lcto->npqPowerParam.ParamUnCheck("pCodigoCabecalho"))
        lcto->npqPowerParam.AddParam({.alias = "pCodigoCabecalho"});
      lcto->Param("pCodigoCabecalho").SetAsString(cabecalho);
      lcto->Param("pOrigemCabecalho").SetAsString(origem);
    }
    return dm;
  }
};

// Checks the demo entries as they stand first, then regenerates every origin over the whole period
// and expects the same picture. The snapshots have to come between the two halves.
TEST_F(ContabilDemo, PayablesAndTransactionsPostBalancedAndLinked) {
  TnDMConexao& con = nDMConexao();
  // Every generated entry of the engine belongs to one payable or one transaction.
  QSqlQuery soltos = con.ExecuteQuery(
      "select count(*) from KUXLCTOCTB L where L.CODIGOESCRIT = 1 and L.TIPOGERACAO in (1, 2, 3, 4) and not exists"
      " (select 1 from KUXCONTAPAGARCABCTB P where P.KUXCHAVELCTOCTB = L.KUXCHAVELCTOCTB) and not exists"
      " (select 1 from KUXACERTOCTB A where A.KUXCHAVELCTOCTB = L.KUXCHAVELCTOCTB)");
  ASSERT_TRUE(soltos.next());
  EXPECT_EQ(soltos.value(0).toInt(), 0);
  // Both kinds of document have entries, each pair on both sides and above 0.
  for (const char* vinculo : {"KUXCONTAPAGARCABCTB", "KUXACERTOCTB"}) {
    // The link table's name is put in with arg() because SQL can't bind a table name. The minimum
    // stands for the whole set: if the smallest amount or account is above 0, so is every other
    // non-null one.
    QSqlQuery q = con.ExecuteQuery(
        QStringLiteral("select count(*), min(L.VALORLCTOCTB), min(L.CONTADEBITO), min(L.CONTACREDITO) from %1 V join"
                       " KUXLCTOCTB L on L.KUXCHAVELCTOCTB = V.KUXCHAVELCTOCTB where V.CODIGOESCRIT = 1")
            .arg(vinculo));
    ASSERT_TRUE(q.next());
    EXPECT_GT(q.value(0).toInt(), 0) << vinculo;
    EXPECT_GT(Decimal::fromVariant(q.value(1)), Decimal(0)) << vinculo;
    EXPECT_GT(q.value(2).toLongLong(), 0) << vinculo;
    EXPECT_GT(q.value(3).toLongLong(), 0) << vinculo;
  }
  // A payable posts its expense against the suppliers, with its history.
  QSqlQuery pagar = con.ExecuteQuery(
      "select L.CONTADEBITO, L.CONTACREDITO, L.HISTORICOLCTOCTB, L.VALORLCTOCTB, H.VALORPAGCAB from"
      " KUXCONTAPAGARCABCTB V join KUXLCTOCTB L on L.KUXCHAVELCTOCTB = V.KUXCHAVELCTOCTB join KUXCONTAPAGARCAB H on"
      " H.CODIGOESCRIT = V.CODIGOESCRIT and H.CODIGOPAGARCAB = V.CODIGOPAGARCAB order by V.CODIGOPAGARCAB");
  // Only the first row is read, which is the payable with the lowest code.
  ASSERT_TRUE(pagar.next());
  EXPECT_EQ(pagar.value(0).toLongLong(), 41001);
  EXPECT_EQ(pagar.value(1).toLongLong(), 21101);
  EXPECT_TRUE(pagar.value(2).toString().startsWith("Pagamento NF")) << pagar.value(2).toString().toStdString();
  // The entry's value must equal the total on the payable's header, not that of a single
  // instalment.
  EXPECT_EQ(Decimal::fromVariant(pagar.value(3)), Decimal::fromVariant(pagar.value(4)));

  // Every origin regenerated with "Substituir": the same rows and shares.
  // What neither engine of this program writes again (the finance library's
  // sources here, sales, developments and inbound invoices) is kept.
  const QStringList antes = Lancamentos(con);
  // Both snapshots are taken before any regeneration and compared only after all three modules
  // have run, so a loss in one run can't be hidden by the next.
  const QStringList rateiosAntes = Rateios(con);
  // "Update or insert ... matching" works whether or not the office already has a configuration
  // row, so the test doesn't depend on what the demo holds there.
  for (const char* t : {"KUXCFGVENDA", "KUXCFGINCORPORACAO"})
    con.ExecuteDirect(QStringLiteral("update or insert into %1 (CODIGOESCRIT, CONTABILIZA) values (1, 1)"
                                     " matching (CODIGOESCRIT)")
                          .arg(QLatin1String(t)));
  // The range runs from the earliest to the latest date over transactions and payables together,
  // so no document of either kind in office 1 falls outside the regeneration.
  QSqlQuery periodo = con.ExecuteQuery(
      "select min(D), max(D) from (select DATAACERTO D from KUXACERTO where CODIGOESCRIT = 1 union all"
      " select DATALANCAMENTOPAGCAB from KUXCONTAPAGARCAB where CODIGOESCRIT = 1)");
  ASSERT_TRUE(periodo.next());
  con.ExecuteDirect(
      "update or insert into KUXCFGFINANCEIRO (CODIGOESCRIT, CONTABILIZA) values (1, '1')"
      " matching (CODIGOESCRIT)");
  // Each module offers its own origins.
  const struct {
    // The module the session is switched to while its process is created and run.
    int modulo;
    const char* gerar;
    // The origins the process must report as replaced. In the first case seven are asked for, 1, 3
    // and 4 are replaced, and the other four match the four names in the kept list.
    QList<int> substituidos;
    const char* mantidos;
  } casos[] = {{Modulo::Zuli, "0;1;2;3;4;5;8", {1, 3, 4}, "Conta Receber, Recebimento, Faturamento, Nota Entrada"},
               {Modulo::Wemo, "6", {}, "Vendas"},
               {Modulo::Lavo, "7", {}, "Empreendimento"}};
  for (const auto& c : casos) {
    // The session's modules are set before the process is created, since the origins on offer
    // depend on them. The session is shared by all the tests, so it goes back to Zuli as soon as
    // the run ends.
    Session::current().setModulos({c.modulo});
    auto p = CriarDMNovoAs<TnKuxDPGerarIntegracaoContabil>("TnKuxDPGerarIntegracaoContabil");
    p->Param("pCodigoEscrit").SetAsInteger(1);
    p->Param("pDataInicial").SetAsDate(periodo.value(0).toDate());
    p->Param("pDataFinal").SetAsDate(periodo.value(1).toDate());
    p->Param("pGerar").SetAsString(c.gerar);
    p->Param("pDeletar").SetAsString("1");
    p->Executar();
    Session::current().setModulos({Modulo::Zuli});
    EXPECT_EQ(p->Substituidos(), c.substituidos) << c.gerar;
    // The match includes the final full stop, so a kept origin too many at the end of the list
    // fails as well as a missing one.
    EXPECT_TRUE(p->GetMsgTreeLista()->toText().contains(
        QStringLiteral("Dados existentes mantidos, por não serem gerados novamente nesta execução: %1.")
            .arg(QString::fromUtf8(c.mantidos))))
        << p->GetMsgTreeLista()->toText().toStdString();
  }
  // Equal lists mean that document, date, both accounts, value and history all survived, whatever
  // the new keys are.
  EXPECT_EQ(Lancamentos(con), antes);
  EXPECT_EQ(Rateios(con), rateiosAntes);
}

// The rent payment's line is split 60/40 over two cost centres: its expense
// entry carries the same shares, to the cent.
TEST_F(ContabilDemo, EntriesCarryTheirLinesCostCentreShares) {
  TnDMConexao& con = nDMConexao();
  // Finds an expense entry through its transaction line: account 13, debit 41001, and a cash
  // record that has cost-centre shares of its own. Without the last condition the entry could be
  // one that has nothing to split.
  QSqlQuery q = con.ExecuteQuery(
      "select L.KUXCHAVELCTOCTB, L.VALORLCTOCTB from KUXACERTOCX X join KUXACERTOCTB V on V.CODIGOESCRIT ="
      " X.CODIGOESCRIT and V.CODIGOACERTO = X.CODIGOACERTO join KUXLCTOCTB L on L.KUXCHAVELCTOCTB ="
      " V.KUXCHAVELCTOCTB where X.CODIGOESCRIT = 1 and X.CODIGOCONTA = 13 and L.CONTADEBITO = 41001 and exists"
      " (select 1 from KUXCAIXACUSTO C where C.CODIGOESCRIT = X.CODIGOESCRIT and C.CODIGOCAIXA = X.CODIGOCAIXA)");
  ASSERT_TRUE(q.next());
  const Decimal valor = Decimal::fromVariant(q.value(1));
  QSqlQuery g = con.ExecuteQuery(
      "select LADOLCTOGER, PERCENTUALCC, VALORLCTOGER from KUXLCTOGER where KUXCHAVELCTOCTB = ? order by SEQLCTOGER",
      {q.value(0)});
  QStringList lados;
  QStringList percentuais;
  Decimal soma;
  while (g.next()) {
    // Trimming drops the blanks a fixed-width column would add, so the side compares equal to a
    // plain "D".
    lados << g.value(0).toString().trimmed();
    percentuais << Decimal::fromVariant(g.value(1)).toString();
    soma += Decimal::fromVariant(g.value(2));
  }
  // Exactly two rows, both on the debit side, so the credit side of this entry carries no shares.
  EXPECT_EQ(lados, (QStringList{"D", "D"}));
  EXPECT_EQ(percentuais, (QStringList{"60.00", "40.00"}));
  // The shares must add up to the entry's value exactly. For 100.01 split 60/40, for instance,
  // 60.01 and 40.00 would pass, while 60.00 and 40.00 would lose a cent.
  EXPECT_EQ(soma, valor);
}

// A payable's redo by its account's table, one rule origin after another:
// the persons' accounts by role, the account's own, and a refusal that
// leaves the entries as they were.
TEST_F(ContabilDemo, RuleOriginsTakeTheirAccountsWhenAPayableIsRedone) {
  TnDMConexao& con = nDMConexao();
  con.ExecuteDirect(
      "update or insert into KUXCFGFINANCEIRO (CODIGOESCRIT, CONTABILIZA) values (1, '1') matching (CODIGOESCRIT)");
  // The payable needs a person, because five of the six origins look up that person's account. It
  // also needs existing entries, so that the call is a redo and not a first posting.
  QSqlQuery pagar = con.ExecuteQuery(
      "select first 1 H.CODIGOPAGARCAB, H.CODIGOPESSOAFIN, H.CODIGOCONTA from KUXCONTAPAGARCAB H where"
      " H.CODIGOESCRIT = 1 and H.CODIGOCONTA in (13, 14) and H.CODIGOPESSOAFIN is not null and exists (select 1 from"
      " KUXCONTAPAGARCABCTB V where V.CODIGOESCRIT = 1 and V.CODIGOPAGARCAB = H.CODIGOPAGARCAB)"
      " order by H.CODIGOPAGARCAB");
  ASSERT_TRUE(pagar.next());
  const int codigo = pagar.value(0).toInt();
  const int pessoa = pagar.value(1).toInt();
  // Gives the account an accounting account of its own, which origin 6 is expected to find. The
  // last part of the test takes it away again.
  con.ExecuteDirect("update KUXCONTA set CONTACTB = 41050 where CODIGOCONTA = ?", {pagar.value(2)});
  DMPtr<> dm = moduloLcto(QString::number(codigo), "KUXCONTAPAGARCAB");
  auto* lcto = dynamic_cast<TnDMPowerParam*>(dm.get());
  ASSERT_NE(lcto, nullptr);
  // Returns every credit account of the payable, passing over entries that have no credit side.
  // Being a list, it also shows a leftover entry: the comparison below accepts exactly one
  // element.
  const auto credito = [&con, codigo] {
    QStringList r;
    QSqlQuery q = con.ExecuteQuery(
        "select L.CONTACREDITO from KUXCONTAPAGARCABCTB V join KUXLCTOCTB L on L.KUXCHAVELCTOCTB = V.KUXCHAVELCTOCTB"
        " where V.CODIGOESCRIT = 1 and V.CODIGOPAGARCAB = ? and L.CONTACREDITO is not null",
        {codigo});
    while (q.next()) r << q.value(0).toString();
    return r;
  };
  // Looks up the person's account for one role in the chart of company 1. With no matching row the
  // result is an empty string, which the isEmpty check in the loop turns into a failure.
  const auto contaPessoa = [&con, pessoa](const char* papel) {
    QSqlQuery q = con.ExecuteQuery(
        "select CONTACTB from PLANOESPEC where CODIGOEMPRESA = 1 and CODIGOPESSOA = ? and TIPOPESSOA = ?",
        {pessoa, QString::fromLatin1(papel)});
    return q.next() ? q.value(0).toString() : QString();
  };
  // The credit rule of the payables' table (suppliers, "Informar") takes each origin in turn.
  const struct {
    // The code written to ORIGEMCONTACTB, which tells the rule where its account comes from.
    int origem;
    const char* papel;  // the person's role in the specific chart; none for the account's own
  } casos[] = {{1, "C"}, {2, "F"}, {3, "A"}, {4, "I"}, {5, "P"}, {6, nullptr}};
  for (const auto& c : casos) {
    // The rule's fixed account is cleared along with the change of origin, so the credit can't
    // come from an account left on the rule itself.
    con.ExecuteDirect(
        "update TABELACTBREGRA set ORIGEMCONTACTB = ?, CONTACTB = null where CODIGOTABELACTB = 9 and NATUREZAREGRA = "
        "-1",
        {c.origem});
    // The method is called by name through the meta-object, since only the base type is known
    // here. The direct connection runs it before returning, so its entries can be read on the next
    // lines and its exceptions reach the test.
    ASSERT_NO_THROW(QMetaObject::invokeMethod(lcto, "RefazerContabilizacao", Qt::DirectConnection)) << c.origem;
    // Origin 2, for example, has role "F" and expects the person's "F" account; origin 6 has no
    // role and expects the 41050 set above.
    const QString esperada = c.papel ? contaPessoa(c.papel) : QStringLiteral("41050");
    EXPECT_FALSE(esperada.isEmpty()) << c.origem;
    EXPECT_EQ(credito(), QStringList{esperada}) << c.origem;
  }
  // An account without its own accounting account: the redo is refused, naming the origin, and nothing changes.
  con.ExecuteDirect("update KUXCONTA set CONTACTB = null where CODIGOCONTA = ?", {pagar.value(2)});
  // The rule is still at origin 6 from the last turn of the loop. That is why clearing the
  // account's own accounting account leaves it with nothing to post to.
  const QStringList antes = Lancamentos(con);
  try {
    QMetaObject::invokeMethod(lcto, "RefazerContabilizacao", Qt::DirectConnection);
    ADD_FAILURE() << "redo accepted without the account's accounting account";
  } catch (const Error& e) {
    EXPECT_TRUE(e.mensagem().contains("Própria Conta")) << e.mensagem().toStdString();
  }
  // The whole office is compared, not just this payable, so a refusal that had already deleted the
  // old entries would show here.
  EXPECT_EQ(Lancamentos(con), antes);
}

// A payable's account split 70/30 over two cost centres: the redone expense
// entry carries the account's shares, the suppliers' side none.
TEST_F(ContabilDemo, APayableTakesItsAccountsSharesOnTheExpenseSide) {
  TnDMConexao& con = nDMConexao();
  con.ExecuteDirect(
      "update or insert into KUXCFGFINANCEIRO (CODIGOESCRIT, CONTABILIZA) values (1, '1') matching (CODIGOESCRIT)");
  // Takes the payable with the lowest code that already has entries, along with the account whose
  // shares are about to be replaced and the total to compare with.
  QSqlQuery pagar = con.ExecuteQuery(
      "select first 1 H.CODIGOPAGARCAB, H.CODIGOCONTA, H.VALORPAGCAB from KUXCONTAPAGARCAB H where H.CODIGOESCRIT = 1"
      " and exists (select 1 from KUXCONTAPAGARCABCTB V where V.CODIGOESCRIT = 1 and V.CODIGOPAGARCAB ="
      " H.CODIGOPAGARCAB) order by H.CODIGOPAGARCAB");
  ASSERT_TRUE(pagar.next());
  QSqlQuery centros = con.ExecuteQuery(
      "select first 2 CODIGOCENTROCUSTO from KUXCENTROCUSTO where TIPOCENTROCUSTO = 2 order by CODIGOCENTROCUSTO");
  QList<qint64> c;
  while (centros.next()) c << centros.value(0).toLongLong();
  // Has to hold before c[0] and c[1] are read below.
  ASSERT_EQ(c.size(), 2);
  // The account's existing shares go first, so that 70 and 30 are all it has and add up to 100.
  con.ExecuteDirect("delete from KUXCONTACUSTO where CODIGOCONTA = ?", {pagar.value(1)});
  for (const auto& [centro, pct] : {std::pair{c[0], 70}, std::pair{c[1], 30}})
    con.ExecuteDirect("insert into KUXCONTACUSTO (CODIGOCONTA, CODIGOCENTROCUSTO, PERCENTUALCC) values (?, ?, ?)",
                      {pagar.value(1), centro, pct});
  DMPtr<> dm = moduloLcto(pagar.value(0).toString(), "KUXCONTAPAGARCAB");
  auto* lcto = dynamic_cast<TnDMPowerParam*>(dm.get());
  ASSERT_NE(lcto, nullptr);
  ASSERT_TRUE(QMetaObject::invokeMethod(lcto, "RefazerContabilizacao", Qt::DirectConnection));
  // Reads the shares of all the payable's entries, not just the expense one, so a share on the
  // suppliers' side would turn up as an extra row. Ordering by entry and sequence keeps the 70
  // ahead of the 30.
  QSqlQuery g = con.ExecuteQuery(
      "select G.LADOLCTOGER, G.CODIGOCENTROCUSTO, G.PERCENTUALCC, G.VALORLCTOGER from KUXCONTAPAGARCABCTB V join"
      " KUXLCTOGER G on G.KUXCHAVELCTOCTB = V.KUXCHAVELCTOCTB where V.CODIGOESCRIT = 1 and V.CODIGOPAGARCAB = ?"
      " order by G.KUXCHAVELCTOCTB, G.SEQLCTOGER",
      {pagar.value(0)});
  QStringList linhas;
  Decimal soma;
  while (g.next()) {
    linhas << QStringLiteral("%1|%2|%3")
                  .arg(g.value(0).toString().trimmed(), g.value(1).toString(),
                       Decimal::fromVariant(g.value(2)).toString());
    soma += Decimal::fromVariant(g.value(3));
  }
  EXPECT_EQ(linhas, (QStringList{QStringLiteral("D|%1|70.00").arg(c[0]), QStringLiteral("D|%1|30.00").arg(c[1])}));
  // With both shares on one entry, their values must add up to the payable's full total.
  EXPECT_EQ(soma, Decimal::fromVariant(pagar.value(2)));
}

// The history adjustment redoes a transaction's accounting through the
// module's engine: its entries follow the account's table as it is now, the
// other documents' stay as they were.
TEST_F(ContabilDemo, HistoryAdjustmentRedoesATransactionByItsTablesNow) {
  TnDMConexao& con = nDMConexao();
  con.ExecuteDirect(
      "update or insert into KUXCFGFINANCEIRO (CODIGOESCRIT, CONTABILIZA) values (1, '1') matching (CODIGOESCRIT)");
  // Picks a transaction on account 13 that already has entries and whose cash record has
  // cost-centre shares. The share count checked at the end relies on that last condition.
  QSqlQuery t = con.ExecuteQuery(
      "select first 1 X.CODIGOACERTO from KUXACERTOCX X join KUXACERTO A on A.CODIGOESCRIT = X.CODIGOESCRIT and"
      " A.CODIGOACERTO = X.CODIGOACERTO where X.CODIGOESCRIT = 1 and X.CODIGOCONTA = 13 and A.FINALIDADEACERTO = 2"
      " and exists (select 1 from KUXACERTOCTB V where V.CODIGOESCRIT = 1 and V.CODIGOACERTO = X.CODIGOACERTO)"
      " and exists (select 1 from KUXCAIXACUSTO C where C.CODIGOESCRIT = 1 and C.CODIGOCAIXA = X.CODIGOCAIXA)");
  ASSERT_TRUE(t.next());
  const int acerto = t.value(0).toInt();
  // Lists every entry except those of the chosen transaction. Lancamentos writes a transaction's
  // code negated, so for transaction 12 the lines starting with "-12" are dropped and payable 12
  // stays.
  const auto outros = [&con, acerto] {
    QStringList r;
    for (const QString& l : Lancamentos(con))
      if (l.section('|', 0, 0) != QString::number(-acerto)) r << l;
    return r;
  };
  const QStringList antes = outros();
  // Rent expense now posts to the account's own accounting account.
  con.ExecuteDirect("update KUXCONTA set CONTACTB = 41060 where CODIGOCONTA = 13");
  // Origin 6 takes the account's own accounting account, so the redone entry should debit the
  // 41060 just set. Other transactions on account 13 keep their old entries, because changing the
  // rule alone reposts nothing.
  con.ExecuteDirect("update TABELACTBREGRA set ORIGEMCONTACTB = 6, CONTACTB = null where CODIGOTABELACTB = 6");
  // The marker sits beside every test binary: tests that make or miss it take turns.
  QLockFile trava(TnKuxDPAjustarHistoricos::ArquivoMarcador() + QStringLiteral(".trava"));
  // Five minutes, given in milliseconds (300000). A lock file older than that counts as abandoned,
  // so a test run that died doesn't block later ones forever.
  trava.setStaleLockTime(5 * 60 * 1000);
  ASSERT_TRUE(trava.lock());
  QFile marcador(TnKuxDPAjustarHistoricos::ArquivoMarcador());
  // Opening for writing creates the file; nothing is written to it, because its presence is what
  // matters.
  ASSERT_TRUE(marcador.open(QIODevice::WriteOnly));
  marcador.close();
  // Declared after the lock, so it is destroyed before it: the marker is gone by the time another
  // test binary can take the lock. It also runs when an assertion below returns early.
  const auto remover = qScopeGuard([] { QFile::remove(TnKuxDPAjustarHistoricos::ArquivoMarcador()); });
  Session::current().setModulos({Modulo::nKux});
  auto p = CriarDMNovoAs<TnKuxDPAjustarHistoricos>("TnKuxDPAjustarHistoricos");
  p->Param("pCodigoEscrit").SetAsInteger(1);
  p->Param("pCodigoAcerto").SetAsInteger(acerto);
  // The run has to finish as Concluido before AjustarTodas is called on the same process.
  ASSERT_EQ(ProcessRunner().run(*p).status, RunResult::Status::Concluido);
  p->AjustarTodas();
  Session::current().setModulos({Modulo::Zuli});
  const QString arvore = p->GetMsgTreeLista()->toText();
  EXPECT_TRUE(arvore.contains("1 transações tiveram a contabilização redefinida com sucesso")) << arvore.toStdString();
  // Reads the debit entry and counts its shares in one row, so account and shares are known to
  // belong to the same entry.
  QSqlQuery d = con.ExecuteQuery(
      "select L.CONTADEBITO, (select count(*) from KUXLCTOGER G where G.KUXCHAVELCTOCTB = L.KUXCHAVELCTOCTB) from"
      " KUXACERTOCTB V join KUXLCTOCTB L on L.KUXCHAVELCTOCTB = V.KUXCHAVELCTOCTB where V.CODIGOESCRIT = 1 and"
      " V.CODIGOACERTO = ? and L.CONTADEBITO is not null",
      {acerto});
  ASSERT_TRUE(d.next());
  EXPECT_EQ(d.value(0).toLongLong(), 41060);
  EXPECT_EQ(d.value(1).toInt(), 2);  // the line's shares go with the new entry
  // None of the other documents' entries may differ from the list taken before the accounts and
  // rules were changed.
  EXPECT_EQ(outros(), antes);
}

// Opens the accounting module on one transaction and one payable and compares the rows it loads
// with the link table's own count.
TEST_F(ContabilDemo, EntriesShowUnderTheirTransactionAndPayable) {
  TnDMConexao& con = nDMConexao();
  for (const auto& [vinculo, coluna, origem] :
       {std::tuple{"KUXACERTOCTB", "CODIGOACERTO", "KUXACERTO"},
        std::tuple{"KUXCONTAPAGARCABCTB", "CODIGOPAGARCAB", "KUXCONTAPAGARCAB"}}) {
    // Takes the document with the most entries, which gives the strongest check on the row count.
    // With a tie either document will do, since the expected number comes from the same row.
    QSqlQuery q = con.ExecuteQuery(
        QStringLiteral("select first 1 %1, count(*) from %2 where CODIGOESCRIT = 1 group by %1 order by 2 desc")
            .arg(coluna, vinculo));
    ASSERT_TRUE(q.next()) << vinculo;
    DMPtr<> dm = moduloLcto(q.value(0).toString(), origem);
    auto* lcto = dynamic_cast<TnDMPowerParam*>(dm.get());
    ASSERT_NE(lcto, nullptr);
    lcto->Executar();
    // The loaded rows belong to the grid type, so the module is cast once more to reach its
    // dataset.
    auto* grade = dynamic_cast<TnDMPowerParamGrid*>(lcto);
    ASSERT_NE(grade, nullptr);
    EXPECT_EQ(grade->nClientDataSet.recordCount(), q.value(1).toInt()) << vinculo;
  }
}

// Brings a payable in through the import path and expects its entry to be there at once, without a
// separate call to post it.
TEST_F(ContabilDemo, NewPayablePostsByItsAccountsTable) {
  TnDMConexao& con = nDMConexao();
  con.ExecuteDirect(
      "update or insert into KUXCFGFINANCEIRO (CODIGOESCRIT, CONTABILIZA) values (1, '1')"
      " matching (CODIGOESCRIT)");
  // Borrows a person already used on a payable of this office, so the new record refers to someone
  // who exists.
  QSqlQuery fornecedor = con.ExecuteQuery(
      "select first 1 CODIGOPESSOAFIN from KUXCONTAPAGARCAB where CODIGOESCRIT = 1 and CODIGOPESSOAFIN is not null");
  ASSERT_TRUE(fornecedor.next());
  auto dm = CriarDMNovoAs<TnDMClientDataSet>("TnKuxDMKUXContaPagarCab");
  // Import mode is switched on before the dataset is opened and before the record is handed over.
  dm->SetImportacao(true);
  dm->Abrir();
  // Values arrive as text in Brazilian form: day first in dates, a comma for decimals. "77,00" is
  // therefore the 77 checked on the entry below.
  ASSERT_EQ(dm->ImportarRegistro({{"CODIGOESCRIT", "1"},
                                  {"CODIGOPAGARCAB", "98"},
                                  {"CODIGOPESSOAFIN", fornecedor.value(0).toString()},
                                  {"DATALANCAMENTOPAGCAB", "20/12/2026"},
                                  {"DATAENTRADAPAGCAB", "20/12/2026"},
                                  {"NUMERONF", "4321"},
                                  {"CODIGOCONTA", "14"},
                                  {"ORIGEMPAG", "1"},
                                  {"TIPOVENCTOCAB", "0"},
                                  {"PARCELASCAB", "1"},
                                  {"DATAVENCTOPAGCAB", "30/12/2026"},
                                  {"VALORPAGCAB", "77,00"}}),
            "");
  QSqlQuery q = con.ExecuteQuery(
      "select L.CONTADEBITO, L.CONTACREDITO, L.VALORLCTOCTB from KUXCONTAPAGARCABCTB V join KUXLCTOCTB L on"
      " L.KUXCHAVELCTOCTB = V.KUXCHAVELCTOCTB where V.CODIGOESCRIT = 1 and V.CODIGOPAGARCAB = 98");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toLongLong(), 41001);
  EXPECT_EQ(q.value(1).toLongLong(), 21101);
  EXPECT_EQ(Decimal::fromVariant(q.value(2)), Decimal(77));
  // One entry carries both debit and credit; a second row would mean the payable had been posted
  // twice.
  EXPECT_FALSE(q.next());
}

}  // namespace

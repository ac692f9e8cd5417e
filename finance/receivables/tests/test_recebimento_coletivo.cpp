// The collective receipt on Firebird: which receivables are listed and with
// what balance, the offices and orders, and the save that writes one receipt
// per marked row, all or nothing.
#include <gtest/gtest.h>
#include <platform/db.h>
#include <platform/error.h>
#include <platform/registry.h>

#include "ZuliDPRecebimentoColet.h"
#include "plano_teste.h"
#include "test_database.h"

using namespace platform;

namespace {

// Amounts enter the tests as text with a decimal point, so a value such as "150.00" never passes
// through a double on its way to the database or to a comparison.
Decimal D(const char* v) { return Decimal::fromString(QString::fromLatin1(v)); }

// Fixture for all the tests here. Master rows are inserted once for the suite, while receivables
// and receipts are emptied before each test. A test usually seeds with Tabela, builds the process
// with Processo, lists with ExecutarProcesso and saves with actGravarExecute, then checks the grid
// through Linhas and the tables through Contar.
class RecebimentoColetivo : public test::BancoTeste {
 protected:
  static void SetUpTestSuite() {
    TnDMConexao& con = test::AbrirBancoTeste(true);
    TransactionGuard g(con);
    platform::test::GravarCfgConta(con);
    con.ExecuteDirect(
        "insert into KUXCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO, MODALIDADECONTA)"
        " values (10, 2, '3.01.001', 'RECEITA', 1, 0)");
    // Only offices 1 to 3 exist, so the filter "1;3-5" used below has a range that runs past the
    // last one.
    for (int e : {1, 2, 3}) {
      con.ExecuteDirect("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (?, 'E')", {e});
      con.ExecuteDirect(
          "insert into CFGESCRITORIO (CODIGOESCRIT, USALEITRANSPARENCIA, USAALIQUOTAPADRAOTRANSP, CODIGOHISTCRED,"
          " CODIGOHISTCONTCRED, INTEGRARRCTOCAIXA) values (?, '0', '0', 0, 0, '0')",
          {e});
    }
    // The names run against the codes: client 1 is ZETA and client 2 is BETA. Sorting by name and
    // sorting by client therefore give different lists, and a mix-up of the two orders shows.
    con.ExecuteDirect("insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE) values (1, 'ZETA')");
    con.ExecuteDirect("insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE) values (2, 'BETA')");
    con.ExecuteDirect(
        "insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOCAIXAPLANO) values (1, 'BANCO', 3)");
    g.commit();
  }
  void SetUp() override {
    BancoTeste::SetUp();
    // Receipts are deleted before the receivables they refer to by office and document number. The
    // absolute counts in the tests rely on both tables starting empty.
    FConexao->ExecuteDirect("delete from CONTARECEBIDA");
    FConexao->ExecuteDirect("delete from CONTARECEBER");
  }

  // Issue date, accounts and user are fixed; tests vary the office, document, client, due date,
  // value and status. The client code is not checked here, which lets Tabela add a receivable for
  // client 99, who has no CLIENTE row.
  void Receber(int escrit, const char* doc, int cliente, const QDate& vcto, const char* valor, int status = 1) {
    FConexao->ExecuteDirect(
        "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR,"
        " STATUSCR, CODIGOCAIXAPLANO, CODIGOCAIXACONTA, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO)"
        " values (?, ?, ?, '2024-01-01', ?, ?, ?, 10, 1, 1, current_timestamp, 1)",
        {escrit, doc, cliente, vcto, D(valor).toVariant(), status});
  }
  // The caller picks the sequence number. Value and discount both count against the balance: C is
  // 300.00 with 280.00 received and 20.00 discounted, which leaves nothing open.
  void Recebido(int escrit, const char* doc, int seq, const char* valor, const char* desconto = "0") {
    FConexao->ExecuteDirect(
        "insert into CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, DESCONTORCTOCR,"
        " CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (?, ?, ?, '2024-01-10', ?, ?, 1, current_timestamp, 1)",
        {escrit, doc, seq, D(valor).toVariant(), D(desconto).toVariant()});
  }
  // The usual table: open, partial, closed by a discount, over-received,
  // status 3, an unknown client; two offices more.
  void Tabela() {
    // For January, only A (100.00), B (200.00 - 50.00 = 150.00), G and H are expected in a list. Z
    // falls due in March, outside the range set by Processo. The seed leaves three receipts (B, C,
    // D) and one receivable with status 3 (E), the baseline for later counts; adding a row here
    // changes them.
    Receber(1, "A", 1, QDate(2024, 1, 20), "100.00");
    Receber(1, "B", 2, QDate(2024, 1, 21), "200.00");
    Recebido(1, "B", 1, "50.00");
    Receber(1, "C", 1, QDate(2024, 1, 22), "300.00");
    Recebido(1, "C", 1, "280.00", "20.00");
    Receber(1, "D", 1, QDate(2024, 1, 23), "100.00");
    Recebido(1, "D", 1, "150.00");
    Receber(1, "E", 1, QDate(2024, 1, 24), "100.00", 3);
    Receber(1, "F", 99, QDate(2024, 1, 25), "100.00");
    Receber(2, "G", 2, QDate(2024, 1, 26), "70.00");
    Receber(3, "H", 1, QDate(2024, 1, 27), "80.00");
    Receber(1, "Z", 1, QDate(2024, 3, 1), "80.00");
  }

  // An empty office filter means every office, and an empty receipt date means each row keeps its
  // own due date as the receipt date.
  DMPtr<TZuliDPRecebimentoColet> Processo(const QString& escritorios = {}, const QString& recebimento = {},
                                          const QString& ordenar = "1") {
    auto dp = CriarDMNovoAs<TZuliDPRecebimentoColet>("TZuliDPRecebimentoColet");
    // With this off, ExecutarProcesso only fills the list, so a test can inspect or unmark rows
    // before it calls actGravarExecute.
    dp->SetGravarAoExecutar(false);
    dp->Param("pDataInicialVcto").SetAsString("01/01/2024");
    dp->Param("pDataFinalVcto").SetAsString("31/01/2024");
    dp->Param("pCodigoEscrit").SetAsString(escritorios);
    dp->Param("pCodigoContaCaixa").SetAsString("1");
    dp->Param("pCodigoCaixaPlano").SetAsString("10");
    dp->Param("pRecebimento").SetAsString(recebimento);
    // The surrounding spaces are deliberate: the save test expects the stored note to be
    // "coletivo".
    dp->Param("pObservacao").SetAsString("  coletivo  ");
    dp->Param("pOrdenar").SetAsString(ordenar);
    return dp;
  }
  // "office/doc=balance@date" of each listed row, in list order.
  static QStringList Linhas(TZuliDPRecebimentoColet& dp) {
    // Walking the dataset moves its cursor to the end, so a test that needs a particular row must
    // position on it again afterwards.
    QStringList l;
    Dataset& ds = dp.nClientDataSet;
    for (ds.first(); !ds.eof(); ds.next())
      l << QString("%1/%2=%3@%4")
               .arg(ds["CodigoEscrit"].asInteger())
               .arg(ds["NumeroDcto"].asString(), Decimal::fromVariant(ds["Valor"].value()).toString(),
                    ds["DataVcto"].value().toDate().toString("dd/MM"));
    return l;
  }
  // Returns -1 when the query yields no row, which keeps that case apart from a real count of 0.
  int Contar(const char* sql) {
    QSqlQuery q = FConexao->ExecuteQuery(sql);
    return q.next() ? q.value(0).toInt() : -1;
  }
};

TEST_F(RecebimentoColetivo, ListsOnlyWhatIsStillOpenWithItsBalance) {
  Tabela();
  // Each order is expected descending: latest due date first, ZETA before BETA, client 2 before
  // client 1. When a receipt date is given, the date column shows it instead of the due date, yet
  // B still comes before A.
  const struct {
    const char* caso;
    QString escritorios, recebimento, ordenar;
    QStringList linhas;
  } casos[] = {
      {"one office, due dates", "1", "", "1", {"1/B=150.00@21/01", "1/A=100.00@20/01"}},
      {"offices 1;3-5", "1;3-5", "", "1", {"3/H=80.00@27/01", "1/B=150.00@21/01", "1/A=100.00@20/01"}},
      {"every office", "", "", "1", {"3/H=80.00@27/01", "2/G=70.00@26/01", "1/B=150.00@21/01", "1/A=100.00@20/01"}},
      {"receipt date given", "1", "05/02/2024", "1", {"1/B=150.00@05/02", "1/A=100.00@05/02"}},
      {"by company name", "", "", "2", {"3/H=80.00@27/01", "1/A=100.00@20/01", "2/G=70.00@26/01", "1/B=150.00@21/01"}},
      {"by client", "", "", "3", {"2/G=70.00@26/01", "1/B=150.00@21/01", "3/H=80.00@27/01", "1/A=100.00@20/01"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    auto dp = Processo(c.escritorios, c.recebimento, c.ordenar);
    // A case that fails to run ends the whole test, since its list would mean nothing; the trace
    // names the case.
    ASSERT_TRUE(dp->ExecutarProcesso()) << dp->GetMsgLista().toText().toStdString();
    EXPECT_EQ(Linhas(*dp), c.linhas);
  }
}

TEST_F(RecebimentoColetivo, SaveWritesOneReceiptPerMarkedRowAndReloads) {
  Tabela();
  auto dp = Processo("1");
  ASSERT_TRUE(dp->ExecutarProcesso());
  // No row has been marked by hand, so this also shows that rows are listed already marked.
  dp->actGravarExecute();
  EXPECT_TRUE(dp->GetMsgLista().toText().contains("Concluído!")) << dp->GetMsgLista().toText().toStdString();
  // Entries read office|document|sequence|value, with a decimal comma. B already has receipt 1, so
  // its new one takes sequence 2; A has none and starts at 1.
  EXPECT_EQ(dp->RecebimentosGravados(), QStringList({"1|B|2|150,00", "1|A|1|100,00"}));
  QSqlQuery q = FConexao->ExecuteQuery(
      "select DATARCTOCR, VALORRCTOCR, OBSERVRCTO, CODIGOCAIXACONTA, CODIGOCAIXAPLANOCR from"
      " CONTARECEBIDA where CODIGOESCRIT = 1 and NUMERODCTOCR = 'B' and SEQCR = 2");
  ASSERT_TRUE(q.next());
  // No receipt date was given, so B's due date is stored.
  EXPECT_EQ(q.value(0).toDate(), QDate(2024, 1, 21));
  EXPECT_EQ(Decimal::fromVariant(q.value(1)), D("150.00"));
  EXPECT_EQ(q.value(2).toString(), "coletivo");
  EXPECT_EQ(q.value(3).toInt(), 1);
  EXPECT_EQ(q.value(4).toInt(), 10);
  EXPECT_EQ(Contar("select count(*) from CONTARECEBER where CODIGOESCRIT = 1 and NUMERODCTOCR in ('A', 'B') and"
                   " STATUSCR = 3"),
            2);
  EXPECT_EQ(Contar("select count(*) from KUXACERTOCXFINCR"), 0);
  // The save lists again, and with A and B settled nothing in office 1 is left open.
  EXPECT_TRUE(dp->nClientDataSet.isEmpty());
}

TEST_F(RecebimentoColetivo, MarksChooseTheRowsAndAllNoWritesNothing) {
  Tabela();
  auto dp = Processo("1");
  ASSERT_TRUE(dp->ExecutarProcesso());
  Dataset& ds = dp->nClientDataSet;
  ds.first();  // B
  int tecla = Qt::Key_N;
  // The keys act on the current row, here B at index 0. N unmarks it, the double click marks it
  // again and Return flips it back to unmarked, so only A is saved.
  dp->nDBGridKeyDown(tecla, Qt::NoModifier);
  EXPECT_EQ(ds["BaixarTxt"].asString(), "Não");
  EXPECT_TRUE(dp->LinhaAlterada(0));
  EXPECT_FALSE(dp->LinhaAlterada(1));
  dp->nDBGridDblClick();
  EXPECT_EQ(ds["BaixarTxt"].asString(), "Sim");
  tecla = Qt::Key_Return;
  dp->nDBGridKeyDown(tecla, Qt::NoModifier);
  EXPECT_EQ(ds["Baixar"].asInteger(), 0);
  dp->actGravarExecute();
  EXPECT_EQ(dp->RecebimentosGravados(), QStringList({"1|A|1|100,00"}));
  EXPECT_EQ(Linhas(*dp), QStringList({"1/B=150.00@21/01"}));

  dp->MarcarTodas(false);
  EXPECT_EQ(ds["BaixarTxt"].asString(), "Não");
  // The first save already left "Concluído!" in the list; without clearing it, the check below
  // would pass whatever the second save did.
  dp->GetMsgLista().clear();
  dp->actGravarExecute();
  EXPECT_TRUE(dp->GetMsgLista().toText().contains("Concluído!"));
  // Three seeded receipts plus the one for A: saving with no row marked completes but adds
  // nothing.
  EXPECT_EQ(Contar("select count(*) from CONTARECEBIDA"), 4);
  EXPECT_EQ(Linhas(*dp), QStringList({"1/B=150.00@21/01"}));
}

TEST_F(RecebimentoColetivo, KeyViolationOnTheSecondReceiptRollsBackBoth) {
  Tabela();
  FConexao->ExecuteDirect("create table DUPLICADO (K integer not null primary key)");
  FConexao->ExecuteDirect("insert into DUPLICADO values (1)");
  // The trigger inserts a key that DUPLICADO already holds, so the receipt for A fails with a key
  // violation. B comes first in the list and has been written by then, which makes the rollback
  // observable.
  FConexao->ExecuteDefinition(
      "create trigger FALHA_A for CONTARECEBIDA after insert as begin"
      " if (new.NUMERODCTOCR = 'A') then insert into DUPLICADO values (1); end");
  auto dp = Processo("1");
  ASSERT_TRUE(dp->ExecutarProcesso());
  dp->actGravarExecute();
  // The trigger goes first because it depends on the table, and Firebird refuses to drop a table
  // that is still in use by one.
  FConexao->ExecuteDefinition("drop trigger FALHA_A");
  FConexao->ExecuteDirect("drop table DUPLICADO");
  EXPECT_TRUE(dp->GetMsgLista().toText().contains(
      "Já existe Recebimento cadastrado para o respectivo Escritório/Número Documento/Sequência!"))
      << dp->GetMsgLista().toText().toStdString();
  EXPECT_TRUE(dp->RecebimentosGravados().isEmpty());
  // Back to the seeded counts: receipts of B, C and D, and status 3 on E alone.
  EXPECT_EQ(Contar("select count(*) from CONTARECEBIDA"), 3);
  EXPECT_EQ(Contar("select count(*) from CONTARECEBER where STATUSCR = 3"), 1);
  EXPECT_EQ(Linhas(*dp), QStringList({"1/B=150.00@21/01", "1/A=100.00@20/01"}));
}

TEST_F(RecebimentoColetivo, AFailureInTheMiddleRollsBackEveryOfficesReceipts) {
  Tabela();
  FConexao->ExecuteDirect("create table DUPLICADO (K integer not null primary key)");
  FConexao->ExecuteDirect("insert into DUPLICADO values (1)");
  // G is second of four in the list, so the failure comes after office 3's receipt and before
  // those of office 1. None may survive, whichever office they belong to.
  FConexao->ExecuteDefinition(
      "create trigger FALHA_G for CONTARECEBIDA after insert as begin"
      " if (new.NUMERODCTOCR = 'G') then insert into DUPLICADO values (1); end");
  auto dp = Processo();
  ASSERT_TRUE(dp->ExecutarProcesso());
  const QStringList lista{"3/H=80.00@27/01", "2/G=70.00@26/01", "1/B=150.00@21/01", "1/A=100.00@20/01"};
  ASSERT_EQ(Linhas(*dp), lista);
  dp->actGravarExecute();
  FConexao->ExecuteDefinition("drop trigger FALHA_G");
  FConexao->ExecuteDirect("drop table DUPLICADO");
  const QString mensagens = dp->GetMsgLista().toText();
  EXPECT_TRUE(
      mensagens.contains("Já existe Recebimento cadastrado para o respectivo Escritório/Número Documento/Sequência!"))
      << mensagens.toStdString();
  EXPECT_FALSE(mensagens.contains("Concluído!"));
  EXPECT_TRUE(dp->RecebimentosGravados().isEmpty());
  EXPECT_EQ(Contar("select count(*) from CONTARECEBIDA"), 3);
  EXPECT_EQ(Contar("select count(*) from CONTARECEBER where STATUSCR = 3"), 1);
  EXPECT_EQ(Linhas(*dp), lista);

  // Saved again: each office's receivables take their own next sequence.
  dp->GetMsgLista().clear();
  dp->actGravarExecute();
  EXPECT_TRUE(dp->GetMsgLista().toText().contains("Concluído!"));
  // H and G start at 1 and B continues at 2, so the failed attempt used up no sequence numbers.
  EXPECT_EQ(dp->RecebimentosGravados(), QStringList({"3|H|1|80,00", "2|G|1|70,00", "1|B|2|150,00", "1|A|1|100,00"}));
  // E from the seed plus the four receivables just settled.
  EXPECT_EQ(Contar("select count(*) from CONTARECEBER where STATUSCR = 3"), 5);
  EXPECT_TRUE(dp->nClientDataSet.isEmpty());
}

TEST_F(RecebimentoColetivo, UnreadableParametersAreRefused) {
  auto dp = Processo("1");
  // Malformed values are rejected as they are assigned: a day that does not exist, and an office
  // list with a letter in it.
  EXPECT_THROW(dp->Param("pDataInicialVcto").SetAsString("31/02/2024"), EnParam);
  EXPECT_THROW(dp->Param("pCodigoEscrit").SetAsString("1;x"), EnParam);
  // An empty account is accepted on assignment and refused only when the process runs, by a false
  // return rather than an exception.
  dp->Param("pCodigoContaCaixa").SetAsString("");
  EXPECT_FALSE(dp->ExecutarProcesso());
  EXPECT_EQ(Contar("select count(*) from CONTARECEBIDA"), 0);
}

}  // namespace

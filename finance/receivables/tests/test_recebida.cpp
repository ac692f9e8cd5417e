// Receipts on Firebird: the receivable's status and open value, the cash
// settlement written by the variant for processes, the credit variable
// service, the proposals and refusals of the register, the guard on
// integrated receipts, and all or nothing per row.
#include <gtest/gtest.h>
#include <platform/db.h>
#include <platform/error.h>
#include <platform/finance/integracao.h>
#include <platform/messages.h>
#include <platform/session.h>

#include <QMap>
#include <QScopeGuard>
#include <functional>

#include "ZuliDMContaRecebida.h"
#include "gravar_registro.h"
#include "qtprint.h"
#include "plano_teste.h"
#include "test_database.h"

using namespace platform;

namespace {

// Amounts come in as text so that they are exact decimals and cents can be compared for equality.
Decimal D(const char* v) { return Decimal::fromString(QString::fromLatin1(v)); }

// Office 1 settles its receipts in the cash, office 2 does not.
class Recebimentos : public test::BancoTeste {
 protected:
  // Sets up the plan accounts the settlements are checked against: 3 is the bank's, 10 the
  // receivable's, 11 takes interest, 12 discounts, 13 change, 14 fines and 15 bank fees. The rows
  // are committed once and shared, so a test that alters an office has to put it back.
  static void SetUpTestSuite() {
    TnDMConexao& con = test::AbrirBancoTeste(true);
    TransactionGuard g(con);
    platform::test::GravarCfgConta(con, 2);
    const char* conta =
        "insert into KUXCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO, MODALIDADECONTA)"
        " values (?, ?, ?, 'C', 1, 0)";
    // Account 1 is synthetic and account 3 belongs to group 1; besides serving as data, both are
    // used as wrong choices in the refusal test.
    const struct {
      int codigo, tipo;
      const char* classif;
    } contas[] = {{1, 1, "1"},         {3, 2, "1.01.001"},  {10, 2, "3.01.001"}, {11, 2, "3.01.002"},
                  {12, 2, "3.01.003"}, {13, 2, "3.01.004"}, {14, 2, "3.01.005"}, {15, 2, "3.01.006"}};
    for (const auto& c : contas) con.ExecuteDirect(conta, {c.codigo, c.tipo, c.classif});
    con.ExecuteDirect("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'EMPRESA')");
    for (int e : {1, 2}) {
      con.ExecuteDirect("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (?, 'E')", {e});
      // The only bind besides the office is INTEGRARRCTOCAIXA, '1' for office 1 and '0' for office
      // 2. The plan accounts for fine, interest, discount and fee are the same in both.
      con.ExecuteDirect(
          "insert into CFGESCRITORIO (CODIGOESCRIT, USALEITRANSPARENCIA, USAALIQUOTAPADRAOTRANSP, CODIGOHISTCRED,"
          " CODIGOHISTCONTCRED, INTEGRARRCTOCAIXA, CODIGOCAIXAPLANORCTOMULTA, CODIGOCAIXAPLANORCTOJURO,"
          " CODIGOCAIXAPLANORCTODCTO, CODIGOCAIXAPLANORCTOTARIFA) values (?, '0', '0', 0, 0, ?, 14, 11, 12, 15)",
          {e, e == 1 ? "1" : "0"});
      con.ExecuteDirect("insert into KUXCFGFINANCEIRO (CODIGOESCRIT, CONTABILIZA) values (?, '0')", {e});
    }
    con.ExecuteDirect("insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE) values (1, 'CLIENTE')");
    const char* servico =
        "insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, TIPOSERVICO, PIS,"
        " COFINS, CSLL, HONORARIOSALARIO, FORMAQTDADE, CODIGOCAIXAPLANO) values (?, ?, 0, ?, '0', '0', '0', '0', 1, ?)";
    // Type -2 is the kind of service a credit may use, and its plan 13 receives the change in the
    // settlement. Service 6, of type 1, is there to be refused.
    con.ExecuteDirect(servico, {5, "TROCO", -2, 13});
    con.ExecuteDirect(servico, {6, "HONORARIOS", 1, 10});
    con.ExecuteDirect(
        "insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOCAIXAPLANO) values (1, 'BANCO', 3)");
    // Without a plan account a settlement on this cash account cannot be built; the tests use it
    // to make a row fail on purpose.
    con.ExecuteDirect("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA) values (2, 'SEM PLANO')");
    g.commit();
  }

  // A fresh receivable of the office, emitted on 05/01/2024 and due on 20/01/2024.
  QString Receber(const char* valor, int escrit = 1) {
    // The counter is static and grows across tests, so each receivable gets a number of its own
    // (1001, 1002 and so on) and nothing needs to be cleared in between.
    const QString doc = QString::number(++FUltimo);
    FConexao->ExecuteDirect(
        "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR,"
        " STATUSCR, CODIGOCAIXAPLANO, CODIGOCAIXACONTA, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO)"
        " values (?, ?, 1, '2024-01-05', '2024-01-20', ?, 1, 10, 1, 1, current_timestamp, 1)",
        {escrit, doc, D(valor).toVariant()});
    return doc;
  }
  QVariant Ler(const QString& sql, const QVariantList& binds = {}) {
    // Gives the first column of the first row. No row and a null column both come back as a null
    // value, which toInt turns into 0.
    QSqlQuery q = FConexao->ExecuteQuery(sql, binds);
    return q.next() ? q.value(0) : QVariant();
  }
  Decimal Dec(const QString& sql, const QVariantList& binds = {}) { return Decimal::fromVariant(Ler(sql, binds)); }
  int Status(const QString& doc, int escrit = 1) {
    // As the tests use it, 1 is a receivable with nothing received, 2 one received in part and 3
    // one settled. A document that does not exist gives 0.
    return Ler("select STATUSCR from CONTARECEBER where CODIGOESCRIT = ? and NUMERODCTOCR = ?", {escrit, doc}).toInt();
  }
  Decimal Aberto(const QString& doc, int escrit = 1) {
    // Worked out from the stored receipts: value and discount lower the balance, interest does
    // not. With 400.00 and then 580.00 plus a discount of 20.00, 1000.00 comes down to 600.00 and
    // then to 0.00. The coalesce covers a receivable without receipts.
    return Dec(
        "select R.VALORCR - coalesce((select sum(A.VALORRCTOCR + A.DESCONTORCTOCR) from CONTARECEBIDA A"
        " where A.CODIGOESCRIT = R.CODIGOESCRIT and A.NUMERODCTOCR = R.NUMERODCTOCR), 0) from CONTARECEBER R"
        " where R.CODIGOESCRIT = ? and R.NUMERODCTOCR = ?",
        {escrit, doc});
  }
  // The settlement of one receipt: signed (debit +, credit -) amount per account.
  QMap<int, Decimal> Liquidacao(const QString& doc, int seq) {
    // Goes from the receipt's link row to its transaction and from there to the cash lines. Lines
    // on the same account are added up, and a receipt without a settlement gives an empty map.
    // Office 1 is fixed in the query, as office 2 settles nothing.
    QSqlQuery q = FConexao->ExecuteQuery(
        "select C.CODIGOCONTA, C.TIPOMOVCAIXA * C.VALORCAIXA from KUXACERTOCXFINCR L join KUXACERTOCX X on"
        " X.CODIGOESCRIT = L.CODIGOESCRIT and X.CODIGOACERTO = L.CODIGOACERTO join KUXCAIXA C on"
        " C.CODIGOESCRIT = X.CODIGOESCRIT and C.CODIGOCAIXA = X.CODIGOCAIXA where L.CODIGOESCRIT = 1 and"
        " L.NUMERODCTOCR = ? and L.SEQCR = ?",
        {doc, seq});
    QMap<int, Decimal> m;
    while (q.next()) m[q.value(0).toInt()] += Decimal::fromVariant(q.value(1));
    return m;
  }
  int Transacoes(const QString& doc, int escrit = 1) {
    // Counts the links of the whole receivable, not those of one receipt.
    return Ler("select count(*) from KUXACERTOCXFINCR where CODIGOESCRIT = ? and NUMERODCTOCR = ?", {escrit, doc})
        .toInt();
  }
  // The balance of the bank's plan account, as the database keeps it and as its entries add up.
  std::pair<Decimal, Decimal> SaldoBanco() {
    // The tests share the bank account and leave their lines on it, so the totals mean nothing
    // alone; what has to hold is that both figures are equal.
    return {Dec("select coalesce(sum(VALORDEB - VALORCRED), 0) from KUXCONTASALDO where CODIGOESCRIT = 1 and"
                " CODIGOCONTA = 3"),
            Dec("select coalesce(sum(TIPOMOVCAIXA * VALORCAIXA), 0) from KUXCAIXA where CODIGOESCRIT = 1 and"
                " CODIGOCONTA = 3")};
  }
  // A receipt through the variant, as the bank return hands one over.
  int Receber(TZuliDMContaRecebidaTransacao& dm, const QString& doc, const char* valor, const char* juro = "0",
              const char* desconto = "0", int caixa = 1, int escrit = 1) {
    // Returns 0 when the receipt was written; the text of a refusal is read from
    // ErrosInserirRecebimento. The default date is the receivable's due date.
    return dm.InserirRecebimento({{"CodigoEscrit", escrit},
                                  {"NumeroDctoCR", doc},
                                  {"DataRctoCR", QDate(2024, 1, 20)},
                                  {"ValorRctoCR", D(valor).toVariant()},
                                  {"JuroRctoCR", D(juro).toVariant()},
                                  {"DescontoRctoCR", D(desconto).toVariant()},
                                  {"CodigoCaixaConta", caixa}});
  }
  // A receipt typed on the register: the document proposes, the test types over it.
  static void Digitar(TZuliDMContaRecebida& dm, const QString& doc, const char* valor,
                      const std::function<void(Dataset&)>& mais = {}, int escrit = 1) {
    // The order matters: office and document come first because they bring the proposals, then the
    // plan and the value, and mais last so that it can overrule what was proposed. The row is left
    // unposted for the caller to save, and the register is opened only if it is not yet active.
    Dataset& ds = dm.nClientDataSet;
    if (!ds.active()) dm.Abrir();
    ds.append();
    ds["CODIGOESCRIT"].setValue(escrit);
    ds["NUMERODCTOCR"].setValue(doc);
    ds["CODIGOCAIXAPLANOCR"].setValue(10);
    ds["VALORRCTOCR"].setValue(D(valor).toVariant());
    if (mais) mais(ds);
  }

  static inline int FUltimo = 1000;
};

// Runs four steps on one receivable of 1000.00, each starting from what the one before left: a
// partial receipt, one that closes it, the deletion of the second and a change of the first. After
// each the status, the open value, the links and the cash lines must agree.
TEST_F(Recebimentos, ProcessReceiptsKeepStatusOpenValueAndSettlementToTheCent) {
  const QString doc = Receber("1000.00");
  auto dm = std::make_unique<TZuliDMContaRecebidaTransacao>();
  dm->IniciarRecebimentos();
  // Works on a module of its own that loads the one receipt by its key, so the change starts from
  // stored data and not from rows still held by dm.
  const auto editar = [&](int seq, const std::function<void(Dataset&)>& f) {
    TZuliDMContaRecebidaTransacao outro;
    outro.IniciarRecebimentos();
    outro.AbrirPorValores({{"CODIGOESCRIT", 1}, {"NUMERODCTOCR", doc}, {"SEQCR", seq}});
    f(outro.nClientDataSet);
    return outro.ApplyUpdates(-1);
  };
  // Debits are positive and credits negative, so each settlement adds up to zero. In the second
  // step the receivable leaves by 580.00 + 20.00 = 600.00, interest adds a credit of 12.50, the
  // discount is a debit of 20.00, and the bank gets 580.00 + 12.50 = 592.50.
  const struct {
    const char* passo;
    std::function<int()> fazer;
    int status;
    const char* aberto;
    int transacoes;
    int seq;  // the receipt whose settlement is checked; 0: none
    QMap<int, Decimal> linhas;
  } passos[] = {
      {"400,00",
       [&] { return Receber(*dm, doc, "400.00"); },
       2,
       "600.00",
       1,
       1,
       {{10, D("-400.00")}, {3, D("400.00")}}},
      {"580,00 com juro e desconto",
       [&] { return Receber(*dm, doc, "580.00", "12.50", "20.00"); },
       3,
       "0.00",
       2,
       2,
       {{10, D("-600.00")}, {11, D("-12.50")}, {12, D("20.00")}, {3, D("592.50")}}},
      {"exclusão do segundo", [&] { return editar(2, [](Dataset& ds) { ds.remove(); }); }, 2, "600.00", 1, 2, {}},
      {"primeiro alterado para 450,00",
       [&] {
         // Raising 400.00 to 450.00 must replace the old lines: the map expects 450.00 on both
         // sides, not 850.00 and not a line for the difference.
         return editar(1, [](Dataset& ds) {
           ds.edit();
           ds["VALORRCTOCR"].setValue(D("450.00").toVariant());
           ds.post();
         });
       },
       2,
       "550.00",
       1,
       1,
       {{10, D("-450.00")}, {3, D("450.00")}}},
  };
  for (const auto& p : passos) {
    SCOPED_TRACE(p.passo);
    // An assertion, because a step that was not written would make the checks of the later ones
    // meaningless.
    ASSERT_EQ(p.fazer(), 0) << dm->ErrosInserirRecebimento().join("; ").toStdString();
    EXPECT_EQ(Status(doc), p.status);
    EXPECT_EQ(Aberto(doc), D(p.aberto));
    EXPECT_EQ(Transacoes(doc), p.transacoes);
    EXPECT_EQ(Liquidacao(doc, p.seq), p.linhas);
    // Checked after the deletion and the change too, where the kept balance must give back the old
    // lines as well as take the new ones.
    const auto [saldo, lancamentos] = SaldoBanco();
    EXPECT_EQ(saldo, lancamentos);
  }
  // One transaction of 450,00 is all that stands, never two.
  EXPECT_EQ(Dec("select sum(VALORACERTO) from KUXACERTO A join KUXACERTOCXFINCR L on L.CODIGOESCRIT ="
                " A.CODIGOESCRIT and L.CODIGOACERTO = A.CODIGOACERTO where L.NUMERODCTOCR = ?",
                {doc}),
            D("450.00"));
  // Receipts from this variant carry origin 3; those typed on the register, in the next test,
  // carry 4.
  EXPECT_EQ(Ler("select ORIGEMDADO from CONTARECEBIDA where CODIGOESCRIT = 1 and NUMERODCTOCR = ?", {doc}).toInt(), 3);
}

// Repeats the amounts of the previous test on the register, where statuses and open value must
// come out the same but no settlement is written. Then it overpays a receivable, follows the
// credit that results and integrates that receipt through the variant.
TEST_F(Recebimentos, TypedReceiptsWriteStatusesAndCreditButNoSettlement) {
  const QString doc = Receber("1000.00");
  const struct {
    const char* passo;
    std::function<test::Gravacao(TZuliDMContaRecebida&)> fazer;
    int status;
    const char* aberto;
  } passos[] = {
      {"400,00",
       [&](TZuliDMContaRecebida& dm) {
         // The register proposes the unpaid rest as discount, here 600.00, which would close the
         // receivable; zero keeps it a partial receipt.
         Digitar(dm, doc, "400.00", [](Dataset& ds) { ds["DESCONTORCTOCR"].setValue(D("0").toVariant()); });
         return test::Gravar(dm);
       },
       2, "600.00"},
      {"580,00 com juro e desconto",
       [&](TZuliDMContaRecebida& dm) {
         Digitar(dm, doc, "580.00", [](Dataset& ds) {
           ds["JURORCTOCR"].setValue(D("12.50").toVariant());
           ds["DESCONTORCTOCR"].setValue(D("20.00").toVariant());
         });
         return test::Gravar(dm);
       },
       3, "0.00"},
      {"exclusão do segundo",
       [&](TZuliDMContaRecebida& dm) {
         dm.AbrirPorValores({{"CODIGOESCRIT", 1}, {"NUMERODCTOCR", doc}, {"SEQCR", 2}});
         dm.nClientDataSet.remove();
         // A removal leaves no row to post, so the changes are applied directly and the outcome is
         // put in the form the other steps return.
         return dm.ApplyUpdates(0) == 0 ? test::Gravacao{} : test::Gravacao{{}, "não gravado"};
       },
       2, "600.00"},
  };
  for (const auto& p : passos) {
    SCOPED_TRACE(p.passo);
    // A new register for each step, so the proposals are worked out from what is stored.
    TZuliDMContaRecebida dm;
    EXPECT_EQ(p.fazer(dm).mensagem, "");
    EXPECT_EQ(Status(doc), p.status);
    EXPECT_EQ(Aberto(doc), D(p.aberto));
  }
  // Office 1 integrates its receipts, yet typing them on the register creates no transaction.
  EXPECT_EQ(Transacoes(doc), 0);
  EXPECT_EQ(Ler("select ORIGEMDADO from CONTARECEBIDA where CODIGOESCRIT = 1 and NUMERODCTOCR = ?", {doc}).toInt(), 4);

  // 1.020,00 on a fresh 1.000,00: a credit of 20,00 dated on the receipt.
  const QString outro = Receber("1000.00");
  TZuliDMContaRecebida dm;
  Digitar(dm, outro, "1020.00");
  Dataset& ds = dm.nClientDataSet;
  // 1020.00 received against 1000.00 open leaves 20.00 to give back.
  EXPECT_EQ(ds["VALORDEVOLVER"].asDecimal(), D("20.00"));
  // Digitar types no date, so 20/01/2024 came from the proposals, and the credit follows the
  // receipt's date.
  EXPECT_EQ(ds["DATADEVVALOR"].asDate(), QDate(2024, 1, 20));
  EXPECT_TRUE(dm.EdEnabledField(ds["CODIGOSERVICOESCRITDEV"]));
  EXPECT_TRUE(Tela(ds["CODIGOSERVICOESCRITDEV"]).required());
  // The row is kept after the refusal so that the missing service can be filled in and the same
  // receipt saved.
  EXPECT_EQ(test::Gravar(dm, test::AposRecusa::Manter).campo, "CODIGOSERVICOESCRITDEV");
  ds["CODIGOSERVICOESCRITDEV"].setValue(5);
  ASSERT_EQ(test::Gravar(dm).mensagem, "");
  const QString chave = TZuliDMContaRecebida::ChaveRecebimento(1, outro, 1);
  // The credit has no column for its receipt here; it is found by the receipt's key, stored as the
  // text of OBSERVSERVVAR. Each call reads the table again.
  const auto credito = [&] {
    return FConexao->ExecuteQueryView(
        "select VALORTOTALSERVVAR, DATASERVVAR, CODIGOSERVICOESCRIT, SEQSERVVAR from SERVICOVARIAVEL where"
        " OBSERVSERVVAR = ?",
        {chave});
  };
  auto c = credito();
  ASSERT_EQ(c->recordCount(), 1);
  EXPECT_EQ(c->field(0).asDecimal(), D("20.00"));
  EXPECT_EQ(c->field(1).asDate(), QDate(2024, 1, 20));
  EXPECT_EQ(Status(outro), 3);

  // Once integrated, the cash takes 1.020,00: the receivable's plan 1.000,00 and the change plan 20,00.
  TZuliDMContaRecebidaTransacao integrar;
  integrar.IniciarRecebimentos();
  integrar.AbrirPorValores({{"CODIGOESCRIT", 1}, {"NUMERODCTOCR", outro}, {"SEQCR", 1}});
  integrar.nClientDataSet.edit();
  // Changing the note is enough: when the variant saves the row it writes the settlement that
  // typing had left out.
  integrar.nClientDataSet["OBSERVRCTO"].setValue("integrado");
  integrar.nClientDataSet.post();
  ASSERT_EQ(integrar.ApplyUpdates(-1), 0) << integrar.ErrosInserirRecebimento().join("; ").toStdString();
  // The change goes to 13, the plan of service 5, so the receivable's own plan is credited with
  // 1000.00 and not with the 1020.00 that reached the bank.
  EXPECT_EQ(Liquidacao(outro, 1), (QMap<int, Decimal>{{10, D("-1000.00")}, {13, D("-20.00")}, {3, D("1020.00")}}));
  EXPECT_EQ(credito()->recordCount(), 1);  // replaced, never doubled
}

// Goes through the register's rules in turn: what it proposes, the limit of the open balance when
// a receipt is edited, one refusal per field, the selected period, and which of these rules an
// import still obeys.
TEST_F(Recebimentos, ProposalsAndRefusalsOfTheRegister) {
  // 60 on an open 100 proposes the rest as discount; cleared, a partial receipt.
  const QString doc = Receber("100.00");
  {
    TZuliDMContaRecebida dm;
    Digitar(dm, doc, "60.00");
    Dataset& ds = dm.nClientDataSet;
    EXPECT_EQ(ds["DESCONTORCTOCR"].asDecimal(), D("40.00"));
    // The cash account comes from the receivable and the interest plan from the office's
    // configuration; neither was typed.
    EXPECT_EQ(ds["CODIGOCAIXACONTA"].asInteger(), 1);
    EXPECT_EQ(ds["CODIGOCAIXAPLANOCRJURO"].asInteger(), 11);
    // With the 40.00 kept the receivable would be closed; at zero it stays open with status 2.
    ds["DESCONTORCTOCR"].setValue(D("0").toVariant());
    ASSERT_EQ(test::Gravar(dm).mensagem, "");
    EXPECT_EQ(Status(doc), 2);
  }
  const QString aberto = "Valor aberto é menor que valor do recebimento somado ao desconto";
  // Reopens the stored receipt on each call, and a refused change is cancelled, so the second
  // attempt starts from the stored 60.00 again.
  const auto editar = [&](const char* valor, const char* desconto) {
    TZuliDMContaRecebida dm;
    dm.AbrirPorValores({{"CODIGOESCRIT", 1}, {"NUMERODCTOCR", doc}, {"SEQCR", 1}});
    return test::Gravar(dm, test::AposRecusa::Cancelar, [&](Dataset& ds) {
      ds.edit();
      ds["VALORRCTOCR"].setValue(D(valor).toVariant());
      ds["DESCONTORCTOCR"].setValue(D(desconto).toVariant());
    });
  };
  // The open balance counts without the edited receipt's own value and discount.
  EXPECT_EQ(editar("60.00", "40.01").mensagem, aberto);
  // Without the receipt's own amounts 100.00 is open: 60.00 + 40.01 is one cent too much, while
  // 60.00 + 40.00 fits exactly and closes the receivable.
  EXPECT_EQ(editar("60.00", "40.00").mensagem, "");
  EXPECT_EQ(Status(doc), 3);

  // The receivable just closed serves as the paid document in the first case below.
  const QString pago = doc;
  const QString plano =
      "Contas do Plano de Despesas e Receitas não informados. Acesse Configurações \\ Configuração "
      "Escritório informe e após realize a importação novamente.";
  // Each case begins with a receipt of 100.00 that would be accepted and changes what its name
  // says. The field is the one the refusal points at; an empty field and message mean that the
  // receipt is saved.
  const struct {
    const char* caso;
    std::function<void(Dataset&, const QString& doc)> preencher;
    const char* campo;
    QString mensagem;
  } casos[] = {
      {"documento pago", [&](Dataset& ds, const QString&) { ds["NUMERODCTOCR"].setValue(pago); }, "NUMERODCTOCR",
       Vdconsts::text("ZuliSContaPagarReceberEstaPaga")},
      {"antes da emissão", [](Dataset& ds, const QString&) { ds["DATARCTOCR"].setValue(QDate(2024, 1, 4)); },
       "DATARCTOCR", Vdconsts::text("ZuliSRecebimentoMenorEmissao")},
      {"crédito com serviço tipo 1",
       [](Dataset& ds, const QString&) {
         // 120.00 on a receivable of 100.00 leaves a credit of 20.00, and the credit is what calls
         // for a service.
         ds["VALORRCTOCR"].setValue(D("120.00").toVariant());
         ds["CODIGOSERVICOESCRITDEV"].setValue(6);
       },
       "CODIGOSERVICOESCRITDEV", Vdconsts::text("ZuliSCodigoServicoEscritDev")},
      {"crédito com serviço -2",
       [](Dataset& ds, const QString&) {
         ds["VALORRCTOCR"].setValue(D("120.00").toVariant());
         ds["CODIGOSERVICOESCRITDEV"].setValue(5);
       },
       "", ""},
      {"plano inexistente", [](Dataset& ds, const QString&) { ds["CODIGOCAIXAPLANOCR"].setValue(99); },
       "CODIGOCAIXAPLANOCR", plano},
      {"plano sintético", [](Dataset& ds, const QString&) { ds["CODIGOCAIXAPLANOCRJURO"].setValue(1); },
       "CODIGOCAIXAPLANOCRJURO", Vdconsts::text("ZuliSTipoCaixaPlanoCaixaConta")},
      {"plano do ativo", [](Dataset& ds, const QString&) { ds["CODIGOCAIXAPLANOCRDCTO"].setValue(3); },
       "CODIGOCAIXAPLANOCRDCTO", Vdconsts::text("ZuliSTipoGrupoPlanoCaixaContaRes", QString("1"))},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // A new receivable for each case, since an accepted receipt would close the one used.
    const QString d = Receber("100.00");
    TZuliDMContaRecebida dm;
    const test::Gravacao g = test::Gravar(dm, test::AposRecusa::Cancelar, [&](Dataset& ds) {
      Digitar(dm, d, "100.00");
      c.preencher(ds, d);
    });
    EXPECT_EQ(g.campo, QString::fromLatin1(c.campo));
    EXPECT_EQ(g.mensagem, c.mensagem);
  }

  // The selected period, inclusive.
  SelectionParams& sel = TnSelecao::GetParams();
  // The selection parameters are global and may have been added before, so they are added only
  // when absent.
  for (const char* p : {"DATARCTOCR_MAIORIGUAL", "DATARCTOCR_MENORIGUAL"})
    if (!sel.has(p)) sel.add(p, QMetaType(QMetaType::QDate));
  sel.setValue("DATARCTOCR_MAIORIGUAL", QDate(2024, 1, 1));
  // The proposed date is 20/01/2024, one day after this end.
  sel.setValue("DATARCTOCR_MENORIGUAL", QDate(2024, 1, 19));
  // Cleared even if an assertion leaves the test early; otherwise the period would go on refusing
  // receipts in the tests that follow.
  const auto semSelecao = qScopeGuard([&] {
    sel.setValue("DATARCTOCR_MAIORIGUAL", QVariant());
    sel.setValue("DATARCTOCR_MENORIGUAL", QVariant());
  });
  const QString d = Receber("100.00");
  TZuliDMContaRecebida dm;
  const test::Gravacao fora = test::Gravar(dm, test::AposRecusa::Manter, [&](Dataset&) { Digitar(dm, d, "100.00"); });
  EXPECT_EQ(fora.campo, "DATARCTOCR");
  EXPECT_EQ(fora.mensagem, Vdconsts::text("ZuliSPeriodoSelecionado", QString("01/01/2024"), QString("19/01/2024")));
  // The last day of the period is accepted, and only the date of the kept row had to change.
  dm.nClientDataSet["DATARCTOCR"].setValue(QDate(2024, 1, 19));
  EXPECT_EQ(test::Gravar(dm).mensagem, "");

  // Importing lifts the discount, issue-date and period rules, and only those.
  const auto importar = [&](const QList<QPair<QString, QString>>& mais) {
    // Values arrive as text, with day first and a decimal comma. 60,00 plus 50,00 is more than the
    // 100,00 open and 02/01 is before the issue on 05/01, both of which the register refuses
    // above. Each call receives on a new receivable.
    TZuliDMContaRecebida imp;
    QList<QPair<QString, QString>> v{{"CODIGOESCRIT", "1"},
                                     {"NUMERODCTOCR", Receber("100.00")},
                                     {"SEQCR", "1"},
                                     {"DATARCTOCR", "02/01/2024"},
                                     {"VALORRCTOCR", "60,00"},
                                     {"DESCONTORCTOCR", "50,00"},
                                     {"CODIGOCAIXAPLANOCR", "10"},
                                     {"CODIGOCAIXAPLANOCRDCTO", "12"}};
    return imp.ImportarRegistro(v + mais);
  };
  EXPECT_EQ(importar({}), "");
  // The rules on the credit's service and on the plan accounts still hold for an import.
  EXPECT_EQ(importar({{"CODIGOSERVICOESCRITDEV", "6"}}), Vdconsts::text("ZuliSCodigoServicoEscritDev"));
  EXPECT_EQ(importar({{"CODIGOCAIXAPLANOCRJURO", "1"}}), Vdconsts::text("ZuliSTipoCaixaPlanoCaixaConta"));
}

// Two users, one with the right and one without, save receipts around the edges of a window of
// dates kept per office. A user without the right is bound by it, a user with it is not.
TEST_F(Recebimentos, UsersWithoutTheRightReceiveOnlyInsideTheirOfficesWindow) {
  static const int semDireito = Session::criarUsuario("recebedor", "Senha#123", false);
  static const int comDireito = Session::criarUsuario("gerente", "Senha#456", false);
  Session::definirDireito(comDireito, "dirLctoFatur", QLatin1Char('8'));
  (void)semDireito;
  // The session is global, so the user is logged out however the test ends.
  const auto sair = qScopeGuard([] { Session::current().logout(); });
  FConexao->ExecuteDirect(
      "update ESCRITORIO set DATAINICIALFATUSU = '2024-01-01', DATAFINALFATUSU = '2024-01-10' where CODIGOESCRIT = 1");
  // Office 2 has a start and no end, which makes its window open upwards.
  FConexao->ExecuteDirect(
      "update ESCRITORIO set DATAINICIALFATUSU = '2024-01-01', DATAFINALFATUSU = null where CODIGOESCRIT = 2");
  // The offices are shared rows already committed, so their windows are taken away again for the
  // other tests.
  const auto limpar = qScopeGuard(
      [&] { FConexao->ExecuteDirect("update ESCRITORIO set DATAINICIALFATUSU = null, DATAFINALFATUSU = null"); });
  Session::current().login("recebedor", "Senha#123");
  TZuliDMContaRecebida dm;  // one register: each office's window is read for that office
  // Refused rows are cancelled, because the same register takes the next receipt, possibly for the
  // other office.
  const auto receber = [&](int escrit, const QDate& data) {
    const QString doc = Receber("100.00", escrit);
    return test::Gravar(dm, test::AposRecusa::Cancelar,
                        [&](Dataset& ds) {
                          Digitar(dm, doc, "100.00", {}, escrit);
                          if (escrit == 2) ds["CODIGOCAIXAPLANOCR"].clear();
                          ds["DATARCTOCR"].setValue(data);
                        })
        .mensagem;
  };
  const QString fora = Vdconsts::text("SekoSDataLctoForaDoLimiteUsu", QString("01/01/2024"), QString("10/01/2024"));
  // The end of the window is included: the 10th passes and the 11th does not.
  EXPECT_EQ(receber(1, QDate(2024, 1, 10)), "");
  EXPECT_EQ(receber(1, QDate(2024, 1, 11)), fora);
  EXPECT_EQ(receber(2, QDate(2030, 1, 11)), "");  // no end: no upper limit
  // The same date as before, now right after office 2 accepted one in 2030: office 2's open window
  // must not carry over to office 1.
  EXPECT_EQ(receber(1, QDate(2024, 1, 11)), fora);
  FConexao->ExecuteDirect("update ESCRITORIO set DATAINICIALFATUSU = null where CODIGOESCRIT = 2");
  // Without a start the window counts as not set, and the receipt is refused with a text of its
  // own instead of being let through.
  EXPECT_EQ(receber(2, QDate(2024, 1, 5)), Vdconsts::text("ZuliSPeriodoFatUsuNaoEspecificado"));
  Session::current().logout();
  Session::current().login("gerente", "Senha#456");
  // The date refused twice above passes for the user with the right, on the same register.
  EXPECT_EQ(receber(1, QDate(2024, 1, 11)), "");
}

// Follows the variable service that holds a credit from its creation through a change of the
// receipt until it is billed, when the receipt is frozen. A bank return that names a change
// service without leaving a credit ends the test.
TEST_F(Recebimentos, CreditVariableServiceFollowsItsReceiptUntilBilled) {
  // "CR", the office in four digits, the number left-aligned in 15 positions and the sequence in
  // four. The padding keeps the sequence at a fixed place whatever the length of the number.
  EXPECT_EQ(TZuliDMContaRecebida::ChaveRecebimento(1, "123", 2), QString("CR0001123") + QString(12, ' ') + "0002");

  const QString doc = Receber("1000.00");
  {
    TZuliDMContaRecebida dm;
    Digitar(dm, doc, "1020.00", [](Dataset& ds) {
      ds["DATADEVVALOR"].setValue(QDate(2024, 2, 15));  // a day no other credit of the client has
      ds["CODIGOSERVICOESCRITDEV"].setValue(5);
    });
    ASSERT_EQ(test::Gravar(dm).mensagem, "");
  }
  const QString chave = TZuliDMContaRecebida::ChaveRecebimento(1, doc, 1);
  const auto creditos = [&] {
    return FConexao->ExecuteQueryView(
        "select VALORTOTALSERVVAR, SEQSERVVAR, ORIGEMDADO from SERVICOVARIAVEL where OBSERVSERVVAR = ?", {chave});
  };
  ASSERT_EQ(creditos()->recordCount(), 1);
  EXPECT_EQ(creditos()->field(1).asInteger(), 1);

  // A change of the credit replaces its row with the next sequence.
  const auto alterar = [&](const std::function<void(Dataset&)>& f) {
    // Loads the receipt anew for each change. ApplyUpdates only counts the failures, so the text
    // of a refusal is taken from the first row of the delta.
    TZuliDMContaRecebida dm;
    dm.AbrirPorValores({{"CODIGOESCRIT", 1}, {"NUMERODCTOCR", doc}, {"SEQCR", 1}});
    Dataset& ds = dm.nClientDataSet;
    f(ds);
    const int erros = dm.ApplyUpdates(0);
    return erros == 0 ? QString() : ds.delta().front().error();
  };
  // Another service of the same client and day takes sequence 2. It has no receipt key, so
  // creditos does not see it, but the replaced credit has to go past it.
  FConexao->ExecuteDirect(
      "insert into SERVICOVARIAVEL (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR,"
      " QTDADESERVVAR, VALORUNITSERVVAR, VALORTOTALSERVVAR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO)"
      " values (1, 1, 5, '2024-02-15', 2, 1, 1, 1, 1, current_timestamp, 2)");
  EXPECT_EQ(alterar([](Dataset& ds) {
              ds.edit();
              ds["VALORRCTOCR"].setValue(D("1030.00").toVariant());
              ds.post();
            }),
            "");
  auto c = creditos();
  ASSERT_EQ(c->recordCount(), 1);
  // 1030.00 on 1000.00 makes the credit 30.00. The row with sequence 1 is gone and the new one has
  // 3, since 2 was taken.
  EXPECT_EQ(c->field(0).asDecimal(), D("30.00"));
  EXPECT_EQ(c->field(1).asInteger(), 3);

  // Once billed, the receipt can be neither changed nor deleted, and nothing moves.
  FConexao->ExecuteDirect("update SERVICOVARIAVEL set SERIENS = '1', NUMERONS = 77 where OBSERVSERVVAR = ?", {chave});
  // A series and an invoice number on the service's row are what make it billed; the receipt
  // itself was not touched.
  const QString faturado = Vdconsts::text("ZuliSExclusaoServicoVariavel");
  EXPECT_EQ(alterar([](Dataset& ds) {
              ds.edit();
              // Even a note that leaves the credit as it is gets refused.
              ds["OBSERVRCTO"].setValue("mudou");
              ds.post();
            }),
            faturado);
  EXPECT_EQ(alterar([](Dataset& ds) { ds.remove(); }), faturado);
  // The note is still null, the credit is still there and the status still 3: neither refusal left
  // half a change behind.
  EXPECT_TRUE(Ler("select OBSERVRCTO from CONTARECEBIDA where CODIGOESCRIT = 1 and NUMERODCTOCR = ?", {doc}).isNull());
  EXPECT_EQ(creditos()->recordCount(), 1);
  EXPECT_EQ(Status(doc), 3);

  // The bank return fills the office's change service without a credit: no variable service.
  FConexao->ExecuteDirect("update CFGESCRITORIO set CODIGOSERVICOESCRITTROCO = 5 where CODIGOESCRIT = 1");
  // The office's configuration is shared, so the change service is removed again at the end.
  const auto semTroco = qScopeGuard([&] {
    FConexao->ExecuteDirect("update CFGESCRITORIO set CODIGOSERVICOESCRITTROCO = null where CODIGOESCRIT = 1");
  });
  const QString retorno = Receber("100.00");
  TZuliDMContaRecebidaTransacao dm;
  dm.IniciarRecebimentos();
  ASSERT_EQ(Receber(dm, retorno, "100.00"), 0);
  EXPECT_EQ(
      Ler("select CODIGOSERVICOESCRITDEV from CONTARECEBIDA where CODIGOESCRIT = 1 and NUMERODCTOCR = ?", {retorno})
          .toInt(),
      5);
  EXPECT_EQ(Ler("select count(*) from SERVICOVARIAVEL where OBSERVSERVVAR = ?",
                {TZuliDMContaRecebida::ChaveRecebimento(1, retorno, 1)})
                .toInt(),
            0);
}

// Applies several receipts in one go with one that cannot be settled among them. The failing row
// must leave its receivable as it was, while the others are stored together with their
// settlements.
TEST_F(Recebimentos, EachRowOfAProcessIsWrittenWholeOrNotAtAll) {
  const QString a = Receber("100.00"), b = Receber("100.00"), c = Receber("100.00");
  {
    TZuliDMContaRecebidaTransacao dm;
    dm.IniciarRecebimentos();
    ASSERT_EQ(Receber(dm, b, "50.00"), 0);
  }
  // Kept for comparison: if B's settlement were deleted and written again, its code could differ.
  const int acertoB = kux::TZuliIntegracaoKuxUtil::CodigoAcertoRecebimento(1, b, 1);
  ASSERT_GT(acertoB, 0);
  const QString semPlano = "Informe o plano da conta bancária para integrar o recebimento ao caixa.";

  // Rows as the protocol fills them, applied together.
  const auto acrescentar = [](Dataset& ds, const QString& doc, const char* valor, int caixa) {
    ds.append();
    ds["CODIGOESCRIT"].setValue(1);
    ds["NUMERODCTOCR"].setValue(doc);
    ds["SEQCR"].setValue(1);
    ds["DATARCTOCR"].setValue(QDate(2024, 1, 20));
    ds["VALORRCTOCR"].setValue(D(valor).toVariant());
    ds["CODIGOCAIXACONTA"].setValue(caixa);
    ds["CODIGOCAIXAPLANOCR"].setValue(10);
    ds.post();
  };
  TZuliDMContaRecebidaTransacao dm;
  dm.IniciarRecebimentos();
  Dataset& ds = dm.nClientDataSet;
  acrescentar(ds, a, "30.00", 1);
  dm.AbrirCondicao("T_T.NUMERODCTOCR in (?, ?)", {a, b});  // B joins the rows: A is not stored yet
  // The unsaved row of A was dropped when the dataset was opened again, and only B's stored
  // receipt came in; that is why A is added a second time.
  ASSERT_EQ(ds.recordCount(), 1);
  acrescentar(ds, a, "30.00", 1);
  ds.first();
  while (ds["NUMERODCTOCR"].asString() != b) ds.next();
  ds.edit();
  ds["VALORRCTOCR"].setValue(D("60.00").toVariant());
  ds["CODIGOCAIXACONTA"].setValue(2);  // its cash account has no plan: the settlement fails
  ds.post();
  acrescentar(ds, c, "40.00", 1);
  // One failure is counted, and with -1 the apply goes on past it: C, added after B was changed,
  // is still written.
  EXPECT_EQ(dm.ApplyUpdates(-1), 1);
  EXPECT_EQ(dm.ErrosInserirRecebimento(), QStringList{semPlano});
  // The three lines look alike for different reasons: A and C have their new receipts, while B
  // shows the 50.00 it had before the batch.
  for (const auto& [doc, status, transacoes] : {std::tuple{a, 2, 1}, std::tuple{b, 2, 1}, std::tuple{c, 2, 1}}) {
    SCOPED_TRACE(doc.toStdString());
    EXPECT_EQ(Status(doc), status);
    EXPECT_EQ(Transacoes(doc), transacoes);
  }
  // B keeps its receipt and its settlement as they were.
  EXPECT_EQ(Dec("select VALORRCTOCR from CONTARECEBIDA where CODIGOESCRIT = 1 and NUMERODCTOCR = ?", {b}), D("50.00"));
  EXPECT_EQ(kux::TZuliIntegracaoKuxUtil::CodigoAcertoRecebimento(1, b, 1), acertoB);
  EXPECT_EQ(Liquidacao(b, 1), (QMap<int, Decimal>{{10, D("-50.00")}, {3, D("50.00")}}));

  // New rows that fail with the same text: one entry, and nothing of theirs written.
  const QString d = Receber("100.00"), e = Receber("100.00");
  // Counted before the failing rows, because services of other tests are in the table too.
  const int variaveis = Ler("select count(*) from SERVICOVARIAVEL").toInt();
  TZuliDMContaRecebidaTransacao outro;
  outro.IniciarRecebimentos();
  acrescentar(outro.nClientDataSet, d, "10.00", 2);
  acrescentar(outro.nClientDataSet, e, "10.00", 2);
  EXPECT_EQ(outro.ApplyUpdates(-1), 2);
  // Two rows failed and the list holds their common text once, so its length is not the number of
  // failures.
  EXPECT_EQ(outro.ErrosInserirRecebimento(), QStringList{semPlano});
  for (const QString& doc : {d, e}) {
    EXPECT_EQ(Status(doc), 1);
    EXPECT_EQ(Ler("select count(*) from CONTARECEBIDA where NUMERODCTOCR = ?", {doc}).toInt(), 0);
  }
  EXPECT_EQ(Ler("select count(*) from SERVICOVARIAVEL").toInt(), variaveis);
}

// A process's batch posted whole and saved at once (LerContasDoLote, all or
// nothing) writes what the same receipts saved one after another write: the
// sequences past the batch's own, the statuses, and the refusal of a
// receivable the batch has already received in full.
TEST_F(Recebimentos, ABatchSavedAtOnceWritesWhatReceiptsSavedOneByOneWrite) {
  // The first member is the position of the receivable in the case's contas, as the document
  // numbers are known only when the test creates them.
  struct Recibo {
    int conta;
    const char* valor;
    const char* desconto = "0";
  };
  // Results read "receivable|sequence|value" for receipts and "receivable=status" at the end. In
  // the first case 50.00 of 150.00 was received before as sequence 1, so the new ones are 2 and 3
  // and 40.00 + 60.00 closes the rest. In the last, 20.00 with a discount of 30.00 settles 50.00.
  const struct {
    const char* caso;
    std::vector<std::pair<const char*, const char*>> contas;  // value and what it has received
    std::vector<Recibo> recibos;
    QStringList esperado;  // with the receivables' documents as 0, 1, ...
  } casos[] = {
      {"two partial receipts of one receivable",
       {{"150.00", "50.00"}},
       {{0, "40.00"}, {0, "60.00"}},
       {"0|2|40.00", "0|3|60.00", "0=3"}},
      {"its whole balance twice",
       {{"100.00", nullptr}},
       {{0, "100.00"}, {0, "100.00"}},
       {"recusado: Registro 0 não encontrado (Documento).", "0|1|100.00", "0=3"}},
      {"one received in full, one partly, one closed by a discount",
       {{"100.00", nullptr}, {"80.00", "10.00"}, {"50.00", nullptr}},
       {{0, "100.00"}, {1, "30.00"}, {2, "20.00", "30.00"}},
       {"0|1|100.00", "1|2|30.00", "2|1|20.00", "0=3", "1=2", "2=3"}},
  };
  // Saves the receipts of a case either way inside one transaction and describes what the tables
  // then hold. Since both ways return the same kind of list, one expected list serves for the two.
  const auto salvar = [&](const QStringList& docs, const std::vector<Recibo>& recibos, bool lote) {
    QStringList out;
    TransactionGuard g(*FConexao);
    TZuliDMContaRecebida dm;
    dm.SetIntegrarTransacao(false);
    dm.SetImportacao(true);
    dm.SetPerfCadNaoTrazNadaManual(2);
    dm.Abrir();
    // The batch is announced and its receivables are read before the first row is added. The list
    // has one entry per receipt, so a receivable with two receipts appears twice in it.
    if (lote) {
      dm.SetImportacaoEmLote(true);
      dm.SetRecebimentosEmLote(true);
      // The first row that fails ends the apply, which is the all or nothing of a batch.
      dm.nDataSetProvider.abortarNaPrimeiraFalha = true;
      QList<QPair<int, QString>> documentos;
      for (const Recibo& r : recibos) documentos << qMakePair(2, docs[r.conta]);
      dm.LerContasDoLote(documentos);
    }
    Dataset& ds = dm.nClientDataSet;
    for (const Recibo& r : recibos) {
      ds.append();
      ds["CODIGOESCRIT"].setValue(2);
      ds["NUMERODCTOCR"].setValue(docs[r.conta]);
      ds["DATARCTOCR"].setValue(QDate(2024, 1, 20));
      ds["VALORRCTOCR"].setValue(D(r.valor).toVariant());
      ds["DESCONTORCTOCR"].setValue(D(r.desconto).toVariant());
      ds["CODIGOCAIXACONTA"].setValue(1);
      ds["CODIGOCAIXAPLANOCR"].setValue(10);
      // The refusal is raised by the post, before anything is applied. In a batch the first 100.00
      // is not stored yet at that point, so the module has to count it from the rows already
      // posted.
      try {
        ds.post();
      } catch (const Error& e) {
        ds.cancel();
        // The number differs from run to run, so it is replaced by the receivable's position
        // before the texts are compared.
        out << "recusado: " + QString(e.mensagem()).replace(docs[r.conta], QString::number(r.conta));
        continue;
      }
      // One by one, each receipt is in the database before the next is typed, and the next finds
      // it there.
      if (!lote) EXPECT_EQ(dm.ApplyUpdates(-1), 0);
    }
    if (lote) EXPECT_EQ(dm.ApplyUpdates(-1), 0);
    g.commit();
    for (int i = 0; i < docs.size(); ++i) {
      // User 99 marks the receipts the test inserted as already received; leaving them out keeps
      // only what was written here.
      QSqlQuery q = FConexao->ExecuteQuery(
          "select SEQCR, VALORRCTOCR from CONTARECEBIDA where CODIGOESCRIT = 2 and NUMERODCTOCR = ? and"
          " CODIGOUSUARIO <> 99 order by SEQCR",
          {docs[i]});
      while (q.next())
        out << QString("%1|%2|%3").arg(i).arg(q.value(0).toInt()).arg(Decimal::fromVariant(q.value(1)).toString());
    }
    for (int i = 0; i < docs.size(); ++i) out << QString("%1=%2").arg(i).arg(Status(docs[i], 2));
    return out;
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // Each way gets receivables of its own, as those of the first run are already received when
    // the second begins.
    for (const bool lote : {false, true}) {
      SCOPED_TRACE(lote ? "at once" : "one by one");
      QStringList docs;
      for (const auto& [valor, recebido] : c.contas) {
        docs << Receber(valor, 2);
        // The earlier receipt takes sequence 1, so the ones under test must begin at 2. Without an
        // earlier amount they begin at 1.
        if (recebido)
          FConexao->ExecuteDirect(
              "insert into CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR,"
              " DESCONTORCTOCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (2, ?, 1, '2024-01-10', ?, 0, 99,"
              " current_timestamp, 1)",
              {docs.back(), D(recebido).toVariant()});
      }
      EXPECT_EQ(salvar(docs, c.recibos, lote), c.esperado);
    }
  }
}

// Office 2 has the integration off. The variant must still write its receipts and move the status,
// but leave out the cash transaction and the plan accounts.
TEST_F(Recebimentos, AnOfficeThatDoesNotIntegrateGetsReceiptsWithoutSettlementAndTheVariantOpensEmpty) {
  const QString doc = Receber("100.00", 2);
  TZuliDMContaRecebidaTransacao dm;
  dm.IniciarRecebimentos();
  // Leaves one stored receipt in the office, so that the empty dataset below means something.
  ASSERT_EQ(Receber(dm, Receber("100.00", 2), "10.00", "0", "0", 1, 2), 0);
  dm.FinalizarRecebimentos();
  dm.IniciarRecebimentos();  // opened again: what is stored stays out
  EXPECT_EQ(dm.nClientDataSet.recordCount(), 0);
  ASSERT_EQ(Receber(dm, doc, "40.00", "1.00", "0", 1, 2), 0) << dm.ErrosInserirRecebimento().join("; ").toStdString();
  EXPECT_EQ(Status(doc, 2), 2);
  EXPECT_EQ(Transacoes(doc, 2), 0);
  // The coalesce is null only if all five plan columns are, so one value checks them together.
  // Interest of 1.00 was passed in, and even that brings no plan.
  const QVariant planos =
      nDMSQLDataSet().PegarValorCampo("CONTARECEBIDA",
                                      "coalesce(CODIGOCAIXAPLANOCR, CODIGOCAIXAPLANOCRMULTA, CODIGOCAIXAPLANOCRJURO,"
                                      " CODIGOCAIXAPLANOCRDCTO, CODIGOCAIXAPLANOTARIFA)",
                                      "CODIGOESCRIT = 2 and NUMERODCTOCR = ?", {doc});
  EXPECT_TRUE(planos.isNull());
  dm.FinalizarRecebimentos();
  // Closing the run has to take the module out of import mode.
  EXPECT_FALSE(dm.Importacao());
}

// A receipt with a settlement is refused on the register for removal, change and import alike.
// What may pass is an import that changes nothing and a change made on behalf of the transaction
// itself.
TEST_F(Recebimentos, AnIntegratedReceiptChangesOnlyThroughItsTransaction) {
  const QString doc = Receber("100.00");
  {
    TZuliDMContaRecebidaTransacao dm;
    dm.IniciarRecebimentos();
    ASSERT_EQ(Receber(dm, doc, "70.00"), 0);
  }
  const QString guarda =
      "Não é possível editar ou excluir um recebimento integrado ao caixa a partir desta tela. Para isso, você deve "
      "utilizar a área de trabalho";
  const QList<QPair<QString, QVariant>> chave{{"CODIGOESCRIT", 1}, {"NUMERODCTOCR", doc}, {"SEQCR", 1}};
  {
    TZuliDMContaRecebida dm;
    dm.AbrirPorValores(chave);
    Dataset& ds = dm.nClientDataSet;
    try {
      // The removal is refused at once by an exception, while the change below can be posted and
      // is refused only when it is applied, with the text in the delta.
      ds.remove();
      ADD_FAILURE() << "excluído";
    } catch (const Error& e) {
      EXPECT_EQ(e.mensagem(), guarda);
    }
    ds.edit();
    ds["OBSERVRCTO"].setValue("mudou");
    ds.post();
    ASSERT_EQ(dm.ApplyUpdates(0), 1);
    EXPECT_EQ(ds.delta().front().error(), guarda);
  }
  TZuliDMContaRecebida imp;
  // An import of an existing key is a change of that receipt, and the same guard comes back as the
  // returned text.
  EXPECT_EQ(imp.ImportarRegistro({{"CODIGOESCRIT", "1"}, {"NUMERODCTOCR", doc}, {"SEQCR", "1"}, {"OBSERVRCTO", "x"}}),
            guarda);
  EXPECT_TRUE(Ler("select OBSERVRCTO from CONTARECEBIDA where NUMERODCTOCR = ?", {doc}).isNull());
  // The same receipt imported back as it was exported changes nothing and passes.
  const int acerto = kux::TZuliIntegracaoKuxUtil::CodigoAcertoRecebimento(1, doc, 1);
  TZuliDMContaRecebida deVolta;
  // "70,00" equals the stored 70.00 once it is read as an amount, so no field differs.
  EXPECT_EQ(deVolta.ImportarRegistro(
                {{"CODIGOESCRIT", "1"}, {"NUMERODCTOCR", doc}, {"SEQCR", "1"}, {"VALORRCTOCR", "70,00"}}),
            "");
  // The same code as before: the settlement was not deleted and written anew.
  EXPECT_EQ(kux::TZuliIntegracaoKuxUtil::CodigoAcertoRecebimento(1, doc, 1), acerto);

  // The transaction that owns the settlement may.
  TZuliDMContaRecebida dm;
  // Set before the receipt is opened; it is what distinguishes this change from the one refused
  // above.
  dm.SetEdicaoPelaTransacao(true);
  dm.AbrirPorValores(chave);
  dm.nClientDataSet.edit();
  dm.nClientDataSet["OBSERVRCTO"].setValue("pela transação");
  dm.nClientDataSet.post();
  EXPECT_EQ(dm.ApplyUpdates(0), 0);
  // The receipt still has its one link, neither lost nor doubled.
  EXPECT_EQ(Transacoes(doc), 1);
}

// As a bank return saves them, one after another in the run's transaction: a
// settlement refused after its cash lines and their balances were written
// takes back its receipt and all of them, and nothing of the receipts around it.
TEST_F(Recebimentos, ASettlementRefusedMidwayUndoesOnlyItsOwnReceipt) {
  const QString a = Receber("100.00"), b = Receber("100.00"), c = Receber("100.00");
  // Makes the database itself fail at the link row, and only for B. The number is put into the
  // trigger's text because a definition takes no binds.
  FConexao->ExecuteDefinition("CREATE EXCEPTION EFALHALIGACAO 'falha na ligação'");
  FConexao->ExecuteDefinition(QString("CREATE TRIGGER TFALHALIGACAO FOR KUXACERTOCXFINCR BEFORE INSERT AS BEGIN"
                                      " IF (NEW.NUMERODCTOCR = '%1') THEN EXCEPTION EFALHALIGACAO; END")
                                  .arg(b));
  // Open transactions are rolled back first, in case an assertion left one behind. The trigger
  // goes before the exception, since Firebird keeps an exception that a trigger still uses.
  const auto soltar = qScopeGuard([this] {
    while (FConexao->InTransaction()) FConexao->RollBack();
    FConexao->ExecuteDefinition("DROP TRIGGER TFALHALIGACAO");
    FConexao->ExecuteDefinition("DROP EXCEPTION EFALHALIGACAO");
  });
  // Both tables hold settlements of other tests, so only the growth from here on is compared.
  const int acertos = Ler("select count(*) from KUXACERTO where CODIGOESCRIT = 1").toInt();
  const int caixas = Ler("select count(*) from KUXCAIXA where CODIGOESCRIT = 1").toInt();
  {
    // Spans the three receipts as a bank return's run does. B's failure may not end it, because A
    // is stored only inside it until the commit at the end.
    TransactionGuard execucao(*FConexao);
    TZuliDMContaRecebidaTransacao dm;
    dm.IniciarRecebimentos();
    EXPECT_EQ(Receber(dm, a, "40.00"), 0);
    EXPECT_EQ(Receber(dm, b, "50.00"), 1);
    EXPECT_TRUE(dm.ErrosInserirRecebimento().join(" ").contains("falha na ligação"))
        << dm.ErrosInserirRecebimento().join("; ").toStdString();
    dm.nClientDataSet.cancelUpdates();  // the return drops a refused row before the next
    EXPECT_EQ(Receber(dm, c, "60.00"), 0) << dm.ErrosInserirRecebimento().join("; ").toStdString();
    execucao.commit();
  }
  // The third value is the number of receipts, and it also serves for the settlements: each
  // receipt of A and C has one, and B has neither.
  for (const auto& [doc, status, recebidas] : {std::tuple{a, 2, 1}, std::tuple{b, 1, 0}, std::tuple{c, 2, 1}}) {
    SCOPED_TRACE(doc.toStdString());
    EXPECT_EQ(Status(doc), status);
    EXPECT_EQ(Transacoes(doc), recebidas);
    EXPECT_EQ(Ler("select count(*) from CONTARECEBIDA where CODIGOESCRIT = 1 and NUMERODCTOCR = ?", {doc}).toInt(),
              recebidas);
  }
  // Two transactions of two lines each; C's code is the one B drew and gave back.
  EXPECT_EQ(Ler("select count(*) from KUXACERTO where CODIGOESCRIT = 1").toInt(), acertos + 2);
  // Each settlement has a line on plan 10 and one on the bank's plan 3, so A and C add four; lines
  // left over from B would make it more.
  EXPECT_EQ(Ler("select count(*) from KUXCAIXA where CODIGOESCRIT = 1").toInt(), caixas + 4);
  EXPECT_EQ(kux::TZuliIntegracaoKuxUtil::CodigoAcertoRecebimento(1, c, 1),
            kux::TZuliIntegracaoKuxUtil::CodigoAcertoRecebimento(1, a, 1) + 1);
  EXPECT_EQ(Liquidacao(c, 1), (QMap<int, Decimal>{{10, D("-60.00")}, {3, D("60.00")}}));
  const auto [saldo, lancamentos] = SaldoBanco();
  // If B's 50.00 had stayed in the kept balance after its lines were undone, the two figures would
  // be 50.00 apart.
  EXPECT_EQ(saldo, lancamentos);
}

// Checks the two settlements where the bank does not receive the value that was paid: one reduced
// by a fee and one without any money at all.
TEST_F(Recebimentos, BankFeeAndDiscountAloneSettleBalanced) {
  // In the first case 95.00 + 5.00 takes 100.00 off the receivable, and the bank gets 95.00 - 2.50
  // = 92.50; the debits 5.00 + 2.50 + 92.50 equal that credit of 100.00.
  const struct {
    const char *valor, *desconto, *tarifa;
    QMap<int, Decimal> linhas;
  } casos[] = {
      // The fee lowers what reaches the bank; the receivable leaves by value + discount.
      {"95.00", "5.00", "2.50", {{10, D("-100.00")}, {12, D("5.00")}, {15, D("2.50")}, {3, D("92.50")}}},
      // No money moves: the discount alone settles the receivable.
      {"0", "100.00", "0", {{10, D("-100.00")}, {12, D("100.00")}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.valor);
    const QString doc = Receber("100.00");
    TZuliDMContaRecebidaTransacao dm;
    dm.IniciarRecebimentos();
    // Called directly because the fixture's helper passes no fee.
    ASSERT_EQ(dm.InserirRecebimento({{"CodigoEscrit", 1},
                                     {"NumeroDctoCR", doc},
                                     {"DataRctoCR", QDate(2024, 1, 20)},
                                     {"ValorRctoCR", D(c.valor).toVariant()},
                                     {"DescontoRctoCR", D(c.desconto).toVariant()},
                                     {"ValorTarifa", D(c.tarifa).toVariant()},
                                     {"CodigoCaixaConta", 1}}),
              0)
        << dm.ErrosInserirRecebimento().join("; ").toStdString();
    // The maps must match entirely, so the second case also shows that no line of zero was written
    // on the bank's account.
    EXPECT_EQ(Liquidacao(doc, 1), c.linhas);
    EXPECT_EQ(Status(doc), 3);
  }
  // Code 0 names no transaction: nothing to delete.
  EXPECT_NO_THROW(kux::TZuliIntegracaoKuxUtil::DeletarTransacao(1, 0));
}

}  // namespace

// Cash items on Firebird: the running values of a cash entry, the variable
// services its advances become, the advance payments (item and mark in one
// transaction), the accounts pane settling receivables and payables, the
// refusals that leave everything as it was, and the import of items.
#include <gtest/gtest.h>
#include <platform/csvio.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/schema.h>

#include <QDir>
#include <QSqlRecord>
#include <QScopeGuard>
#include <QFile>
#include <QTextStream>
#include <functional>

#include "ZuliDMCaixaItem.h"
#include "ZuliDPCaixaItemPgtoAntecip.h"
#include "qtprint.h"
#include "plano_teste.h"
#include "test_database.h"

using namespace platform;

namespace {

// Reads amounts the Brazilian way, with a decimal comma: "1234,56" becomes 1234.56. Expected SQL
// texts in the tests use a point instead, as they come from the database.
Decimal D(const char* v) { return Decimal::parseBr(QString::fromLatin1(v)); }

// Codes of the two services inserted by the suite; they are also the first column of the texts
// that Servicos() returns and the end of the advance-payment keys.
constexpr int Honorarios = 6, Taxas = 7;

// Fixture for cash items. The suite writes the chart, offices, services and cash accounts once;
// SetUp empties the movement tables and creates a new item module. The helpers insert cash
// entries, receivables and advances straight by SQL, act through the module as the screen would,
// and turn screen and tables into short strings that tests compare.
class CaixaItens : public test::BancoTeste {
 protected:
  static void SetUpTestSuite() {
    TnDMConexao& con = test::AbrirBancoTeste(true);
    TransactionGuard g(con);
    platform::test::GravarCfgConta(con, 2);
    // Chart account 3 belongs to the cash accounts, 10 to the services and the cash entries.
    for (const auto& [codigo, classif] : {std::pair{3, "1.01.001"}, std::pair{10, "3.01.001"}})
      con.ExecuteDirect(
          "insert into KUXCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO, MODALIDADECONTA)"
          " values (?, 2, ?, 'C', 1, 0)",
          {codigo, classif});
    con.ExecuteDirect("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'EMPRESA')");
    // Office 1 settles receipts from the cash, office 2 does not.
    for (int e : {1, 2}) {
      con.ExecuteDirect("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (?, 'E')", {e});
      con.ExecuteDirect(
          "insert into CFGESCRITORIO (CODIGOESCRIT, USALEITRANSPARENCIA, USAALIQUOTAPADRAOTRANSP, CODIGOHISTCRED,"
          " CODIGOHISTCONTCRED, INTEGRARRCTOCAIXA) values (?, '0', '0', 0, 0, ?)",
          {e, e == 1 ? "1" : "0"});
    }
    con.ExecuteDirect("insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE) values (1, 'CLIENTE')");
    const char* servico =
        "insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, TIPOSERVICO, PIS,"
        " COFINS, CSLL, HONORARIOSALARIO, FORMAQTDADE, CODIGOCAIXAPLANO) values (?, ?, 0, 1, '0', '0', '0', '0', 1, "
        "10)";
    con.ExecuteDirect(servico, {Honorarios, "HONORARIOS"});
    con.ExecuteDirect(servico, {Taxas, "TAXAS"});
    for (int c : {1, 2})
      con.ExecuteDirect(
          "insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOCAIXAPLANO) values (?, 'C', 3)", {c});
    g.commit();
  }

  void SetUp() override {
    BancoTeste::SetUp();
    // Items go before their cash entries and receipts before their receivables, so no row is left
    // pointing at a deleted one.
    for (const char* t : {"CAIXAITEM", "CAIXA", "SERVICOVARIAVEL", "CONTARECEBIDA", "CONTARECEBER"})
      FConexao->ExecuteDirect(QString("delete from %1").arg(t));
    FItens = CriarDMNovoAs<TZuliDMCaixaItem>("TZuliDMCaixaItem");
    FItens->Abrir();
  }

  // The held instances the cash items reach go before the process ends.
  void TearDown() override {
    // The test's own module goes first, then the instances held under the _CaixaItem name, and the
    // base fixture is torn down last.
    FItens.reset();
    DestruirDM("TZuliDMContaRecebida", "_CaixaItem");
    DestruirDM("TZuliDMContaPaga", "_CaixaItem");
    DestruirDM("TZuliDMCaixaItem");
    BancoTeste::TearDown();
  }

  // Inserts a cash entry: type 1 receives and type 2 pays. The date is fixed at 10/03/2024, which
  // is why the receipts and payments made from it are expected with that date. A null client
  // stands for an entry without one.
  void Caixa(int seq, const char* valor, QVariant cliente = 1, int tipo = 1, int escrit = 1) {
    FConexao->ExecuteDirect(
        "insert into CAIXA (CODIGOESCRIT, SEQLCTO, DATALCTO, TIPOLCTO, CODIGOCLIENTE, CODIGOCAIXACONTA,"
        " CODIGOCAIXAPLANO, VALORLCTO) values (?, ?, '2024-03-10', ?, ?, 1, 10, ?)",
        {escrit, seq, tipo, cliente, D(valor).toVariant()});
  }
  // An open receivable of client 1, due on 20/03/2024. With conta null a receipt takes the cash
  // entry's account; with a value it keeps its own.
  void Receber(const char* doc, const char* valor, QVariant conta = {}, int escrit = 1) {
    FConexao->ExecuteDirect(
        "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR,"
        " STATUSCR, CODIGOCAIXACONTA, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO)"
        " values (?, ?, 1, '2024-03-01', '2024-03-20', ?, 1, ?, 1, current_timestamp, 1)",
        {escrit, doc, D(valor).toVariant(), conta});
  }
  // The cash entry on the screen, as the cash-entry register drives it.
  void Abrir(int seq, int tipo = 1, int cliente = 1, int escrit = 1) {
    // The office is set and the cash entry loaded before the accounts are fetched, because what
    // can be settled depends on both.
    FItens->SetCodigoEscritorio(escrit);
    FItens->CarregarCaixa(escrit, seq);
    // The title comes back in the status line of a partly settled account, as "* Já possui Contas
    // a Receber do Cliente".
    FItens->DefinirTitulo("Contas a Receber do Cliente", tipo, true);
    FItens->BuscarContasClientes(escrit, cliente, tipo, true, false);
  }
  // Adds an item and saves it at once, so a refusal throws from here. seq must be the cash entry
  // opened on the screen; the office is fixed at 1.
  void Item(int servico, const char* valor, int sit = 2, int seq = 42) {
    Dataset& ds = FItens->nClientDataSet;
    ds.append();
    ds["CODIGOESCRIT"].setValue(1);
    ds["SEQLCTO"].setValue(seq);
    ds["CODIGOSERVICOESCRIT"].setValue(servico);
    ds["VALORCAIXAITEM"].setValue(D(valor).toVariant());
    ds["SITANTECIPACAO"].setValue(sit);
    FItens->Gravar();
  }
  // A failed ASSERT ends just this helper and not its caller, since it is a function of its own.
  void Ir(int servico) { ASSERT_TRUE(FItens->nClientDataSet.Locate("CODIGOSERVICOESCRIT", {servico}, 0)); }
  // A sit of 0 keeps the item's kind; any other value is written before saving.
  void Alterar(int servico, const char* valor, int sit = 0) {
    Ir(servico);
    Dataset& ds = FItens->nClientDataSet;
    ds.edit();
    ds["VALORCAIXAITEM"].setValue(D(valor).toVariant());
    if (sit) ds["SITANTECIPACAO"].setValue(sit);
    FItens->Gravar();
  }
  // The entry's value, the part distributed and the remainder in one text: a 100 entry with 20
  // distributed gives "100,00|20,00|80,00 red". The red goes away when the remainder reaches zero.
  QString Valores() const {
    return FItens->TextoValor() + "|" + FItens->TextoParcial() + "|" + FItens->TextoRestante() +
           (FItens->RestanteEmVermelho() ? " red" : "");
  }
  QStringList Linhas() const {
    QStringList l;
    for (const auto& x : FItens->Contas().linhas) l << x.texto;
    return l;
  }
  // Finds the pane's line of a document, skipping lines that hold no account, and gives -1 when
  // the document is not listed.
  int Linha(const QString& doc) const {
    for (int i = 0; i < FItens->Contas().linhas.size(); ++i)
      if (FItens->Contas().linhas[i].conta && FItens->Contas().linhas[i].conta->numeroDcto == doc) return i;
    return -1;
  }
  // Ticks a line and answers the dialog with the value given.
  bool Liquidar(const QString& doc, const char* valor) {
    // The callback stands in for the dialog and stays set in the module after this returns, so it
    // captures the amount by value. The other three fields are answered empty.
    FItens->InformarDadosComplementares = [v = D(valor)](const TZuliDMCaixaItem::DadosDialogo&) {
      return std::optional<TZuliDMCaixaItem::Complemento>({v, {}, {}, {}});
    };
    // False means that the tick was refused with a dialog; an amount beyond the cash entry's
    // remainder throws instead.
    return FItens->MarcarConta(Linha(doc));
  }
  // Turns each row into its columns joined by ";", trimmed. A null becomes an empty text, so
  // queries that must show it use coalesce.
  QStringList Tabela(const QString& sql, const QVariantList& binds = {}) {
    QStringList l;
    QSqlQuery q = FConexao->ExecuteQuery(sql, binds);
    while (q.next()) {
      QStringList c;
      for (int i = 0; i < q.record().count(); ++i) c << q.value(i).toString().trimmed();
      l << c.join(";");
    }
    return l;
  }
  // One text per service row: service, total, kind, payment key or "-", cash entry and note, such
  // as "6;20.00;2;-;42;Itens de Caixa".
  QStringList Servicos() {
    return Tabela(
        "select CODIGOSERVICOESCRIT, VALORTOTALSERVVAR, SITANTECIPACAO, coalesce(CHAVEPGTOANTECIP, '-'), SEQLCTO,"
        " OBSERVSERVVAR from SERVICOVARIAVEL order by CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR");
  }
  QStringList Recebidas() {
    return Tabela(
        "select NUMERODCTOCR, DATARCTOCR, VALORRCTOCR, CODIGOCAIXACONTA, CHAVERELACCAIXA from CONTARECEBIDA order by"
        " NUMERODCTOCR, SEQCR");
  }
  // The default key is office, cash entry and service padded with zeros: 0001, 000042 and 0006. It
  // finds each service row tied to the payment of that advance, in order of date and sequence.
  QStringList Pagas(const char* chave = "00010000420006") {
    return Tabela(
        "select VALORTOTALSERVVAR, SITANTECIPACAO, SEQLCTO from SERVICOVARIAVEL where CHAVEPGTOANTECIP = ? order by"
        " DATASERVVAR, SEQSERVVAR",
        {chave});
  }
  // Looks in office 1 alone; an unknown document gives an empty text.
  QString Status(const char* doc) {
    return Tabela("select STATUSCR from CONTARECEBER where CODIGOESCRIT = 1 and NUMERODCTOCR = ?", {doc}).value(0);
  }
  // An advance of the client as a cash item of an earlier cash entry left it.
  void Antecipacao(int servico, int seq, const char* valor, int sit, QVariant chave = {}) {
    // The row carries cash entry 7 and an earlier date, so it can be told from rows written by
    // entry 42. The quantity is 1, which lets unit and total value be the same. A null chave means
    // not yet paid.
    FConexao->ExecuteDirect(
        "insert into SERVICOVARIAVEL (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR,"
        " QTDADESERVVAR, VALORUNITSERVVAR, VALORTOTALSERVVAR, OBSERVSERVVAR, SITANTECIPACAO, SEQLCTO,"
        " CHAVEPGTOANTECIP, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, 1, ?, '2024-02-01', ?, 1, ?, ?,"
        " 'Itens de Caixa', ?, 7, ?, 1, current_timestamp, 1)",
        {servico, seq, D(valor).toVariant(), D(valor).toVariant(), sit, chave});
  }
  // Creates a new list of open advances and runs it, so the caller gets it already filled. A
  // client of -1 lists nothing.
  DMPtr<TZuliDPCaixaItemPgtoAntecip> Pagamentos(int cliente = 1, const char* sit = "2", int seq = 42) {
    auto dp = CriarDMNovoAs<TZuliDPCaixaItemPgtoAntecip>("TZuliDPCaixaItemPgtoAntecip");
    dp->Param("pCodigoEscrit").SetAsInteger(1);
    dp->Param("pCodigoCliente").SetAsInteger(cliente);
    dp->Param("pSeqLcto").SetAsInteger(seq);
    dp->Param("pSitAntecipacao").SetAsString(sit);
    dp->Executar();
    return dp;
  }
  // Walks the whole dataset and leaves the cursor at the end, so a test must call IrPara again
  // before selecting a line. A line reads "6/1 1.234,56": service, sequence and value.
  static QStringList Mostradas(TZuliDPCaixaItemPgtoAntecip& dp) {
    QStringList l;
    Dataset& ds = dp.nClientDataSet;
    for (ds.first(); !ds.eof(); ds.next())
      l << ds["CODIGOSERVICOESCRIT"].asString() + "/" + ds["SEQSERVVAR"].asString() + " " +
               ds["VALORTOTALSERVVAR"].asString();
    return l;
  }

  DMPtr<TZuliDMCaixaItem> FItens;
};

// Follows one 100 entry through items, a full and a partial settlement, an edit and a deletion.
// After each step the screen's values are compared, with the tables or the pane wherever the step
// changes them.
TEST_F(CaixaItens, AClerksCashEntryStepByStep) {
  Caixa(42, "100");
  Receber("A70", "70");
  Receber("B50", "50", 2);  // its own cash account
  Abrir(42);
  EXPECT_EQ(Valores(), "100,00|0,00|100,00 red");
  EXPECT_EQ(FItens->Contas().cabecalho, "Vencimento/Documento/Série e Número da Nota/Valor");
  EXPECT_EQ(Linhas(), (QStringList{"20/03/2024 - A70  -  - 70,00", "20/03/2024 - B50  -  - 50,00"}));

  // Leaves 100 - 20 = 80 and also writes a service row for the client.
  Item(Honorarios, "20");
  EXPECT_EQ(Valores(), "100,00|20,00|80,00 red");
  EXPECT_EQ(Servicos(), QStringList{"6;20.00;2;-;42;Itens de Caixa"});

  // Pays the document whole: 20 + 70 = 90 distributed, status 3, and the line leaves the pane.
  EXPECT_TRUE(Liquidar("A70", "70"));
  EXPECT_EQ(Valores(), "100,00|90,00|10,00 red");
  EXPECT_EQ(Recebidas(), QStringList{"A70;2024-03-10;70.00;1;CX0001000042"});  // the cash entry's account
  EXPECT_EQ(Status("A70"), "3");
  EXPECT_EQ(Linhas(), QStringList{"20/03/2024 - B50  -  - 50,00"});

  // Pays 10 of 50. The entry is now fully distributed, while the document goes to status 2 and
  // stays listed with its 40 and an asterisk.
  EXPECT_TRUE(Liquidar("B50", "10"));
  EXPECT_EQ(Valores(), "100,00|100,00|0,00");
  EXPECT_EQ(Linhas(), QStringList{"20/03/2024 - B50  -  - 40,00 *"});
  EXPECT_EQ(Status("B50"), "2");
  EXPECT_EQ(Recebidas().value(1), "B50;2024-03-10;10.00;2;CX0001000042");  // the receivable's own account
  FItens->SetLinhaAtual(0);
  EXPECT_EQ(FItens->Contas().status, "* Já possui Contas a Receber do Cliente");

  // The item drops from 20 to 15, so 80 + 15 = 95 is distributed; its service row is changed and
  // not duplicated.
  Alterar(Honorarios, "15");
  EXPECT_EQ(Valores(), "100,00|95,00|5,00 red");
  EXPECT_EQ(Servicos(), QStringList{"6;15.00;2;-;42;Itens de Caixa"});

  Ir(Honorarios);
  // Takes back the item's 15 and its service row; the 80 settled by the two receipts stay.
  FItens->Excluir();
  EXPECT_EQ(Valores(), "100,00|80,00|20,00 red");
  EXPECT_TRUE(Servicos().isEmpty());

  // Fully distributed: the pane lists what the cash entry settled, disabled.
  Item(Taxas, "20");
  // With nothing left to distribute, fetching again lists the receipts of this entry under the
  // entry's date instead of the open accounts under their due dates.
  FItens->BuscarContasClientes(1, 1, 1, true, false);
  EXPECT_FALSE(FItens->Contas().listaHabilitada);
  EXPECT_EQ(Linhas(), (QStringList{"10/03/2024 - A70 - 1 - 70,00", "10/03/2024 - B50 - 1 - 10,00"}));
  EXPECT_FALSE(FItens->MarcarConta(0));
}

// A table of forbidden actions, each run on fresh data. The screen and tables are captured before
// and after, and must be equal once the error is thrown.
TEST_F(CaixaItens, RefusalsLeaveEverythingAsItWas) {
  // Cash entry 43 receives without a client, 44 pays.
  const auto estado = [this] {
    // Gathers the three values, the pane, the items, services, receipts and one receivable's
    // status as text, so one comparison covers them all.
    return QStringList{Valores(),
                       Linhas().join(","),
                       Tabela("select CODIGOSERVICOESCRIT, SITANTECIPACAO, VALORCAIXAITEM from CAIXAITEM").join(","),
                       Servicos().join(","),
                       Recebidas().join(","),
                       Status("A80")};
  };
  // caixa tells which entry is open when the action runs. A message of "*" accepts whatever text
  // comes, provided it is not empty.
  const struct {
    const char* caso;
    int caixa;
    std::function<void()> agir;
    QString mensagem;
  } casos[] = {
      {"kind the receiving account refuses", 42, [this] { Item(Taxas, "10", 3); },
       Vdconsts::text("ZuliSSitAntecipacaoErrada", "Cliente")},
      {"kind the paying account refuses", 44, [this] { Item(Taxas, "10", 2, 44); },
       Vdconsts::text("ZuliSSitAntecipacaoErrada", "Escritório")},
      {"from 2 to 4 by editing", 42, [this] { Alterar(Honorarios, "30", 4); },
       "Para que o Item seja 'Pagamento de Antecipação', deve-se\r\nselecionar seu valor através da ação (ALT+I)!"},
      {"a new 4 typed", 42, [this] { Item(Taxas, "10", 4); },
       "Para que o Item seja 'Pagamento de Antecipação', deve-se\r\nselecionar seu valor através da ação (ALT+I)!"},
      {"beyond the remainder", 42, [this] { Item(Taxas, "70,01"); },
       "O total dos itens do caixa é superior ao valor do caixa."},
      {"edited beyond the remainder", 42, [this] { Alterar(Honorarios, "100,01"); },
       "O total dos itens do caixa é superior ao valor do caixa."},
      {"no client on a receiving cash entry", 43, [this] { Item(Taxas, "10", 2, 43); },
       "Não é permitido inserir items quando não for informado o cliente no Caixa"},
      {"two items of one service", 42, [this] { Item(Honorarios, "5"); }, "*"},
      {"a settlement above the remainder", 42, [this] { Liquidar("A80", "70,01"); },
       "Valor do Recebimento é superior ao valor do caixa."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // The cases share one test, so SetUp is called by hand to empty the tables and make a new
    // module for each.
    SetUp();
    Caixa(42, "100");
    Caixa(43, "100", {}, 1);
    Caixa(44, "100", 1, 2);
    Receber("A80", "80");
    Abrir(42);
    // This item leaves 70 on entry 42, which makes 70,01 one cent too much. When the item itself
    // is edited its own 30 is free again, so there the limit is 100 and 100,01 is refused. The
    // settlement case uses a receivable of 80, so it is the cash entry and not the debt that
    // refuses.
    Item(Honorarios, "30");
    // Entry 44 is opened as a payment, the other two as receipts.
    Abrir(c.caixa, c.caixa == 44 ? 2 : 1);
    const QStringList antes = estado();
    try {
      c.agir();
      ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
      if (c.mensagem != "*") EXPECT_EQ(e.mensagem(), c.mensagem);
      EXPECT_FALSE(e.mensagem().isEmpty());
    }
    // Taken again from the same module and connection, so a change left on the screen alone is
    // noticed too.
    EXPECT_EQ(estado(), antes);
  }
}

// Three ways a settlement fails: beyond the cash entry, beyond the debt and refused by the
// database. After the first and the last, the values and the pane must be as before.
TEST_F(CaixaItens, SettlementRefusalsAndAFailedReceiptChangeNothing) {
  Caixa(42, "100");
  Receber("A70", "70");
  Abrir(42);
  Item(Honorarios, "40");
  const QStringList antes{Valores(), Linhas().join(",")};
  // Above the remainder of 60.
  try {
    // 61 is within the 70 owed but above the 100 - 40 = 60 left in the entry.
    Liquidar("A70", "61");
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.mensagem(), "Valor do Recebimento é superior ao valor do caixa.");
  }
  EXPECT_EQ((QStringList{Valores(), Linhas().join(",")}), antes);
  {
    auto roteiro = std::make_unique<ScriptedDialogs>();
    roteiro->expect("Valor maior que o devido!", "Ok");
    DialogsGuard g(std::move(roteiro));
    // 70,01 is above both the debt and the remainder. The answer is the debt's dialog and false,
    // not an exception, so the debt is checked first.
    EXPECT_FALSE(Liquidar("A70", "70,01"));
  }
  // The database refuses the receipt: one "Ok" and nothing moved.
  FConexao->ExecuteDefinition("CREATE EXCEPTION EXRECUSA 'recebimento recusado pelo teste'");
  // Makes each insert of a receipt fail inside the database, after the module's own checks have
  // passed.
  FConexao->ExecuteDefinition(
      "CREATE TRIGGER TRRECUSA FOR CONTARECEBIDA BEFORE INSERT AS BEGIN EXCEPTION EXRECUSA; END");
  // The trigger goes before the exception, as Firebird does not drop an exception that a trigger
  // still uses. The guard cleans up even if the test ends early.
  const auto limpar = qScopeGuard([this] {
    FConexao->ExecuteDefinition("DROP TRIGGER TRRECUSA");
    FConexao->ExecuteDefinition("DROP EXCEPTION EXRECUSA");
  });
  {
    auto roteiro = std::make_unique<ScriptedDialogs>();
    roteiro->expect("recebimento recusado pelo teste", "Ok");
    DialogsGuard g(std::move(roteiro));
    // 50 fits both limits, so the failure can come from the trigger alone. The message is shown in
    // one dialog and the operation ends with EAbort.
    EXPECT_THROW(Liquidar("A70", "50"), EAbort);
  }
  EXPECT_EQ((QStringList{Valores(), Linhas().join(",")}), antes);
  EXPECT_TRUE(Recebidas().isEmpty());
  EXPECT_EQ(Status("A70"), "1");
}

// Two edge cases: an item of zero is accepted without using any of the entry, and an office that
// does not settle receipts from the cash lists no receivable.
TEST_F(CaixaItens, ZeroItemKeepsTheTotalAndOfficesWithoutIntegrationListNothing) {
  Caixa(42, "100");
  Caixa(50, "100", 1, 1, 2);
  Receber("A70", "70");
  Receber("Z10", "10", {}, 2);
  Abrir(42);
  // No service row is written for a zero item, and the next item can still take the full 100.
  Item(Honorarios, "0");
  EXPECT_EQ(Valores(), "100,00|0,00|100,00 red");
  EXPECT_TRUE(Servicos().isEmpty());
  Item(Taxas, "100");
  EXPECT_EQ(Valores(), "100,00|100,00|0,00");
  // Office 2 has INTEGRARRCTOCAIXA at '0', so its open receivable Z10 stays out of the pane.
  Abrir(50, 1, 1, 2);
  EXPECT_TRUE(FItens->Contas().linhas.isEmpty());
}

// Pays an advance from the list, first with the mark failing and then for real. The item is then
// made smaller, made larger and deleted, following how the service rows are split and put back.
TEST_F(CaixaItens, AdvancesArePaidWithTheirMarkInOneTransaction) {
  Caixa(42, "5000");
  // Of the three advances this is the one to be listed: it is of kind 3 and has no payment key.
  Antecipacao(Honorarios, 1, "1234,56", 3);
  Antecipacao(Honorarios, 2, "10", 2);  // the client's own: not for a receiving cash entry
  Antecipacao(Taxas, 1, "20", 3,
              "0001000009"
              "0007");  // paid already
  Abrir(42);
  EXPECT_TRUE(Mostradas(*Pagamentos(-1)).isEmpty());
  auto dp = Pagamentos();
  EXPECT_EQ(Mostradas(*dp), QStringList{"6/1 1.234,56"});

  // The mark fails: no item, the line stays.
  FConexao->ExecuteDefinition("CREATE EXCEPTION EXMARCA 'marca recusada pelo teste'");
  // Marking an advance is an update of its service row, so this trigger lets the item be inserted
  // and fails the second half of the payment.
  FConexao->ExecuteDefinition(
      "CREATE TRIGGER TRMARCA FOR SERVICOVARIAVEL BEFORE UPDATE AS BEGIN EXCEPTION EXMARCA; END");
  {
    // Bound to the inner block, so the trigger is gone before the payment is tried again.
    const auto limpar = qScopeGuard([this] {
      FConexao->ExecuteDefinition("DROP TRIGGER TRMARCA");
      FConexao->ExecuteDefinition("DROP EXCEPTION EXMARCA");
    });
    dp->IrPara(Honorarios, 1);
    EXPECT_THROW(dp->SelecionarAntecipacao(), Error);
  }
  EXPECT_TRUE(Tabela("select * from CAIXAITEM").isEmpty());
  // The line is still offered because the failed payment was undone as a whole.
  EXPECT_EQ(Mostradas(*dp), QStringList{"6/1 1.234,56"});

  // The instance held under the class's name, not the fixture's FItens; selecting the advance
  // shows in this one's running values.
  auto& itens = CriarDMAs<TZuliDMCaixaItem>("TZuliDMCaixaItem");
  // Reading the lines above moved the cursor to the end, so the advance is located again.
  dp->IrPara(Honorarios, 1);
  dp->SelecionarAntecipacao();
  EXPECT_TRUE(Mostradas(*dp).isEmpty());
  // The item is saved with kind 4, the kind that cannot be typed by hand. The advance's own row
  // goes from kind 3 to 2 and receives the key.
  EXPECT_EQ(Tabela("select CODIGOSERVICOESCRIT, VALORCAIXAITEM, SITANTECIPACAO from CAIXAITEM"),
            QStringList{"6;1234.56;4"});
  EXPECT_EQ(Servicos().value(0), "6;1234.56;2;00010000420006;7;Itens de Caixa");
  EXPECT_EQ(itens.TextoParcial(), "1.234,56");
  EXPECT_TRUE(Mostradas(*Pagamentos()).isEmpty());

  // Less splits the advance, more puts the excess on a row of the cash entry, deleting gives it back.
  const auto alterar = [&itens](const char* valor) {
    // The ASSERT leaves this lambda alone, so a missing item does not stop the steps that follow.
    ASSERT_TRUE(itens.nClientDataSet.Locate("CODIGOSERVICOESCRIT", {Honorarios}, 0));
    itens.nClientDataSet.edit();
    itens.nClientDataSet["VALORCAIXAITEM"].setValue(D(valor).toVariant());
    itens.Gravar();
  };
  // Paying 1000 of 1234,56 cuts the original row to 1000,00 and puts the other 234,56 on a kind 3
  // row of entry 42, under the same key.
  alterar("1000");
  EXPECT_EQ(Pagas(), (QStringList{"1000.00;2;7", "234.56;3;42"}));
  // The original row returns to its full 1234,56 before the excess of 1300 - 1234,56 = 65,44 goes
  // on the row of entry 42.
  alterar("1300");
  EXPECT_EQ(Pagas(), (QStringList{"1234.56;2;7", "65.44;3;42"}));
  ASSERT_TRUE(itens.nClientDataSet.Locate("CODIGOSERVICOESCRIT", {Honorarios}, 0));
  // Removes the extra row and reopens the advance with kind 3 and no key; the other two advances
  // were never touched.
  itens.Excluir();
  EXPECT_EQ(Servicos(), (QStringList{"6;1234.56;3;-;7;Itens de Caixa", "6;10.00;2;-;7;Itens de Caixa",
                                     "7;20.00;3;00010000090007;7;Itens de Caixa"}));
  // itens refers to the instance destroyed here and must not be used after this line.
  DestruirDM("TZuliDMCaixaItem");
}

// Imports five rows of which three break a rule. A refused row is reported and does not stop the
// ones after it.
TEST_F(CaixaItens, ImportWritesItemsWithTheirServicesAndNamesRefusedRows) {
  Caixa(42, "100");
  Caixa(43, "100", {}, 1);
  const QString arquivo = QDir(qEnvironmentVariable("ZULI_TEST_DIR", QDir::tempPath())).filePath("itens.csv");
  QFile f(arquivo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  // The first row leaves 40, so 50 is too much for the second. The last fits because the refused
  // rows took nothing: 60 + 30 = 90.
  f.write(
      "CODIGOESCRIT;SEQLCTO;CODIGOSERVICOESCRIT;VALORCAIXAITEM;SITANTECIPACAO\n"
      "1;42;6;60,00;2\n"
      "1;42;7;50,00;2\n"  // beyond the remainder
      "1;43;6;10,00;2\n"  // no client
      "1;42;7;30,00;3\n"  // the kind a receiving cash entry refuses
      "1;42;7;30,00;2\n");
  // Closing writes the buffered text to disk before the import opens the file by its name.
  f.close();
  QString saida;
  QTextStream err(&saida);
  const ResultadoImportacao r = ImportarCsv("TZuliDMCaixaItem", arquivo, {}, err);
  EXPECT_EQ(r.gravados, 2) << saida.toStdString();
  EXPECT_EQ(r.recusados, 3);
  EXPECT_TRUE(saida.contains("O total dos itens do caixa é superior ao valor do caixa.")) << saida.toStdString();
  EXPECT_TRUE(saida.contains("Não é permitido inserir items")) << saida.toStdString();
  EXPECT_EQ(Servicos(), (QStringList{"6;60.00;2;-;42;Itens de Caixa", "7;30.00;2;-;42;Itens de Caixa"}));
  QString csv;
  QTextStream out(&csv);
  ExportarCsv("TZuliDMCaixaItem", {}, out);
  // Compares up to the whole part of the value, leaving the decimals of the export open.
  EXPECT_TRUE(csv.contains("1;42;6;60")) << csv.toStdString();
}

// The payables registers no deliverable brings: stand-ins over tables of the test's own.
class ContaPagarTeste : public TnDMClientDataSet {
 public:
  const RegisterDef& Definicao() const override {
    // A static local is built once and outlives the call, as the function returns a reference to
    // it.
    static const RegisterDef def{
        .tabela = "CONTAPAGAR",
        .chave = "CODIGOESCRIT;CODIGOPESSOA;NUMERODCTOCP",
        .campos = {{.name = "CODIGOESCRIT", .type = FieldType::SmallInt},
                   {.name = "CODIGOPESSOA", .type = FieldType::Integer},
                   {.name = "NUMERODCTOCP", .type = FieldType::String, .size = 15},
                   {.name = "VALORCP", .type = FieldType::Decimal, .precision = 18, .scale = 2},
                   {.name = "DATAVCTOCP", .type = FieldType::Date},
                   {.name = "STATUSCP", .type = FieldType::SmallInt}}};
    return def;
  }
};
// Its key adds SEQCP to the payable's key, so one payable can have several payments.
class ContaPagaTeste : public TnDMClientDataSet {
 public:
  const RegisterDef& Definicao() const override {
    // Builds the four money columns alike, with 18 digits and two decimals.
    const auto valor = [](const char* n) {
      return ColumnDef{.name = n, .type = FieldType::Decimal, .precision = 18, .scale = 2};
    };
    static const RegisterDef def{.tabela = "CONTAPAGA",
                                 .chave = "CODIGOESCRIT;CODIGOPESSOA;NUMERODCTOCP;SEQCP",
                                 .campos = {{.name = "CODIGOESCRIT", .type = FieldType::SmallInt},
                                            {.name = "CODIGOPESSOA", .type = FieldType::Integer},
                                            {.name = "NUMERODCTOCP", .type = FieldType::String, .size = 15},
                                            {.name = "SEQCP", .type = FieldType::SmallInt},
                                            {.name = "DATAPGTOCP", .type = FieldType::Date},
                                            valor("VALORPGTOCP"),
                                            valor("MULTAPGTOCP"),
                                            valor("JUROPGTOCP"),
                                            valor("DESCONTOPGTOCP"),
                                            {.name = "CODIGOCAIXACONTA", .type = FieldType::SmallInt},
                                            {.name = "CODIGOCAIXAPLANOCP", .type = FieldType::Integer},
                                            {.name = "CHAVERELACCAIXA", .type = FieldType::String, .size = 31}}};
    return def;
  }
};

// First shows the notice given while the payables registers are unknown, then registers them and
// settles two payables from one cash entry. The order matters, as the notice needs the names to be
// still unregistered.
TEST_F(CaixaItens, PayablesNeedTheirRegistersAndSettleUnderTheKey) {
  Caixa(44, "100", 1, 2);
  Abrir(44, 2);
  EXPECT_EQ(FItens->Contas().aviso, "Pagamentos pelo caixa não disponíveis nesta instalação (TZuliDMContaPaga).");
  EXPECT_TRUE(FItens->Contas().linhas.isEmpty());

  // The test does not drop these tables, so they are created only if missing. The column added to
  // CFGESCRITORIO goes with them and would fail if added twice.
  if (!TabelaExiste(*FConexao, "CONTAPAGAR")) {
    FConexao->ExecuteDefinition(
        "CREATE TABLE CONTAPAGAR (CODIGOESCRIT SMALLINT NOT NULL, CODIGOPESSOA INTEGER NOT NULL, NUMERODCTOCP"
        " VARCHAR(15) NOT NULL, VALORCP NUMERIC(18,2) NOT NULL, DATAVCTOCP DATE NOT NULL, STATUSCP SMALLINT NOT NULL,"
        " PRIMARY KEY (CODIGOESCRIT, CODIGOPESSOA, NUMERODCTOCP))");
    FConexao->ExecuteDefinition(
        "CREATE TABLE CONTAPAGA (CODIGOESCRIT SMALLINT NOT NULL, CODIGOPESSOA INTEGER NOT NULL, NUMERODCTOCP"
        " VARCHAR(15) NOT NULL, SEQCP SMALLINT NOT NULL, DATAPGTOCP DATE, VALORPGTOCP NUMERIC(18,2) DEFAULT 0 NOT NULL,"
        " MULTAPGTOCP NUMERIC(18,2) DEFAULT 0, JUROPGTOCP NUMERIC(18,2) DEFAULT 0, DESCONTOPGTOCP NUMERIC(18,2)"
        " DEFAULT 0 NOT NULL, CODIGOCAIXACONTA SMALLINT, CODIGOCAIXAPLANOCP INTEGER, CHAVERELACCAIXA VARCHAR(31),"
        " PRIMARY KEY (CODIGOESCRIT, CODIGOPESSOA, NUMERODCTOCP, SEQCP))");
    FConexao->ExecuteDefinition("ALTER TABLE CFGESCRITORIO ADD INTEGRARPGTOCAIXA CHAR(1)");
  }
  FConexao->ExecuteDirect("update CFGESCRITORIO set INTEGRARPGTOCAIXA = iif(CODIGOESCRIT = 1, '1', '0')");
  FConexao->ExecuteDirect("delete from CONTAPAGA");
  FConexao->ExecuteDirect("delete from CONTAPAGAR");
  for (const auto& [pessoa, doc, valor] : {std::tuple{8, "P30", "30"}, std::tuple{9, "P90", "90"}})
    FConexao->ExecuteDirect(
        "insert into CONTAPAGAR (CODIGOESCRIT, CODIGOPESSOA, NUMERODCTOCP, VALORCP, DATAVCTOCP, STATUSCP) values (1, ?,"
        " ?, ?, '2024-03-15', 1)",
        {pessoa, doc, D(valor).toVariant()});
  // The two registers take the names the cash items look for, including the one named in the
  // notice above.
  const ClassRegistrar pagar({.name = "TZuliDMContaPagar", .kind = "DM", .create = fabrica<ContaPagarTeste>});
  const ClassRegistrar paga({.name = "TZuliDMContaPaga", .kind = "DM", .create = fabrica<ContaPagaTeste>});
  // Declared after the registrars, so the held payment module is destroyed before they are.
  const auto fim = qScopeGuard([] { DestruirDM("TZuliDMContaPaga", "_CaixaItem"); });
  Abrir(44, 2);
  EXPECT_EQ(FItens->Contas().cabecalho, "Vencimento/Cliente/Documento/Valor");
  EXPECT_EQ(Linhas(), (QStringList{"15/03/2024 - 8 - P30 - 30,00", "15/03/2024 - 9 - P90 - 90,00"}));
  // Pays 60 of 90, leaving the document listed with 30 and an asterisk; P30 is then paid whole and
  // leaves the pane.
  EXPECT_TRUE(Liquidar("P90", "60"));
  EXPECT_TRUE(Liquidar("P30", "30"));
  EXPECT_EQ(Linhas(), QStringList{"15/03/2024 - 9 - P90 - 30,00 *"});
  EXPECT_EQ(Valores(), "100,00|90,00|10,00 red");
  try {
    // The document still owes 30, but the entry has 100 - 90 = 10 left, so 11 is refused.
    Liquidar("P90", "11");
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.mensagem(), "Valor do Pagamento é superior ao valor do caixa.");
  }
  // Both payments carry the key of entry 44, made of CX, the office as 0001 and the entry as
  // 000044, and each is the first of its document.
  EXPECT_EQ(Tabela("select CODIGOPESSOA, NUMERODCTOCP, SEQCP, VALORPGTOCP, DATAPGTOCP, CHAVERELACCAIXA from CONTAPAGA"
                   " order by 1"),
            (QStringList{"8;P30;1;30.00;2024-03-10;CX0001000044", "9;P90;1;60.00;2024-03-10;CX0001000044"}));
  // What the cash entry paid counts when it is opened again.
  FItens->CarregarCaixa(1, 44);
  EXPECT_EQ(Valores(), "100,00|90,00|10,00 red");
}

// Headless: the open advances printed; a file of service and sequence pays
// them, a bad line or a repeated advance paying nothing.
TEST_F(CaixaItens, HeadlessRunListsAndPaysFromAFile) {
  Caixa(42, "500");
  Antecipacao(Honorarios, 1, "100", 3);
  Antecipacao(Taxas, 1, "50", 3);
  // Takes bytes and not text, so that broken encodings and line ends reach the file unchanged. The
  // file is closed when the lambda's QFile goes out of scope, before the caller uses the name.
  const auto arquivo = [](const QByteArray& conteudo) {
    const QString nome = QDir(qEnvironmentVariable("ZULI_TEST_DIR", QDir::tempPath())).filePath("antecipacoes.txt");
    QFile f(nome);
    // EXPECT and not ASSERT, since an ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
    return nome;
  };
  // Each run gets a new module, so messages of an earlier run do not mix in. The result and the
  // text are returned by value because the module ends with the lambda.
  const auto rodar = [](const QString& pArquivo) {
    auto dp = CriarDMNovoAs<TZuliDPCaixaItemPgtoAntecip>("TZuliDPCaixaItemPgtoAntecip");
    for (const auto& [alias, valor] : {std::pair{"pCodigoEscrit", "1"}, std::pair{"pCodigoCliente", "1"},
                                       std::pair{"pSeqLcto", "42"}, std::pair{"pSitAntecipacao", "2"}})
      dp->Param(alias).SetAsString(valor);
    // Left empty, the run lists the open advances; with a file name it pays the ones the file
    // gives.
    dp->Param("pArquivo").SetAsString(pArquivo);
    const RunResult r = ProcessRunner().run(*dp);
    return std::pair{r, dp->TextoMensagens()};
  };
  const auto [lista, texto] = rodar({});
  EXPECT_EQ(lista.status, RunResult::Status::Concluido);
  EXPECT_TRUE(texto.contains("Serviço 6 - HONORARIOS - 01/02/2024 - Sequência 1 - 100,00")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("Serviço 7 - TAXAS")) << texto.toStdString();
  // The first two files begin with a line that is valid by itself, followed by a repetition or a
  // line that cannot be read; the third names a service with no advance. That good first line must
  // not be paid either.
  for (const QByteArray& ruim :
       {QByteArray("6;1\n6;1\n"), QByteArray("6;1\nx;\xff\n"), QByteArray("9;1\n"), QByteArray("\x00\x01\x02")}) {
    SCOPED_TRACE(ruim.toStdString());
    const auto [r, msg] = rodar(arquivo(ruim));
    EXPECT_NE(r.status, RunResult::Status::Concluido);
    EXPECT_TRUE(Tabela("select * from CAIXAITEM").isEmpty());
    EXPECT_EQ(Pagas("00010000420006"), QStringList{});
  }
  // Windows line ends are accepted, and both advances are paid in one run.
  const auto [r, msg] = rodar(arquivo("6;1\r\n7;1\r\n"));
  EXPECT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();
  EXPECT_TRUE(msg.contains("Item gravado: serviço 7, valor 50,00")) << msg.toStdString();
  EXPECT_EQ(Tabela("select CODIGOSERVICOESCRIT, VALORCAIXAITEM, SITANTECIPACAO from CAIXAITEM order by 1"),
            (QStringList{"6;100.00;4", "7;50.00;4"}));
  // The key of service 7 ends in 0007. Its row keeps entry 7, the one the advance came from, and
  // has kind 2 now that it is paid.
  EXPECT_EQ(Pagas("00010000420007"), QStringList{"50.00;2;7"});
  DestruirDM("TZuliDMCaixaItem");
}

}  // namespace

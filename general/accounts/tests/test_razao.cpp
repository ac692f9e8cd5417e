// The ledger: lines, running balances by nature, hidden origins, and its
// agreement with the balance builder on every account.
#include "../KuxDPConsultaConta.h"
#include "../KuxDPGerarSaldoContaIndividual.h"
#include "fixture_saldos.h"

#include <platform/dialogs.h>
#include <platform/process.h>
#include <platform/registry.h>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// One ledger module serves a whole test, which may run it several times. What a run leaves in its
// dataset is read before the next run starts.
class Razao : public SaldosTeste {
 protected:
  void SetUp() override {
    SaldosTeste::SetUp();
    FRazao = CriarDMNovoAs<TnKuxDPConsultaConta>("TnKuxDPConsultaConta");
  }

  RunResult rodar(const QString& contas, const QString& escritorios = {}, const QString& origens = {},
                  const QString& inicio = "01/12/2026", const QString& fim = "31/12/2026") {
    // Every parameter is set on each run, empty ones included, so no filter from an earlier run
    // carries over. Empty accounts or offices mean no restriction, and the origins given are those
    // to hide.
    FRazao->Param("pDataInicial").SetAsString(inicio);
    FRazao->Param("pDataFinal").SetAsString(fim);
    FRazao->Param("pContaContabil").SetAsString(contas);
    FRazao->Param("pCodigoEscrit").SetAsString(escritorios);
    FRazao->Param("pOrigemDados").SetAsString(origens);
    return ProcessRunner().run(*FRazao);
  }

  // "data|histórico|valor|saldo|origem" per line.
  QStringList linhas() {
    // Walks the dataset to its end, so a caller that needs a certain row afterwards has to
    // position the cursor again.
    QStringList l;
    Dataset& ds = FRazao->nClientDataSet;
    for (ds.first(); !ds.eof(); ds.next())
      l << QStringList{ds["DATA"].asDate().toString("dd/MM"), ds["HISTORICO"].asString(), ds["VALOR"].asString(),
                       ds["SALDO"].asString(), ds["ORIGEM"].asString()}
               .join('|');
    return l;
  }

  DMPtr<TnKuxDPConsultaConta> FRazao;
};

TEST_F(Razao, LinesShowValueSideAndRunningBalanceByNature) {
  // A debit-nature account with 100,00 before the period, a credit then a debit.
  conta(13, 2, "4.02", "Material");
  // Dated before 1 December, so it is not listed but carried as the previous balance of 100,00D at
  // 30/11. Side 1 is debit and -1 credit: 100 - 30 gives 70,00D, and + 50 gives 120,00D.
  lancar(1, QDate(2026, 11, 20), 13, 1, "100", 2, 2);
  lancar(1, dia(2), 13, -1, "30", 2, 1, "Devolução");
  lancar(1, dia(3), 13, 1, "50", 2, 2);
  // A credit-nature account that turns negative.
  lancar(1, dia(20), 7, 1, "500", 2, 2);
  struct Caso {
    const char* conta;
    QStringList esperado;
  };
  // Balances have no minus sign; the letter changes instead. Account 7 goes from 400,00C to
  // 250,00C with a debit of 150, and a debit of 500 then turns it into 250,00D.
  const Caso casos[] = {
      {"13",
       {"||||", "30/11|Saldo Anterior...||100,00D|", "02/12|Recebimento Devolução|30,00C|70,00D|FI",
        "03/12|Pagamento|50,00D|120,00D|FI"}},
      {"7",
       {"||||", "30/11|Saldo Anterior...||400,00C|", "15/12|Pagamento|150,00D|250,00C|FI",
        "20/12|Pagamento|500,00D|250,00D|FI"}},
      // The entry whose history code has no row is listed with its own text.
      {"3",
       {"||||", "30/11|Saldo Anterior...||1.000,00D|", "05/12|Recebimento NF 10|300,00D|1.300,00D|FI",
        "12/12|Pagamento Aluguel dez|120,00C|1.180,00D|FI", "15/12|Pagamento|150,00C|1.030,00D|FI",
        "28/12|Sem histórico|10,00D|1.040,00D|ZE"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.conta);
    ASSERT_EQ(rodar(c.conta, "1").status, RunResult::Status::Concluido);
    QStringList l = linhas();
    ASSERT_FALSE(l.isEmpty());
    // The heading also holds the account's description, so only its beginning is checked. The line
    // is then cut down to its empty date column and the separators, which lets the whole list be
    // compared at once.
    EXPECT_TRUE(l[0].startsWith(QString("|Conta: %1 - ").arg(c.conta))) << l[0].toStdString();
    l[0] = l[0].section('|', 0, 0) + "||||";
    EXPECT_EQ(l.join('\n').toStdString(), c.esperado.join('\n').toStdString());
  }
}

TEST_F(Razao, EntriesListedByDateThenByEntryWhateverOrderTheyWereWritten) {
  conta(13, 2, "4.02", "Material");
  // Written on purpose out of date order: the 20th, the 5th twice, then the 1st.
  lancar(1, dia(20), 13, 1, "4", 2, 2);
  lancar(1, dia(5), 13, 1, "2", 2, 2);
  lancar(1, dia(5), 13, -1, "3", 2, 1);
  lancar(1, dia(1), 13, 1, "1", 2, 2);
  ASSERT_EQ(rodar("13", "1").status, RunResult::Status::Concluido);
  QStringList l;
  // Skips the heading and the previous balance, then keeps date, value and balance.
  for (const QString& linha : linhas().mid(2))
    l << QStringList{linha.section('|', 0, 0), linha.section('|', 2, 3)}.join('|');
  // The two entries of the 5th keep the order they were written in. Reversed, the running balance
  // would pass through 2,00C instead of 3,00D. A balance of zero takes the letter of the account's
  // nature, here D.
  EXPECT_EQ(l, QStringList({"01/12|1,00D|1,00D", "05/12|2,00D|3,00D", "05/12|3,00C|0,00D", "20/12|4,00D|4,00D"}));
}

TEST_F(Razao, HiddenOriginsAndAccountsWithoutEntries) {
  struct Caso {
    const char* nome;
    QString contas, escritorios, origens;
    QStringList esperado;  // the lines after the heading
  };
  // Hiding an origin takes its entries out of the balances as well as the lines. Without origin 9
  // account 3 starts from 0,00D instead of 1.000,00D, so every later balance is 1.000 lower.
  // Without origin 8 the line of the 28th goes and the ledger ends at 1.030,00D.
  const Caso casos[] = {
      {"implantação oculta: nem saldo anterior",
       "3",
       "1",
       "9",
       {"30/11|Saldo Anterior...||0,00D|", "05/12|Recebimento NF 10|300,00D|300,00D|FI",
        "12/12|Pagamento Aluguel dez|120,00C|180,00D|FI", "15/12|Pagamento|150,00C|30,00D|FI",
        "28/12|Sem histórico|10,00D|40,00D|ZE"}},
      {"zeramento oculto: nem a linha",
       "3",
       "1",
       "8",
       {"30/11|Saldo Anterior...||1.000,00D|", "05/12|Recebimento NF 10|300,00D|1.300,00D|FI",
        "12/12|Pagamento Aluguel dez|120,00C|1.180,00D|FI", "15/12|Pagamento|150,00C|1.030,00D|FI"}},
      {"sem lançamentos", "7", "3", "", {"30/11|Saldo Anterior...||0,00C|"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ASSERT_EQ(rodar(c.contas, c.escritorios, c.origens).status, RunResult::Status::Concluido);
    QStringList l = linhas();
    ASSERT_FALSE(l.isEmpty());
    // Removes the heading while checking it, so the expected lines begin at the previous balance.
    EXPECT_TRUE(l.takeFirst().contains("Conta: " + c.contas + " - "));
    EXPECT_EQ(l.join('\n').toStdString(), c.esperado.join('\n').toStdString());
  }
}

TEST_F(Razao, EveryLastRunningBalanceMeetsTheBuildersClosingBalance) {
  // Runs once without an office filter and once for offices 1 and 3, since the balances are
  // compared by office and account.
  for (const QString& escritorios : {QString(), QString("1;3")}) {
    SCOPED_TRACE(escritorios.toStdString());
    ASSERT_EQ(rodar({}, escritorios).status, RunResult::Status::Concluido);
    // The builder's rows of this very run, before the ledger's lines are compared.
    std::map<std::pair<int, int>, QString> fechamento;
    {
      // The builder runs on its own for the same period, with previous balances included, so its
      // closing figures can be set against those of the ledger.
      auto saldos = CriarDMNovoAs<TnKuxDPGerarSaldoContaIndividual>("TnKuxDPGerarSaldoContaIndividual");
      for (auto [a, v] : {std::pair{"pDataInicial", "01/12/2026"},
                          {"pDataFinal", "31/12/2026"},
                          {"pGerarSaldoAnterior", "1"},
                          {"pQuebra", escritorios.isEmpty() ? "1" : "2"}})
        saldos->Param(a).SetAsString(v);
      saldos->Param("pCODIGOESCRIT").SetAsString(escritorios);
      saldos->Executar();
      Dataset& s = saldos->nClientDataSet;
      // Rows with a TipoConta are left out. The number is formatted by nature, so a positive
      // balance reads D for nature 1 and C otherwise, giving text that can be compared directly
      // with the ledger's SALDO.
      for (s.first(); !s.eof(); s.next())
        if (s["TipoConta"].asString().isEmpty())
          fechamento[{int(s["CodigoEscrit"].asInteger()), int(s["CodigoConta"].asInteger())}] = FormatarDecimal(
              s["Saldo"].asDecimal(), s["NaturSaldo"].asInteger() == 1 ? "#,##0.00D;#,##0.00C" : "#,##0.00C;#,##0.00D");
    }
    // Per block (heading, previous balance, entries): its last balance.
    Dataset& ds = FRazao->nClientDataSet;
    std::map<std::pair<int, int>, QString> ultimos;
    std::pair<int, int> bloco;
    // Headings have no account and are skipped. The previous-balance row opens a new block, and
    // each following line overwrites the balance, so the last one remains. An account without
    // entries keeps its previous balance as its last.
    for (ds.first(); !ds.eof(); ds.next()) {
      if (ds["CONTA"].isNull()) continue;
      if (ds["EHSALDOANTERIOR"].asInteger() == 1)
        bloco = {int(ds["CODIGOESCRIT"].asInteger()), int(ds["CONTA"].asInteger())};
      ultimos[bloco] = ds["SALDO"].asString();
    }
    // Comparing whole maps also catches an account that appears on one side only.
    EXPECT_EQ(ultimos, fechamento);
  }
}

TEST_F(Razao, RefusesAnInvertedPeriodAndPassesTheCurrencyWarningOn) {
  // The start is one day after the end. The run must be refused with its message and leave no
  // lines behind.
  const RunResult r = rodar({}, {}, {}, "02/12/2026", "01/12/2026");
  EXPECT_EQ(r.status, RunResult::Status::Recusado);
  EXPECT_EQ(r.mensagem, "Data inicial informada é maior que data final, verifique!");
  EXPECT_TRUE(FRazao->nClientDataSet.isEmpty());

  ASSERT_EQ(rodar("4", "1").status, RunResult::Status::Concluido);
  EXPECT_TRUE(
      FRazao->TextoMensagens().contains("Não encontrada cotação para a moeda 2 - Dólar, na data de 31/12/2026 "
                                        ". Conversão realizada conforme cotação da data de 20/12/2026"))
      << FRazao->TextoMensagens().toStdString();
  // Lines are converted by the same quotation as the balances.
  const QStringList l = linhas();
  // Heading, previous balance and one entry. 550,00 + 110,00 gives 660,00, which holds only if the
  // entry of the 22nd uses the same quotation of the 20th as the balance.
  ASSERT_EQ(l.size(), 3);
  EXPECT_EQ(l[1], "30/11|Saldo Anterior...||550,00D|");
  EXPECT_EQ(l[2], "22/12|Recebimento|110,00D|660,00D|FI");
}

}  // namespace

namespace {

// Keeps what the ledger tells the user.
class DialogosGravados : public HeadlessDialogs {
 public:
  // Keeps a pointer to the caller's list without owning it, so the list has to outlive this
  // object.
  explicit DialogosGravados(QStringList* mensagens) : FMensagens(mensagens) {}
  void nShowMessage(const QString& text) override { FMensagens->append(text); }

 private:
  QStringList* FMensagens;
};

TEST_F(Razao, ALinesTransactionIsNamedAndWithoutTheWorkAreaNothingOpens) {
  // The rent payment of the 12th belongs to transaction 7.
  FConexao->ExecuteDirect(
      "insert into KUXACERTO (CODIGOESCRIT, CODIGOACERTO, DATAACERTO, TIPOACERTO, FINALIDADEACERTO,"
      " DATAHORAALTERACAO) values (1, 7, ?, 1, 2, current_timestamp)",
      {dia(12)});
  // Copies the key and value from the cash entry itself, so the link fits that movement without
  // repeating its generated code here.
  FConexao->ExecuteDirect(
      "insert into KUXACERTOCX (CODIGOESCRIT, CODIGOACERTO, CODIGOCAIXA, CODIGOCONTA, TIPOMOVCAIXA, VALORCAIXA,"
      " ORIGEMCAIXA) select CODIGOESCRIT, 7, CODIGOCAIXA, CODIGOCONTA, TIPOMOVCAIXA, VALORCAIXA, 1 from KUXCAIXA"
      " where CODIGOESCRIT = 1 and CODIGOCONTA = 3 and DATACAIXA = ?",
      {dia(12)});
  ASSERT_EQ(rodar("3", "1").status, RunResult::Status::Concluido);
  Dataset& ds = FRazao->nClientDataSet;
  // Besides finding the line, this leaves the cursor on it, and the key and double-click handlers
  // below act on the current line.
  ASSERT_TRUE(ds.Locate("DATA", {dia(12)}, 0));
  EXPECT_EQ(ds["CODIGOACERTO"].asInteger(), 7);
  EXPECT_EQ(ds["DATAACERTO"].asDate(), dia(12));

  // Declared before the guard, so the list is still alive when the dialogs that write to it are
  // destroyed.
  QStringList mensagens;
  DialogsGuard guarda(std::make_unique<DialogosGravados>(&mensagens));
  // The rest depends on this: with the transaction class registered, the handlers would have
  // something to open instead of a message to show.
  ASSERT_EQ(FindClassInfo("TnKuxDPTransacao"), nullptr);
  int tecla = Qt::Key_Return;
  FRazao->nDBGridKeyDown(tecla, Qt::ControlModifier);
  // The key is passed by reference and comes back as 0, which marks it as handled. Ctrl+Return and
  // the double click give one message apiece, hence two.
  EXPECT_EQ(tecla, 0);
  FRazao->nDBGridDblClick();
  EXPECT_EQ(mensagens.size(), 2);
  EXPECT_TRUE(mensagens.value(0).contains("A transação 7 não pode ser aberta")) << mensagens.join('\n').toStdString();
  // The failed attempt must not create the work area as a side effect.
  EXPECT_EQ(FindGlobalDataModule("nKuxDPAreaTrabalho"), nullptr);
  // A line without a transaction opens nothing and says nothing.
  ASSERT_TRUE(ds.Locate("DATA", {dia(15)}, 0));
  // The payment of the 15th has no transaction, so the count of messages must still be two.
  FRazao->nDBGridDblClick();
  EXPECT_EQ(mensagens.size(), 2);
}

}  // namespace

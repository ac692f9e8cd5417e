// The zeroing configuration, the zeroing of result balances and its
// cancellation, and the managerial zeroing per cost centre with its
// cancellation, over the December books of office 1.
#include "../KuxDMCfgZeramento.h"
#include "../KuxDPGerarSaldoContaIndividual.h"
#include "../KuxDPZeramentoSaldo.h"
#include "../KuxDPZeramentoSaldoGer.h"
#include "fixture_implantacao.h"
#include "gravar_registro.h"

#include <platform/decimal.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/finance_model.h>
#include <platform/process.h>
#include <platform/registry.h>

#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// The default date of rodar and the date zeramentos filters by. The balance helper spells the same
// day out as text, so a change here has to be made there too.
const QDate kBase(2026, 12, 31);

// Accounts 16 "2.02" counterpart, 17 "2.03" profit, 18 "2.04" loss; the
// fixture's December entries are replaced by a revenue and an expense.
class Zeramento : public ImplantacaoTeste {
 protected:
  // The configuration comes last because it names account 18, which is created on the line before
  // it.
  void SetUp() override {
    ImplantacaoTeste::SetUp();
    prepararZeramento();
    conta(18, 2, "2.04", "Prejuízos acumulados");
    configurar(true);
  }
  // Replaces the configuration with a single row. Each digit in grupos marks one group: "34" sets
  // ZERAGRUPO3 and ZERAGRUPO4 to '1' and the other seven to '0', and an empty text marks none.
  void configurar(bool automatico, int contrapartida = 16, const char* grupos = "34") {
    FConexao->ExecuteDirect("delete from KUXCFGZERAMENTO");
    QString cols, vals;
    for (int n = 1; n <= 9; ++n) {
      cols += QStringLiteral(", ZERAGRUPO%1").arg(n);
      vals += QString::fromLatin1(grupos).contains(QString::number(n)) ? ", '1'" : ", '0'";
    }
    // The bound values are the counterpart account and the automatic-entry flag. The profit
    // account 17 and the loss account 18 stay in the row even when the flag is '0', so a test can
    // switch the flag alone.
    FConexao->ExecuteDirect(
        QStringLiteral("insert into KUXCFGZERAMENTO (CODIGOZERAMENTO, CODIGOCONTACONPART, CODIGOHISTCONPART,"
                       " COMPLHISTCONPART, CODIGOHISTCONREST, COMPLHISTCONREST, GERALCTOAUTO, CODIGOCONTALUCRO,"
                       " CODIGOHISTCONLUCRO, CODIGOCONTAPREJU, CODIGOHISTCONPREJU%1)"
                       " values (1, ?, 1, 'Transf. [nomcon]', 2, 'Zeramento [CLACON] [NOMCON]', ?, 17, 1, 18, 2%2)")
            .arg(cols, vals),
        {contrapartida, automatico ? "1" : "0"});
  }
  // Writes two balanced pairs: the revenue credits account 9 and debits 3, the expense debits 11
  // and credits 3. With "100" and "60", account 9 ends 100 in credit, 11 ends 60 in debit, and the
  // period has a profit of 40.
  void movimento(const char* receita, const char* despesa) {
    lancar(1, QDate(2026, 12, 10), 9, -1, receita, 2, 1);
    lancar(1, QDate(2026, 12, 10), 3, 1, receita, 2, 1);
    lancar(1, QDate(2026, 12, 12), 11, 1, despesa, 2, 2);
    lancar(1, QDate(2026, 12, 12), 3, -1, despesa, 2, 2);
  }
  // Runs a process by class name for office 1 and answers its confirmation. An empty answer
  // registers no expected question, for runs that should end without asking. The process stays in
  // FProcesso after the return because mensagens reads it from there.
  RunResult rodar(const QString& classe, const QString& resposta = "Sim", const QDate& data = kBase) {
    FProcesso = CriarDMNovoAs<TnDMPowerParam>(classe);
    FProcesso->Param("pCodigoEscrit").SetAsString("1");
    FProcesso->Param("pDataBase").SetAsDate(data);
    // The parameter is looked up without a check first, since this helper also runs processes that
    // may not have it.
    if (FProcesso->npqPowerParam.ParamUnCheck("pComplemento"))
      FProcesso->Param("pComplemento").SetAsString("Encerramento");
    auto* roteiro = new ScriptedDialogs;
    // The guard has to outlive the run, as the question is answered while the process executes.
    DialogsGuard guarda{std::unique_ptr<Dialogs>(roteiro)};
    if (!resposta.isEmpty()) roteiro->expect("Deseja continuar", resposta);
    return ProcessRunner().run(*FProcesso);
  }
  // The run's messages, without their kind.
  QString mensagens() const {
    // Cuts a leading "[kind] " and keeps the rest, so the expected texts need not repeat it. A
    // text that does not start with a bracket comes back as it is.
    QString t = FProcesso->TextoMensagens().trimmed();
    return t.startsWith(u'[') ? t.mid(t.indexOf(QLatin1String("] ")) + 2) : t;
  }
  // CONTA TIPO VALOR of the origin-8 entries of office 1 at the base date, in the order written.
  QStringList zeramentos() {
    QStringList l;
    QSqlQuery q = FConexao->ExecuteQuery(
        "select CODIGOCONTA, TIPOMOVCAIXA, VALORCAIXA, HISTORICOCAIXA from KUXCAIXA where CODIGOESCRIT = 1"
        " and ORIGEMLCTOCAIXA = 8 and DATACAIXA = ? order by CODIGOCAIXA",
        {kBase});
    // Type 1 is printed as D and the others as C, so a credit of 100 on account 16 reads "16 C
    // 100.00".
    while (q.next())
      l << QStringLiteral("%1 %2 %3")
               .arg(q.value(0).toString(), q.value(1).toInt() == 1 ? "D" : "C",
                    Decimal::fromVariant(q.value(2)).toString());
    return l;
  }
  // Turns a query's rows into texts that can be compared in one go, such as "0|0|1". Fields are
  // trimmed so that the padding of fixed-width columns does not count. The order is the query's,
  // so a query that may return several rows needs an "order by".
  QStringList linhas(const char* sql) {
    QStringList l;
    QSqlQuery q = FConexao->ExecuteQuery(QString::fromLatin1(sql));
    while (q.next()) {
      QStringList c;
      for (int i = 0; i < q.record().count(); ++i) c << q.value(i).toString().trimmed();
      l << c.join(u'|');
    }
    return l;
  }
  // Asks the balance process for one account on the last day of December. It returns "-" when the
  // account has no row, so a test that expects "0.00" also proves that the row is there.
  QString saldo(int conta) {
    auto b = CriarDMNovoAs<TnKuxDPGerarSaldoContaIndividual>("TnKuxDPGerarSaldoContaIndividual");
    for (auto [a, v] : {std::pair{"pCODIGOESCRIT", "1"},
                        {"pDataInicial", "31/12/2026"},
                        {"pDataFinal", "31/12/2026"},
                        {"pGerarSaldoAnterior", "1"},
                        {"pQuebra", "2"},
                        {"pCodigoConta", ""}})
      b->Param(a).SetAsString(v);
    // The list above holds fixed texts and left this parameter empty; the account asked for goes
    // in before the run.
    b->Param("pCodigoConta").SetAsString(QString::number(conta));
    b->Executar();
    Dataset& ds = b->nClientDataSet;
    for (ds.first(); !ds.eof(); ds.next())
      if (ds["CodigoConta"].asInteger() == conta) return ds["Saldo"].asDecimal().toString();
    return "-";
  }
  // The process of the latest run; each call of rodar replaces it, so messages must be read before
  // the next one.
  DMPtr<TnDMPowerParam> FProcesso;
};

TEST_F(Zeramento, ConfigurationGroupsAndAutomaticEntryRule) {
  FConexao->ExecuteDirect("delete from KUXCFGZERAMENTO");
  // Giving the first two groups the types 1 and 2 is what bars them from being zeroed: the loop
  // below expects the marks to be enabled from group 3 on.
  FConexao->ExecuteDirect("update KUXCFGCONTA set TIPOGRUPO1 = 1, TIPOGRUPO2 = 2");
  auto dm = CriarDMNovoAs<TnKuxDMCfgZeramento>("TnKuxDMCfgZeramento");
  dm->Abrir();
  Dataset& ds = dm->nClientDataSet;
  ds.append();
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(Tela(ds[QString("ZERAGRUPO%1").arg(n)]).enabled(), n >= 3) << n;
  EXPECT_EQ(ds["ZERAGRUPO1"].asString(), "0");
  ds["CODIGOCONTACONPART"].setValue(16);
  ds["CODIGOHISTCONPART"].setValue(1);
  ds["CODIGOHISTCONREST"].setValue(2);
  ds["ZERAGRUPO1"].setValue("1");  // as a file could: forced back
  ds["ZERAGRUPO3"].setValue("1");
  // The profit and loss fields become mandatory with the automatic entry and not before.
  EXPECT_FALSE(Tela(ds["CODIGOCONTALUCRO"]).required());
  ds["GERALCTOAUTO"].setValue("1");
  for (const char* c : {"CODIGOCONTALUCRO", "CODIGOHISTCONLUCRO", "CODIGOCONTAPREJU", "CODIGOHISTCONPREJU"}) {
    EXPECT_TRUE(Tela(ds[c]).required()) << c;
    EXPECT_TRUE(Tela(ds[c]).enabled()) << c;
  }
  // The four result fields are still empty, so the save must stop at the first of them. Manter
  // keeps the refused record open, since the lines below go on editing it.
  const test::Gravacao g = test::Gravar(*dm, test::AposRecusa::Manter);
  EXPECT_EQ(g.campo, "CODIGOCONTALUCRO");
  // Switching the automatic entry off disables the result fields and lifts their demand, so the
  // same record can now be saved with them empty.
  ds["GERALCTOAUTO"].setValue("0");
  EXPECT_FALSE(Tela(ds["CODIGOCONTAPREJU"]).enabled());
  EXPECT_EQ(test::Gravar(*dm).mensagem, "");
  // Group 1 was given "1" above and is stored as "0", while group 3 keeps its mark.
  EXPECT_EQ(linhas("select ZERAGRUPO1, ZERAGRUPO2, ZERAGRUPO3 from KUXCFGZERAMENTO"), QStringList{"0|0|1"});

  // Without the chart's configuration every group may be zeroed.
  FConexao->ExecuteDirect("delete from KUXCFGCONTA");
  // A second module is opened after the delete, so that it starts without the chart's
  // configuration.
  auto outro = CriarDMNovoAs<TnKuxDMCfgZeramento>("TnKuxDMCfgZeramento");
  outro->Abrir();
  for (int n = 1; n <= 9; ++n) EXPECT_TRUE(Tela(outro->nClientDataSet[QString("ZERAGRUPO%1").arg(n)]).enabled()) << n;
}

TEST_F(Zeramento, ResultBalancesMoveToTheCounterpartAndTheResult) {
  // One period's revenue and expense, with the entries expected from them in the order they are
  // written.
  struct Caso {
    const char* nome;
    const char* receita;
    const char* despesa;
    bool automatico;
    QStringList entradas;
  };
  // In the profit case account 9 is debited 100 and 11 credited 60, each against account 16. That
  // leaves 100 - 60 = 40 in credit on 16, which a debit moves to the profit account 17. In the
  // loss case 50 - 80 = -30, so 16 is credited 30 and the loss account 18 debited. With equal
  // amounts nothing is left to move. Without the automatic entry, 16 is still cleared but no
  // result account receives the 40.
  const Caso casos[] = {
      {"profit",
       "100",
       "60",
       true,
       {"9 D 100.00", "16 C 100.00", "11 C 60.00", "16 D 60.00", "16 D 40.00", "17 C 40.00"}},
      {"loss", "50", "80", true, {"9 D 50.00", "16 C 50.00", "11 C 80.00", "16 D 80.00", "16 C 30.00", "18 D 30.00"}},
      {"zero sum: no zero-value entries", "60", "60", true, {"9 D 60.00", "16 C 60.00", "11 C 60.00", "16 D 60.00"}},
      {"without the automatic entry",
       "100",
       "60",
       false,
       {"9 D 100.00", "16 C 100.00", "11 C 60.00", "16 D 60.00", "16 D 40.00"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Each case starts from an empty entry table; otherwise the zeroing entries of the case before
    // would be counted again.
    FConexao->ExecuteDirect("delete from KUXCAIXA");
    movimento(c.receita, c.despesa);
    configurar(c.automatico);
    const RunResult r = rodar("TnKuxDPZeramentoSaldo");
    ASSERT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();
    EXPECT_EQ(zeramentos(), c.entradas);
    // The number in the message must equal the entries found in the table: 6, 6, 4 and 5 over the
    // four cases.
    EXPECT_EQ(mensagens(),
              QString("Zeramento com sucesso! Foram criados %1 lançamentos automáticos.").arg(c.entradas.size()));
    EXPECT_EQ(saldo(9), "0.00");
    EXPECT_EQ(saldo(11), "0.00");
  }
  // Reads what the last case left: the entry that clears account 9 and its counterpart. The tags
  // in the configured texts are replaced, in capitals or in small letters, and the run's
  // complement is added at the end. The second column shows that each side keeps its own history
  // code, 2 for the cleared account and 1 for the counterpart.
  EXPECT_EQ(
      linhas("select HISTORICOCAIXA, CODIGOHISTCTB from KUXCAIXA where ORIGEMLCTOCAIXA = 8 and CODIGOCONTA in"
             " (9, 16) order by CODIGOCAIXA")
          .mid(0, 2),
      (QStringList{"Zeramento 3.01 Honorários  Encerramento|2", "Transf. Resultado do exercício  Encerramento|1"}));
}

TEST_F(Zeramento, RefusalsWriteNothing) {
  movimento("100", "60");
  struct Caso {
    const char* nome;
    // A function and not a ready state, because each case must change the configuration just
    // before its own run.
    std::function<void()> preparar;
    const char* resposta;  // to the confirmation, asked once the configuration exists
    const char* mensagem;
  };
  // Account 12 belongs to a group that the default "34" marks, so it cannot receive what is
  // cleared. The last case has an empty answer because the run must be refused before it asks for
  // confirmation.
  const Caso casos[] = {
      {"counterpart in a zeroed group", [this] { configurar(true, 12); }, "Sim",
       "A conta de contrapartida não pode pertencer a um grupo que será zerado!"},
      {"no group marked", [this] { configurar(true, 16, ""); }, "Sim", "Não há grupos configurados para o zeramento!"},
      {"no configuration", [this] { FConexao->ExecuteDirect("delete from KUXCFGZERAMENTO"); }, "",
       "É necessário fazer a configuração do zeramento.\r\nAcesse: Configurações \\ Zeramento / Configuração"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    c.preparar();
    const RunResult r = rodar("TnKuxDPZeramentoSaldo", c.resposta);
    EXPECT_EQ(r.status, RunResult::Status::Recusado);
    EXPECT_EQ(r.mensagem, c.mensagem);
    EXPECT_TRUE(zeramentos().isEmpty());
  }
  // The last case deleted the configuration, so it is put back before the runs below.
  configurar(true);
  // Declining the confirmation has a status of its own, apart from a refusal by the rules.
  EXPECT_EQ(rodar("TnKuxDPZeramentoSaldo", "Não").status, RunResult::Status::Abortado);
  ASSERT_EQ(rodar("TnKuxDPZeramentoSaldo").status, RunResult::Status::Concluido);
  // The first run already brought the result accounts to zero, so a repeat on the same date finds
  // nothing to move. The count of 6 at the end shows that it added no entry.
  const RunResult outra = rodar("TnKuxDPZeramentoSaldo");
  EXPECT_EQ(outra.status, RunResult::Status::Recusado);
  EXPECT_EQ(outra.mensagem, "Não houve lançamentos para o zeramento. Verifique se o zeramento já foi realizado.");
  EXPECT_EQ(zeramentos().size(), 6);
}

TEST_F(Zeramento, WriteFailingHalfwayLeavesNoEntry) {
  movimento("100", "60");
  int sorteados = 0;
  // The hook runs at each key drawn. Throwing at the fourth makes the run fail after three keys,
  // with part of the six entries already under way.
  kux::KeyDrawer::GanchoTeste() = [&](const QString&, qint64) {
    if (++sorteados == 4) throw Error("falha simulada");
  };
  const RunResult r = rodar("TnKuxDPZeramentoSaldo");
  // The hook is shared beyond this test and captures a local counter by reference, so it must be
  // cleared before the function returns.
  kux::KeyDrawer::GanchoTeste() = {};
  EXPECT_EQ(r.status, RunResult::Status::Falhou);
  // An empty list proves that the entries begun before the failure were undone with it.
  EXPECT_TRUE(zeramentos().isEmpty());
}

TEST_F(Zeramento, CancellationRestoresEntriesAndBalancesRowForRow) {
  movimento("100", "60");
  const char* caixa =
      "select CODIGOESCRIT, CODIGOCAIXA, DATACAIXA, CODIGOCONTA, TIPOMOVCAIXA, VALORCAIXA from KUXCAIXA order by 1, 2";
  // Every column is compared, so a balance row that came back with another value in any field
  // would show.
  const char* saldos = "select * from KUXCONTASALDO order by 1, 2, 3";
  // Both pictures are taken before the zeroing, with a fixed order, so that they can be compared
  // row for row afterwards.
  const QStringList antesCaixa = linhas(caixa), antesSaldos = linhas(saldos);
  ASSERT_EQ(rodar("TnKuxDPZeramentoSaldo").status, RunResult::Status::Concluido);
  // Proves that the zeroing did change the balances; without this the equality after the
  // cancellation would say nothing.
  ASSERT_NE(linhas(saldos), antesSaldos);
  ASSERT_EQ(rodar("TnKuxDPCancelarZeramentoSaldo", "").status, RunResult::Status::Concluido);
  EXPECT_EQ(mensagens(), "Foram cancelados 6 lançamentos de zeramento.");
  EXPECT_EQ(linhas(caixa), antesCaixa);
  EXPECT_EQ(linhas(saldos), antesSaldos);
  // A second cancellation has nothing left to remove and ends as a failure, not as a refusal.
  const RunResult r = rodar("TnKuxDPCancelarZeramentoSaldo", "");
  EXPECT_EQ(r.status, RunResult::Status::Falhou);
  EXPECT_EQ(r.mensagem, "Não foram encontrados lançamentos de zeramento nesta data.");
}

// Centres 2 "1.01" and 3 "1.02" of group 1 (Devedor) and 5 "2.01" of group 2
// (Credor), with shares of the fixture's kind.
class ZeramentoGer : public Zeramento {
 protected:
  // Builds on the parent's accounts and replaces the cost centres' configuration, then spreads new
  // entries over the centres for the tests to clear.
  void SetUp() override {
    Zeramento::SetUp();
    FConexao->ExecuteDirect("delete from KUXCFGCENTROCUSTO");
    QString cols, vals;
    for (int n = 1; n <= 9; ++n) {
      cols += QStringLiteral(", MASCGRUPO%1, NATURGRUPO%1").arg(n);
      // Group 2 gets nature -1 and the other eight get 1. That difference decides which side
      // clears a positive balance.
      vals += QStringLiteral(", '9.99', %1").arg(n == 2 ? -1 : 1);
    }
    FConexao->ExecuteDirect(
        QStringLiteral("insert into KUXCFGCENTROCUSTO (CODIGOCFGCUSTO%1) values ('1'%2)").arg(cols, vals));
    // Adds the group "2" and its centre "2.01", which is centre 5 in the shares below.
    for (auto [codigo, tipo, classif] : {std::tuple{4, 1, "2"}, {5, 2, "2.01"}})
      FConexao->ExecuteDirect(
          "insert into KUXCENTROCUSTO (CODIGOCENTROCUSTO, TIPOCENTROCUSTO, CLASSIFCENTROCUSTO, DESCRCENTROCUSTO)"
          " values (?, ?, ?, ?)",
          {codigo, tipo, classif, QStringLiteral("Centro %1").arg(classif)});
    const QDate dez(2026, 12, 5);
    ratear(1, lancar(1, dez, 11, 1, "120", 2, 2), 2, "70");  // expense 70 on centre 2 ...
    // FUltimo stands for the entry written on the line before, so the two shares of 70 and 50 make
    // up its 120.
    ratear(1, FUltimo, 3, "50");                             // ... and 50 on centre 3
    ratear(1, lancar(1, dez, 9, -1, "90", 2, 1), 5, "90");   // revenue 90 on centre 5
    ratear(1, lancar(1, dez, 11, -1, "20", 2, 2), 5, "20");  // an expense credit on centre 5: -20
    ratear(1, lancar(1, dez, 9, -1, "30", 2, 1), 3, "30");   // revenue 30 on centre 3
    ratear(1, lancar(1, dez, 9, 1, "30", 2, 1), 3, "30");    // ... reversed: 0
  }
  // Ordered by the sequence number, so the expected lists follow the order in which the items were
  // numbered.
  QStringList itens() {
    return linhas(
        "select CODIGOCENTROCUSTO, CODIGOCONTA, TIPOMOVCAIXA, VALOR from KUXZERAMENTOGER"
        " where CODIGOESCRIT = 1 order by SEQZERAGER");
  }
};

// The stored value has no sign; the movement type carries it. Centre 5 holds -20 on account 11,
// and its item is type -1 with 20.00. The revenue reversed on centre 3 still gets an item of 0.00,
// which is why five are counted and not four.
TEST_F(ZeramentoGer, ItemsEqualTheHandTable) {
  const RunResult r = rodar("TnKuxDPZeramentoSaldoGer");
  ASSERT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();
  // Group 1 Devedor: a balance of 0 or more is cleared by a credit; group 2
  // Credor: a positive one by a debit, a negative one by a credit.
  EXPECT_EQ(itens(), (QStringList{"2|11|-1|70.00", "3|9|-1|0.00", "3|11|-1|50.00", "5|9|1|90.00", "5|11|-1|20.00"}));
  EXPECT_EQ(mensagens(), "Zeramento com sucesso! Foram criados 5  lançamentos automáticos.");
  const RunResult outra = rodar("TnKuxDPZeramentoSaldoGer");
  EXPECT_EQ(outra.status, RunResult::Status::Recusado);
  EXPECT_EQ(outra.mensagem, "Não houve lançamentos para o zeramento. Verifique se o zeramento já foi realizado.");
}

TEST_F(ZeramentoGer, MovementTypeByTheCentresGroupNature) {
  // The natures are listed by group, the first for group 1 and the second for group 2, and the
  // first figure of the centre's classification picks one.
  const QVariantList naturezas{1, -1};
  struct Caso {
    const char* classif;
    int valor;
    int tipo;
  };
  // A zero balance gives -1 under either nature. The classification "X" names no group, and its
  // positive balance gives -1 as well.
  for (const Caso& c : {Caso{"1.01", 50, -1},
                        {"1.01", 0, -1},
                        {"1.01", -50, 1},
                        {"2.01", 50, 1},
                        {"2.01", -50, -1},
                        {"2.01", 0, -1},
                        {"X", 50, -1}})
    EXPECT_EQ(TnKuxDPZeramentoSaldoGer::TipoMovimento(c.classif, Decimal(c.valor), naturezas), c.tipo)
        << c.classif << " " << c.valor;
}

TEST_F(ZeramentoGer, StartOfUseAndCancellation) {
  // With the start of use on the base date itself, the day before is refused and the base date is
  // accepted, so the limit includes its own day.
  FConexao->ExecuteDirect("update KUXCFGFINANCEIRO set DATAINICIOUTILKUX = ? where CODIGOESCRIT = 1", {kBase});
  const RunResult antes = rodar("TnKuxDPZeramentoSaldoGer", "Sim", kBase.addDays(-1));
  EXPECT_EQ(antes.status, RunResult::Status::Recusado);
  EXPECT_EQ(antes.mensagem, "Data Base é menor que a data incial de utilização do financeiro. Verifique!");
  ASSERT_EQ(rodar("TnKuxDPZeramentoSaldoGer").status, RunResult::Status::Concluido);
  // Another office's and another date's items stay.
  FConexao->ExecuteDirect(
      "insert into KUXZERAMENTOGER (CODIGOESCRIT, DATAZERAGER, SEQZERAGER, CODIGOCENTROCUSTO, CODIGOCONTA,"
      " TIPOMOVCAIXA, VALOR) values (3, ?, 1, 2, 11, -1, 1)",
      {kBase});
  FConexao->ExecuteDirect(
      "insert into KUXZERAMENTOGER (CODIGOESCRIT, DATAZERAGER, SEQZERAGER, CODIGOCENTROCUSTO, CODIGOCONTA,"
      " TIPOMOVCAIXA, VALOR) values (1, ?, 1, 2, 11, -1, 1)",
      {kBase.addDays(1)});
  // The count of five shows that the items just added for office 3 and for the next day were left
  // out.
  const RunResult r = rodar("TnKuxDPCancelarZeramentoSaldoGer");
  ASSERT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();
  EXPECT_EQ(mensagens(), "Foram cancelados 5 lançamentos de zeramento.");
  EXPECT_EQ(linhas("select CODIGOESCRIT, DATAZERAGER from KUXZERAMENTOGER order by 1"),
            (QStringList{"1|2027-01-01", "3|2026-12-31"}));
  // Rows still exist in the table at this point, but none for this office on this date, so the
  // cancellation must report that it found nothing.
  EXPECT_EQ(rodar("TnKuxDPCancelarZeramentoSaldoGer").mensagem,
            "Não foram encontrados lançamentos de zeramento nesta data.");
}

}  // namespace

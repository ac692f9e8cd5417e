// Reconciliation of prior cash entries: the list of every office's
// unreconciled entries up to a date, the marks, the save and a failed write.
#include "../KuxDPConciliarLctoCtbAnterior.h"
#include "fixture_implantacao.h"

#include <platform/process.h>
#include <platform/registry.h>

#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// FCaixa keeps the codes of the five entries to be listed, in order of insertion, and the tests
// name them by that index. The process itself is made anew for each test.
class ConciliarAnterior : public ImplantacaoTeste {
 protected:
  void SetUp() override {
    ImplantacaoTeste::SetUp();
    // Five unreconciled entries of two offices up to 30 November, one after it
    // and one already reconciled.
    FCaixa = {lancar(1, QDate(2026, 11, 5), 3, 1, "10", 2, 1, "NF 1"), lancar(3, QDate(2026, 11, 2), 5, -1, "20", 2, 2),
              lancar(1, QDate(2026, 11, 3), 7, -1, "30", 2, 2), lancar(3, QDate(2026, 11, 30), 5, 1, "40", 2, 1),
              lancar(1, QDate(2026, 11, 3), 3, 1, "50", 2, 99, "Sem histórico")};
    // One day past the limit of 30 November that listar passes, so it must not be listed.
    lancar(1, QDate(2026, 12, 1), 3, 1, "60", 2, 1);
    // Clears the mark on everything posted so far, so it has to run before the next statement
    // marks its own entry.
    FConexao->ExecuteDirect("update KUXCAIXA set LCTOCONCICAIXA = 0");
    // The entry is posted while the arguments are built, before the update runs. It is the seventh
    // one, hence the "1/7" expected below.
    FConexao->ExecuteDirect("update KUXCAIXA set LCTOCONCICAIXA = 1 where CODIGOCAIXA = ?",
                            {lancar(1, QDate(2026, 11, 1), 3, 1, "70", 2, 1)});
    FProcesso = CriarDMNovoAs<TnKuxDPConciliarLctoCtbAnterior>("TnKuxDPConciliarLctoCtbAnterior");
    // A handler that does nothing is enough to make the process wait for marks and a save. Without
    // one, a run reconciles at once, as the last test shows.
    FProcesso->OnEstadoAlterado = [] {};  // as the screen does
  }
  // An empty account lists them all. The date is inclusive: the entry of 30 November appears.
  RunResult listar(const QString& conta = {}) {
    FProcesso->Param("pDataConciliacao").SetAsString("30/11/2026");
    FProcesso->Param("pCodigoConta").SetAsString(conta);
    return ProcessRunner().run(*FProcesso);
  }
  // "office/entry" of the grid's rows, in order.
  QStringList grade() {
    // The walk leaves the dataset past its last row, so a test calls irPara before it marks
    // anything.
    QStringList l;
    Dataset& ds = FProcesso->nClientDataSet;
    for (ds.first(); !ds.eof(); ds.next())
      l << QStringLiteral("%1/%2").arg(ds["CodigoEscrit"].asInteger()).arg(ds["CodigoCaixa"].asInteger());
    return l;
  }
  void irPara(int caixa) {
    Dataset& ds = FProcesso->nClientDataSet;
    for (ds.first(); !ds.eof(); ds.next())
      if (ds["CodigoCaixa"].asInteger() == caixa) return;
    // FAIL leaves only this helper; the test goes on with no row selected.
    FAIL() << caixa;
  }
  QStringList conciliados() {
    QStringList l;
    QSqlQuery q =
        FConexao->ExecuteQuery("select CODIGOESCRIT, CODIGOCAIXA from KUXCAIXA where LCTOCONCICAIXA = 1 order by 1, 2");
    while (q.next()) l << QStringLiteral("%1/%2").arg(q.value(0).toInt()).arg(q.value(1).toInt());
    return l;
  }
  // Joins every column of every balance row, so any change at all shows when two snapshots are
  // compared.
  QStringList saldos() {
    QStringList l;
    QSqlQuery q = FConexao->ExecuteQuery("select * from KUXCONTASALDO order by 1, 2, 3");
    while (q.next()) {
      QStringList c;
      for (int i = 0; i < q.record().count(); ++i) c << q.value(i).toString();
      l << c.join(u'|');
    }
    return l;
  }
  QString c(int i) const { return QString::number(FCaixa.at(i)); }
  QList<int> FCaixa;
  DMPtr<TnKuxDPConciliarLctoCtbAnterior> FProcesso;
};

TEST_F(ConciliarAnterior, ListsEveryOfficeMarksAndSavesOnlyTheMarked) {
  ASSERT_EQ(listar().status, RunResult::Status::Concluido);
  // Ordered by office, then date. In office 1 the two entries of 3 November come before that of 5
  // November, although the latter was posted first.
  const QStringList todos{"1/" + c(2), "1/" + c(4), "1/" + c(0), "3/" + c(1), "3/" + c(3)};
  EXPECT_EQ(grade(), todos);
  irPara(FCaixa.at(4));
  EXPECT_EQ(FProcesso->nClientDataSet["Historico"].asString(), "Sem histórico");
  // This entry was posted with sign 1, which the grid shows as a debit.
  EXPECT_EQ(FProcesso->nClientDataSet["TipoMovCaixa"].asString(), "Débito");

  // Marking and unmarking leaves nothing pending.
  irPara(FCaixa.at(0));
  FProcesso->Selecionar();
  EXPECT_TRUE(FProcesso->GetTemAlteracao());
  FProcesso->Selecionar();
  EXPECT_FALSE(FProcesso->GetTemAlteracao());

  const QStringList saldosAntes = saldos();
  irPara(FCaixa.at(0));
  FProcesso->Selecionar();
  irPara(FCaixa.at(3));
  FProcesso->Selecionar();
  EXPECT_TRUE(FProcesso->Gravar());
  EXPECT_EQ(conciliados(), (QStringList{"1/" + c(0), "1/7", "3/" + c(3)}));  // 7: reconciled before
  // Saved rows leave the grid at once; the new listing below confirms it from the database.
  EXPECT_EQ(grade(), (QStringList{"1/" + c(2), "1/" + c(4), "3/" + c(1)}));
  EXPECT_FALSE(FProcesso->GetTemAlteracao());
  // Reconciling marks entries and must not touch the account balances.
  EXPECT_EQ(saldos(), saldosAntes);

  ASSERT_EQ(listar().status, RunResult::Status::Concluido);
  EXPECT_EQ(grade(), (QStringList{"1/" + c(2), "1/" + c(4), "3/" + c(1)}));
  ASSERT_EQ(listar("7").status, RunResult::Status::Concluido);
  // Of the entries still open, just the one of 30 was posted to account 7.
  EXPECT_EQ(grade(), QStringList{"1/" + c(2)});
}

TEST_F(ConciliarAnterior, SelectAllTogglesAndCancelUnmarks) {
  ASSERT_EQ(listar().status, RunResult::Status::Concluido);
  irPara(FCaixa.at(1));
  FProcesso->Selecionar();
  FProcesso->SelecionarTodos();
  // Each mark is inverted, not set: one of the five was marked, so the other four are marked now
  // and that one is not.
  EXPECT_EQ(FProcesso->QuantidadeMarcada(), 4);
  EXPECT_EQ(FProcesso->nClientDataSet["CodigoCaixa"].asInteger(), FCaixa.at(1));  // the position is kept
  EXPECT_EQ(FProcesso->nClientDataSet["Conciliar"].asInteger(), 0);
  FProcesso->Cancelar();
  EXPECT_EQ(FProcesso->QuantidadeMarcada(), 0);
  EXPECT_FALSE(FProcesso->GetTemAlteracao());
  // The single reconciled entry is the one from SetUp, so nothing was written.
  EXPECT_TRUE(conciliados().size() == 1);
}

TEST_F(ConciliarAnterior, SyntheticAccountAndFailedWrite) {
  const RunResult r = listar("1");
  EXPECT_EQ(r.status, RunResult::Status::Recusado);
  EXPECT_EQ(r.mensagem, "Conta selecionada é sintética, verifique!");

  ASSERT_EQ(listar().status, RunResult::Status::Concluido);
  FProcesso->SelecionarTodos();
  FConexao->ExecuteDefinition("CREATE OR ALTER EXCEPTION TESTE_FALHA 'falha de teste'");
  // The trigger fails for office 3 alone, so the updates of office 1 would pass by themselves.
  // Finding just "1/7" afterwards shows that the save is all or nothing.
  FConexao->ExecuteDefinition(
      "CREATE OR ALTER TRIGGER TESTE_CONCILIAR FOR KUXCAIXA BEFORE UPDATE AS BEGIN"
      " IF (NEW.CODIGOESCRIT = 3) THEN EXCEPTION TESTE_FALHA; END");
  // The failure is reported through the process's messages and not thrown, so the trigger can be
  // dropped on the next line.
  FProcesso->Gravar();
  FConexao->ExecuteDefinition("DROP TRIGGER TESTE_CONCILIAR");
  EXPECT_TRUE(FProcesso->TemMsgErro());
  EXPECT_TRUE(FProcesso->TextoMensagens().contains("falha de teste")) << FProcesso->TextoMensagens().toStdString();
  EXPECT_EQ(grade().size(), 5);
  // Grid and marks survive the failure, so the user can save again without marking anew.
  EXPECT_EQ(FProcesso->QuantidadeMarcada(), 5);
  EXPECT_TRUE(FProcesso->GetTemAlteracao());
  EXPECT_EQ(conciliados(), QStringList{"1/7"});
}

TEST_F(ConciliarAnterior, WithoutAScreenEveryListedEntryIsReconciled) {
  FProcesso->OnEstadoAlterado = {};
  ASSERT_EQ(listar().status, RunResult::Status::Concluido);
  // The five listed entries and the one reconciled in SetUp.
  EXPECT_EQ(conciliados().size(), 6);
  EXPECT_TRUE(FProcesso->TextoMensagens().contains("5 lançamentos conciliados."));
}

}  // namespace

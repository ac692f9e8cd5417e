/*
 * Checks the process that links accounts to accounting tables through an editable grid. SetUp lays
 * out nine accounts, three tables and two links, then runs the process for kind 2, which loads the
 * grid. The tests edit rows there and compare the whole grid, then the stored links. A table given
 * to a synthetic account goes down to its analytic ones, and nothing reaches the database before
 * the save is confirmed.
 */
#include "KuxDPConfigurarTabelasContabeis.h"
#include "KuxDMTabelaCtb.h"
#include "fixture_contas.h"

#include <platform/dialogs.h>
#include <platform/registry.h>

using namespace platform;

namespace {

class ConfigurarTabelas : public ContasTeste {
 protected:
  void SetUp() override {
    ContasTeste::SetUp();
    for (const char* t : {"KUXCONTATABELACTB", "TABELACTBREGRA", "TABELACTB"})
      FConexao->ExecuteDirect(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    // Tables 5 and 7 belong to the current module. Table 9, below, is given another module's
    // number so that it can be refused.
    for (int t : {5, 7})
      FConexao->ExecuteDirect("insert into TABELACTB values (?, 'T', ?)", {t, kux::CodigoModuloAtual()});
    FConexao->ExecuteDirect("insert into TABELACTB values (9, 'Outro', ?)", {kux::CodigoModuloAtual() + 1});
    conta(1, 1, "3");
    conta(2, 1, "3.01");
    conta(3, 2, "3.01.001");
    conta(4, 2, "3.01.002");
    conta(5, 1, "3.02");
    conta(6, 2, "3.02.001");
    conta(7, 1, "4");
    conta(8, 1, "4.01");
    conta(9, 2, "4.01.001");
    // Another kind's links stay as they are.
    FConexao->ExecuteDirect("insert into KUXCONTATABELACTB values (3, 3, 5)");
    FConexao->ExecuteDirect("insert into KUXCONTATABELACTB values (6, 2, 5)");
    p = CriarDMNovoAs<TnKuxDPConfigurarTabelasContabeis>("TnKuxDPConfigurarTabelasContabeis");
    // The kind is read by the run, so it comes first. The link of account 6 is loaded, that of
    // account 3 is of kind 3 and stays out.
    p->Param("pTipo").SetAsString("2");
    p->Executar();
  }

  // Leaves the grid on the row it finds, which the copy, paste and delete tests rely on.
  bool ir(int conta) {
    Dataset& ds = p->nClientDataSet;
    for (ds.first(); !ds.eof(); ds.next())
      if (ds["CONTA"].asInteger() == conta) return true;
    return false;
  }
  void definir(int conta, const QVariant& tabela) {
    ASSERT_TRUE(ir(conta));
    Dataset& ds = p->nClientDataSet;
    ds.edit();
    ds["CODIGOTABELACTB"].setValue(tabela);
    ds.post();
  }
  // One value per account, 1 to 9, empty where there is no table: ",,7,7,,5,,," means 7 for
  // accounts 3 and 4 and 5 for account 6. It ends past the last row, so call ir before acting on
  // one.
  QString grade() {
    QStringList r;
    Dataset& ds = p->nClientDataSet;
    for (ds.first(); !ds.eof(); ds.next()) r << ds["CODIGOTABELACTB"].asString();
    return r.join(',');
  }
  QString gravados(int tipo) {
    QStringList r;
    QSqlQuery q = FConexao->ExecuteQuery(
        "select CODIGOCONTA, CODIGOTABELACTB from KUXCONTATABELACTB where TIPOCONTACTB = ? order by 1", {tipo});
    while (q.next()) r << q.value(0).toString() + "=" + q.value(1).toString();
    return r.join(',');
  }
  DMPtr<TnKuxDPConfigurarTabelasContabeis> p;
};

TEST_F(ConfigurarTabelas, SyntheticTableFlowsDownAndSaveReplacesTheKind) {
  EXPECT_EQ(grade(), ",,,,,5,,,");
  definir(2, 7);
  // Account 2 passes 7 to 3.01.001 and 3.01.002 and stays blank itself; 3.02.001 lies under
  // another parent and keeps its 5.
  EXPECT_EQ(grade(), ",,7,7,,5,,,");
  // Two synthetic rows in a row: the first reaches nothing.
  definir(7, 5);
  EXPECT_EQ(grade(), ",,7,7,,5,,,");
  definir(8, 5);
  EXPECT_EQ(grade(), ",,7,7,,5,,,5");
  EXPECT_TRUE(p->GetTemAlteracao());
  {
    auto* roteiro = new ScriptedDialogs;
    DialogsGuard guarda{std::unique_ptr<Dialogs>(roteiro)};
    // The first save is declined and must leave the links as they were; the second goes through.
    roteiro->expect("Deseja aplicar as alterações?", "Não").expect("Deseja aplicar as alterações?", "Sim");
    p->actGravarExecute();
    EXPECT_EQ(gravados(2), "6=5");
    p->actGravarExecute();
  }
  EXPECT_EQ(gravados(2), "3=7,4=7,6=5,9=5");
  EXPECT_EQ(gravados(3), "3=5");
  EXPECT_FALSE(p->GetTemAlteracao());
  // Delete on the synthetic row clears what it gave.
  ASSERT_TRUE(ir(2));
  int tecla = Qt::Key_Delete;
  p->nDBGridKeyDown(tecla, Qt::NoModifier);
  // The key is passed by reference, and zero marks it as handled.
  EXPECT_EQ(tecla, 0);
  EXPECT_EQ(grade(), ",,,,,5,,,5");
}

TEST_F(ConfigurarTabelas, AnotherModulesTableRefusedAndPasteNeedsACopy) {
  ASSERT_TRUE(ir(3));
  Dataset& ds = p->nClientDataSet;
  ds.edit();
  ds["CODIGOTABELACTB"].setValue(9);
  try {
    ds.post();
    FAIL();
  } catch (const EnField& e) {
    EXPECT_EQ(e.campo(), "CODIGOTABELACTB");
    EXPECT_EQ(e.mensagem(), "Tabela não cadastrada ou inválida para o módulo atual.");
  }
  // A refused post leaves the row in edit, so the value has to be cancelled before going on.
  EXPECT_EQ(ds.state(), DataSetState::Edit);
  ds.cancel();
  ASSERT_TRUE(ir(4));
  p->Colar();
  // Pasting with nothing copied still opens the row for editing but gives it no value.
  EXPECT_EQ(ds.state(), DataSetState::Edit);
  EXPECT_TRUE(ds["CODIGOTABELACTB"].isNull());
  ds.cancel();
  ASSERT_TRUE(ir(6));
  p->Copiar();
  EXPECT_EQ(p->CodigoCopiado(), "5");
  ASSERT_TRUE(ir(4));
  p->Colar();
  EXPECT_EQ(grade(), ",,,5,,5,,,");
  // Rows are neither added nor removed.
  EXPECT_THROW(ds.append(), EAbort);
  EXPECT_THROW(ds.remove(), EAbort);
}

TEST_F(ConfigurarTabelas, FailedSaveWritesNothingAndKeepsTheGrid) {
  definir(2, 7);
  // Table 7 disappears after the grid has accepted it, so the save itself fails. The old link 6=5
  // must survive, although a save replaces all links of the kind.
  FConexao->ExecuteDirect("delete from TABELACTB where CODIGOTABELACTB = 7");
  auto* roteiro = new ScriptedDialogs;
  DialogsGuard guarda{std::unique_ptr<Dialogs>(roteiro)};
  roteiro->expect("Deseja aplicar as alterações?", "Sim");
  EXPECT_ANY_THROW(p->actGravarExecute());
  EXPECT_EQ(gravados(2), "6=5");
  EXPECT_EQ(grade(), ",,7,7,,5,,,");
  EXPECT_TRUE(p->GetTemAlteracao());
}

}  // namespace

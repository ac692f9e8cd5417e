// The office's financial settings: moving the start date over the opening
// entries, the analytic-account checks, the cost-centre dates, the finance
// product's defaults and the cache told of each change.
#include "../KuxDMKuxCfgFinanceiro.h"
#include "fixture_implantacao.h"
#include "gravar_registro.h"

#include <platform/dialogs.h>
#include <platform/finance_model.h>
#include <platform/messages.h>
#include <platform/registry.h>
#include <platform/schema.h>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// The tests open the settings through their data module, so its field rules and its save both run.
// A save's outcome comes back as a message, empty when the row was written, and the field refused.
class CfgFinanceiro : public ImplantacaoTeste {
 protected:
  // Loads the row of office 1 as it stands at this moment, so a test must put its data in place
  // before calling. A missing row is reported by EXPECT, which does not stop the test.
  DMPtr<TnKuxDMKuxCfgFinanceiro> abrir() {
    auto dm = CriarDMNovoAs<TnKuxDMKuxCfgFinanceiro>("TnKuxDMKuxCfgFinanceiro");
    dm->AbrirCondicao("T_T.CODIGOESCRIT = ?", {1});
    EXPECT_FALSE(dm->nClientDataSet.isEmpty());
    return dm;
  }
  test::Gravacao mudarInicio(TnKuxDMKuxCfgFinanceiro& dm, const QDate& nova) {
    return test::Gravar(dm, test::AposRecusa::Cancelar, [&](Dataset& ds) {
      ds.edit();
      ds["DATAINICIOUTILKUX"].setValue(nova);
    });
  }
  // Reads the table and not the open dataset, so a date that changed only in memory does not count
  // as saved.
  QDate inicioGravado() {
    return FConexao->ExecuteQueryView("select DATAINICIOUTILKUX from KUXCFGFINANCEIRO where CODIGOESCRIT = 1")
        ->field(0)
        .asDate();
  }
};

// The opening entries are dated the day before the start: 28 February for a start on 1 March, 31
// March for a start on 1 April.
const QDate kMarco(2026, 3, 1), kAbril(2026, 4, 1), kFev28(2026, 2, 28), kMar31(2026, 3, 31);

TEST_F(CfgFinanceiro, MovingTheStartDateOverOpeningEntries) {
  struct Caso {
    const char* nome;
    std::function<void()> preparar;
    bool falharGravacao;
    const char* resposta;   // to the question about the opening entries; null: none asked
    const char* recusa;     // start of the refusal; null: saved
    QDate dataImplantacao;  // of the opening entries afterwards
  };
  // A null answer beside a refusal means the save stops before the question is put. "Não" declines
  // only the re-dating: the start still moves to 1 April while the entries stay on 28 February.
  const Caso casos[] = {
      {"only opening entries, Sim", {}, false, "Sim", nullptr, kMar31},
      {"only opening entries, Não", {}, false, "Não", nullptr, kFev28},
      {"an ordinary entry on 15 March", [this] { lancar(1, QDate(2026, 3, 15), 3, 1, "10", 2, 1); }, false, nullptr,
       "Existem lançamentos anteriores a nova data, favor excluir os mesmos ou informar outra data.", kFev28},
      {"another office's entry in March does not count", [this] { lancar(3, QDate(2026, 3, 15), 3, 1, "10", 2, 1); },
       false, "Sim", nullptr, kMar31},
      {"a dollar opening entry without a quotation on 31 March", [this] { lancar(1, kFev28, 4, 1, "20", 9, 3); }, false,
       "Sim",
       "Não é possível atualizar os lançamentos de implantação de saldo. \r\nNão há cotações na data 31/03/2026 "
       "para as moedas: \r\n2 - Dólar\r\n",
       kFev28},
      {"a dollar opening entry quoted on 31 March",
       [this] {
         // The same entry as in the case above; the one difference is the quotation of currency 2
         // on 31 March, the day the entry is moved to.
         lancar(1, kFev28, 4, 1, "20", 9, 3);
         FConexao->ExecuteDirect(
             "insert into KUXCOTACAO (CODIGOMOEDA, DATACOTACAO, VALORCOTACAO) values (2, '2026-03-31', 5)");
       },
       false, "Sim", nullptr, kMar31},
      {"the row's own update fails after the re-dating", {}, true, "Sim", "não gravado", kFev28},
  };
  // The trigger made below names this exception, so it has to exist first. CREATE OR ALTER lets
  // the test run again on the same database.
  FConexao->ExecuteDefinition("CREATE OR ALTER EXCEPTION TESTE_FALHA 'falha de teste'");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The cases share one database. Cash entries, the quotation of 31 March and the start date are
    // put back each time, or a case would begin from what the one before it saved.
    FConexao->ExecuteDirect("delete from KUXCAIXA");
    FConexao->ExecuteDirect("delete from KUXCOTACAO where DATACOTACAO = '2026-03-31'");
    FConexao->ExecuteDirect("update KUXCFGFINANCEIRO set DATAINICIOUTILKUX = ? where CODIGOESCRIT = 1", {kMarco});
    // Two entries of 500 with opposite signs give every case something to re-date. The opening
    // entries pass 9, 3 as last arguments, the ordinary ones 2, 1.
    lancar(1, kFev28, 3, 1, "500", 9, 3);
    lancar(1, kFev28, 7, -1, "500", 9, 3);
    // Calling an empty std::function throws std::bad_function_call, and two cases have nothing to
    // prepare.
    if (c.preparar) c.preparar();
    // The trigger fires on the new date alone, so the failure comes from the settings row itself.
    // Entries found on 28 February afterwards show that their re-dating was undone together with
    // it.
    if (c.falharGravacao)
      FConexao->ExecuteDefinition(
          "CREATE OR ALTER TRIGGER TESTE_CFGFIN_FALHA FOR KUXCFGFINANCEIRO BEFORE UPDATE AS BEGIN"
          " IF (NEW.DATAINICIOUTILKUX = '2026-04-01') THEN EXCEPTION TESTE_FALHA; END");

    // The guard takes ownership of the script. The raw pointer is kept to read it later and must
    // be neither deleted nor used beyond the guard's scope.
    auto* roteiro = new ScriptedDialogs;
    DialogsGuard guarda{std::unique_ptr<Dialogs>(roteiro)};
    if (c.resposta) roteiro->expect("implantação de saldos", QString::fromUtf8(c.resposta));
    auto dm = abrir();
    const test::Gravacao g = mudarInicio(*dm, kAbril);
    if (c.recusa) {
      // Only the beginning is compared, so whatever follows it in the message may vary.
      EXPECT_TRUE(g.mensagem.startsWith(QString::fromUtf8(c.recusa))) << g.mensagem.toStdString();
      EXPECT_EQ(inicioGravado(), kMarco);
    } else {
      EXPECT_EQ(g.mensagem, "") << g.mensagem.toStdString();
      EXPECT_EQ(inicioGravado(), kAbril);
    }
    for (const QDate& d : datasImplantacao()) EXPECT_EQ(d, c.dataImplantacao);
    // The notice belongs to a re-dating that was saved. After "Não" the row is saved too, but the
    // entries are still on 28 February, so no notice may appear.
    const bool avisado = roteiro->shownMessages().contains("Data da implantação de saldo atualizada com sucesso.");
    EXPECT_EQ(avisado, !c.recusa && c.dataImplantacao == kMar31);
    // Fails when an expected question was never asked, which the other checks could miss.
    EXPECT_TRUE(roteiro->done());
    // Left in place, the trigger would stop later cases from saving 1 April. The checks above are
    // EXPECTs, so a failed one still gets here.
    if (c.falharGravacao) FConexao->ExecuteDefinition("DROP TRIGGER TESTE_CFGFIN_FALHA");
  }
}

TEST_F(CfgFinanceiro, MovingTheStartEarlierStillAsksAboutTheOpeningEntries) {
  lancar(1, kFev28, 3, 1, "500", 9, 3);
  lancar(1, QDate(2026, 3, 5), 3, 1, "10", 2, 1);  // after both dates: no refusal
  auto* roteiro = new ScriptedDialogs;
  DialogsGuard guarda{std::unique_ptr<Dialogs>(roteiro)};
  roteiro->expect("implantação de saldos", "Sim");
  auto dm = abrir();
  EXPECT_EQ(mudarInicio(*dm, QDate(2026, 2, 1)).mensagem, "");
  // A start on 1 February puts the opening entry on 31 January. The entry of 5 March keeps its
  // date and is not in this list.
  EXPECT_EQ(datasImplantacao(), QList<QDate>{QDate(2026, 1, 31)});
}

TEST_F(CfgFinanceiro, AnalyticAccountsChecked) {
  struct Caso {
    const char* campo;
    int conta;
    // 0 is the finance product, where the receipts accounts are hidden; 2 is one where they are
    // shown.
    int produto;
    bool recusa;
  };
  // Nothing resets the row between cases, so accepted accounts stay in it. The last case leaves
  // synthetic account 8 in CONTAJUROSCRED, so a case for product 2 belongs before it.
  const Caso casos[] = {
      {"CONTAJUROSDEB", 10, 0, true},    // synthetic
      {"CONTAJUROSDEB", 99, 0, true},    // not in the chart
      {"CONTAMULTADEB", 11, 0, false},   // analytic
      {"CONTATARIFADEB", 14, 0, false},  // fee accounts are not checked
      {"CONTAJUROSCRED", 8, 2, true},    // receipts checked outside the finance product
      {"CONTATARIFACRED", 14, 2, false}, {"CONTAJUROSCRED", 8, 0, false},  // hidden there, so not checked
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.campo) + " " + std::to_string(c.conta) + " produto " + std::to_string(c.produto));
    // Set before the module is created, so the module meets the right product whenever it reads
    // it.
    produto(c.produto);
    auto dm = abrir();
    const test::Gravacao g = test::Gravar(*dm, test::AposRecusa::Cancelar, [&](Dataset& ds) {
      ds.edit();
      ds[c.campo].setValue(c.conta);
    });
    if (c.recusa) {
      EXPECT_EQ(g.campo, c.campo);
      // An account not in the chart is refused by its link first.
      if (c.conta != 99) EXPECT_EQ(g.mensagem, kux::TKuxMensagens::ContaAnalitica());
    } else {
      EXPECT_EQ(g.mensagem, "");
    }
  }
}

// All steps but the last happen within one edit, so the screen state has to follow each assignment
// without a save in between.
TEST_F(CfgFinanceiro, CostCentreDatesFollowTheirSwitches) {
  auto dm = abrir();
  Dataset& ds = dm->nClientDataSet;
  ds.edit();
  ds["UTILCENTROCUSTO"].setValue("1");
  EXPECT_TRUE(Tela(ds["INICIOUTILCENTROCUSTO"]).required());
  ds["INICIOUTILCENTROCUSTO"].setValue(kMarco);
  ds["UTILCENTROCUSTO"].setValue("0");
  EXPECT_FALSE(Tela(ds["INICIOUTILCENTROCUSTO"]).enabled());
  EXPECT_FALSE(Tela(ds["INICIOUTILCENTROCUSTO"]).required());
  // Accounting off: its cost-centre switch and date are off whatever the switch says.
  ds["CONTABILIZA"].setValue("0");
  ds["UTILCENTROCUSTOCTB"].setValue("1");
  EXPECT_FALSE(Tela(ds["UTILCENTROCUSTOCTB"]).enabled());
  EXPECT_FALSE(Tela(ds["INICIOUTILCENTROCUSTOCTB"]).required());
  // The switch still holds "1" from before, so the date becomes required again without the switch
  // being touched.
  ds["CONTABILIZA"].setValue("1");
  EXPECT_TRUE(Tela(ds["UTILCENTROCUSTOCTB"]).enabled());
  EXPECT_TRUE(Tela(ds["INICIOUTILCENTROCUSTOCTB"]).required());
  // With the switch on, the accounting date would be required, and it was never filled in.
  ds["UTILCENTROCUSTOCTB"].setValue("0");
  EXPECT_EQ(test::Gravar(*dm).mensagem, "");
  // The date was set to 1 March above, so a null here shows that turning the switch off also drops
  // the date from the saved row.
  EXPECT_TRUE(FConexao->ExecuteQueryView("select INICIOUTILCENTROCUSTO from KUXCFGFINANCEIRO where CODIGOESCRIT = 1")
                  ->field(0)
                  .isNull());
}

TEST_F(CfgFinanceiro, FinanceProductHidesReceiptsAndTakesThePostingFlagFromTheOffice) {
  // The finance office configuration's table, as much of it as is read here.
  CriarTabelaSeFaltar(*FConexao, "CFGESCRITORIO",
                      "CREATE TABLE CFGESCRITORIO (CODIGOESCRIT INTEGER NOT NULL PRIMARY KEY, CONTABILIZA CHAR(1))");
  // The table may remain from an earlier run, and a second row for office 3 would break its
  // primary key.
  FConexao->ExecuteDirect("delete from CFGESCRITORIO where CODIGOESCRIT = 3");
  FConexao->ExecuteDirect("insert into CFGESCRITORIO (CODIGOESCRIT, CONTABILIZA) values (3, '2')");
  for (int p : {0, 2}) {
    SCOPED_TRACE(p);
    produto(p);
    FConexao->ExecuteDirect("delete from KUXCFGFINANCEIRO where CODIGOESCRIT = 3");
    auto dm = abrir();
    Dataset& ds = dm->nClientDataSet;
    EXPECT_EQ(Tela(ds["CONTAJUROSCRED"]).visible(), p != 0);
    EXPECT_EQ(Tela(ds["CONTABILIZA"]).visible(), p != 0);
    ds.append();
    // Giving the office code is what fills the posting flag: "2" comes over from CFGESCRITORIO
    // under product 0, while product 2 leaves it empty.
    ds["CODIGOESCRIT"].setValue(3);
    EXPECT_EQ(ds["CONTABILIZA"].asString(), p == 0 ? "2" : "");
    ds.cancel();
  }
}

TEST_F(CfgFinanceiro, OpenCacheToldOfEachChange) {
  // The cache has to exist before the save to be told of it. Its notices are counted by table and
  // key, here office 1.
  TListaCds& cache = TListaCds::Criar();
  auto dm = abrir();
  EXPECT_EQ(test::Gravar(*dm, test::AposRecusa::Cancelar,
                         [](Dataset& ds) {
                           ds.edit();
                           ds["CODIGOHISTDEB"].setValue(3);
                         })
                .mensagem,
            "");
  EXPECT_EQ(cache.Avisos("KUXCFGFINANCEIRO/1"), 1);
  // The cache is shared through static calls, so it is removed for the tests that follow. The
  // reference above is dead from here on.
  TListaCds::Destruir();
}

TEST(CfgFinanceiroTextos, AreInTheCatalogue) {
  // The identifiers are plain strings, so a missing or misspelt one would show up only at run
  // time.
  for (const char* id : {"KuxSCfgFinLancamentosAnteriores", "KuxSCfgFinConfirmaImplantacao", "KuxSCfgFinSemCotacao",
                         "KuxSCfgFinImplantacaoAtualizada"})
    EXPECT_TRUE(Vdconsts::existe(id)) << id;
}

}  // namespace

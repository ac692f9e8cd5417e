// Cheque compensation over the tables: the filters as a table, marking one
// row and every row, the detail dialog, the save through the shared batch
// and a save refused because a cheque moved meanwhile.
#include "../KuxDPCompensacaoCheque.h"
#include "test_database.h"

#include <platform/dialogs.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/ui_service.h>

#include <functional>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// The user at the detail dialog: fills it and confirms.
class UsuarioDetalhe : public HeadlessUi {
 public:
  std::function<void(DataModule&)> preencher;
  using HeadlessUi::ShowFormModal;
  // Runs the test's function on the detail module and answers true, as if the dialog had been
  // confirmed. With no function set it confirms the values as they were filled in.
  bool ShowFormModal(DataModule& dm, QObject*, int, int) override {
    if (preencher) preencher(dm);
    return true;
  }
};

// Each test starts from the same seven cheques, an empty batch and a new process module. The
// cheques differ just enough for each filter to have something to leave out.
class Compensacao : public test::BancoTeste {
 protected:
  void SetUp() override {
    FConexao = &test::EntrarComoAdministrador();
    for (const char* t : {"CHEQUEDETALHE", "KUXCHEQUE", "PESSOACONTABANC"})
      FConexao->ExecuteDirect(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    // The federal number is the code padded with zeros to 11 digits, so person 5 gets 00000000005.
    for (int p : {1, 5})
      FConexao->ExecuteDirect(
          "update or insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (?, ?, ?)"
          " matching (CODIGOPESSOAFIN)",
          {p, QStringLiteral("Pessoa %1").arg(p), QStringLiteral("%1").arg(p, 11, 10, QLatin1Char('0'))});
    FConexao->ExecuteDirect(
        "insert into PESSOACONTABANC (CODIGOPESSOAFIN, CODIGOCONTABANC, NRCONTABANC, DGCONTABANC) values (1, 1,"
        " '12345', '6')");
    // Arguments are office, code, kind, status, expected date and account. Cheque 3 has no
    // expected date, and cheque 7 already stands in status 2, the one the tests ask for by
    // default.
    cheque(1, 1, 2, 1, QDate(2026, 12, 5));
    cheque(1, 2, 2, 1, QDate(2026, 12, 20));
    cheque(1, 3, 2, 3, {});
    cheque(1, 7, 2, 2, QDate(2026, 12, 10));
    cheque(1, 4, 1, 6, QDate(2026, 12, 8), 1);
    cheque(1, 5, 1, 6, QDate(2026, 12, 8), 9);  // on an account that is not the office's
    cheque(2, 6, 2, 1, QDate(2026, 12, 5));     // another office
    // The batch is a single shared instance, so cheques marked by one test would otherwise still
    // be there in the next.
    kux::TCompensacaoCheque::GetInstance().Clear();
    FDp = CriarDMNovoAs<TnKuxDPCompensacaoCheque>("TnKuxDPCompensacaoCheque");
  }
  // An account of 0 is stored as null, and an invalid date as a null of date type. Every cheque is
  // issued on 01/12/2026 and carries its own account text '999' and digit '9', which the tests
  // tell apart from the office's 12345 and 6.
  void cheque(int escrit, int codigo, int tipo, int status, const QDate& previsao, int conta = 0) {
    FConexao->ExecuteDirect(
        "insert into KUXCHEQUE (CODIGOESCRIT, CODIGOCHEQUE, CODIGOBANCO, CODIGOAGENCIABANC, CODIGOCONTABANC,"
        " NUMEROCHEQUE, DATAEMISSAO, NOMINAL, VALOR, TIPOCHEQUE, NRCONTABANC, DGCONTABANC, DATAPREVISAO,"
        " STATUSCHEQUE) values (?, ?, 1, 1, ?, ?, ?, 'Nominal', 150.25, ?, '999', '9', ?, ?)",
        {escrit, codigo, conta ? QVariant(conta) : QVariant(), 1000 + codigo, QDate(2026, 12, 1), tipo,
         previsao.isValid() ? QVariant(previsao) : QVariant(QMetaType(QMetaType::QDate)), status});
  }
  // Sets every parameter again, so nothing remains from an earlier search in the same test, then
  // runs the process through the runner.
  RunResult buscar(const QString& tipo, const QString& status, const QString& de = {}, const QString& ate = {},
                   const QString& troca = "2") {
    FDp->Param("pCodigoEscrit").SetAsString("1");
    FDp->Param("pTipoCheque").SetAsString(tipo);
    FDp->Param("pStatusSelecao").SetAsString(status);
    FDp->Param("pStatusTroca").SetAsString(troca);
    FDp->Param("pDataInicial").SetAsString(de);
    FDp->Param("pDataFinal").SetAsString(ate);
    return ProcessRunner().run(*FDp);
  }
  // Walks the whole list and leaves it at its end, so a caller that needs a row must position
  // again.
  QStringList codigos() {
    QStringList l;
    Dataset& ds = FDp->CdsCheque();
    for (ds.first(); !ds.eof(); ds.next()) l << ds["CODIGOCHEQUE"].asString();
    return l;
  }
  bool irPara(int codigo) { return FDp->CdsCheque().Locate("CODIGOCHEQUE", {codigo}, 0); }
  int status(int codigo) {
    return escalar("select STATUSCHEQUE from KUXCHEQUE where CODIGOESCRIT = 1 and CODIGOCHEQUE = ?", {codigo});
  }
  // Gives -1 when the query has no row, which keeps a missing cheque apart from a count of 0.
  int escalar(const char* sql, const QVariantList& binds = {}) {
    QSqlQuery q = FConexao->ExecuteQuery(QString::fromLatin1(sql), binds);
    return q.next() ? q.value(0).toInt() : -1;
  }
  DMPtr<TnKuxDPCompensacaoCheque> FDp;
};

// Both date limits are inclusive: cheque 7, expected on 10/12/2026, appears with that day as the
// start and as the end. Cheque 3 drops out as soon as either limit is given, since it has no date.
// For kind 1 only cheque 4 is left, because 5 is on account 9.
TEST_F(Compensacao, FiltersByKindStatusAndExpectedDate) {
  struct Caso {
    const char* tipo;
    const char* status;
    const char* de;
    const char* ate;
    QStringList esperado;
  };
  const Caso casos[] = {
      {"2", "", "", "", {"1", "2", "3", "7"}},           {"2", "1;3", "", "", {"1", "2", "3"}},
      {"2", "", "10/12/2026", "", {"2", "7"}},           {"2", "", "", "10/12/2026", {"1", "7"}},
      {"2", "", "01/12/2026", "15/12/2026", {"1", "7"}}, {"1", "", "", "", {"4"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(c.tipo, c.status, c.de, c.ate).toStdString());
    ASSERT_EQ(buscar(c.tipo, c.status, c.de, c.ate).status, RunResult::Status::Concluido);
    EXPECT_EQ(codigos(), c.esperado);
  }
  // An own cheque shows the office's account and digit.
  FDp->CdsCheque().first();
  // The list still holds the last case, cheque 4. Its row stores 999 and 9, so 12345 and 6 can
  // only come from PESSOACONTABANC.
  EXPECT_EQ(FDp->CdsCheque()["NRCONTABANC"].asString(), "12345");
  EXPECT_EQ(FDp->CdsCheque()["DIGCONTABANC"].asString(), "6");
}

TEST_F(Compensacao, AFailingQueryIsShownNotTakenForNoCheques) {
  // The settings are copied before closing, so that the same connection can be reopened right
  // after the run.
  const ConnectionSettings config = FConexao->settings();
  FConexao->close();
  const RunResult r = buscar("2", "");
  FConexao->open(config);
  EXPECT_NE(r.status, RunResult::Status::Concluido);
  // The failure may be told in the result or in the message list; one of them must have text.
  EXPECT_FALSE(r.mensagem.isEmpty() && FDp->GetMsgLista().toText().isEmpty());
}

// Cheque 7 is already in the status asked for, so marking it alone raises an error, while marking
// all skips it with a message and goes on with the rest.
TEST_F(Compensacao, MarkingRefusesTheCurrentStatusAndSelectAllTwiceUnmarksAll) {
  ASSERT_EQ(buscar("2", "").status, RunResult::Status::Concluido);
  ASSERT_TRUE(irPara(7));
  try {
    FDp->MarcarLinha(true);
    ADD_FAILURE() << "marcou o cheque no status que já tem";
  } catch (const Error& e) {
    EXPECT_EQ(e.mensagem(), kux::TKuxMensagens::StatusNaoPodeSerIgual());
  }
  EXPECT_EQ(FDp->QtdMarcados(), 0);
  FDp->SelecionarTodos();
  // Four cheques are listed and cheque 7 is refused, which leaves 3 marked.
  EXPECT_EQ(FDp->QtdMarcados(), 3);
  EXPECT_TRUE(FDp->GetTemAlteracao());
  EXPECT_TRUE(FDp->GetMsgLista().toText().contains("Não foi possível selecionar o cheque Nº 7. Motivo: " +
                                                   kux::TKuxMensagens::StatusNaoPodeSerIgual()));
  ASSERT_TRUE(irPara(7));
  EXPECT_TRUE(FDp->CdsCheque()["STATUSTROCA"].isNull());
  ASSERT_TRUE(irPara(1));
  // HASHCODE ties the row to its cheque in the batch. It is kept here so the same key can be
  // looked up again once the marks are gone.
  const int hash = static_cast<int>(FDp->CdsCheque()["HASHCODE"].asInteger());
  ASSERT_NE(kux::TCompensacaoCheque::GetInstance().GetCheque(hash), nullptr);
  EXPECT_EQ(kux::TCompensacaoCheque::GetInstance().GetCheque(hash)->Historico, "Cheque compensado na data 01/12/2026");
  EXPECT_EQ(FDp->PegarEstiloCelula(0, "VALORCHEQUE").texto, 0x008000);
  // The second call unmarks although cheque 7 never was marked, so the switch does not wait for
  // every row to carry a mark.
  FDp->SelecionarTodos();
  EXPECT_EQ(FDp->QtdMarcados(), 0);
  EXPECT_FALSE(FDp->GetTemAlteracao());
  EXPECT_EQ(kux::TCompensacaoCheque::GetInstance().GetCheque(hash), nullptr);
  for (Dataset& ds = FDp->CdsCheque(); !ds.eof(); ds.next()) EXPECT_TRUE(ds["STATUSTROCA"].isNull());
}

TEST_F(Compensacao, TwoMarkedOneDetailedAreSavedWithTheirHistoryAndTheCacheIsToldOnce) {
  // Created before the save so that the notices it causes can be counted at the end.
  TListaCds& cache = TListaCds::Criar();
  ASSERT_EQ(buscar("2", "1").status, RunResult::Status::Concluido);
  ASSERT_TRUE(irPara(1));
  FDp->MarcarLinha();
  // Cheque 1 keeps the values proposed by marking, while cheque 2 is marked by its detail, so the
  // save has one of each kind.
  ASSERT_TRUE(irPara(2));
  auto ui = std::make_unique<UsuarioDetalhe>();
  ui->preencher = [](DataModule& dm) {
    auto& d = dynamic_cast<TnDMPowerParam&>(dm);
    // The dialog opens already filled from the current cheque: its stored account 999 and digit 9
    // appear joined as 999/9.
    EXPECT_EQ(d.Param("pNrConta").GetAsString(), "999/9");
    d.Param("pStatusTroca").SetAsString("2");
    d.Param("pCodigoPessoaFin").SetAsString("5");
    d.Param("pDataDetalhe").SetAsString("15/12/2026");
    d.Param("pHistorico").SetAsString("Depositado no caixa");
  };
  UiService::install(std::move(ui));
  FDp->Detalhamento();
  UiService::install(nullptr);
  EXPECT_EQ(FDp->QtdMarcados(), 2);
  ASSERT_TRUE(irPara(2));
  EXPECT_EQ(FDp->CdsCheque()["STATUSTROCA"].asInteger(), 2);

  FDp->actGravarExecute();
  EXPECT_TRUE(
      FDp->GetMsgLista().toText().contains("Processo realizado com sucesso. Foram salvos 2 detalhes de cheque."));
  EXPECT_EQ(status(1), 2);
  EXPECT_EQ(status(2), 2);
  QStringList historico;
  // Ordering by cheque code makes the first line cheque 1 and the second cheque 2.
  QSqlQuery q = FConexao->ExecuteQuery(
      "select CODIGOCHEQUE, CODIGOPESSOAFIN, DATADETALHE, HISTORICODETALHE from CHEQUEDETALHE order by 1");
  while (q.next())
    historico << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toDate().toString("dd/MM/yyyy"),
                             q.value(3).toString()}
                     .join('|');
  ASSERT_EQ(historico.size(), 2);
  EXPECT_TRUE(historico[0].startsWith("1|") && historico[0].endsWith("|Cheque compensado na data 01/12/2026"))
      << historico[0].toStdString();
  EXPECT_EQ(historico[1], "2|5|15/12/2026|Depositado no caixa");
  // Two cheques were saved, yet the cache gets a single notice for the batch.
  EXPECT_EQ(cache.Avisos("KUXCHEQUE/1"), 1);
  // The rows now stand in their new status, unmarked, with the history reread.
  ASSERT_TRUE(irPara(1));
  EXPECT_EQ(FDp->CdsCheque()["STATUSATUAL"].asInteger(), 2);
  EXPECT_TRUE(FDp->CdsCheque()["STATUSTROCA"].isNull());
  // The setup writes no history, so both rows come from this save.
  EXPECT_EQ(FDp->CdsDetalhe.recordCount(), 2);
  EXPECT_FALSE(FDp->GetTemAlteracao());
  TListaCds::Destruir();
}

// The save is all or nothing: cheque 1 could have changed status on its own, but it stays in
// status 1 and no history row is written because cheque 2 no longer matches.
TEST_F(Compensacao, AChequeMovedMeanwhileRefusesTheSaveAndKeepsMarksAndBatch) {
  ASSERT_EQ(buscar("2", "1").status, RunResult::Status::Concluido);
  FDp->SelecionarTodos();
  ASSERT_EQ(FDp->QtdMarcados(), 2);
  {
    // Another program returns cheque 2 meanwhile.
    TnDMConexao outra;
    // A second connection makes the change, so the process still holds cheque 2 as it was when
    // listed.
    outra.open(FConexao->settings());
    outra.ExecuteDirect("update KUXCHEQUE set STATUSCHEQUE = 3 where CODIGOESCRIT = 1 and CODIGOCHEQUE = 2");
  }
  EXPECT_THROW(FDp->actGravarExecute(), Error);
  EXPECT_EQ(status(1), 1);
  EXPECT_EQ(escalar("select count(*) from CHEQUEDETALHE"), 0);
  // Marks, pending state and batch survive the refusal, so the user's choices are not lost.
  EXPECT_EQ(FDp->QtdMarcados(), 2);
  EXPECT_TRUE(FDp->GetTemAlteracao());
  ASSERT_TRUE(irPara(1));
  EXPECT_NE(
      kux::TCompensacaoCheque::GetInstance().GetCheque(static_cast<int>(FDp->CdsCheque()["HASHCODE"].asInteger())),
      nullptr);
}

TEST_F(Compensacao, CancelWithMarksAsksAndDiscardsOnNo) {
  ASSERT_EQ(buscar("2", "1").status, RunResult::Status::Concluido);
  FDp->SelecionarTodos();
  auto* dlg = new ScriptedDialogs;
  dlg->expect("Existem alterações pendentes. Deseja gravar as mesmas?", "Não");
  {
    DialogsGuard guarda{std::unique_ptr<Dialogs>(dlg)};
    FDp->actCancelarExecute();
    // Checked inside the block because the guard received ownership of the dialogs; the plain
    // pointer must not be used after it.
    EXPECT_TRUE(dlg->done());
  }
  EXPECT_EQ(FDp->QtdMarcados(), 0);
  EXPECT_FALSE(FDp->GetTemAlteracao());
  // Answering "Não" drops the marks but keeps the list, and nothing reaches the table.
  EXPECT_EQ(codigos(), (QStringList{"1", "2"}));
  EXPECT_EQ(status(1), 1);
}

TEST_F(Compensacao, TheDetailRefusesAnUnknownPersonAndTheCurrentStatus) {
  ASSERT_EQ(buscar("2", "1").status, RunResult::Status::Concluido);
  ASSERT_TRUE(irPara(1));
  struct Caso {
    const char* pessoa;
    const char* status;
    QString mensagem;
  };
  // Each case has one wrong value: person 999 with an acceptable status, then the existing person
  // 5 with status 1, which the cheque already has.
  const Caso casos[] = {{"999", "2", kux::TKuxMensagens::ClienteFornecedorNaoLocalizada()},
                        {"5", "1", kux::TKuxMensagens::StatusNaoPodeSerIgual()}};
  // Both cases use the same row without a new search, so the second also relies on the first
  // refusal having left it untouched.
  for (const Caso& c : casos) {
    auto ui = std::make_unique<UsuarioDetalhe>();
    ui->preencher = [&c](DataModule& dm) {
      auto& d = dynamic_cast<TnDMPowerParam&>(dm);
      d.Param("pStatusTroca").SetAsString(c.status);
      d.Param("pCodigoPessoaFin").SetAsString(c.pessoa);
    };
    UiService::install(std::move(ui));
    try {
      FDp->Detalhamento();
      ADD_FAILURE() << c.pessoa;
    } catch (const Error& e) {
      EXPECT_EQ(e.mensagem(), c.mensagem);
    }
    UiService::install(nullptr);
    // The refused values never reach the cheque: the row stays unmarked, out of the batch.
    EXPECT_TRUE(FDp->CdsCheque()["STATUSTROCA"].isNull());
    EXPECT_EQ(FDp->CdsCheque()["HASHCODE"].asInteger(), 0);
  }
}

}  // namespace

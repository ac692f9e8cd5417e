/*
 * Drives a scripted process through ProcessRunner on a test database and checks what a run leaves
 * behind: its status, the texts shown, the rows in PROCESSO_TESTE and whether a transaction is
 * still open. A test puts lambdas on the process; its overrides log the step and then call them,
 * while the fixture gathers in FExibido what the runner shows. The closing test works a tab
 * process directly, with neither runner nor database.
 */
#include <platform/db.h>
#include <platform/error.h>
#include <platform/process.h>
#include <platform/process_tab.h>

#include "test_database.h"

#include <gtest/gtest.h>
#include <functional>

using namespace platform;

namespace {

// A process whose steps the test states; it writes to PROCESSO_TESTE.
class TnDPTeste : public TnDMPowerParam {
 public:
  std::function<void(TnDPTeste&)> FValidar;
  std::function<void(TnDPTeste&)> FExecutar;
  // Steps in the order they ran. A step is logged after its base call and before its lambda, so
  // one whose lambda throws is still listed.
  QStringList FPassos;
  // Transaction depth on entry to Executar: -1 means it never ran, 0 that no transaction was open,
  // 1 that just the run's own was.
  int FProfundidadeNoExecutar = -1;
  QStringList FAlteracoes;

  void ConfigurarParametros(TnpqPowerParam& params) override {
    TnDMPowerParam::ConfigurarParametros(params);
    params.AddParam({.alias = "pDataInicial",
                     .caption = "Data Inicial",
                     .dictionary = "DICDATA",
                     .required = true,
                     .defaultValue = "01/03/2024"});
    // The list pairs a caption with a value, so setting "A Prazo" makes GetAsInteger return 2.
    params.AddParam({.alias = "pFormaPgto",
                     .caption = "Pagamento",
                     .kind = TnTipoParam::ntpCombo,
                     .list = "A Vista=1;A Prazo=2",
                     .defaultValue = "1"});
  }
  void ValidarDado() override {
    TnDMPowerParam::ValidarDado();
    FPassos << "ValidarDado";
    if (FValidar) FValidar(*this);
  }
  void Executar() override {
    TnDMPowerParam::Executar();
    FPassos << "Executar";
    // Read before the lambda, which may open levels of its own.
    FProfundidadeNoExecutar = nDMConexao().depth();
    if (FExecutar) FExecutar(*this);
  }
  void npqPowerParamParamChange(TnpqParamItem& item) override { FAlteracoes << item.alias(); }

  // ID is the primary key, so a second call with the same id throws.
  static void Gravar(int id) {
    nDMConexao().ExecuteDirect(QStringLiteral("insert into PROCESSO_TESTE (ID) values (?)"), {id});
  }
};

class Processo : public test::BancoTeste {
 protected:
  void SetUp() override {
    test::BancoTeste::SetUp();
    // Firebird keeps unquoted names in upper case, so the name is looked up that way.
    QSqlQuery q = FConexao->ExecuteQuery(
        QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'PROCESSO_TESTE'"));
    // A QSqlQuery starts before its first row; value() needs this next() even for a count.
    q.next();
    if (q.value(0).toInt() == 0)
      FConexao->ExecuteDirect(QStringLiteral("create table PROCESSO_TESTE (ID integer not null primary key)"));
    // The table may be there from an earlier test, so its rows are cleared rather than assumed
    // absent.
    FConexao->ExecuteDirect(QStringLiteral("delete from PROCESSO_TESTE"));
    FProcesso.DataModuleCreate();
  }

  int Linhas() {
    QSqlQuery q = FConexao->ExecuteQuery(QStringLiteral("select count(*) from PROCESSO_TESTE"));
    q.next();
    return q.value(0).toInt();
  }

  RunResult Rodar() {
    // FExibido is not cleared here, so a test that runs twice sees the texts of both runs.
    return ProcessRunner([this](const QString& texto) { FExibido << texto; }).run(FProcesso);
  }

  TnDPTeste FProcesso;
  QStringList FExibido;
};

TEST_F(Processo, RefusedParameterStopsBeforeAnythingIsOpened) {
  FProcesso.FValidar = [](TnDPTeste& p) {
    if (p.Param("pFormaPgto").GetAsInteger() == 2) throw EnParam("pFormaPgto", "Pagamento a prazo não permitido.");
  };
  // Parameter names match in any case, and the caption stands for the value 2 that the lambda
  // refuses.
  FProcesso.Param("pformapgto").SetAsString("A Prazo");
  RunResult r = Rodar();
  EXPECT_EQ(r.status, RunResult::Status::Recusado);
  EXPECT_EQ(r.item, "pFormaPgto");
  EXPECT_FALSE(r.semErros);
  EXPECT_EQ(FProcesso.FPassos, QStringList({"ValidarDado"}));
  EXPECT_EQ(FExibido, QStringList({"Pagamento a prazo não permitido."}));
  EXPECT_FALSE(FConexao->InTransaction());

  // A required parameter left empty is refused before ValidarDado.
  FProcesso.FPassos.clear();
  // The payment is still 2, which the lambda would refuse; getting pDataInicial back shows that
  // the required check comes first.
  FProcesso.Param("pDataInicial").Clear();
  r = Rodar();
  EXPECT_EQ(r.item, "pDataInicial");
  EXPECT_TRUE(FProcesso.FPassos.isEmpty());
}

TEST_F(Processo, ExceptionInExecutarRollsBackEverythingTheRunWrote) {
  // Row 1 is written at depth 1 and row 2 one level deeper; the count of 0 below needs both levels
  // undone.
  FProcesso.FExecutar = [](TnDPTeste&) {
    TnDPTeste::Gravar(1);
    // A level of its own, left open by the failure, goes back too.
    nDMConexao().StartTransaction(1, true, false);
    TnDPTeste::Gravar(2);
    throw Error("Falha ao gravar o terceiro registro.");
  };
  const RunResult r = Rodar();
  EXPECT_EQ(r.status, RunResult::Status::Falhou);
  EXPECT_FALSE(r.semErros);
  EXPECT_EQ(FProcesso.FProfundidadeNoExecutar, 1);
  EXPECT_EQ(Linhas(), 0);
  EXPECT_FALSE(FConexao->InTransaction());
  // The error is kept in the tree with its prefix and line end, and shown to the user as the bare
  // text.
  EXPECT_EQ(FProcesso.GetMsgTreeLista()->toText(), "[Erro] Falha ao gravar o terceiro registro.\n");
  EXPECT_EQ(FExibido, QStringList({"Falha ao gravar o terceiro registro."}));
}

TEST_F(Processo, AbortEndsSilently) {
  // With the tree set to be shown, an empty FExibido means that the abort added no message to it.
  FProcesso.SetMsgTreeExibir(true);
  FProcesso.FExecutar = [](TnDPTeste&) {
    TnDPTeste::Gravar(1);
    throw EAbort();
  };
  const RunResult r = Rodar();
  EXPECT_EQ(r.status, RunResult::Status::Abortado);
  // An abort undoes the writes like a failure, yet does not count as an error.
  EXPECT_TRUE(r.semErros);
  EXPECT_EQ(Linhas(), 0);
  EXPECT_TRUE(FProcesso.GetMsgTreeLista()->empty());
  EXPECT_TRUE(FExibido.isEmpty());
  EXPECT_FALSE(FConexao->InTransaction());
}

TEST_F(Processo, WithoutTheRunTransactionEarlierWritesStay) {
  // With no transaction around the run each insert stands by itself: the first stays, the second
  // hits the key, and one row is left.
  FProcesso.FNaoCriarTrans = true;
  FProcesso.FExecutar = [](TnDPTeste&) {
    TnDPTeste::Gravar(1);
    TnDPTeste::Gravar(1);  // duplicate key
  };
  const RunResult r = Rodar();
  EXPECT_EQ(FProcesso.FProfundidadeNoExecutar, 0);
  EXPECT_EQ(r.status, RunResult::Status::Falhou);
  EXPECT_FALSE(r.mensagem.isEmpty());
  EXPECT_EQ(Linhas(), 1);
}

TEST_F(Processo, SuccessfulRunCommitsAndShowsItsMessagesAtTheEnd) {
  FProcesso.SetMsgTreeExibir(true);
  FProcesso.FExecutar = [](TnDPTeste& p) {
    TnDPTeste::Gravar(1);
    TnDPTeste::Gravar(2);
    // The returned node is passed as the parent of the next message, which is why that one comes
    // out indented.
    MessageNode* n = p.MsgTree(TnTipoMensagem::ntMsgAviso, "2 registros gravados");
    p.MsgTree(TnTipoMensagem::ntMsgInformacao, "Escritório 1", n);
  };
  RunResult r = Rodar();
  EXPECT_EQ(r.status, RunResult::Status::Concluido);
  EXPECT_TRUE(r.semErros);
  EXPECT_EQ(Linhas(), 2);
  EXPECT_FALSE(FConexao->InTransaction());
  EXPECT_EQ(FExibido, QStringList({"[Aviso] 2 registros gravados\n  [Informação] Escritório 1"}));

  // An error the process reports itself makes the run end with errors, and
  // its writes still stand: it chose to go on.
  FConexao->ExecuteDirect(QStringLiteral("delete from PROCESSO_TESTE"));
  FProcesso.LimparMsgTreeLista();
  FProcesso.FExecutar = [](TnDPTeste& p) {
    TnDPTeste::Gravar(3);
    // An error entry in the list turns semErros false but leaves the status Concluido and the
    // commit in place.
    p.Msg(TnTipoMensagem::ntMsgErro, "Cliente 7 sem endereço");
  };
  r = Rodar();
  EXPECT_EQ(r.status, RunResult::Status::Concluido);
  EXPECT_FALSE(r.semErros);
  EXPECT_EQ(Linhas(), 1);
}

TEST_F(Processo, ExecutarCalledByCodeGetsNoTransaction) {
  FProcesso.Executar();
  EXPECT_EQ(FProcesso.FProfundidadeNoExecutar, 0);
}

TEST_F(Processo, CalleeWritesIntoTheCallersListAndTree) {
  TnDPTeste chamado;
  chamado.DataModuleCreate();
  chamado.FExecutar = [](TnDPTeste& p) {
    p.Msg(TnTipoMensagem::ntMsgInformacao, "Nota 10 gerada");
    p.MsgTree(TnTipoMensagem::ntMsgAviso, "Lote 3 pendente");
    throw Error("Série não configurada.");
  };
  // The tree is shared by handing over its pointer, while the flat list is lent for a scope by
  // EmprestimoMsgLista.
  chamado.SetMsgTreeLista(FProcesso.GetMsgTreeLista());
  {
    // The loan ends with the inner braces, even though Executar threw inside them; "depois"
    // therefore lands in the callee's own list, whose count is 1.
    EmprestimoMsgLista emprestimo(FProcesso, chamado);
    EXPECT_THROW(chamado.Executar(), Error);
  }
  chamado.Msg(TnTipoMensagem::ntMsgInformacao, "depois");  // its own list again
  EXPECT_EQ(FProcesso.GetMsgLista().toText(), "[Informação] Nota 10 gerada\n");
  EXPECT_EQ(FProcesso.GetMsgTreeLista()->toText(), "[Aviso] Lote 3 pendente\n");
  EXPECT_EQ(chamado.GetMsgLista().count(), 1);
}

TEST_F(Processo, ParameterEventsReachTheProcess) {
  // Text set through the control raises the change event, SetAsString does not, and DoChange
  // raises it directly, hence two entries.
  FProcesso.Param("pFormaPgto").SetTextoControle("2");
  FProcesso.Param("pFormaPgto").SetAsString("1");  // by code: no event
  FProcesso.npqPowerParam.Param("pDataInicial").DoChange();
  EXPECT_EQ(FProcesso.FAlteracoes, QStringList({"pFormaPgto", "pDataInicial"}));
  EXPECT_TRUE(FProcesso.GetFormClass().isEmpty());
}

// A tab process as a marked list: Executar fills it, Save writes the marks.
class TnDPTesteTab : public TnDMPowerParamTab {
 public:
  QStringList FPassos;
  bool FManterPagina = false;

  void DataModuleCreate() override {
    TnDMPowerParamTab::DataModuleCreate();
    SetActionGravar(true);
    SetActionCancelar(true);
    SetDBGridReadOnly(true);
  }
  void Executar() override {
    TnDMPowerParamTab::Executar();
    FPassos << "Executar";
    SetTemAlteracao(true);
  }
  void actGravarExecute(QObject* sender) override {
    TnDMPowerParamTab::actGravarExecute(sender);
    FPassos << "Gravar";
    SetTemAlteracao(false);
  }
  // Setting allow to false vetoes the page change.
  void nPageControlOnChanging(bool& allow) override { allow = !FManterPagina; }
};

TEST(ProcessoTab, PagesChangesAndActionsFollowTheProcess) {
  TnDPTesteTab p;
  p.DataModuleCreate();
  int avisos = 0;
  p.OnEstadoAlterado = [&] { ++avisos; };
  // The new page gets index 1 beside the existing page 0, so index 2 below is out of range.
  EXPECT_EQ(p.CriarTab("Recebimentos"), 1);
  EXPECT_TRUE(p.GetDBGridReadOnly());
  // Offering the action is not enough: saving also needs a pending change, which Executar sets.
  EXPECT_FALSE(p.PodeGravar());

  p.Executar();
  EXPECT_TRUE(p.PodeGravar());
  EXPECT_TRUE(p.PodeCancelar());
  EXPECT_TRUE(p.Gravar());
  EXPECT_FALSE(p.GetTemAlteracao());
  p.SetActionGravar(false);
  EXPECT_FALSE(p.Gravar());  // not offered: nothing runs
  EXPECT_EQ(p.FPassos, QStringList({"Executar", "Gravar"}));

  p.SetActivePageIndexExecute(1);
  EXPECT_EQ(p.ActivePageIndex(), 1);
  p.FManterPagina = true;
  p.SetActivePageIndexExecute(0);
  // The veto leaves page 1 active without an exception, whereas an index past the last page
  // throws.
  EXPECT_EQ(p.ActivePageIndex(), 1);
  EXPECT_THROW(p.SetActivePageIndexExecute(2), Error);
  EXPECT_GT(avisos, 0);
}

}  // namespace

// The billing run's driver: its refusals, who gets its messages, its end and
// the accounting hand-off.
#include "ZuliGerarNotaFiscalUtil.h"
#include "faturamento_fixture.h"

#include <platform/actions.h>
#include <platform/componente.h>
#include <platform/menu.h>
#include <platform/messages.h>
#include <platform/registry.h>
#include <platform/reports.h>
#include <platform/schema.h>

using namespace platform;
using namespace ZuliGerarNotaFiscal;

namespace {

// Runs the billing process from end to end through ProcessRunner, or single steps of it on an
// Execucao, and compares the outcome, the messages and the invoices in memory. Two rules that need
// no database are checked first as plain functions. For the accounting hand-off a spy class is
// registered under the name the run looks up, so the tests see the parameters it receives and
// decide what it answers. Registered classes, selection values and the spy's static fields are
// shared by the whole program, so what one test changes can reach the next.
TEST(GerarNotaFiscalRegras, CashObservationAcceptsOnlyTheFiveTokens) {
  // A bracket without its partner refuses the text just as an unknown name does, and an empty text
  // is accepted.
  const std::pair<const char*, bool> casos[] = {
      {"", true},
      {"NF [SERIENS]-[NUMERONS] de [nomefantasia]", true},  // case ignored
      {"[CODIGOCLIENTE] [RazaoSocialCliente]", true},
      {"NF [FOO]", false},
      {"NF [SERIENS", false},
      {"fim]", false},
  };
  for (const auto& [modelo, valido] : casos) EXPECT_EQ(ObservacaoCaixaValida(modelo), valido) << modelo;
}

// The client always leads the order, with the name before the code when sorting is 2. System 3
// adds the municipal code, by which it cuts invoices, and the report order comes last. Sorting 2,
// system 3 and report order 2 together give name, code, municipal code, service description and
// service code.
TEST(GerarNotaFiscalRegras, ItemOrderFollowsSortingSystemAndReportOrder) {
  struct Caso {
    int ordenacao, sistema, servico;
    const char* ordem;
  } casos[] = {
      {1, 0, 0, "CODIGOCLIENTE"},
      {2, 7, 0, "NOMECLIENTE;CODIGOCLIENTE"},
      {1, 18, 0, "CODIGOCLIENTE"},
      {1, 3, 0, "CODIGOCLIENTE;CODIGOMUNICIPAL"},
      {2, 3, 2, "NOMECLIENTE;CODIGOCLIENTE;CODIGOMUNICIPAL;DESCRSERVICOESCRIT;CODIGOSERVICOESCRIT"},
      {1, 0, 3, "CODIGOCLIENTE;FIXOVARIAVEL;CODIGOSERVICOESCRIT"},
      {1, 0, 4, "CODIGOCLIENTE;FIXOVARIAVEL;DESCRSERVICOESCRIT"},
      {1, 0, 1, "CODIGOCLIENTE;CODIGOSERVICOESCRIT;DESCRSERVICOESCRIT"},
  };
  for (const Caso& c : casos) EXPECT_EQ(OrdemItens(c.ordenacao, c.sistema, c.servico), c.ordem);
}

class GerarNotaFiscal : public zuli::test::Faturamento {
 protected:
  struct Resultado {
    RunResult run;
    QStringList mensagens;  // "kind:text" of the tree
  };
  // The process is run while the result is being initialised, so the messages copied afterwards
  // are those of this run. The number before the colon is the message kind.
  static Resultado rodar(TZuliDPGerarNotaFiscal& dp) {
    Resultado r{ProcessRunner().run(dp), {}};
    for (const MessageNode* n : dp.GetMsgTreeLista()->nodes())
      r.mensagens << QString("%1:%2").arg(n->kind).arg(n->text);
    return r;
  }
  // Fills what a valid run for March 2024 needs and leaves the switches at their defaults. Each
  // test then changes only what it is about.
  static DMPtr<TZuliDPGerarNotaFiscal> processo() {
    auto dp = CriarDMNovoAs<TZuliDPGerarNotaFiscal>("TZuliDPGerarNotaFiscal");
    for (const auto& [alias, valor] :
         std::initializer_list<std::pair<const char*, const char*>>{{"pCodigoEscrit", "1"},
                                                                    {"pDataBase", "15/03/2024"},
                                                                    {"pDataEmissao", "15/03/2024"},
                                                                    {"pDataInicial", "01/03/2024"},
                                                                    {"pDataFinal", "31/03/2024"},
                                                                    {"pSerie", "A"},
                                                                    {"pNumeroInicialNota", "100"}})
      dp->Param(alias).SetAsString(valor);
    return dp;
  }
};

TEST_F(GerarNotaFiscal, RefusalsGiveTheirMessageAndWriteNothing) {
  fixo(901, 91, QDate(2024, 1, 1));
  contrato(901);
  struct Caso {
    const char* nome;
    // Gets both the fixture and the process, so a case can spoil the database, the selection
    // values or a parameter.
    std::function<void(GerarNotaFiscal&, TZuliDPGerarNotaFiscal&)> preparar;
    QString mensagem;
    bool falha;  // the run fails with the text instead of a message
  };
  // Each case spoils one thing in an otherwise valid run. The emission date is 15/03, so a window
  // ending on 14/03 and an existing invoice of 16/03 are each one day off, and the number "1O0"
  // has a letter O in the middle.
  const Caso casos[] = {
      {"token desconhecido", [](auto&, auto& dp) { dp.Param("pObservacaoCaixa").SetAsString("NF [FOO]"); },
       "0:Campo Observação Caixa não encontrou o campo desejado!", false},
      {"emissão após a janela",
       [](auto&, auto&) {
         TnSelecao::GetParams().setValue("DataEmissaoNS_MAIORIGUAL", QDate(2024, 3, 1));
         TnSelecao::GetParams().setValue("DataEmissaoNS_MENORIGUAL", QDate(2024, 3, 14));
       },
       Vdconsts::text("ZuliSPeriodoSelecionado", QDate(2024, 3, 1), QDate(2024, 3, 14)), true},
      {"inicial após final", [](auto&, auto& dp) { dp.Param("pDataInicial").SetAsString("01/04/2024"); },
       "0:" + Vdconsts::text("ZuliSGIVDataIniMaior"), false},
      {"serviço do honorário por salário",
       [](auto&, auto& dp) {
         dp.Param("pHonorarioBalanco").SetAsString("1");
         dp.Param("pHBCodigoServicoEscrit").SetAsString("93");
       },
       "0:" + Vdconsts::text("ZuliSGerNotaHonBalanco"), false},
      {"nota posterior", [](GerarNotaFiscal& t, auto&) { t.nota("Z", 1, QDate(2024, 3, 16)); },
       "0:" + Vdconsts::text("ZuliSServicoNotaDataMaior"), false},
      {"número inicial inválido", [](auto&, auto& dp) { dp.Param("pNumeroInicialNota").SetAsString("1O0"); },
       "'1O0' não é um número inteiro válido.", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Sets the fixture up again for every case, so the data is prepared anew after whatever the
    // previous case changed; the fixed service then has to be written once more.
    SetUp();
    fixo(901, 91, QDate(2024, 1, 1));
    auto dp = processo();
    c.preparar(*this, *dp);
    const Resultado r = rodar(*dp);
    if (c.falha) {
      EXPECT_EQ(r.run.status, RunResult::Status::Falhou);
      EXPECT_EQ(r.run.mensagem, c.mensagem);
    } else {
      // The whole list is compared, so the refusal must be the only message and no invoice count
      // may follow it.
      EXPECT_EQ(r.mensagens, QStringList{c.mensagem});
    }
    EXPECT_FALSE(r.run.semErros);
    // The starting number stays as the user entered it, the invalid "1O0" included, so it can be
    // corrected in the form.
    EXPECT_EQ(dp->Param("pNumeroInicialNota").GetAsString(),
              c.falha && QString(c.nome).startsWith("número") ? "1O0" : "100");
    // A refusal may come before or after the invoice set is opened; both are fine as long as it
    // holds no invoice.
    EXPECT_TRUE(dp->cdsServicoNota.isEmpty() || !dp->cdsServicoNota.active());
    // Variable services are marked with the number of their invoice, so a number here would mean
    // that the refused run had written something.
    EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("SERVICOVARIAVEL", "*", "NUMERONS is not null"), 0);
    // The invoice dated 16/03 would refuse the cases after it too. The table is checked first
    // because it may not exist yet.
    if (TabelaExiste(*FConexao, "SERVICONOTA"))
      FConexao->ExecuteDirect("delete from SERVICONOTA where CODIGOESCRIT = 1 and SERIENS = 'Z'");
  }
}

TEST_F(GerarNotaFiscal, TheEmissionWindowHoldsAtItsEnds) {
  // A window of one single day: emission on the 15th passes and on the 14th fails, so both limits
  // are inclusive.
  TnSelecao::GetParams().setValue("DataEmissaoNS_MAIORIGUAL", QDate(2024, 3, 15));
  TnSelecao::GetParams().setValue("DataEmissaoNS_MENORIGUAL", QDate(2024, 3, 15));
  auto dp = processo();
  const Resultado r = rodar(*dp);
  EXPECT_EQ(r.run.status, RunResult::Status::Concluido) << r.run.mensagem.toStdString();
  dp->Param("pDataEmissao").SetAsString("14/03/2024");
  EXPECT_EQ(rodar(*dp).run.status, RunResult::Status::Falhou);

  // Without a pair of its own the window is the movement period.
  TnSelecao::GetParams().setValue("DataEmissaoNS_MAIORIGUAL", QDate());
  TnSelecao::GetParams().setValue("DataEmissaoNS_MENORIGUAL", QDate());
  // The emission date is still the 14/03 set above, one day after this period ends.
  TnSelecao::GetParams().setValue("DataMovFin_MAIORIGUAL", QDate(2024, 3, 1));
  TnSelecao::GetParams().setValue("DataMovFin_MENORIGUAL", QDate(2024, 3, 13));
  EXPECT_EQ(rodar(*dp).run.mensagem, Vdconsts::text("ZuliSPeriodoSelecionado", QDate(2024, 3, 1), QDate(2024, 3, 13)));
}

TEST_F(GerarNotaFiscal, AnInteractiveRunReportsItsCountAndGivesTheNextNumberBack) {
  // This service does not get the PERIODOSERVICOFIXO value that the report test further down sets,
  // and it yields no invoice; hence the count of 0.
  fixo(901, 91, QDate(2024, 1, 1));
  contrato(901);
  auto dp = processo();
  const Resultado r = rodar(*dp);
  EXPECT_EQ(r.run.status, RunResult::Status::Concluido) << r.run.mensagem.toStdString();
  // No invoice was written: the count without "Concluído!".
  EXPECT_EQ(r.mensagens, QStringList{"4:Foram geradas 0 nota(s)"});
  // With no invoice made, the next free number is the one the run started with.
  EXPECT_EQ(dp->Param("pNumeroInicialNota").GetAsString(), "100");
  EXPECT_EQ(dp->GetProgresso().totalMaximo(), 10);
}

TEST_F(GerarNotaFiscal, AllSwitchesOffEndsSilently) {
  fixo(901, 91, QDate(2024, 1, 1));
  auto dp = processo();
  for (const char* a : {"pGerarValorServicoFixo", "pGerarValoresServicoVariavel", "pHonorarioBalanco"})
    dp->Param(a).SetAsString("0");
  const Resultado r = rodar(*dp);
  EXPECT_EQ(r.run.status, RunResult::Status::Concluido);
  // Not even the invoice count appears. A run with nothing switched on ends earlier than one that
  // looks for services and makes 0 invoices.
  EXPECT_TRUE(r.mensagens.isEmpty()) << r.mensagens.join('\n').toStdString();
  EXPECT_FALSE(dp->cdsServicoNota.active());
}

TEST_F(GerarNotaFiscal, ARunForAReportSendsItsMessagesToTheReport) {
  TnrwReport relatorio(QStringLiteral("ZuliRRServicoNota"));
  // Left over from before the run, to show that the run does not add to old messages.
  relatorio.MsgMensagem(TnTipoMensagem::ntMsgAviso, "de antes");
  auto dp = processo();
  dp->Param("pDataInicial").SetAsString("01/04/2024");
  // A parameter holds text, so the report is passed as a reference from which the run finds the
  // object again.
  dp->Param("pRelatorioProcesso").SetAsString(relatorio.Referencia());
  const Resultado r = rodar(*dp);
  // The messages have one destination: what goes to the report must not appear in the process's
  // own tree as well.
  EXPECT_TRUE(r.mensagens.isEmpty());
  QStringList doRelatorio;
  for (const MessageNode* n : relatorio.Mensagens().nodes()) doRelatorio << QString("%1:%2").arg(n->kind).arg(n->text);
  // Its list is cleared first.
  EXPECT_EQ(doRelatorio, QStringList{"0:" + Vdconsts::text("ZuliSGIVDataIniMaior")});

  // A good run for the report ends without the interactive end.
  dp->Param("pDataInicial").SetAsString("01/03/2024");
  fixo(901, 91, QDate(2024, 1, 1));
  contrato(901);
  // With this period the service is billed in March, so the run has one invoice to leave in
  // memory.
  FConexao->ExecuteDirect("update SERVICOFIXO set PERIODOSERVICOFIXO = '3' where CODIGOCLIENTE = 901");
  const Resultado bom = rodar(*dp);
  EXPECT_EQ(bom.run.status, RunResult::Status::Concluido) << bom.run.mensagem.toStdString();
  EXPECT_TRUE(bom.mensagens.isEmpty());
  // The report reads the invoices in memory; nothing is numbered for good.
  ASSERT_EQ(dp->cdsServicoNota.recordCount(), 1);
  dp->cdsServicoNota.first();
  // The invoice carries number 100 in memory, but the starting number below does not move on to
  // 101.
  EXPECT_EQ(dp->cdsServicoNota["NUMERONS"].asInteger(), 100);
  EXPECT_EQ(dp->Param("pNumeroInicialNota").GetAsString(), "100");
}

// The accounting process as the run sees it: parameters by alias and the
// apportionment problems it found, here for the second invoice only.
class ContabilizacaoEspia : public TnDMPowerParam {
 public:
  // The run creates the instance itself through the class registry, so a test cannot reach it
  // beforehand. Static fields are the way to count the instances, collect the calls and choose the
  // answer.
  static inline int criados = 0;
  static inline QStringList chamadas;
  static inline bool recusar = false;
  Dataset erros;
  ContabilizacaoEspia() {
    ++criados;
    erros.setFieldDefs({{.name = "CodigoCliente", .type = FieldType::Integer},
                        {.name = "NomeCliente", .type = FieldType::String},
                        {.name = "CodigoServico", .type = FieldType::Integer},
                        {.name = "NomeServico", .type = FieldType::String},
                        {.name = "CodigoErroRateio", .type = FieldType::Integer}});
    erros.createDataSet();
    // Attached to the process under the name by which the run looks for the apportionment
    // problems; without it the rows would not be found.
    new TnComponenteDataset(this, "nCdsErroRateio", erros);
  }
  void ConfigurarParametros(TnpqPowerParam& p) override {
    for (const char* a :
         {"pCodigoEscrit", "pSerieNS", "pNumeroNS", "pNotasNS", "pDataInicial", "pDataFinal", "pDestino", "pGerar"})
      p.AddParam({.alias = a});
  }
  // Notes the parameters first, so a refused call is recorded too. It then empties the problems of
  // any earlier call and either refuses, returns without problems or lists two for client 902.
  void Executar() override {
    QStringList v;
    for (const char* a :
         {"pCodigoEscrit", "pSerieNS", "pNumeroNS", "pNotasNS", "pDataInicial", "pDataFinal", "pDestino", "pGerar"})
      v << Param(a).GetAsString();
    chamadas << v.join('|');
    erros.emptyDataSet();
    const QStringList notas = Param("pNotasNS").GetAsString().split(';');
    if (recusar && notas.contains("A|102")) {
      // As the accounting origin refuses a client without its person.
      LimparMsgLista();
      // The error has a detail line below it as a child, and both must arrive in the run's tree
      // with that nesting.
      MessageNode* e = GetMsgLista().add(TnTipoMensagem::ntMsgErro,
                                         "Não existe Fornecedor/Cliente cadastrado para o Cliente de Código 903");
      GetMsgLista().add(ntMsgLinha, "Cliente 903 - CLIENTE 903, nota fiscal A102", e);
      // A notice beside the error, to show that only the errors are taken over from a refusal.
      GetMsgLista().add(TnTipoMensagem::ntMsgAviso, "um aviso que não conta");
      throw Error("Foram encontrados (1) registros com problemas. Operação abortada!");
    }
    // Only invoice 101 has apportionment problems, so a list without it leaves the set empty.
    if (!notas.contains("A|101")) return;
    for (int s : {91, 92}) {
      erros.append();
      erros.field("CodigoCliente").setValue(902);
      erros.field("NomeCliente").setValue("CLIENTE 902");
      erros.field("CodigoServico").setValue(s);
      erros.field("NomeServico").setValue(QString("SERVICO %1").arg(s));
      erros.field("CodigoErroRateio").setValue(2);
      erros.post();
    }
  }
};

TEST_F(GerarNotaFiscal, AccountingHandOffPostsTheRunsInvoicesInOnePassAndListsTheApportionmentProblems) {
  // Removes any row for the office, so the first call finds no accounting setting but the one
  // inserted below.
  FConexao->ExecuteDirect("delete from KUXCFGFINANCEIRO where CODIGOESCRIT = 1");
  zuli::test::Execucao s;
  MontarFiltros(s.ctx());
  CriarDataSetsTemporarios(s.ctx());
  Dataset& notas = s.ds().servicoNota;
  // The invoices go straight into the temporary set without a billing run. Adding 801 gives the
  // clients: 100 belongs to 901, 101 to 902 and 102 to 903.
  for (int n : {100, 101, 102}) {
    notas.append();
    notas.field("CODIGOESCRIT").setValue(1);
    notas.field("SERIENS").setValue("A");
    notas.field("NUMERONS").setValue(n);
    notas.field("CODIGOCLIENTE").setValue(n + 801);
    notas.post();
  }
  // The process the step creates ends with the run.
  const auto encerrar = [&s] {
    if (s->dmContabil) DestruirDMDefinitivo(s->dmContabil);
    // The context keeps the pointer, so it is cleared to prevent a second use of the destroyed
    // process.
    s->dmContabil = nullptr;
  };

  // Without the accounting process the run says so and goes on.
  FConexao->ExecuteDirect("insert into KUXCFGFINANCEIRO (CODIGOESCRIT, CONTABILIZA) values (1, '1')");
  GerarIntegracaoContabil(s.ctx());
  ASSERT_EQ(s.mensagens().roots().size(), 1u);
  EXPECT_EQ(s.mensagens().roots()[0]->kind, static_cast<int>(TnTipoMensagem::ntMsgAviso));
  // Emptied so that the next call is judged by its own messages alone.
  s.mensagens().clear();

  // From here on the run finds the spy where it would look for the accounting process.
  nRegisterClass({.name = "TZuliDPGerarContabilizacao", .kind = "DP", .create = fabrica<ContabilizacaoEspia>});
  // Accounting off: the process is never created.
  FConexao->ExecuteDirect("update KUXCFGFINANCEIRO set CONTABILIZA = '0' where CODIGOESCRIT = 1");
  ContabilizacaoEspia::criados = 0;
  GerarIntegracaoContabil(s.ctx());
  EXPECT_EQ(ContabilizacaoEspia::criados, 0);
  EXPECT_TRUE(s.mensagens().empty());

  FConexao->ExecuteDirect("update KUXCFGFINANCEIRO set CONTABILIZA = '1' where CODIGOESCRIT = 1");
  ContabilizacaoEspia::chamadas.clear();
  GerarIntegracaoContabil(s.ctx());
  // The process is destroyed while its class is still registered, and only then is the class taken
  // out.
  encerrar();
  nUnRegisterClass("TZuliDPGerarContabilizacao");
  // One instance and one run for all the run's invoices, named by series and number.
  EXPECT_EQ(ContabilizacaoEspia::criados, 1);
  // Series and single number stay empty because the invoices travel together in the list, as
  // "series|number" separated by semicolons.
  EXPECT_EQ(ContabilizacaoEspia::chamadas, (QStringList{"1|||A|100;A|101;A|102|01/03/2024|31/03/2024|3|0"}));
  // The two problem rows of client 902 come together under one client node, with a line for each
  // service and the text for error code 2.
  EXPECT_EQ(s.mensagens().toText().trimmed().split('\n'),
            (QStringList{"[Aviso] Inconsistência Integração Contábil...", "  [Aviso] Cliente 902 - CLIENTE 902",
                         "    [Aviso] Serviço 91 - SERVICO 91. " + MsgErroRateio(2),
                         "    [Aviso] Serviço 92 - SERVICO 92. " + MsgErroRateio(2)}));
}

TEST_F(GerarNotaFiscal, AnAccountingRefusalNamesEachProblemInTheRunsTreeBeforeTheCount) {
  // The row may or may not exist, depending on the tests that ran before, and this statement
  // covers both.
  FConexao->ExecuteDirect(
      "update or insert into KUXCFGFINANCEIRO (CODIGOESCRIT, CONTABILIZA) values (1, '1') matching (CODIGOESCRIT)");
  zuli::test::Execucao s;
  MontarFiltros(s.ctx());
  CriarDataSetsTemporarios(s.ctx());
  Dataset& notas = s.ds().servicoNota;
  for (int n : {101, 102}) {
    notas.append();
    notas.field("CODIGOESCRIT").setValue(1);
    notas.field("SERIENS").setValue("A");
    notas.field("NUMERONS").setValue(n);
    notas.field("CODIGOCLIENTE").setValue(n + 801);
    notas.post();
  }
  nRegisterClass({.name = "TZuliDPGerarContabilizacao", .kind = "DP", .create = fabrica<ContabilizacaoEspia>});
  ContabilizacaoEspia::recusar = true;
  // A guard, because the refusal switch and the registered class outlive the test and would make
  // later accounting calls fail. The process is again destroyed before its class is unregistered.
  const auto encerrar = qScopeGuard([this, &s] {
    ContabilizacaoEspia::recusar = false;
    if (s->dmContabil) DestruirDMDefinitivo(s->dmContabil);
    s->dmContabil = nullptr;
    nUnRegisterClass("TZuliDPGerarContabilizacao");
    FConexao->ExecuteDirect("update KUXCFGFINANCEIRO set CONTABILIZA = '0' where CODIGOESCRIT = 1");
  });
  try {
    GerarIntegracaoContabil(s.ctx());
    // Reaching this line means that no exception came, which alone must fail the test.
    ADD_FAILURE() << "the refusal went on";
  } catch (const Error& e) {
    // The error passes through with its text unchanged, after its details have been copied into
    // the run's tree.
    EXPECT_EQ(e.mensagem(), "Foram encontrados (1) registros com problemas. Operação abortada!");
  }
  // The run's invoices go to the accounting in one pass, which refuses before
  // any apportionment notice: the refused client whole, and the accounting's
  // own notices stay its own.
  EXPECT_EQ(s.mensagens().toText().trimmed().split('\n'),
            (QStringList{"[Erro] Não existe Fornecedor/Cliente cadastrado para o Cliente de Código 903",
                         "  Cliente 903 - CLIENTE 903, nota fiscal A102"}))
      << s.mensagens().toText().toStdString();
}

TEST_F(GerarNotaFiscal, AddedMessagesMayStopTheRunSilently) {
  zuli::test::Execucao s;
  // The third argument stops the run: the message is added first and EAbort follows, which has no
  // text of its own to show.
  EXPECT_THROW(s->Adicionar(TnTipoMensagem::ntMsgErro, "pare", true), EAbort);
  s->Adicionar(TnTipoMensagem::ntMsgAviso, "siga");
  // Two messages, so the one that stopped the run was kept.
  EXPECT_EQ(s.mensagens().count(), 2);
  // A run for a report tells the report instead.
  TnrwReport relatorio(QStringLiteral("ZuliRRServicoNota"));
  zuli::test::Execucao r({{"pRelatorioProcesso", relatorio.Referencia()}});
  r->Adicionar(TnTipoMensagem::ntMsgAviso, "ao relatório");
  EXPECT_TRUE(r.mensagens().empty());
  EXPECT_EQ(relatorio.Mensagens().nodes().size(), 1u);
}

// Builds contexts with different parameters and checks the typed values the steps work with. It
// also fixes what an empty or missing parameter means.
TEST_F(GerarNotaFiscal, ParametersAreReadOnceIntoTheRunsContext) {
  zuli::test::Execucao padrao{{"pObservacaoCaixa", "NF [SERIENS]"}};
  const Parametros& p = padrao->p;
  EXPECT_TRUE(p.interativo);
  EXPECT_EQ(p.codigoEscrit, 1);
  EXPECT_EQ(p.numeroInicial, 100);
  // The running number starts as a copy of the initial number; the parameter itself stays as it
  // was read.
  EXPECT_EQ(padrao->proximoNumero, 100);
  EXPECT_EQ(p.dataBase, QDate(2024, 3, 15));
  EXPECT_TRUE(p.gerarFixo && p.gerarVariavel);
  EXPECT_FALSE(p.gerarHonorarioBalanco || p.honorarioBalanco);
  EXPECT_EQ(p.formaPgto, 1);
  EXPECT_EQ(p.desconsidDataVcto, 1);  // empty counts as on
  EXPECT_FALSE(p.dataVcto.isValid());
  EXPECT_EQ(p.observacaoCaixa, "NF [SERIENS]");

  zuli::test::Execucao honorario{
      {"pHonorarioBalanco", "1"}, {"pHBCodigoServicoEscrit", "93"}, {"pPorcentagem", "12,5"}, {"pOrdenacao", "2"}};
  EXPECT_TRUE(honorario->p.gerarHonorarioBalanco && honorario->p.honorarioBalanco);
  EXPECT_EQ(honorario->p.servicoHonorarioInformado, 93);
  // The percentage is typed with a decimal comma and kept as a fraction: "12,5" becomes 0.125,
  // ready to multiply.
  EXPECT_EQ(honorario->p.porcentagemHonorario, Decimal::fromString("0.125"));
  EXPECT_EQ(honorario->p.ordenacao, 2);

  // A run for a report: no cash observation, its messages go to the report.
  TnrwReport relatorio(QStringLiteral("ZuliRRServicoNota"));
  zuli::test::Execucao paraRelatorio{{"pRelatorioProcesso", relatorio.Referencia()},
                                     {"pObservacaoCaixa", "NF [SERIENS]"}};
  EXPECT_FALSE(paraRelatorio->p.interativo);
  // The context points at the report object itself, not at a copy, so messages added during the
  // run reach the caller's report.
  EXPECT_EQ(paraRelatorio->p.relatorio, &relatorio);
  EXPECT_TRUE(paraRelatorio->p.observacaoCaixa.isEmpty());
}

// A client filter that is not codes and ranges is refused at its field, and
// the run goes on with the filter as it was; the run is where a clerk looks
// for it, on the billing menu.
TEST_F(GerarNotaFiscal, AFilterThatIsNotCodesIsRefusedAndTheRunIsOnTheBillingMenu) {
  fixo(901, 91, QDate(2024, 1, 1));
  contrato(901);
  auto dp = processo();
  dp->Param("pCliente").SetAsString("901;903-905");
  // The check is made while the value is being set, before it is stored, so the field keeps the
  // last good filter.
  EXPECT_THROW(dp->Param("pCliente").SetAsString("901; drop table CLIENTE"), Error);
  EXPECT_EQ(dp->Param("pCliente").GetAsString(), "901;903-905");
  const Resultado r = rodar(*dp);
  EXPECT_EQ(r.run.status, RunResult::Status::Concluido) << r.run.mensagem.toStdString();
  // The client is still there after the run, so the refused text never reached the database as a
  // statement.
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("CLIENTE", "*", "CODIGOCLIENTE = 901"), 1);

  MenuModel menu;
  menu.build({7});
  QStringList caminho;
  // Searches the menu depth first. The matching action adds its caption, and each node on the way
  // back puts its own in front, so the path reads from the top down. The caption of the root is
  // not included. It is a std::function because the lambda calls itself.
  const std::function<bool(const MenuModel::Node&)> achar = [&](const MenuModel::Node& n) {
    for (const Action* a : n.items)
      if (a->Name == QLatin1String("actTZuliDPGerarNotaFiscal")) {
        caminho << a->Caption;
        return true;
      }
    for (const MenuModel::Node& f : n.children)
      if (achar(f)) {
        caminho.prepend(f.caption);
        return true;
      }
    return false;
  };
  // The search also fills the path, so it has to come before the comparison.
  ASSERT_TRUE(achar(menu.root()));
  EXPECT_EQ(caminho, (QStringList{"Movimentos", "Faturamento", "Gerar Nota Fiscal"}));
}

// The texts the billing run raises join the catalogue with its library.
TEST(MensagensFaturamento, IdentifiersHaveTexts) {
  for (const char* id : {"SekoSDataLctoForaDoLimiteUsu", "ZuliSGIVDataIniMaior", "ZuliSGerNotaHonBalanco",
                         "ZuliSGerNotaSeqNumInicial", "ZuliSGerNotaServHonBalanco", "ZuliSPeriodoFatUsuNaoEspecificado",
                         "ZuliSServicoContratoDiaVctoNF", "ZuliSServicoNotaDataMaior"}) {
    // Texts are looked up by a string at run time, so the compiler cannot notice a missing
    // identifier. Only its existence is checked here, not its wording.
    EXPECT_TRUE(Vdconsts::existe(id)) << id;
  }
}

}  // namespace

#include "KuxDPGerarIntegracaoContabil.h"
#include "fixture_contabil_kux.h"

#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/session.h>

using namespace platform;

namespace {

const QDate kInicio(2026, 3, 1), kFim(2026, 3, 31);

class GerarIntegracao : public ContabilKux {
 protected:
  DMPtr<TnKuxDPGerarIntegracaoContabil> processo(const QString& gerar, bool deletar = false) {
    auto p = CriarDMNovoAs<TnKuxDPGerarIntegracaoContabil>("TnKuxDPGerarIntegracaoContabil");
    p->Param("pCodigoEscrit").SetAsInteger(1);
    p->Param("pDataInicial").SetAsDate(kInicio);
    p->Param("pDataFinal").SetAsDate(kFim);
    p->Param("pGerar").SetAsString(gerar);
    p->Param("pDeletar").SetAsString(deletar ? "1" : "0");
    return p;
  }
  static QStringList textos(const MessageTree& t) {
    QStringList r;
    std::function<void(const MessageNode&)> visitar = [&](const MessageNode& n) {
      r << QString(n.depth(), '-') + n.text;
      for (const auto& c : n.children) visitar(*c);
    };
    for (const auto& n : t.roots()) visitar(*n);
    return r;
  }
};

class ComFinanceiro : public GerarIntegracao {
 protected:
  void SetUp() override {
    GerarIntegracao::SetUp();
    FRegistro = std::make_unique<ClassRegistrar>(
        ClassInfo{.name = "TZuliDPGerarContabilizacao", .kind = "DP", .create = fabrica<TFakeGerarContabilizacao>});
  }
  void TearDown() override {
    FRegistro.reset();
    GerarIntegracao::TearDown();
  }
  std::unique_ptr<ClassRegistrar> FRegistro;
};

TEST_F(ComFinanceiro, CashBasisHandsReceiptsToTheEngineAsTransfersOnce) {
  contabiliza("KUXCFGFINANCEIRO", "2");
  auto p = processo("2;4");
  p->Executar();
  EXPECT_EQ(Motor().criados, 1);
  ASSERT_EQ(Motor().fontes.size(), 1);
  EXPECT_EQ(Motor().fontes[0], (QList<int>{4}));
  EXPECT_EQ(Motor().tipos[0], 3);
  EXPECT_EQ(Financeiro().criados, 0);
}

TEST_F(ComFinanceiro, BillingAndReceivablesRunTheFinanceProcessAlone) {
  contabiliza("KUXCFGFINANCEIRO", "1");
  auto p = processo("0;5");
  p->Executar();
  EXPECT_EQ(Motor().criados, 0);
  EXPECT_EQ(Financeiro().criados, 1);
  EXPECT_EQ(Financeiro().gerar, QStringList{"1;0"});
  EXPECT_EQ(Financeiro().destino, QStringList{"3"});
  EXPECT_EQ(textos(*p->GetMsgTreeLista()),
            (QStringList{"Gerar Integração Contábil", "-Cliente 9 sem conta contábil."}));
}

TEST_F(GerarIntegracao, SwitchesOffRefuseTheirSources) {
  const QString nao = "Escritório Selecionado está Configurado para não Contabilizar.";
  const struct {
    int modulo;
    const char* tabela;
    int chave;
    const char* gerar;
    QList<int> motor;
    QStringList mensagens;
  } casos[] = {
      {Modulo::Wemo, "KUXCFGVENDA", 0, "6", {}, {"Módulo Vendas: " + nao}},
      {Modulo::Wemo, "KUXCFGVENDA", 1, "6", {6}, {}},
      {Modulo::Zuli, "KUXCFGFINANCEIRO", 0, "1;3", {}, {"Módulo Financeiro: " + nao}},
      {Modulo::Lavo, "KUXCFGINCORPORACAO", 0, "7", {}, {"Módulo Incorporação: " + nao}},
      {Modulo::Lavo, "KUXCFGINCORPORACAO", 1, "7", {7}, {}},
  };
  for (const auto& c : casos) {
    FConexao->ExecuteDirect(QStringLiteral("delete from %1").arg(QLatin1String(c.tabela)));
    contabiliza(c.tabela, c.chave);
    Session::current().setModulos({c.modulo});
    Motor() = {};
    auto p = processo(c.gerar);
    p->Executar();
    Session::current().setModulos({Modulo::Zuli});
    EXPECT_EQ(Motor().fontes, c.motor.isEmpty() ? QList<QList<int>>{} : QList<QList<int>>{c.motor}) << c.gerar;
    EXPECT_EQ(textos(*p->GetMsgTreeLista()), c.mensagens) << c.gerar;
  }
}

TEST_F(GerarIntegracao, FinanceProcessMissingIsSaidAndTheEngineRuns) {
  contabiliza("KUXCFGFINANCEIRO", "1");
  auto p = processo("5;3");
  p->Executar();
  EXPECT_EQ(Motor().fontes, (QList<QList<int>>{{3}}));
  EXPECT_TRUE(textos(*p->GetMsgTreeLista()).first().contains("TZuliDPGerarContabilizacao"));
}

// "Substituir" deletes only what the run writes again: here the finance
// process is missing, so its receipts stay while the payments are replaced.
TEST_F(GerarIntegracao, ReplacingKeepsWhatNothingWritesAgain) {
  contabiliza("KUXCFGFINANCEIRO", "1");
  transacao(1, 2, kInicio, {"10,00"});  // a payment
  transacao(2, 1, kInicio, {"7,00"});   // a receipt
  auto p = processo("2;3", true);
  p->Executar();
  EXPECT_EQ(p->Substituidos(), QList<int>{3});
  EXPECT_EQ(contar("KUXACERTOCTB"), 1);
  EXPECT_EQ(contar("KUXLCTOCTB"), 1);
  // The receipts of no finance receivable go to the engine after the finance process.
  EXPECT_EQ(Motor().fontes, (QList<QList<int>>{{2, 3}}));
  EXPECT_TRUE(textos(*p->GetMsgTreeLista())
                  .contains("Dados existentes mantidos, por não serem gerados novamente nesta execução: Recebimento."));
}

TEST_F(GerarIntegracao, EngineMessagesNestAsTheyCome) {
  contabiliza("KUXCFGFINANCEIRO", "1");
  using M = kux::TMensagemContab;
  const auto info = TnTipoMensagem::ntMsgInformacao;
  Motor().mensagens = {M{info, "Início", false},       M{info, "Pagamento 7", false}, M{info, "sem conta", true},
                       M{info, "sem histórico", true}, M{info, "Pagamento 8", false}, M{info, "Fim", false}};
  auto p = processo("3");
  p->Executar();
  EXPECT_EQ(textos(*p->GetMsgTreeLista()),
            (QStringList{"Gerar Integração Contábil - Novo", "-Início", "-Fim", "Pagamento 7", "-sem conta",
                         "--sem histórico", "Pagamento 8"}));
}

TEST_F(GerarIntegracao, ReplacingDeletesEveryEntryOfTheSourcesInBlocks) {
  contabiliza("KUXCFGFINANCEIRO", "1");
  for (int t = 1; t <= 100; ++t) transacao(t, 3, kInicio.addDays(t % 28), {"10,00", "5,00"});
  transacao(500, 2, kInicio, {"7,00"});               // a payment: not chosen
  transacao(501, 3, kInicio.addMonths(1), {"7,00"});  // another month
  ASSERT_EQ(contar("KUXLCTOCTB"), 202);
  auto p = processo("4", true);
  p->Executar();
  EXPECT_GT(p->BlocosExcluidos(), 1);
  EXPECT_EQ(contar("KUXLCTOCTB"), 2);
  EXPECT_EQ(contar("KUXACERTOCTB"), 2);
  EXPECT_EQ(contar("KUXLCTOGER"), 2);
  EXPECT_EQ(Motor().fontes, (QList<QList<int>>{{4}}));
}

TEST_F(GerarIntegracao, EngineFailureBringsTheDeletedRowsBack) {
  contabiliza("KUXCFGFINANCEIRO", "1");
  for (int t = 1; t <= 5; ++t) transacao(t, 3, kInicio, {"10,00"});
  Motor().falhar = true;
  auto p = processo("4", true);
  EXPECT_THROW(p->Executar(), Error);
  EXPECT_EQ(contar("KUXLCTOCTB"), 5);
  EXPECT_EQ(contar("KUXACERTOCTB"), 5);
  EXPECT_EQ(contar("KUXLCTOGER"), 5);
  // Through the run chain too: refused as a failure, nothing deleted.
  const RunResult r = ProcessRunner().run(*p);
  EXPECT_EQ(r.status, RunResult::Status::Falhou);
  EXPECT_EQ(contar("KUXLCTOCTB"), 5);
}

TEST_F(GerarIntegracao, PeriodBackwardsRefused) {
  auto p = processo("4");
  p->Param("pDataFinal").SetAsDate(kInicio.addDays(-1));
  try {
    p->Executar();
    FAIL();
  } catch (const EnParam& e) {
    EXPECT_EQ(e.mensagem(), "A data final não pode anteceder a data inicial, verifique!");
  }
  EXPECT_EQ(Motor().criados, 0);
}

}  // namespace

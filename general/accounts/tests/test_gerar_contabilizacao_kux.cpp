#include "KuxDPGerarContabilizacao.h"
#include "fixture_contabil_kux.h"

#include <platform/dialogs.h>
#include <platform/registry.h>
#include <platform/reports.h>

using namespace platform;

namespace {

const QDate kInicio(2026, 3, 1), kFim(2026, 3, 31);

// Gives office 1 a company and an establishment, so a run passes the office check unless a test
// takes them away.
class GerarContabilizacao : public ContabilKux {
 protected:
  void SetUp() override {
    ContabilKux::SetUp();
    escritorio(1, 3, 1);
    auto r = std::make_unique<RecordingReports>();
    // The report service takes ownership of the recorder, so this plain pointer is good only until
    // TearDown installs nullptr.
    FRelatorios = r.get();
    ReportService::install(std::move(r));
  }
  void TearDown() override {
    ReportService::install(nullptr);
    ContabilKux::TearDown();
  }
  // An empty QVariant for company or establishment writes null, which is how the tests make an
  // office without one.
  void escritorio(int codigo, const QVariant& empresa, const QVariant& estab) {
    FConexao->ExecuteDirect(
        "update or insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB) values (?, ?, ?, ?)"
        " matching (CODIGOESCRIT)",
        {codigo, QStringLiteral("Escritório %1").arg(codigo), empresa, estab});
  }
  DMPtr<TnKuxDPGerarContabilizacao> processo(const QString& gerar, const QString& tipo = "1") {
    auto p = CriarDMNovoAs<TnKuxDPGerarContabilizacao>("TnKuxDPGerarContabilizacao");
    p->Param("pCodigoEscrit").SetAsInteger(1);
    p->Param("pDataInicial").SetAsDate(kInicio);
    p->Param("pDataFinal").SetAsDate(kFim);
    p->Param("pTipoCtb").SetAsString(tipo);
    p->Param("pGerar").SetAsString(gerar);
    p->Param("pArquivoDestino").SetAsString("ctb.txt");
    return p;
  }
  RecordingReports* FRelatorios = nullptr;
};

// Runs the same process twice over one unbalanced receipt, first accepting the check report and
// then declining it.
TEST_F(GerarContabilizacao, UnbalancedReceiptOffersTheCheckReport) {
  transacao(7, 1, kInicio, {"100,00"}, true);  // debit only
  transacao(8, 1, kInicio, {"50,00"});
  auto p = processo("2;3");
  {
    // The guard owns the dialogs; the plain pointer is kept only to script the answers. The inner
    // block ends this script before the second run installs its own.
    auto* roteiro = new ScriptedDialogs;
    DialogsGuard guarda{std::unique_ptr<Dialogs>(roteiro)};
    roteiro->expect("Recebimento - Existe divergência entre valores de débito e crédito, deseja verificar?", "Sim");
    EXPECT_EQ(ProcessRunner().run(*p).status, RunResult::Status::Abortado);
  }
  // Choosing to check aborts the run before any engine exists, so nothing can have been posted.
  EXPECT_EQ(Motor().criados, 0);
  ASSERT_EQ(FRelatorios->requests().size(), 1);
  const ReportRequest& r = FRelatorios->requests().first();
  EXPECT_EQ(r.name, "nKuxRRConferenciaLctoContabil");
  EXPECT_EQ(r.param("pSomenteDiferenca"), "1");
  EXPECT_EQ(r.param("pTipo"), "2;3");
  EXPECT_EQ(r.param("pDataInicial"), "01/03/2026");
  ASSERT_EQ(r.tables.first().rows.size(), 1);
  // Transaction 7 has 100,00 in debit and 0,00 in credit, hence a difference of 100,00.
  // Transaction 8 balances and is left out by pSomenteDiferenca.
  EXPECT_EQ(r.tables.first().rows.first(), (QStringList{"Recebimento", "7", "100,00", "0,00", "100,00"}));

  using M = kux::TMensagemContab;
  const auto info = TnTipoMensagem::ntMsgInformacao;
  // The last field tells whether a message goes under the latest top-level one. False, true, true,
  // false therefore gives "Recebimentos" with two children, followed by "Fim" as a second root.
  Motor().mensagens = {M{info, "Recebimentos", false}, M{info, "sem conta", true}, M{info, "sem histórico", true},
                       M{info, "Fim", false}};
  auto* roteiro = new ScriptedDialogs;
  DialogsGuard guarda{std::unique_ptr<Dialogs>(roteiro)};
  roteiro->expect("Recebimento - Existe divergência", "Não");
  EXPECT_EQ(ProcessRunner().run(*p).status, RunResult::Status::Concluido);
  EXPECT_EQ(Motor().fontes, (QList<QList<int>>{{2, 3}}));
  EXPECT_EQ(Motor().tipos, QList<int>{1});
  QStringList arvore;
  for (const auto& n : p->GetMsgTreeLista()->roots()) {
    arvore << n->text;
    for (const auto& c : n->children) arvore << "-" + c->text;
  }
  EXPECT_EQ(arvore, (QStringList{"Recebimentos", "-sem conta", "-sem histórico", "Fim"}));
}

TEST_F(GerarContabilizacao, SourceWithoutEntriesAsksNothing) {
  auto* roteiro = new ScriptedDialogs;
  DialogsGuard guarda{std::unique_ptr<Dialogs>(roteiro)};
  auto p = processo("1;4");
  EXPECT_EQ(ProcessRunner().run(*p).status, RunResult::Status::Concluido);
  // Both sources reach the engine in a single call, as one list, not in one call for each.
  EXPECT_EQ(Motor().fontes, (QList<QList<int>>{{1, 4}}));
}

TEST_F(GerarContabilizacao, OfficeAndPeriodChecked) {
  const struct {
    QVariant empresa, estab;
    int dias;
    const char* mensagem;
  } casos[] = {{QVariant(), 1, 0, "O escritório selecionado não possuí uma empresa vinculada"},
               {3, QVariant(), 0, "O escritório selecionado não possuí um estab vinculado"},
               {3, 1, -1, "A data final não pode anteceder a data inicial, verifique!"}};
  for (const auto& c : casos) {
    // Rewrites the same office for each case, so one case's missing company doesn't carry over to
    // the next.
    escritorio(1, c.empresa, c.estab);
    auto p = processo("2");
    // With 0 days the period is the single day 1 March, which is valid; with -1 it ends on 28
    // February, before it starts.
    p->Param("pDataFinal").SetAsDate(kInicio.addDays(c.dias));
    const RunResult r = ProcessRunner().run(*p);
    EXPECT_EQ(r.status, RunResult::Status::Recusado);
    EXPECT_EQ(r.mensagem, c.mensagem);
  }
  // Another product does without the office's company.
  Settings::current().setValue("produto", 2);
  escritorio(1, QVariant(), QVariant());
  auto p = processo("2");
  EXPECT_EQ(ProcessRunner().run(*p).status, RunResult::Status::Concluido);
  // The three refused runs created no engine, so the count stands at 1 after this fourth one.
  EXPECT_EQ(Motor().criados, 1);
}

TEST_F(GerarContabilizacao, KindDecidesTheFileAndTheFederalRegistration) {
  auto p = processo("2");
  TnpqParamItem& insc = p->Param("pGerarInscFederal");
  TnpqParamItem& arquivo = p->Param("pArquivoDestino");
  // Set to "1" first, so that the "0" read after the change of kind shows the value was reset and
  // not just left at its default.
  insc.SetAsString("1");
  p->Param("pTipoCtb").SetTextoControle("2");
  EXPECT_EQ(insc.GetAsString(), "0");
  EXPECT_FALSE(insc.enabled());
  EXPECT_FALSE(arquivo.enabled());
  EXPECT_FALSE(arquivo.required());
  p->Param("pTipoCtb").SetTextoControle("1");
  EXPECT_TRUE(insc.enabled());
  EXPECT_TRUE(arquivo.required());

  // The process is created after the setting changes, and its kind is then fixed at "1": disabled,
  // with the destination file required.
  Settings::current().setValue("produto", 2);
  auto exporta = processo("2");
  EXPECT_EQ(exporta->Param("pTipoCtb").GetAsString(), "1");
  EXPECT_FALSE(exporta->Param("pTipoCtb").enabled());
  EXPECT_TRUE(exporta->Param("pArquivoDestino").required());
}

}  // namespace

// The maintenance forms on the screen, offscreen, each over a small fixture:
// the search with its two grids, the deletion with marked and integration
// rows, the check report, the negotiation query, the adjustment and the
// documents register; a picture of each for a person to look at.
#include "../KuxDMKUXACERTODOC.h"
#include "../KuxDPAjustarHistoricos.h"
#include "../KuxDPConferenciaTransacoes.h"
#include "../KuxDPConsultaNegociacao.h"
#include "../KuxDPExcluirTransacao.h"
#include "../KuxDPPesquisaTransacaoTitulo.h"
#include "../../KuxDPAreaTrabalho.h"
#include "../../forms/KuxFPAreaTrabalho.h"
#include "../forms/KuxFPPesquisaTransacaoTitulo.h"
#include "fixture_manutencao.h"
#include "screenshot.h"

#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TnFrmPowerParamGrid.h>
#include <platform/registry.h>

#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTest>

using namespace platform;

namespace {

const QDate dia(2026, 11, 5);

class Telas : public Manutencao {
 protected:
  void SetUp() override {
    Manutencao::SetUp();
    FPago1 = transacao(2, "60.00", dia);
    FPago2 = transacao(2, "40.00", dia.addDays(30));
    FRecebido = transacao(1, "150.00", dia.addDays(2));
    FIntegrada = transacao(1, "35.00", dia.addDays(3));
    tipo(FIntegrada, 5);
    parcelaPaga(7, 1, 2, FPago1, "60.00", dia);
    parcelaPaga(7, 2, 2, FPago2, "40.00", dia.addDays(30));
  }
  template <class T>
  static void rodar(T& p, const QList<QPair<QString, QString>>& params) {
    for (const auto& [alias, valor] : params) p.Param(alias).SetAsString(valor);
    ASSERT_EQ(ProcessRunner().run(p).status, RunResult::Status::Concluido) << p.TextoMensagens().toStdString();
  }
  static std::unique_ptr<QDialog> mostrar(DataModule& dm, int largura = 1000, int altura = 600) {
    std::unique_ptr<QDialog> f(TnDesktopUi::CriarForm(dm));
    EXPECT_NE(f, nullptr);
    if (!f) return f;
    f->resize(largura, altura);
    f->show();
    QTest::qWait(20);
    return f;
  }
  int FPago1 = 0, FPago2 = 0, FRecebido = 0, FIntegrada = 0;
};

TEST_F(Telas, TheSearchShowsTitlesAboveAndTheirTransactionsBelow) {
  auto p = CriarDMNovoAs<TnKuxDPPesquisaTransacaoTitulo>("TnKuxDPPesquisaTransacaoTitulo");
  auto f = mostrar(*p);
  auto* form = dynamic_cast<TnKuxFPPesquisaTransacaoTitulo*>(f.get());
  ASSERT_NE(form, nullptr);
  rodar(*p, {{"pCodigoEscrit", "1"}, {"pTipoTitulo", "2"}});
  ASSERT_NE(form->nDBGridDet(), nullptr);
  p->nClientDataSet.last();
  QTest::qWait(20);
  EXPECT_EQ(form->nDBGridDet()->model()->rowCount(), 1);
  EXPECT_EQ(form->nDBGridDet()->model()->index(0, 0).data().toString(), QString::number(FPago2));
  EXPECT_TRUE(test::Fotografar(*f, "pesquisa_transacao_titulo", "manutencao"));
}

TEST_F(Telas, TheDeletionShowsMarkedRowsGreenAndIntegrationRowsGrey) {
  auto p = CriarDMNovoAs<TnKuxDPExcluirTransacao>("TnKuxDPExcluirTransacao");
  auto f = mostrar(*p);
  rodar(*p, {{"pCodigoEscrit", "1"}, {"pOperacao", "1;2;3"}});
  p->nClientDataSet.first();
  p->Selecionar();
  QTest::qWait(20);
  EXPECT_TRUE(p->GetTemAlteracao());
  EXPECT_TRUE(test::Fotografar(*f, "excluir_transacoes", "manutencao"));
}

TEST_F(Telas, TheCheckReportTheNegotiationsTheAdjustmentAndTheDocuments) {
  auto conferencia = CriarDMNovoAs<TnKuxDPConferenciaTransacoes>("TnKuxDPConferenciaTransacoes");
  auto f1 = mostrar(*conferencia);
  rodar(*conferencia, {{"pDataInicial", "01/11/2026"}, {"pDataFinal", "30/12/2026"}, {"pOrdenar", "1"}});
  QTest::qWait(20);
  // Each heading spans the row, showing its text once.
  auto* grade = dynamic_cast<TnFrmPowerParamGrid*>(f1.get());
  ASSERT_NE(grade, nullptr);
  QTableView* tabela = grade->nDBGrid();
  EXPECT_EQ(tabela->columnSpan(0, 0), tabela->model()->columnCount());
  EXPECT_TRUE(tabela->model()->index(0, 0).data().toString().startsWith("Transação: "));
  EXPECT_EQ(tabela->columnSpan(1, 0), 1);
  EXPECT_TRUE(test::Fotografar(*f1, "conferencia_transacoes", "manutencao"));

  auto negociacoes = CriarDMNovoAs<TnKuxDPConsultaNegociacao>("TnKuxDPConsultaNegociacao");
  auto f2 = mostrar(*negociacoes);
  rodar(*negociacoes, {{"pCodigoEscrit", "1"}, {"pDataInicial", "01/11/2026"}, {"pDataFinal", "30/11/2026"}});
  EXPECT_TRUE(test::Fotografar(*f2, "consulta_negociacoes", "manutencao"));

  auto ajuste = CriarDMNovoAs<TnKuxDPAjustarHistoricos>("TnKuxDPAjustarHistoricos");
  auto f3 = mostrar(*ajuste, 700, 450);
  EXPECT_TRUE(test::Fotografar(*f3, "ajustar_historicos", "manutencao"));

  auto docs = CriarDMNovoAs<TnKuxDMKUXACERTODOC>("TnKuxDMKUXACERTODOC");
  docs->VincularTransacao(1, FPago1);
  docs->nClientDataSet.append();
  docs->nClientDataSet["NOMEARQUIVOBLOB"].setValue("boleto_aluguel.pdf");
  docs->nClientDataSet["FOTOGRANDE"].setValue(QByteArray("%PDF-1.4"));
  docs->nClientDataSet["COMENTARIO"].setValue("Boleto de novembro");
  docs->nClientDataSet.post();
  EXPECT_EQ(docs->GravarPendencias(FPago1), QString());
  auto f4 = mostrar(*docs, 1000, 700);
  EXPECT_TRUE(test::Fotografar(*f4, "documentos_transacao", "manutencao"));
}

TEST_F(Telas, TheDeskOpensTheSearchAndTheDeletionAsItsPages) {
  Settings::current().setValue(QStringLiteral("produto"), 0);
  auto area = CriarDMNovoAs<TnKuxDPAreaTrabalho>("TnKuxDPAreaTrabalho");
  std::unique_ptr<QDialog> form(TnDesktopUi::CriarForm(*area));
  auto* mesa = dynamic_cast<TnKuxFPAreaTrabalho*>(form.get());
  ASSERT_NE(mesa, nullptr);
  form->resize(1100, 700);
  form->show();
  mesa->Botao("btnExManutencao")->click();
  mesa->Botao("BtnExExcluir")->click();
  ASSERT_EQ(mesa->pgAreaTrabalho()->count(), 2);
  EXPECT_EQ(mesa->pgAreaTrabalho()->tabText(0), "Manutenção de Transações");
  auto& pesquisa = CriarDMAs<TnKuxDPPesquisaTransacaoTitulo>("TnKuxDPPesquisaTransacaoTitulo", "DPAreaTrabalho");
  rodar(pesquisa, {{"pCodigoEscrit", "1"}, {"pTipoTitulo", "2"}});
  mesa->pgAreaTrabalho()->setCurrentIndex(0);
  QTest::qWait(20);
  EXPECT_NE(mesa->pgAreaTrabalho()->widget(0)->findChild<QTableView*>("nDBGridDet"), nullptr);
  EXPECT_TRUE(test::Fotografar(*form, "area_trabalho_manutencao", "manutencao"));
  form.reset();
  area.reset();
  DestruirDM("TnKuxDPPesquisaTransacaoTitulo", "DPAreaTrabalho");
  DestruirDM("TnKuxDPExcluirTransacao", "DPAreaTrabalho");
}

}  // namespace

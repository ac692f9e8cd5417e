// The three dialogs of the reconciliation page, run as the page runs them.
#include "../KuxDialogosConciliacao.h"
#include "fixture_conciliacao.h"

#include <platform/finance/texts.h>
#include <platform/process.h>
#include <platform/registry.h>

#include <gtest/gtest.h>

using namespace platform;
using kux::TKuxMensagens;

namespace {

class Dialogos : public ConciliacaoTeste {};

TEST_F(Dialogos, ParcialAteORestoDoCaixa) {
  auto dlg = CriarDMNovoAs<TnKuxDPConciliacaoBancariaParcial>("TnKuxDPConciliacaoBancariaParcial");
  dlg->Param("pValorCaixa").SetAsString("100,00");
  dlg->Param("pValorConciliado").SetAsString("40,00");
  dlg->Param("pValorConciliar").SetTextoControle("60,00");
  EXPECT_EQ(dlg->Param("pSaldo").GetAsDecimal(), Decimal());
  EXPECT_EQ(ProcessRunner().run(*dlg).status, RunResult::Status::Concluido);
  dlg->Param("pValorConciliar").SetTextoControle("60,01");
  EXPECT_EQ(dlg->Param("pSaldo").GetAsDecimal(), Decimal::fromString("-0.01"));
  const RunResult r = ProcessRunner().run(*dlg);
  EXPECT_EQ(r.status, RunResult::Status::Recusado);
  EXPECT_EQ(r.mensagem, QStringLiteral("Valor a ser conciliado não pode ser superior ao valor do caixa, verifique!"));
  dlg->Param("pValorConciliar").SetTextoControle("10,00");
  EXPECT_EQ(dlg->Param("pSaldo").GetAsDecimal(), Decimal::fromString("50.00"));
}

TEST_F(Dialogos, DetalheMostraALinhaInvertidaERecusaContaEHistorico) {
  auto linha = std::make_shared<kux::TnExtrato>();
  linha->DataExtrato = QDate(2026, 12, 3);
  linha->TipoMovCaixa = 1;
  linha->ValorExtrato = Decimal::fromString("89.90");
  linha->HistoricoExtrato = "TARIFA";
  linha->NumeroDocumento = "77";
  auto grupo = std::make_shared<kux::TnCaixaExtrato>();
  grupo->AddExtrato(linha);
  auto dlg = CriarDMNovoAs<TnKuxDPConciliacaoBancariaDetalhe>("TnKuxDPConciliacaoBancariaDetalhe");
  dlg->DeterminarExtrato(grupo);
  EXPECT_EQ(dlg->Param("pTipoMovExtrato").GetAsInteger(), -1);
  EXPECT_EQ(dlg->Param("pTipoMovCaixa").GetAsInteger(), 1);
  EXPECT_EQ(dlg->Param("pValorCaixa").GetAsDecimal(), Decimal::fromString("89.90"));
  dlg->Param("pCodigoEscrit").SetAsString("1");
  dlg->Param("pHistorico").SetAsString("2");
  struct Caso {
    const char* conta;
    int tipo;
    const char* historico;
    QString mensagem;
  } casos[] = {
      {"2", 1, "2", TKuxMensagens::ContaAnalitica()},
      {"999", 1, "2", TKuxMensagens::ContaNaoLocalizada()},
      {"13", -1, "2", TKuxMensagens::MovimentacaoInversaExtrato()},
      {"13", 1, "77", TKuxMensagens::HistoricoNaoLocalizado()},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.conta);
    dlg->Param("pCodigoConta").SetAsString(c.conta);
    dlg->Param("pTipoMovCaixa").SetAsInteger(c.tipo);
    dlg->Param("pHistorico").SetAsString(c.historico);
    const RunResult r = ProcessRunner().run(*dlg);
    EXPECT_EQ(r.status, RunResult::Status::Recusado);
    EXPECT_EQ(r.mensagem, c.mensagem);
  }
  EXPECT_TRUE(grupo->Caixas.empty());
  // An account typed by its name stands for its code.
  dlg->Param("pCodigoConta").SetAsString("Aluguel");
  dlg->Param("pTipoMovCaixa").SetAsInteger(1);
  dlg->Param("pHistorico").SetAsString("2");
  ASSERT_EQ(ProcessRunner().run(*dlg).status, RunResult::Status::Concluido) << dlg->TextoMensagens().toStdString();
  ASSERT_EQ(grupo->Caixas.size(), 1u);
  const kux::TnCaixa& c = *grupo->Caixas.front();
  EXPECT_EQ(c.CodigoConta, 13);
  EXPECT_EQ(c.CodigoCaixa, 0);
  EXPECT_EQ(c.ValorConciliar, Decimal::fromString("89.90"));
  EXPECT_EQ(c.Historico, QStringLiteral("TARIFA BANCÁRIA"));
  EXPECT_EQ(c.Complemento, QStringLiteral("TARIFA"));
}

TEST_F(Dialogos, AgrupamentoMostraOGrupoSomenteLeitura) {
  auto grupo = std::make_shared<kux::TnCaixaExtrato>();
  for (const char* v : {"40.00", "60.00"}) {
    auto c = std::make_shared<kux::TnCaixa>();
    c->CodigoCaixa = 5;
    c->ValorCaixa = Decimal::fromString(v);
    grupo->AddCaixa(c);
  }
  auto e = std::make_shared<kux::TnExtrato>();
  e->ValorExtrato = Decimal::fromString("100.00");
  grupo->AddExtrato(e);
  auto dlg = CriarDMNovoAs<TnKuxDPConciliacaoBancariaAgrupamento>("TnKuxDPConciliacaoBancariaAgrupamento");
  dlg->DeterminarExtrato(grupo);
  EXPECT_EQ(dlg->CdsCaixa.recordCount(), 2);
  EXPECT_EQ(dlg->CdsExtrato.recordCount(), 1);
  try {
    dlg->CdsCaixa.remove();
  } catch (const EAbort&) {
  }
  EXPECT_EQ(dlg->CdsCaixa.recordCount(), 2);
}

}  // namespace

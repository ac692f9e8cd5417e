// Bank descriptions from a statement: each unregistered description once,
// exact comparison, selection, refusals, and a save that writes all or nothing.
#include "../KuxDPBuscarDadosCadastraisExtrato.h"
#include "fixture_conciliacao.h"

#include <platform/error.h>
#include <platform/finance/texts.h>
#include <platform/process.h>
#include <platform/registry.h>

#include <gtest/gtest.h>

using namespace platform;

namespace {

class Descricoes : public ConciliacaoTeste {
 protected:
  void SetUp() override {
    ConciliacaoTeste::SetUp();
    using namespace extratos;
    FCinco = gravar(
        "cinco.ofx",
        ofxSgml(trnSgml("20261201", "-5.00", "TARIFA", "1") + trnSgml("20261202", "-6.00", "TARIFA", "2") +
                trnSgml("20261203", "10.00", "DEPOSITO", "3") + trnSgml("20261204", "11.00", "Pix Recebido", "4") +
                trnSgml("20261205", "12.00", "PIX RECEBIDO", "5")));
    FMotor = std::make_unique<kux::TnConciliacaoBancaria>(*FConexao);
    FProcesso = CriarDMNovoAs<TnKuxDPBuscarDadosCadastraisExtrato>("TnKuxDPBuscarDadosCadastraisExtrato");
    FProcesso->SetMotor(*FMotor);
    FProcesso->Param("pTipoArquivo").SetAsString("2");
    FProcesso->Param("pCaminhoArq").SetAsString(FCinco);
  }
  QStringList lista() {
    QStringList l;
    Dataset& ds = FProcesso->nClientDataSet;
    for (ds.first(); !ds.eof(); ds.next()) l << ds["Descricao"].asString() + u'|' + ds["Selecionar"].asString();
    return l;
  }
  QString FCinco;
  std::unique_ptr<kux::TnConciliacaoBancaria> FMotor;
  DMPtr<TnKuxDPBuscarDadosCadastraisExtrato> FProcesso;
};

TEST_F(Descricoes, ListaCadaDescricaoNovaUmaVezESalvaComOsProximosCodigos) {
  ASSERT_EQ(ProcessRunner().run(*FProcesso).status, RunResult::Status::Concluido)
      << FProcesso->TextoMensagens().toStdString();
  EXPECT_EQ(lista(), QStringList({"TARIFA|1", "Pix Recebido|1", "PIX RECEBIDO|1"}));
  EXPECT_TRUE(FProcesso->PodeSalvar());
  FProcesso->InverterSelecao();
  EXPECT_FALSE(FProcesso->PodeSalvar());
  Dataset& ds = FProcesso->nClientDataSet;
  ds.first();
  FProcesso->Alternar();
  EXPECT_EQ(FProcesso->Selecionados(), 1);
  EXPECT_EQ(recusa([&] { ds.append(); }), QStringLiteral("Não é permitido inserir um registro neste módulo!"));
  if (ds.state() != DataSetState::Browse) ds.cancel();
  ds.last();
  ds.edit();
  ds["Descricao"].setValue("DEPOSITO");
  EXPECT_EQ(recusa([&] { ds.post(); }), kux::TKuxMensagens::DescricaoBancariaJaExiste());
  ds.cancel();
  FProcesso->Salvar();
  EXPECT_TRUE(FProcesso->TextoMensagens().contains("Descrições bancárias salvas com sucesso!"));
  EXPECT_EQ(linhas("select CODIGOEXTRATO, DESCREXTRATO from KUXCBEXTRATO order by 1"),
            QStringList({"1|DEPOSITO", "2|tarifa", "3|TARIFA"}));
  EXPECT_EQ(lista(), QStringList({"Pix Recebido|0", "PIX RECEBIDO|0"}));
  FProcesso->InverterSelecao();
  FProcesso->Salvar();
  EXPECT_EQ(linhas("select CODIGOEXTRATO, DESCREXTRATO from KUXCBEXTRATO where CODIGOEXTRATO > 3 order by 1"),
            QStringList({"4|Pix Recebido", "5|PIX RECEBIDO"}));
  EXPECT_TRUE(lista().isEmpty());
  // Everything registered: an empty list, nothing to save.
  ASSERT_EQ(ProcessRunner().run(*FProcesso).status, RunResult::Status::Concluido);
  EXPECT_TRUE(lista().isEmpty());
  EXPECT_FALSE(FProcesso->PodeSalvar());
}

TEST_F(Descricoes, InsercaoQueFalhaNaoGravaNadaEANomeia) {
  FConexao->ExecuteDefinition("CREATE EXCEPTION KUX_TESTE_DESCR 'falha provocada'");
  FConexao->ExecuteDefinition(
      "CREATE TRIGGER KUX_TESTE_DESCR FOR KUXCBEXTRATO BEFORE INSERT AS BEGIN"
      " IF (NEW.DESCREXTRATO = 'PIX RECEBIDO') THEN EXCEPTION KUX_TESTE_DESCR; END");
  ASSERT_EQ(ProcessRunner().run(*FProcesso).status, RunResult::Status::Concluido);
  FProcesso->Salvar();
  EXPECT_TRUE(FProcesso->TextoMensagens().contains("\"PIX RECEBIDO\" não foi gravada"))
      << FProcesso->TextoMensagens().toStdString();
  EXPECT_EQ(linhas("select count(*) from KUXCBEXTRATO"), QStringList{"2"});
  EXPECT_EQ(lista().size(), 3);
  FConexao->ExecuteDefinition("DROP TRIGGER KUX_TESTE_DESCR");
  FConexao->ExecuteDefinition("DROP EXCEPTION KUX_TESTE_DESCR");
}

TEST_F(Descricoes, ExtratoSemLinhasEArquivoRuimParam) {
  FProcesso->Param("pCaminhoArq").SetAsString(gravar("vazio.ofx", extratos::ofxSgml({})));
  RunResult r = ProcessRunner().run(*FProcesso);
  EXPECT_NE(r.status, RunResult::Status::Concluido);
  FProcesso->Param("pCaminhoArq")
      .SetAsString(gravar("ruim.ofx", extratos::ofxSgml(extratos::trnSgml("20260231", "1.00", "X", "1"))));
  r = ProcessRunner().run(*FProcesso);
  EXPECT_NE(r.status, RunResult::Status::Concluido);
  EXPECT_TRUE(lista().isEmpty());
}

}  // namespace

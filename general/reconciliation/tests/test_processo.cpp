// The reconciliation page without pixels: the load with its automatic links,
// the parameter checks, manual links with partial amounts and new entries,
// unlinking back to the state as loaded, and the save with its messages.
#include "disco_cheio.h"
#include "../KuxDPConciliacaoBancaria.h"
#include "fixture_conciliacao.h"

#include <platform/arquivo_seguro.h>
#include <platform/demo.h>
#include <platform/dialogs.h>
#include <platform/files.h>
#include <platform/error.h>
#include <platform/process.h>
#include <platform/registry.h>

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace platform;
using platform::Decimal;

namespace {

class Processo : public ConciliacaoTeste {
 protected:
  void SetUp() override {
    ConciliacaoTeste::SetUp();
    FProcesso = CriarDMNovoAs<TnKuxDPConciliacaoBancaria>("TnKuxDPConciliacaoBancaria");
    FMotorDono = std::make_unique<kux::TnConciliacaoBancaria>(*FConexao);
    FMotorPtr = FMotorDono.get();
    FProcesso->SetMotor(*FMotorPtr);
    FProcesso->OnEstadoAlterado = [] {};
  }
  RunResult rodar(const QString& arquivo, const QString& inicio = {}, const QString& fim = {}) {
    FProcesso->Param("pDataInicial").SetAsString(inicio);
    FProcesso->Param("pDataFinal").SetAsString(fim);
    FProcesso->Param("pCodigoEscrit").SetAsString("1");
    FProcesso->Param("pCodigoPessoaFin").SetAsString("7");
    FProcesso->Param("pContaBco").SetAsString("1");
    FProcesso->Param("pTipoArquivo").SetAsString("2");
    FProcesso->Param("pCaminhoArq").SetAsString(arquivo);
    return ProcessRunner().run(*FProcesso);
  }
  static QStringList colunas(Dataset& ds, const QStringList& campos) {
    QStringList l;
    for (ds.first(); !ds.eof(); ds.next()) {
      QStringList v;
      for (const QString& c : campos) v << ds[c].asString();
      l << v.join(u'|');
    }
    return l;
  }
  QStringList caixa() { return colunas(FProcesso->CdsCaixa, {"CodigoCaixa", "ValorConciliado", "ValorConciliar"}); }
  QStringList extrato() { return colunas(FProcesso->CdsExtrato, {"HistoricoExtrato", "Selecionado"}); }
  QStringList ligacoes() {
    return colunas(FProcesso->CdsCaixaExtrato(),
                   {"CodigoCaixa", "DescricaoCaixa", "ValorCaixa", "DescricaoExtrato", "CodigoConta", "CodigoEscrit"});
  }
  void irCaixa(int codigo) {
    Dataset& ds = FProcesso->CdsCaixa;
    ASSERT_TRUE(ds.Locate("CodigoCaixa", {codigo}, 0)) << codigo;
  }
  void irExtrato(const QString& hist) {
    Dataset& ds = FProcesso->CdsExtrato;
    ASSERT_TRUE(ds.Locate("HistoricoExtrato", {hist}, 0)) << hist.toStdString();
  }
  // A statement of partial amounts against entry 5 (100,00).
  QString parcial() {
    using namespace extratos;
    return gravar(
        "parcial.ofx",
        ofxSgml(trnSgml("20261220", "-40.00", "PARTE A", "P1") + trnSgml("20261221", "-60.00", "PARTE B", "P2") +
                trnSgml("20261222", "-100.00", "SAQUE", "P3") + trnSgml("20261223", "-7.00", "IOF", "P4") +
                trnSgml("20261224", "12.00", "ESTORNO", "P5")));
  }

  std::unique_ptr<kux::TnConciliacaoBancaria> FMotorDono;
  kux::TnConciliacaoBancaria* FMotorPtr = nullptr;
  DMPtr<TnKuxDPConciliacaoBancaria> FProcesso;
};

TEST_F(Processo, CargaMostraLigacoesAutomaticasSoComoLinhasDeLigacao) {
  ASSERT_EQ(rodar(FArquivo).status, RunResult::Status::Concluido) << FProcesso->TextoMensagens().toStdString();
  EXPECT_EQ(ligacoes(),
            QStringList({"1|DEPÓSITO Depósito do cliente|1500,00|DEPOSITO EM DINHEIRO||",
                         "|TARIFA BANCÁRIA Tarifa TARIFA BANCARIA doc 77|89,90|TARIFA BANCARIA|13|1",
                         "2|PAGAMENTO Cheque 451|250,00|CHEQUE COMPENSADO||", "6|DEPÓSITO Pela data|100,00|DOC||"}));
  EXPECT_EQ(caixa(), QStringList({"3||", "4||", "5||"}));
  EXPECT_EQ(extrato(), QStringList({"PAGTO|0", "TED|0"}));
  EXPECT_TRUE(FProcesso->GetTemAlteracao());
}

TEST_F(Processo, ParametrosContaEDatas) {
  RunResult r = rodar(FArquivo, "10/12/2026", "01/12/2026");
  EXPECT_EQ(r.status, RunResult::Status::Recusado);
  EXPECT_EQ(r.mensagem, QStringLiteral("Data inicial não pode ser maior que a data final. Verifique!"));
  EXPECT_EQ(rodar(FArquivo, "10/12/2026").status, RunResult::Status::Concluido);
  EXPECT_EQ(FProcesso->CdsCaixaExtrato().recordCount(), 2);  // the entry of the 11th and the new fee
  // Of two chart accounts of the bank account, the lowest.
  FConexao->ExecuteDirect("update KUXCONTA set CODIGOPESSOACONTA = 7, CODIGOCONTABANC = 1 where CODIGOCONTA = 5");
  FProcesso->actCancelarExecute();
  EXPECT_EQ(rodar(FArquivo).status, RunResult::Status::Concluido);
  EXPECT_EQ(FProcesso->CodigoConta(), 4);
  FProcesso->Param("pContaBco").SetAsString("2");
  r = ProcessRunner().run(*FProcesso);
  EXPECT_EQ(r.status, RunResult::Status::Recusado);
  EXPECT_EQ(r.mensagem, kux::TKuxMensagens::ContaPlanoNaoPossuiContaBancaria());
}

TEST_F(Processo, MensagensDeConfiguracaoParamOCarregamento) {
  FConexao->ExecuteDirect("update KUXCBCOMPLEMENTO set CODIGOCONTACPART = 1 where CODIGOCOMPLEMENTO = 2");
  rodar(FArquivo);
  EXPECT_TRUE(FProcesso->TemMsgErro());
  EXPECT_TRUE(FProcesso->CdsCaixa.isEmpty());
  EXPECT_TRUE(FProcesso->CdsExtrato.isEmpty());
  EXPECT_TRUE(FProcesso->CdsCaixaExtrato().isEmpty());
}

TEST_F(Processo, LigarParcialDesligarEVoltarAoCarregado) {
  ASSERT_EQ(rodar(parcial()).status, RunResult::Status::Concluido);
  const QStringList caixaCarregado = caixa(), extratoCarregado = extrato();
  // 40,00 of entry 5 through the partial dialog, then the 60,00 left.
  irCaixa(5);
  FProcesso->DefinirValorConciliar(Decimal::fromString("40.00"));
  irExtrato("PARTE A");
  FProcesso->SelecionarExtrato();
  ASSERT_TRUE(FProcesso->Ligar());
  EXPECT_TRUE(caixa().contains("5|40,00|")) << caixa().join(' ').toStdString();
  irCaixa(5);
  EXPECT_EQ(FProcesso->ValorConciliarProposto(), Decimal::fromString("60.00"));
  FProcesso->SelecionarCaixa();
  irExtrato("PARTE B");
  FProcesso->SelecionarExtrato();
  ASSERT_TRUE(FProcesso->Ligar());
  EXPECT_FALSE(FProcesso->CdsCaixa.Locate("CodigoCaixa", {5}, 0));
  ASSERT_EQ(FMotorPtr->CaixasExtratos.size(), 2u);
  const auto& primeiro = FMotorPtr->CaixasExtratos.at(0)->Caixas.front();
  const auto& segundo = FMotorPtr->CaixasExtratos.at(1)->Caixas.front();
  EXPECT_NE(primeiro.get(), segundo.get());
  EXPECT_EQ(primeiro->HashCode, segundo->HashCode);
  // Unlinking the 60,00 brings the entry back with 40,00 reconciled.
  FProcesso->CdsCaixaExtrato().last();
  FProcesso->RemoverLigacao();
  EXPECT_TRUE(caixa().contains("5|40,00|")) << caixa().join(' ').toStdString();
  EXPECT_TRUE(extrato().contains("PARTE B|0"));
  // Unlinking everything leaves the lists and the engine items as loaded.
  FProcesso->actCancelarExecute();
  EXPECT_EQ(caixa(), caixaCarregado);
  EXPECT_EQ(extrato(), extratoCarregado);
  EXPECT_FALSE(FProcesso->GetTemAlteracao());
  for (const auto& c : FMotorPtr->Caixas) {
    EXPECT_TRUE(c->ValorConciliar.isZero());
    EXPECT_EQ(c->ValorConciliado, c->ValorConciliadoGravado);
  }
  for (const auto& e : FMotorPtr->Extratos) EXPECT_EQ(e->Conciliado, 0);
}

TEST_F(Processo, SelecoesRecusadasEValoresArredondados) {
  ASSERT_EQ(rodar(parcial()).status, RunResult::Status::Concluido);
  irCaixa(3);  // kind -1
  FProcesso->SelecionarCaixa();
  irCaixa(1);  // kind 1: another kind on the same side
  EXPECT_EQ(recusa([&] { FProcesso->SelecionarCaixa(); }), kux::TKuxMensagens::AgruparItensMesmoTipoOperacao());
  irExtrato("ESTORNO");  // kind -1, as the selected cash entry
  EXPECT_EQ(recusa([&] { FProcesso->SelecionarExtrato(); }), kux::TKuxMensagens::AgruparItensInversaTipoOperacao());
  EXPECT_EQ(caixa(), QStringList({"1||", "2||", "3||100,00", "4||", "5||", "6||"}));
  EXPECT_EQ(FProcesso->TotalExtrato(), Decimal());
  // 100,006 against the 100,00 line is refused, 100,004 links.
  irCaixa(3);
  FProcesso->DefinirValorConciliar(Decimal::fromString("100.006"));
  irExtrato("SAQUE");
  FProcesso->SelecionarExtrato();
  EXPECT_FALSE(FProcesso->Ligar());
  EXPECT_TRUE(FProcesso->TextoMensagens().contains(kux::TKuxMensagens::ValorCaixaDiferenteValorExtrato()));
  EXPECT_TRUE(FMotorPtr->CaixasExtratos.empty());
  irCaixa(3);
  FProcesso->DefinirValorConciliar(Decimal::fromString("100.004"));
  EXPECT_TRUE(FProcesso->Ligar());
  EXPECT_EQ(FMotorPtr->CaixasExtratos.size(), 1u);
}

TEST_F(Processo, LinhaSemCaixaGanhaUmLancamentoNovo) {
  ASSERT_EQ(rodar(parcial()).status, RunResult::Status::Concluido);
  irExtrato("IOF");
  FProcesso->SelecionarExtrato();
  EXPECT_TRUE(FProcesso->PodeAdicionar());
  kux::GrupoPtr g = FProcesso->PrepararLinhaSemCaixa();
  ASSERT_TRUE(g);
  // What the detail dialog writes into the group.
  auto novo = std::make_shared<kux::TnCaixa>();
  novo->CodigoEscrit = 1;
  novo->TipoMovCaixa = 1;
  novo->CodigoConta = 13;
  novo->DescrConta = "Aluguel";
  novo->ValorCaixa = Decimal::fromString("7.00");
  novo->Origem = 2;
  novo->Conciliado = 1;
  g->AddCaixa(novo);
  ASSERT_TRUE(FProcesso->ConcluirLinhaSemCaixa(g));
  EXPECT_EQ(ligacoes(), QStringList({"||7,00|IOF|13|1"}));
  EXPECT_FALSE(extrato().join(' ').contains("IOF"));
  irExtrato("SAQUE");
  FProcesso->SelecionarExtrato();
  irExtrato("PARTE A");
  FProcesso->SelecionarExtrato();
  EXPECT_EQ(recusa([&] { FProcesso->PrepararLinhaSemCaixa(); }), kux::TKuxMensagens::ExtratoApenasUmLcto());
  // Unlinking drops the entry to create and returns the line unselected.
  FProcesso->CdsCaixaExtrato().first();
  FProcesso->RemoverLigacao();
  EXPECT_TRUE(extrato().contains("IOF|0"));
  EXPECT_EQ(caixa(), QStringList({"1||", "2||", "3||", "4||", "5||", "6||"}));
  EXPECT_EQ(recusa([&] { FProcesso->CdsCaixa.remove(); }), QStringLiteral("Não é possível remover um item de caixa!"));
  EXPECT_EQ(recusa([&] { FProcesso->CdsExtrato.remove(); }),
            QStringLiteral("Não é possível remover um item de extrato!"));
  EXPECT_EQ(caixa().size(), 6);
}

TEST_F(Processo, EscritorioParaVariasLigacoes) {
  ASSERT_EQ(rodar(FArquivo).status, RunResult::Status::Concluido);
  Dataset& ds = FProcesso->CdsCaixaExtrato();
  QList<int> hashes;
  for (ds.first(); !ds.eof(); ds.next())
    if (ds.recNo() <= 2) hashes << static_cast<int>(ds["HashCode"].asInteger());
  FProcesso->DefinirEscritorio(hashes, 2);
  for (int h : hashes) {
    ASSERT_TRUE(ds.Locate("HashCode", {h}, 0));
    EXPECT_EQ(ds["CodigoEscrit"].asInteger(), 2);
    EXPECT_EQ(FMotorPtr->GetCaixaExtrato(h)->Caixas.front()->CodigoEscrit, 2);
  }
}

TEST_F(Processo, GravaComMensagensEFalhaMantemAsLigacoes) {
  ASSERT_EQ(rodar(FArquivo).status, RunResult::Status::Concluido);
  kux::TnConciliacaoBancaria::GanchoTeste() = [](int grupo) {
    if (grupo == 1) throw Error(QStringLiteral("falha provocada"));
  };
  FProcesso->actGravarExecute();
  kux::TnConciliacaoBancaria::GanchoTeste() = nullptr;
  EXPECT_TRUE(FProcesso->TemMsgErro());
  EXPECT_EQ(FProcesso->CdsCaixaExtrato().recordCount(), 4);
  EXPECT_TRUE(FProcesso->GetTemAlteracao());
  EXPECT_EQ(linhas("select count(*) from KUXEXTRATO"), QStringList{"0"});
  FProcesso->LimparMsgLista();
  FProcesso->actGravarExecute();
  const QString msgs = FProcesso->TextoMensagens();
  EXPECT_TRUE(msgs.contains("Conciliação realizada com sucesso!")) << msgs.toStdString();
  const QString acerto = linhas("select max(CODIGOACERTO) from KUXACERTO").value(0);
  EXPECT_TRUE(
      msgs.contains(QStringLiteral("Transação Nº %1 foi gerada com sucesso a partir da conciliação!").arg(acerto)))
      << msgs.toStdString();
  EXPECT_TRUE(FProcesso->CdsCaixaExtrato().isEmpty());
  EXPECT_FALSE(FProcesso->GetTemAlteracao());
  EXPECT_TRUE(divergencias().isEmpty());
  // The same file again offers no saved line or entry.
  ASSERT_EQ(rodar(FArquivo).status, RunResult::Status::Concluido);
  EXPECT_TRUE(FProcesso->CdsCaixaExtrato().isEmpty());
  EXPECT_EQ(extrato(), QStringList({"PAGTO|0", "TED|0"}));
  EXPECT_EQ(caixa(), QStringList({"3||", "4||", "5||"}));
}

TEST_F(Processo, ExecutarComLigacoesPendentesPergunta) {
  ASSERT_EQ(rodar(FArquivo).status, RunResult::Status::Concluido);
  auto* roteiro = new ScriptedDialogs;
  DialogsGuard guarda{std::unique_ptr<Dialogs>(roteiro)};
  roteiro->expect("Existem alterações pendentes. Deseja gravar as mesmas?", "Não");
  ASSERT_EQ(ProcessRunner().run(*FProcesso).status, RunResult::Status::Concluido);
  EXPECT_TRUE(roteiro->done());
  EXPECT_EQ(FProcesso->CdsCaixaExtrato().recordCount(), 4);
  EXPECT_EQ(linhas("select count(*) from KUXEXTRATO"), QStringList{"0"});
}

// The demo's statement through the safe writer: a write or a close that
// fails fails the step naming the file and keeps the earlier file whole.
TEST_F(ConciliacaoTeste, DemoStatementThatCannotBeWrittenFailsItsStepAndKeepsTheEarlierFile) {
  const QString passo = QStringLiteral("Regras de conciliação bancária e extrato de dezembro");
  for (const QString& n : DemoRegistry::nomes())
    if (n != passo) DemoRegistry::remove(n);
  ASSERT_EQ(DemoRegistry::nomes(), QStringList{passo});
  const QString arquivo = QDir(Nutil::PegarDirTemp()).filePath("conciliacao-demo/extrato-dezembro.ofx");
  ASSERT_TRUE(QDir().mkpath(QFileInfo(arquivo).path()));
  const auto ler = [&arquivo] {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  {
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("anterior");
  }
  ASSERT_NO_FATAL_FAILURE(platform::test::ConfereDiscoCheio(
      arquivo, [&] { DemoRegistry::executar(); },
      [&] {
        EXPECT_EQ(ler(), "anterior");
        EXPECT_EQ(QDir(QFileInfo(arquivo).path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
      }));
  DemoRegistry::executar();
  EXPECT_TRUE(ler().startsWith("OFXHEADER:100\n"));
  EXPECT_TRUE(ler().endsWith("</OFX>\n"));
}

}  // namespace

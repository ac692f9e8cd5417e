// The search by title: each instalment and each movement shows only its own
// transactions; the choice opens on the work area; nothing found opens nothing.
#include "../../KuxDPAreaTrabalho.h"
#include "../KuxDPPesquisaTransacaoTitulo.h"
#include "fixture_manutencao.h"

#include <platform/registry.h>

using namespace platform;

namespace {

const QDate dia(2026, 11, 5);

class Pesquisa : public Manutencao {
 protected:
  void SetUp() override {
    Manutencao::SetUp();
    FProcesso = CriarDMNovoAs<TnKuxDPPesquisaTransacaoTitulo>(QStringLiteral("TnKuxDPPesquisaTransacaoTitulo"));
    FPrimeira = transacao(2, "60.00", dia);
    FSegunda = transacao(2, "40.00", dia.addDays(30));
    FMov1 = transacao(3, "10.00", dia);
    FMov2 = transacao(3, "20.00", dia.addDays(1));
    parcelaPaga(7, 1, 2, FPrimeira, "60.00", dia);
    parcelaPaga(7, 2, 2, FSegunda, "40.00", dia.addDays(30));
  }
  void TearDown() override {
    FProcesso.reset();
    Manutencao::TearDown();
  }
  RunResult pesquisar(const QList<QPair<QString, QString>>& filtros) {
    TnpqPowerParam& p = FProcesso->npqPowerParam;
    for (const char* a : {"pTipoTitulo", "pCodigoTransacao", "pCodigoPagarCab", "pCodigoPagar", "pCodigoConta"})
      p.Param(a).Clear();
    p.Param("pCodigoEscrit").SetAsInteger(1);
    for (const auto& [alias, valor] : filtros) p.Param(alias).SetAsString(valor);
    return ProcessRunner().run(*FProcesso);
  }
  // Upper rows, each with the transactions the lower grid shows under it.
  QStringList grades() {
    QStringList s;
    Dataset& m = FProcesso->nClientDataSet;
    for (m.first(); !m.eof(); m.next()) {
      QStringList acertos;
      Dataset& d = FProcesso->nCdsDetail;
      for (d.first(); !d.eof(); d.next()) acertos << d["CodigoAcerto"].asString();
      s << QStringLiteral("%1|%2|%3|%4: %5")
               .arg(m["Tipo"].asString(), m["Documento"].asString(), m["Parcela"].asString(), m["Situacao"].asString(),
                    acertos.join(u','));
    }
    return s;
  }
  TnKuxDPAreaTrabalho& area() {
    return dynamic_cast<TnKuxDPAreaTrabalho&>(CriarDM(QStringLiteral("TnKuxDPAreaTrabalho")));
  }
  DMPtr<TnKuxDPPesquisaTransacaoTitulo> FProcesso;
  int FPrimeira = 0, FSegunda = 0, FMov1 = 0, FMov2 = 0;
};

TEST_F(Pesquisa, EachInstalmentAndEachMovementShowsOnlyItsOwnTransactions) {
  ASSERT_EQ(pesquisar({{"pCodigoPagarCab", "7"}}).status, RunResult::Status::Concluido);
  EXPECT_EQ(grades(), QStringList({QStringLiteral("2|7|1/2|Quitado: %1").arg(FPrimeira),
                                   QStringLiteral("2|7|2/2|Quitado: %1").arg(FSegunda),
                                   QStringLiteral("3|||: %1").arg(FMov1), QStringLiteral("3|||: %1").arg(FMov2)}));
  ASSERT_EQ(pesquisar({{"pTipoTitulo", "2"}, {"pCodigoPagarCab", "7"}, {"pCodigoPagar", "2"}}).status,
            RunResult::Status::Concluido);
  EXPECT_EQ(grades(), QStringList({QStringLiteral("2|7|2/2|Quitado: %1").arg(FSegunda)}));
  ASSERT_EQ(pesquisar({{"pTipoTitulo", "3"}, {"pCodigoConta", "5"}}).status, RunResult::Status::Concluido);
  EXPECT_EQ(grades().size(), 2);
}

TEST_F(Pesquisa, SelecionarOpensTheChosenTransactionOnTheWorkArea) {
  ASSERT_EQ(pesquisar({{"pTipoTitulo", "2"}}).status, RunResult::Status::Concluido);
  FProcesso->nClientDataSet.last();  // the second instalment
  FProcesso->SelecionarTransacao();
  EXPECT_EQ(FProcesso->Param("pFinalidadeAcerto").GetAsInteger(), 2);
  auto& pagina = CriarDMAs<TnDMPowerParam>(QStringLiteral("TnKuxDPTransacao"), QStringLiteral("DPAreaTrabalho"));
  EXPECT_EQ(pagina.Param("pCodigoAcerto").GetAsInteger(), FSegunda);
  EXPECT_EQ(pagina.Param("pTipoOper").GetAsInteger(), 2);
  EXPECT_EQ(pagina.Param("pDataOper").GetAsDate(), dia.addDays(30));

  // A given number opens at once.
  ASSERT_EQ(pesquisar({{"pCodigoTransacao", QString::number(FMov1)}}).status, RunResult::Status::Concluido);
  EXPECT_EQ(pagina.Param("pCodigoAcerto").GetAsInteger(), FMov1);
  EXPECT_EQ(pagina.Param("pTipoOper").GetAsInteger(), 3);
}

TEST_F(Pesquisa, NothingFoundOpensNothing) {
  auto& pagina = CriarDMAs<TnDMPowerParam>(QStringLiteral("TnKuxDPTransacao"), QStringLiteral("DPAreaTrabalho"));
  pagina.Param("pCodigoAcerto").Clear();
  ASSERT_EQ(pesquisar({{"pCodigoTransacao", "999"}}).status, RunResult::Status::Concluido);
  EXPECT_TRUE(FProcesso->GetMsgLista().toText().contains("A transação Nº 999 não foi encontrada"));
  EXPECT_TRUE(pagina.Param("pCodigoAcerto").isEmpty());

  ASSERT_EQ(pesquisar({{"pTipoTitulo", "2"}, {"pCodigoPagarCab", "99"}}).status, RunResult::Status::Concluido);
  EXPECT_TRUE(FProcesso->nClientDataSet.isEmpty());
  auto* dlg = new ScriptedDialogs;
  dlg->expectMessage("Nenhuma transação foi encontrada");
  DialogsGuard guarda{std::unique_ptr<Dialogs>(dlg)};
  FProcesso->SelecionarTransacao();
  EXPECT_TRUE(pagina.Param("pCodigoAcerto").isEmpty());
}

}  // namespace

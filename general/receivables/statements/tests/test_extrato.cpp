// The statements: rows and running balance over a loader of the test's own
// (both sides as rows of one test), the real loaders over the tables, the
// date check, printing, and opening what a row belongs to.
#include "../KuxDPConsultaExtrato.h"
#include "test_database.h"

#include <platform/dialogs.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/reports.h>

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;
using kux::TnItemExtrato;

namespace {

std::vector<TnItemExtrato> gItens;

class ExtratoFixo : public kux::TnExtrato {
 public:
  void CarregarItens() override { CdsExtrato = gItens; }
};

TnItemExtrato item(int pessoa, const char* data, const char* historico, const char* valor, const char* cd,
                   int acerto = 0, int cab = 0) {
  TnItemExtrato i;
  i.CodigoEscrit = 1;
  i.CodigoPessoa = pessoa;
  i.NomePessoa = QStringLiteral("Pessoa %1").arg(pessoa);
  i.Data = QDate::fromString(QString::fromLatin1(data), "dd/MM/yyyy");
  i.Historico = QString::fromUtf8(historico);
  i.Valor = Decimal::fromString(QString::fromLatin1(valor));
  i.CredDeb = QString::fromLatin1(cd);
  i.CodigoAcerto = acerto;
  i.CodigoCabecalho = cab;
  return i;
}

// "histórico|débito|crédito|saldo" per row.
QStringList linhas(TnKuxDPConsultaExtrato& dp) {
  QStringList l;
  Dataset& ds = dp.nClientDataSet;
  for (ds.first(); !ds.eof(); ds.next())
    l << QStringList{ds["HISTORICO"].asString(), ds["DEBITO"].asString(), ds["CREDITO"].asString(),
                     ds["SALDO"].asString()}
             .join('|');
  return l;
}

struct Lado {
  const char* classe;
  QStringList esperado;
};

class ExtratoLados : public test::BancoTeste, public ::testing::WithParamInterface<Lado> {
 protected:
  void SetUp() override {
    test::BancoTeste::SetUp();
    TnKuxDPConsultaExtrato::SetFabricaExtrato([] { return std::make_unique<ExtratoFixo>(); });
  }
  void TearDown() override {
    TnKuxDPConsultaExtrato::SetFabricaExtrato({});
    test::BancoTeste::TearDown();
  }
};

TEST_P(ExtratoLados, BalanceRunsPerPersonAndShowsItsSignBySide) {
  gItens = {item(5, "", "Saldo Anterior", "100", "C"),
            item(5, "02/12/2026", "Venda", "50", "D", 0, 10),
            item(5, "03/12/2026", "Recebimento", "30", "C", 7),
            item(5, "04/12/2026", "Estorno?", "999", "X"),
            item(7, "", "Saldo Anterior", "0", "D"),
            item(7, "05/12/2026", "Venda", "20", "D"),
            item(9, "", "Saldo Anterior", "12.5", "D")};
  auto dp = CriarDMNovoAs<TnKuxDPConsultaExtrato>(QString::fromLatin1(GetParam().classe));
  dp->Param("pDataInicial").SetAsString("01/12/2026");
  dp->Param("pDataFinal").SetAsString("31/12/2026");
  dp->Param("pCodigoEscrit").SetAsString("1");
  ASSERT_EQ(ProcessRunner().run(*dp).status, RunResult::Status::Concluido);
  EXPECT_EQ(linhas(*dp).join('\n').toStdString(), GetParam().esperado.join('\n').toStdString());
  // Opening rows are drawn apart; movements are not.
  EXPECT_TRUE(dp->PegarEstiloCelula(0, "CREDITO").negrito);
  EXPECT_EQ(dp->PegarEstiloCelula(0, "HISTORICO").fundo, 0xC0DCC0);
  EXPECT_FALSE(dp->PegarEstiloCelula(1, "HISTORICO").negrito);
}

INSTANTIATE_TEST_SUITE_P(Extrato, ExtratoLados,
                         ::testing::Values(Lado{"TnKuxDPConsultaExtratoCliente",
                                                {"Cliente: 5 - Pessoa 5||Saldo Anterior:|(100,00)",
                                                 "Venda|50,00||(50,00)", "Recebimento||30,00|(80,00)",
                                                 "Estorno?|||(80,00)", "Cliente: 7 - Pessoa 7||Saldo Anterior:|0,00",
                                                 "Venda|20,00||20,00", "Cliente: 9 - Pessoa 9||Saldo Anterior:|12,50"}},
                                           Lado{"TnKuxDPConsultaExtratoFornecedor",
                                                {"Fornecedor: 5 - Pessoa 5||Saldo Anterior:|100,00",
                                                 "Venda|50,00||50,00", "Recebimento||30,00|80,00", "Estorno?|||80,00",
                                                 "Fornecedor: 7 - Pessoa 7||Saldo Anterior:|0,00",
                                                 "Venda|20,00||(20,00)",
                                                 "Fornecedor: 9 - Pessoa 9||Saldo Anterior:|(12,50)"}}));

// The work area and the transaction page as the statement reaches them.
QStringList gTransacao;
class TransacaoEspia : public TnDMPowerParam {
 public:
  void ConfigurarParametros(TnpqPowerParam& p) override {
    for (const char* a : {"pCODIGOESCRIT", "pCodigoAcerto", "pDataOper"}) p.AddParam({.alias = a});
  }
  void Executar() override {
    gTransacao << QStringList{Param("pCodigoAcerto").GetAsString(), Param("pCODIGOESCRIT").GetAsString(),
                              Param("pDataOper").GetAsString()}
                      .join('|');
  }
};
class AreaEspia : public TnDMPowerParam {};

class ExtratoTeste : public test::BancoTeste {
 protected:
  void SetUp() override {
    test::BancoTeste::SetUp();
    TnKuxDPConsultaExtrato::SetFabricaExtrato([] { return std::make_unique<ExtratoFixo>(); });
    gItens = {item(5, "", "Saldo Anterior", "0", "D"), item(5, "02/12/2026", "Recebimento", "50", "C", 44, 10)};
    FDp = CriarDMNovoAs<TnKuxDPConsultaExtrato>("TnKuxDPConsultaExtratoCliente");
    FDp->Param("pDataInicial").SetAsString("01/12/2026");
    FDp->Param("pDataFinal").SetAsString("31/12/2026");
    FDp->Param("pCodigoEscrit").SetAsString("1");
  }
  void TearDown() override {
    TnKuxDPConsultaExtrato::SetFabricaExtrato({});
    test::BancoTeste::TearDown();
  }
  DMPtr<TnKuxDPConsultaExtrato> FDp;
};

TEST_F(ExtratoTeste, StartAfterEndIsRefusedAndAnEmptyEndPasses) {
  FDp->Param("pDataInicial").SetAsString("10/12/2026");
  FDp->Param("pDataFinal").SetAsString("01/12/2026");
  const RunResult r = ProcessRunner().run(*FDp);
  EXPECT_EQ(r.status, RunResult::Status::Recusado);
  EXPECT_EQ(r.mensagem.toStdString(), "Data inicial das vendas não pode ser maior que a data final. Verifique!");
  FDp->Param("pDataFinal").SetAsString("");
  EXPECT_NO_THROW(FDp->ValidarDado());
}

TEST_F(ExtratoTeste, PrintingWaitsForARunThenWritesTheReport) {
  QTemporaryDir pasta;
  auto servico = std::make_unique<PdfReports>();
  servico->SetPastaRelatorios(pasta.path());
  ReportService::install(std::move(servico));
  auto* dlg = new ScriptedDialogs;
  dlg->expectMessage("Execute a consulta antes de imprimir");
  {
    DialogsGuard guarda{std::unique_ptr<Dialogs>(dlg)};
    EXPECT_TRUE(FDp->ImprimirResultado().isEmpty());
  }
  ASSERT_EQ(ProcessRunner().run(*FDp).status, RunResult::Status::Concluido);
  const QString caminho = FDp->ImprimirResultado();
  ASSERT_FALSE(caminho.isEmpty());
  EXPECT_TRUE(QFileInfo::exists(caminho));
  EXPECT_TRUE(caminho.startsWith(pasta.path()));
}

TEST_F(ExtratoTeste, CtrlEnterOpensTheRowsTransactionAndNothingOnAnOpeningRow) {
  nRegisterClass({.name = "TnKuxDPAreaTrabalho", .kind = "DP", .create = fabrica<AreaEspia>});
  nRegisterClass({.name = "TnKuxDPTransacao", .kind = "DP", .create = fabrica<TransacaoEspia>});
  gTransacao.clear();
  ASSERT_EQ(ProcessRunner().run(*FDp).status, RunResult::Status::Concluido);
  FDp->nClientDataSet.first();
  int key = Qt::Key_Return;
  FDp->nDBGridKeyDown(key, Qt::ControlModifier);
  EXPECT_TRUE(gTransacao.isEmpty());
  FDp->nClientDataSet.next();
  key = Qt::Key_Return;
  FDp->nDBGridKeyDown(key, Qt::NoModifier);  // Enter alone opens nothing
  EXPECT_TRUE(gTransacao.isEmpty());
  FDp->nDBGridKeyDown(key, Qt::ControlModifier);
  EXPECT_EQ(gTransacao, QStringList{"44|1|02/12/2026"});
  DestruirDM("TnKuxDPTransacao", "DPAreaTrabalho");
  DestruirDM("TnKuxDPAreaTrabalho");
  nUnRegisterClass("TnKuxDPTransacao");
  nUnRegisterClass("TnKuxDPAreaTrabalho");
}

}  // namespace

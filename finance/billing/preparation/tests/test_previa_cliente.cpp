// The client billing preview on the demo office, over March 2024 where the
// demo has nothing for client 6: what is listed, converted and totalled, the
// header, the groups and an edit through the register.
#include "ZuliDPPreviaCliente.h"

#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/process.h>
#include <platform/register.h>
#include <platform/registry.h>
#include <platform/session.h>
#include <platform/ui_service.h>

#include <gtest/gtest.h>

#include "test_database.h"

using namespace platform;

namespace {

// The register's form, as a user would use it: a change, or the row deleted, then closed.
class EdicaoNoCadastro : public HeadlessUi {
 public:
  explicit EdicaoNoCadastro(std::function<void(TnDMClientDataSet&)> editar) : FEditar(std::move(editar)) {}
  using HeadlessUi::ShowFormModal;
  bool ShowFormModal(DataModule& dm, QObject*, int, int) override {
    FEditar(dynamic_cast<TnDMClientDataSet&>(dm));
    return true;
  }

 private:
  std::function<void(TnDMClientDataSet&)> FEditar;
};

class PreviaCliente : public ::testing::Test {
 protected:
  void SetUp() override {
    TnDMConexao& con = test::AbrirBancoDemo();
    if (!Session::temUsuarios()) Session::criarPrimeiroAdministrador("admin", "segredo");
    con.ExecuteDirect("delete from SERVICOVARIAVEL where CODIGOCLIENTE = 6 and DATASERVVAR < '2025-01-01'");
    con.ExecuteDirect("delete from SERVICOFIXO where CODIGOCLIENTE = 6 and COMPETINICIALVALID < '2025-01-01'");
    con.ExecuteDirect("delete from COTACAO where CODIGOMOEDA = 2 and DATACOTACAO < '2025-01-01'");
    // Fees of 300,00 and a fixed service of 10 dollars; a discount of 100,00 in the month.
    Fixo(1, QDate(2024, 1, 1), "300", QVariant());
    Fixo(2, QDate(2024, 2, 1), "10", 2);
    Fixo(1, QDate(2024, 4, 1), "999", QVariant());  // starts after the interval
    con.ExecuteDirect(
        "insert into SERVICOVARIAVEL (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR,"
        " QTDADESERVVAR, VALORUNITSERVVAR, VALORTOTALSERVVAR, SITANTECIPACAO, CODIGOUSUARIO, DATAHORALCTO,"
        " ORIGEMDADO) values (1, 6, 3, '2024-03-10', 1, 1, 100, 100, 1, 1, current_timestamp, 2)");
    for (const auto& [dia, valor] :
         {std::pair{QDate(2024, 3, 15), 5}, std::pair{QDate(2024, 3, 1), 4}, std::pair{QDate(2024, 1, 1), 3}})
      con.ExecuteDirect("insert into COTACAO (CODIGOMOEDA, DATACOTACAO, VALORCOTACAO) values (2, ?, ?)", {dia, valor});
    TipoCotacao(1);
  }
  void TearDown() override { UiService::install(nullptr); }

  static void Fixo(int servico, const QDate& inicio, const char* valor, const QVariant& moeda) {
    nDMConexao().ExecuteDirect(
        "insert into SERVICOFIXO (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, COMPETINICIALVALID, CODIGOMOEDA,"
        " VALORSERVICOFIXO, TEMPOREAJUSTE, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, 6, ?, ?, ?, ?, 12, 1,"
        " current_timestamp, 2)",
        {servico, inicio, moeda, Decimal::fromString(valor).toVariant()});
  }
  static void TipoCotacao(int tipo) {
    nDMConexao().ExecuteDirect("update MOEDA set TIPOCOTACAO = ? where CODIGOMOEDA = 2", {tipo});
  }

  static DMPtr<TZuliDPPreviaCliente> rodar(const QString& escritorios = "1", const QString& separar = "1") {
    auto dp = CriarDMNovoAs<TZuliDPPreviaCliente>("TZuliDPPreviaCliente");
    for (const auto& [alias, valor] : QList<QPair<const char*, QString>>{{"pCodigoCliente", "6"},
                                                                         {"pCodigoEscrit", escritorios},
                                                                         {"pDataInicial", "01/03/2024"},
                                                                         {"pDataFinal", "31/03/2024"},
                                                                         {"pDataBase", "15/03/2024"},
                                                                         {"pSepararServicos", separar},
                                                                         {"pMostarOrigem", "1"}})
      dp->Param(alias).SetAsString(valor);
    const RunResult r = ProcessRunner().run(*dp);
    EXPECT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();
    return dp;
  }

  // "control service description total" of each row.
  static QStringList linhas(const TZuliDPPreviaCliente& dp) {
    QStringList l;
    const Dataset& d = dp.nClientDataSet;
    for (int i = 0; i < d.recordCount(); ++i)
      l << QStringLiteral("%1|%2|%3|%4")
               .arg(d.valueAt(i, d["Controle"].index()).toString(),
                    d.valueAt(i, d["CodigoServicoEscrit"].index()).toString(),
                    d.valueAt(i, d["DescrServicoEscrit"].index()).toString())
               .arg(d.valueAt(i, d["ValorTotal"].index()).isNull()
                        ? QString()
                        : Decimal::fromVariant(d.valueAt(i, d["ValorTotal"].index())).normalized().toString());
    return l;
  }
};

TEST_F(PreviaCliente, ListsConvertsAndTotalsBySignWithTheContractsHeader) {
  auto dp = rodar();
  EXPECT_EQ(linhas(*dp),
            QStringList({"-||Serviços Fixos|", "|1|Honorários contábeis|300", "|2|Ressarcimento de despesas|50",
                         "-||Serviços Variáveis|", "|3|Bonificação de pontualidade|100"}));
  // 300 + 50 (a reimbursement counts) - 100.
  EXPECT_EQ(dp->TotalGeral(), Decimal(250));
  const QStringList cab = dp->LinhasCabecalho();
  EXPECT_TRUE(cab[0].startsWith("Cliente: 6 JOAO CARLOS PEREIRA")) << cab[0].toStdString();
  EXPECT_EQ(cab[3], "Total Geral: 250,00");

  // Several offices: the header is the client register's.
  EXPECT_EQ(rodar("1;2")->LinhasCabecalho()[0], cab[0]);
}

TEST_F(PreviaCliente, TheQuotationDayFollowsTheCurrencysType) {
  const struct {
    int tipo;
    int total;
  } casos[] = {{1, 50}, {2, 40}, {7, 30}, {3, 10}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tipo);
    TipoCotacao(c.tipo);
    auto dp = rodar("1", "0");
    ASSERT_EQ(linhas(*dp).size(), 3);
    EXPECT_EQ(linhas(*dp)[1], QStringLiteral("|2|Ressarcimento de despesas|%1").arg(c.total));
  }
}

TEST_F(PreviaCliente, ClosingAndOpeningAGroupGivesBackItsRowsAndTotal) {
  auto dp = rodar();
  const QStringList antes = linhas(*dp);
  dp->nClientDataSet.setRecNo(1);
  int tecla = Qt::Key_Minus;
  dp->nDBGridKeyDown(tecla, Qt::KeypadModifier);
  EXPECT_EQ(linhas(*dp),
            QStringList({"+||Serviços Fixos|", "-||Serviços Variáveis|", "|3|Bonificação de pontualidade|100"}));
  tecla = Qt::Key_Down;
  dp->nDBGridKeyDown(tecla, Qt::AltModifier);
  EXPECT_EQ(linhas(*dp), antes);
  EXPECT_EQ(dp->TotalGeral(), Decimal(250));
}

TEST_F(PreviaCliente, EditingOrDeletingAVariableServiceUpdatesTheRowAndTotal) {
  UiService::install(std::make_unique<EdicaoNoCadastro>([](TnDMClientDataSet& dm) {
    Dataset& ds = dm.nClientDataSet;
    ASSERT_EQ(ds.recordCount(), 1);
    ds.edit();
    ds["QTDADESERVVAR"].setValue(Decimal(2).toVariant());
    ds["VALORUNITSERVVAR"].setValue(Decimal(60).toVariant());
    ds["VALORTOTALSERVVAR"].setValue(Decimal(120).toVariant());
    ds.post();
    ASSERT_EQ(dm.ApplyUpdates(), 0);
  }));
  auto dp = rodar();
  dp->nClientDataSet.setRecNo(5);
  dp->nDBGridDblClick();
  EXPECT_EQ(linhas(*dp).last(), "|3|Bonificação de pontualidade|120");
  EXPECT_EQ(dp->nClientDataSet["Qtd"].asDecimal(), Decimal(2));
  EXPECT_EQ(dp->TotalGeral(), Decimal(230));

  UiService::install(std::make_unique<EdicaoNoCadastro>([](TnDMClientDataSet& dm) {
    dm.nClientDataSet.remove();
    ASSERT_EQ(dm.ApplyUpdates(), 0);
  }));
  dp->nDBGridDblClick();
  EXPECT_EQ(linhas(*dp).size(), 4);
  EXPECT_EQ(dp->nClientDataSet.recNo(), 4);  // on the new last row
  EXPECT_EQ(dp->TotalGeral(), Decimal(350));
}

}  // namespace

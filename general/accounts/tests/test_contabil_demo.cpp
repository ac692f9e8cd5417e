// The demo month's payables and transactions posted by their accounts'
// tables through the module's own engine.
#include "KuxContabilizacaoKux.h"
#include "KuxDPGerarIntegracaoContabil.h"
#include "test_database.h"

#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/process_grid.h>
#include <platform/register.h>
#include <platform/registry.h>

#include <gtest/gtest.h>

#include <tuple>

using namespace platform;

namespace {

QStringList Lancamentos(TnDMConexao& con) {
  QStringList r;
  QSqlQuery q = con.ExecuteQuery(
      "select coalesce(P.CODIGOPAGARCAB, -A.CODIGOACERTO), L.DATALCTOCTB, L.CONTADEBITO, L.CONTACREDITO,"
      " L.VALORLCTOCTB, L.HISTORICOLCTOCTB from KUXLCTOCTB L left join KUXCONTAPAGARCABCTB P on P.CODIGOESCRIT ="
      " L.CODIGOESCRIT and P.KUXCHAVELCTOCTB = L.KUXCHAVELCTOCTB left join KUXACERTOCTB A on A.CODIGOESCRIT ="
      " L.CODIGOESCRIT and A.KUXCHAVELCTOCTB = L.KUXCHAVELCTOCTB where L.CODIGOESCRIT = 1"
      " order by 1, 2, 3, 4, 5, 6");
  while (q.next())
    r << QStringList{q.value(0).toString(),
                     q.value(1).toString(),
                     q.value(2).toString(),
                     q.value(3).toString(),
                     Decimal::fromVariant(q.value(4)).toString(),
                     q.value(5).toString()}
             .join('|');
  return r;
}

TEST(ContabilDemo, PayablesAndTransactionsPostBalancedAndLinked) {
  TnDMConexao& con = test::AbrirBancoDemo();
  test::EntrarComoAdministrador();
  // Every generated entry of the engine belongs to one payable or one transaction.
  QSqlQuery soltos = con.ExecuteQuery(
      "select count(*) from KUXLCTOCTB L where L.CODIGOESCRIT = 1 and L.TIPOGERACAO in (1, 2, 3, 4) and not exists"
      " (select 1 from KUXCONTAPAGARCABCTB P where P.KUXCHAVELCTOCTB = L.KUXCHAVELCTOCTB) and not exists"
      " (select 1 from KUXACERTOCTB A where A.KUXCHAVELCTOCTB = L.KUXCHAVELCTOCTB)");
  ASSERT_TRUE(soltos.next());
  EXPECT_EQ(soltos.value(0).toInt(), 0);
  // Both kinds of document have entries, each pair on both sides and above 0.
  for (const char* vinculo : {"KUXCONTAPAGARCABCTB", "KUXACERTOCTB"}) {
    QSqlQuery q = con.ExecuteQuery(
        QStringLiteral("select count(*), min(L.VALORLCTOCTB), min(L.CONTADEBITO), min(L.CONTACREDITO) from %1 V join"
                       " KUXLCTOCTB L on L.KUXCHAVELCTOCTB = V.KUXCHAVELCTOCTB where V.CODIGOESCRIT = 1")
            .arg(vinculo));
    ASSERT_TRUE(q.next());
    EXPECT_GT(q.value(0).toInt(), 0) << vinculo;
    EXPECT_GT(Decimal::fromVariant(q.value(1)), Decimal(0)) << vinculo;
    EXPECT_GT(q.value(2).toLongLong(), 0) << vinculo;
    EXPECT_GT(q.value(3).toLongLong(), 0) << vinculo;
  }
  // A payable posts its expense against the suppliers, with its history.
  QSqlQuery pagar = con.ExecuteQuery(
      "select L.CONTADEBITO, L.CONTACREDITO, L.HISTORICOLCTOCTB, L.VALORLCTOCTB, H.VALORPAGCAB from"
      " KUXCONTAPAGARCABCTB V join KUXLCTOCTB L on L.KUXCHAVELCTOCTB = V.KUXCHAVELCTOCTB join KUXCONTAPAGARCAB H on"
      " H.CODIGOESCRIT = V.CODIGOESCRIT and H.CODIGOPAGARCAB = V.CODIGOPAGARCAB order by V.CODIGOPAGARCAB");
  ASSERT_TRUE(pagar.next());
  EXPECT_EQ(pagar.value(0).toLongLong(), 41001);
  EXPECT_EQ(pagar.value(1).toLongLong(), 21101);
  EXPECT_TRUE(pagar.value(2).toString().startsWith("Pagamento NF")) << pagar.value(2).toString().toStdString();
  EXPECT_EQ(Decimal::fromVariant(pagar.value(3)), Decimal::fromVariant(pagar.value(4)));

  // Regenerated with "Substituir": the same rows.
  const QStringList antes = Lancamentos(con);
  QSqlQuery periodo = con.ExecuteQuery(
      "select min(D), max(D) from (select DATAACERTO D from KUXACERTO where CODIGOESCRIT = 1 union all"
      " select DATALANCAMENTOPAGCAB from KUXCONTAPAGARCAB where CODIGOESCRIT = 1)");
  ASSERT_TRUE(periodo.next());
  con.ExecuteDirect(
      "update or insert into KUXCFGFINANCEIRO (CODIGOESCRIT, CONTABILIZA) values (1, '1')"
      " matching (CODIGOESCRIT)");
  auto p = CriarDMNovoAs<TnKuxDPGerarIntegracaoContabil>("TnKuxDPGerarIntegracaoContabil");
  p->Param("pCodigoEscrit").SetAsInteger(1);
  p->Param("pDataInicial").SetAsDate(periodo.value(0).toDate());
  p->Param("pDataFinal").SetAsDate(periodo.value(1).toDate());
  p->Param("pGerar").SetAsString("1;3;4");
  p->Param("pDeletar").SetAsString("1");
  p->Executar();
  EXPECT_EQ(Lancamentos(con), antes);
}

TEST(ContabilDemo, EntriesShowUnderTheirTransactionAndPayable) {
  TnDMConexao& con = test::AbrirBancoDemo();
  test::EntrarComoAdministrador();
  for (const auto& [vinculo, coluna, origem] :
       {std::tuple{"KUXACERTOCTB", "CODIGOACERTO", "KUXACERTO"},
        std::tuple{"KUXCONTAPAGARCABCTB", "CODIGOPAGARCAB", "KUXCONTAPAGARCAB"}}) {
    QSqlQuery q = con.ExecuteQuery(
        QStringLiteral("select first 1 %1, count(*) from %2 where CODIGOESCRIT = 1 group by %1 order by 2 desc")
            .arg(coluna, vinculo));
    ASSERT_TRUE(q.next()) << vinculo;
    DMPtr<> dm = CriarDMNovo("TnKuxDMKuxLctoCtb");
    auto* lcto = dynamic_cast<TnDMPowerParam*>(dm.get());
    ASSERT_NE(lcto, nullptr);
    lcto->Param("pCodigoEscrit").SetAsInteger(1);
    if (!lcto->npqPowerParam.ParamUnCheck("pCodigoCabecalho"))
      lcto->npqPowerParam.AddParam({.alias = "pCodigoCabecalho"});
    lcto->Param("pCodigoCabecalho").SetAsString(q.value(0).toString());
    lcto->Param("pOrigemCabecalho").SetAsString(origem);
    lcto->Executar();
    auto* grade = dynamic_cast<TnDMPowerParamGrid*>(lcto);
    ASSERT_NE(grade, nullptr);
    EXPECT_EQ(grade->nClientDataSet.recordCount(), q.value(1).toInt()) << vinculo;
  }
}

TEST(ContabilDemo, NewPayablePostsByItsAccountsTable) {
  TnDMConexao& con = test::AbrirBancoDemo();
  test::EntrarComoAdministrador();
  con.ExecuteDirect(
      "update or insert into KUXCFGFINANCEIRO (CODIGOESCRIT, CONTABILIZA) values (1, '1')"
      " matching (CODIGOESCRIT)");
  QSqlQuery fornecedor = con.ExecuteQuery(
      "select first 1 CODIGOPESSOAFIN from KUXCONTAPAGARCAB where CODIGOESCRIT = 1 and CODIGOPESSOAFIN is not null");
  ASSERT_TRUE(fornecedor.next());
  auto dm = CriarDMNovoAs<TnDMClientDataSet>("TnKuxDMKUXContaPagarCab");
  dm->SetImportacao(true);
  dm->Abrir();
  ASSERT_EQ(dm->ImportarRegistro({{"CODIGOESCRIT", "1"},
                                  {"CODIGOPAGARCAB", "98"},
                                  {"CODIGOPESSOAFIN", fornecedor.value(0).toString()},
                                  {"DATALANCAMENTOPAGCAB", "20/12/2026"},
                                  {"DATAENTRADAPAGCAB", "20/12/2026"},
                                  {"NUMERONF", "4321"},
                                  {"CODIGOCONTA", "14"},
                                  {"ORIGEMPAG", "1"},
                                  {"TIPOVENCTOCAB", "0"},
                                  {"PARCELASCAB", "1"},
                                  {"DATAVENCTOPAGCAB", "30/12/2026"},
                                  {"VALORPAGCAB", "77,00"}}),
            "");
  QSqlQuery q = con.ExecuteQuery(
      "select L.CONTADEBITO, L.CONTACREDITO, L.VALORLCTOCTB from KUXCONTAPAGARCABCTB V join KUXLCTOCTB L on"
      " L.KUXCHAVELCTOCTB = V.KUXCHAVELCTOCTB where V.CODIGOESCRIT = 1 and V.CODIGOPAGARCAB = 98");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toLongLong(), 41001);
  EXPECT_EQ(q.value(1).toLongLong(), 21101);
  EXPECT_EQ(Decimal::fromVariant(q.value(2)), Decimal(77));
  EXPECT_FALSE(q.next());
}

}  // namespace

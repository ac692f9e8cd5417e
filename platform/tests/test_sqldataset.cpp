// Selections as datasets, and datasets written back by key.
#include <platform/db.h>

#include <gtest/gtest.h>

#include "test_database.h"

using namespace platform;

namespace {

class SqlDataset : public test::BancoTeste {
 protected:
  void SetUp() override {
    BancoTeste::SetUp();
    FConexao->ExecuteDirect(
        "create table SQLDS (ESCRIT integer not null, CODIGO integer not null,"
        " NOME varchar(30), VALOR numeric(18,2), primary key (ESCRIT, CODIGO))");
    for (int i = 1; i <= 3; ++i)
      FConexao->ExecuteDirect("insert into SQLDS values (?, ?, ?, ?)",
                              {1, i, QStringLiteral("N%1").arg(i),
                               Decimal::fromString(QStringLiteral("1234567890123456.7%1").arg(i)).toVariant()});
  }
  void TearDown() override {
    FConexao->ExecuteDirect("drop table SQLDS");
    BancoTeste::TearDown();
  }
};

TEST_F(SqlDataset, ExecutarSQLBindsIndexesAndRefreshes) {
  auto ds = Nutildb::ExecutarSQL("select * from SQLDS where ESCRIT = ? and CODIGO >= ?", {1, 2}, "ESCRIT;CODIGO");
  ASSERT_EQ(ds->recordCount(), 2);
  ASSERT_TRUE(ds->FindKey({1, 3}));
  EXPECT_EQ(ds->field("VALOR").asDecimal(), Decimal::fromString("1234567890123456.73"));

  Nutildb::RefreshSQL(*ds, {1, 1});
  EXPECT_EQ(ds->recordCount(), 3);
  EXPECT_TRUE(ds->FindKey({1, 1}));  // still indexed by the key

  Nutildb::DestruirSQL(ds);
  EXPECT_EQ(ds, nullptr);
  Nutildb::DestruirSQL(ds);  // harmless twice
}

// In a transaction the selection stays prepared from one refresh to the
// next: each refresh still binds its own values, sees what the transaction
// wrote meanwhile and reads the declared types and exact decimals.
TEST_F(SqlDataset, RefreshesInATransactionReuseTheStatementAndStayExact) {
  TransactionGuard g(*FConexao);
  auto ds = Nutildb::ExecutarSQL("select CODIGO, VALOR from SQLDS where ESCRIT = ? and CODIGO = ?", {1, 1});
  for (int volta = 0; volta < 2; ++volta) {
    for (int codigo = 1; codigo <= 3; ++codigo) {
      Nutildb::RefreshSQL(*ds, {1, codigo});
      ASSERT_EQ(ds->recordCount(), 1) << codigo;
      EXPECT_EQ(ds->field("CODIGO").asInteger(), codigo);
      EXPECT_EQ(ds->field("VALOR").type(), FieldType::Decimal);
      EXPECT_EQ(ds->field("VALOR").asDecimal(),
                Decimal::fromString(QStringLiteral("1234567890123456.7%1").arg(codigo)));
    }
  }
  FConexao->ExecuteDirect("update SQLDS set VALOR = VALOR + 0.01 where CODIGO = 2");
  Nutildb::RefreshSQL(*ds, {1, 2});
  EXPECT_EQ(ds->field("VALOR").asDecimal(), Decimal::fromString("1234567890123456.73"));
  auto outra = FConexao->ExecuteQueryView("select CODIGO, VALOR from SQLDS where ESCRIT = ? and CODIGO = ?", {1, 3});
  ASSERT_EQ(outra->recordCount(), 1);
  EXPECT_EQ(outra->field("VALOR").asDecimal(), Decimal::fromString("1234567890123456.73"));
  g.commit();
  Nutildb::RefreshSQL(*ds, {1, 1});
  EXPECT_EQ(ds->field("VALOR").asDecimal(), Decimal::fromString("1234567890123456.71"));
}

TEST_F(SqlDataset, GravarCDSUpdatesByKeyAndInsertsTheRest) {
  auto ds = Nutildb::ExecutarSQL("select * from SQLDS where CODIGO <= 2 order by CODIGO");
  ds->first();
  ds->edit();
  ds->field("NOME").setValue(QStringLiteral("O'Brien; drop table SQLDS"));
  ds->post();
  ds->append();
  ds->field("ESCRIT").setValue(1);
  ds->field("CODIGO").setValue(9);
  ds->field("NOME").setValue(QStringLiteral("novo"));
  ds->field("VALOR").setValue(Decimal::fromString("0.01").toVariant());
  ds->post();

  GravarCDS("SQLDS", *ds, "ESCRIT;CODIGO");
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("SQLDS", "CODIGO", "1 = 1"), 4);
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("SQLDS", "NOME", "CODIGO = ?", {1}).toString(),
            QStringLiteral("O'Brien; drop table SQLDS"));
  EXPECT_EQ(Decimal::fromVariant(nDMSQLDataSet().PegarValorCampo("SQLDS", "VALOR", "CODIGO = ?", {9})),
            Decimal::fromString("0.01"));
  EXPECT_THROW(GravarCDS("SQLDS; drop", *ds, "CODIGO"), Error);
}

}  // namespace

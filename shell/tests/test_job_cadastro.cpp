// Default job registrations after a conversion.
#include <platform/db.h>
#include <platform/schema.h>

#include <gtest/gtest.h>

#include "test_database.h"

using namespace platform;

TEST(JobCadastro, AConversionPutsTheDefaultJobsBackAndKeepsTheOfficesSwitch) {
  TnDMConexao& con = test::AbrirBancoTeste(true);
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("JOBCADASTRO", "CODIGOJOB", "MODULO = 7"), 4);

  con.ExecuteDirect("update JOBCADASTRO set DESCRICAO = 'mudada', ATIVO = '0' where CODIGOJOB = 3");
  con.ExecuteDirect("delete from JOBCADASTRO where CODIGOJOB = 4");
  // The hook runs after any upgrade that applied a step.
  SchemaRegistry::instance().addStep("TesteJob", 1, "Passo de teste", QStringList{"create table TESTEJOB (X integer)"});
  ASSERT_EQ(SchemaRegistry::instance().upgrade(con), 1);

  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("JOBCADASTRO", "CODIGOJOB", "MODULO = 7"), 4);
  const QVariantList job3 =
      nDMSQLDataSet().PegarValorCampo("JOBCADASTRO", "DESCRICAO, ATIVO", "CODIGOJOB = 3").toList();
  ASSERT_EQ(job3.size(), 2);
  EXPECT_EQ(job3[0].toString(), "Importação de retornos bancários");
  EXPECT_EQ(job3[1].toString().trimmed(), "0");
}

#include "test_database.h"

#include <platform/error.h>
#include <platform/schema.h>

#include <gtest/gtest.h>

using namespace platform;

// Registered the way a library's unit does it, before main().
static const SchemaStep passoEstatico{"Estatica", 1, "Tabela ESTATICA",
                                      QStringList{"create table ESTATICA (CODIGO integer)"}};

static QStringList aplicados(TnDMConexao& con) {
  QStringList r;
  QSqlQuery q =
      con.ExecuteQuery("select BIBLIOTECA, VERSAO, NOTA, APLICADO from ZULI_SCHEMA order by APLICADO, VERSAO");
  while (q.next()) {
    EXPECT_TRUE(q.value(3).toDateTime().isValid());
    r << QString("%1/%2 %3").arg(q.value(0).toString()).arg(q.value(1).toInt()).arg(q.value(2).toString());
  }
  return r;
}

TEST(Schema, StaticStepsAreThereBeforeUpgrade) {
  TnDMConexao& con = test::AbrirBancoTeste(true);
  EXPECT_TRUE(TabelaExiste(con, "estatica"));
  EXPECT_TRUE(CampoExiste(con, "ESTATICA", "codigo"));
  EXPECT_FALSE(CampoExiste(con, "ESTATICA", "NOME"));
  EXPECT_TRUE(aplicados(con).contains("Estatica/1 Tabela ESTATICA"));
}

// The test processes of a binary start from a copy of the file its first one
// upgraded: a test that states the steps anew before its first open gets them.
TEST(Schema, StepsStatedAnewBeforeTheFirstOpenAreTheOnesApplied) {
  if (nDMConexao().isOpen()) GTEST_SKIP() << "an earlier test of this process opened the database";
  SchemaRegistry& reg = SchemaRegistry::instance();
  reg.clear();
  reg.addStep("Estatica", 1, "Tabela ESTATICA",
              QStringList{"create table ESTATICA (CODIGO integer, NOME varchar(10))"});
  TnDMConexao& con = test::AbrirBancoTeste(true);
  EXPECT_TRUE(CampoExiste(con, "ESTATICA", "NOME"));
  // The binary's own step comes back after this test: the table goes, so that it applies anew.
  con.ExecuteDefinition("drop table ESTATICA");
  con.ExecuteDirect("delete from ZULI_SCHEMA where BIBLIOTECA = 'Estatica'");
}

TEST(Schema, StepsRunOnceInLibraryThenVersionOrderAndHooksFireOnce) {
  TnDMConexao& con = test::AbrirBancoTeste();
  SchemaRegistry& reg = SchemaRegistry::instance();
  reg.clear();
  QStringList ordem;
  auto passo = [&ordem](const QString& nome) { return [&ordem, nome](TnDMConexao&) { ordem << nome; }; };
  reg.addStep("ZuliPk", 2, "segundo", passo("ZuliPk/2"));
  reg.addStep("KuxPk", 1, "kux", passo("KuxPk/1"));
  reg.addStep("ZuliPk", 1, "primeiro", [&ordem](TnDMConexao& c) {
    // A step may create a table and fill it in its own transaction.
    c.ExecuteDirect("create table OPCAO (CODIGO integer not null primary key, NOME varchar(40))");
    ordem << "ZuliPk/1";
  });
  reg.addStep("ZuliPk", 3, "dados", [](TnDMConexao& c) {
    c.ExecuteDirect("insert into OPCAO (CODIGO, NOME) values (?, ?)", {1, "padrão"});
  });
  QStringList ganchos;
  reg.onDepoisConverter([&] { ganchos << (con.InTransaction() ? "dentro" : "primeiro"); });
  reg.onDepoisConverter([&] { ganchos << "segundo"; });

  EXPECT_EQ(reg.upgrade(con), 4);
  EXPECT_EQ(ordem, QStringList({"ZuliPk/1", "ZuliPk/2", "KuxPk/1"}));  // ZuliPk registered first
  EXPECT_EQ(ganchos, QStringList({"primeiro", "segundo"}));
  EXPECT_EQ(TnDMSQLDataSet(con).PegarValorCampo("OPCAO", "NOME", "CODIGO = 1").toString(), "padrão");
  const QStringList feitos = aplicados(con);
  for (const char* e : {"ZuliPk/1 primeiro", "ZuliPk/2 segundo", "ZuliPk/3 dados", "KuxPk/1 kux"})
    EXPECT_TRUE(feitos.contains(e)) << e;

  EXPECT_EQ(reg.upgrade(con), 0);
  EXPECT_EQ(ordem.size(), 3);
  EXPECT_EQ(ganchos.size(), 2);  // nothing applied, nothing fired

  reg.addStep("KuxPk", 2, "novo", passo("KuxPk/2"));
  EXPECT_EQ(reg.upgrade(con), 1);
  EXPECT_EQ(ordem.last(), "KuxPk/2");
  EXPECT_EQ(ganchos.size(), 4);
  EXPECT_THROW(reg.addStep("kuxpk", 2, "repetido", passo("x")), Error);
}

TEST(Schema, AFailingStepIsRolledBackAndStopsTheUpgrade) {
  TnDMConexao& con = test::AbrirBancoTeste();
  SchemaRegistry& reg = SchemaRegistry::instance();
  reg.clear();
  int ganchos = 0;
  reg.onDepoisConverter([&] { ++ganchos; });
  reg.addStep("Falha", 1, "tabela", QStringList{"create table FALHA (CODIGO integer not null primary key)"});
  reg.addStep("Falha", 2, "quebra", [](TnDMConexao& c) {
    c.ExecuteDirect("insert into FALHA (CODIGO) values (1)");
    c.ExecuteDirect("insert into FALHA (CODIGO) values (1)");
  });
  reg.addStep("Falha", 3, "depois", QStringList{"create table DEPOIS (CODIGO integer)"});
  try {
    reg.upgrade(con);
    FAIL();
  } catch (const Error& e) {
    EXPECT_TRUE(e.mensagem().startsWith("Falha ao atualizar o banco de dados (Falha, passo 2: quebra)"))
        << e.mensagem().toStdString();
  }
  EXPECT_FALSE(con.InTransaction());
  EXPECT_TRUE(TabelaExiste(con, "FALHA"));
  EXPECT_EQ(TnDMSQLDataSet(con).PegarQtdRegistro("FALHA", "CODIGO", ""), 0);
  EXPECT_FALSE(TabelaExiste(con, "DEPOIS"));
  EXPECT_EQ(ganchos, 0);
  const QStringList feitos = aplicados(con);
  EXPECT_TRUE(feitos.contains("Falha/1 tabela"));
  EXPECT_FALSE(feitos.contains("Falha/2 quebra"));

  con.StartTransaction();
  EXPECT_THROW(reg.upgrade(con), Error);  // never inside a caller's transaction
  con.RollBack();
}

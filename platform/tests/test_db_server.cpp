// The connection against a real Firebird server on loopback: a private
// server root (links to the installed engine, a firebird.conf and a security
// database of the test's own), a user made for the run, "host/port:path".
// One test process for the whole suite; every wait is bounded and the server
// is killed on the way out.
#include <platform/db.h>

#include <platform/error.h>

#include <gtest/gtest.h>

#include "servidor_firebird.h"

using namespace platform;
using namespace platform::test;

namespace {

qint64 linhas(TnDMConexao& con) { return TnDMSQLDataSet(con).PegarQtdRegistro("LCTO", "CODIGO", ""); }

void inserir(TnDMConexao& con, int codigo, const QVariant& nome = {}) {
  con.ExecuteDirect("insert into LCTO (CODIGO, NOME) values (?, ?)", {codigo, nome});
}

}  // namespace

TEST(ServidorFirebird, TransactionsAndHelpersOverLoopback) {
  if (!QFile::exists(kServidor) || !QDir(kRaizInstalada).exists()) GTEST_SKIP() << "Firebird server not installed";
  ServidorTeste servidor;
  const QString falha = servidor.iniciar();
  ASSERT_TRUE(falha.isEmpty()) << falha.toStdString();

  // The database file is made embedded, then reached through the server.
  const QString arquivo = QDir(servidor.pasta()).filePath("zuli_servidor.fdb");
  {
    TnDMConexao local;
    local.open(ConnectionSettings::fromText(arquivo));
    local.ExecuteDirect(
        "create table LCTO (CODIGO integer not null primary key, NOME varchar(100), VALOR numeric(18,2))");
    local.ExecuteDirect("grant all on LCTO to " + servidor.usuario());
  }

  qputenv("ZULI_DB_USER", servidor.usuario().toUtf8());
  qputenv("ZULI_DB_PASSWORD", "errada");
  EXPECT_THROW(
      nSQLConnectionNew(ConnectionSettings::fromText(QString("127.0.0.1/%1:%2").arg(servidor.porta()).arg(arquivo))),
      EBancoDados);
  qputenv("ZULI_DB_PASSWORD", servidor.senha().toUtf8());
  const ConnectionSettings s =
      ConnectionSettings::fromText(QString("127.0.0.1/%1:%2").arg(servidor.porta()).arg(arquivo));
  ASSERT_TRUE(s.servidor());
  std::unique_ptr<TnDMConexao> con = nSQLConnectionNew(s);
  TnDMSQLDataSet ds(*con);

  // inner rollback undoes only the inner work
  con->StartTransaction(1, true, false);
  inserir(*con, 1);
  con->StartTransaction(1, true, false);
  inserir(*con, 2);
  con->RollBack(1);
  inserir(*con, 3);
  // helpers see the open transaction's rows
  EXPECT_EQ(ds.PegarQtdRegistro("LCTO", "CODIGO", ""), 2);
  con->Commit(1);
  EXPECT_EQ(linhas(*con), 2);
  EXPECT_FALSE(ds.PegarTemRegistro("LCTO", "CODIGO", "CODIGO = ?", {2}));

  // nothing open: harmless
  EXPECT_NO_THROW(con->RollBack(1));
  EXPECT_NO_THROW(con->Commit(1));

  // the guard: the third write fails, the first two are gone
  EXPECT_THROW(
      {
        TransactionGuard guarda(*con);
        inserir(*con, 10);
        inserir(*con, 11);
        inserir(*con, 10);
        guarda.commit();
      },
      EBancoDados);
  EXPECT_FALSE(con->InTransaction());
  EXPECT_EQ(linhas(*con), 2);

  // money and typed text as typed, over the wire
  const QString texto = "O'Brien; drop table LCTO; --";
  con->ExecuteDirect("insert into LCTO (CODIGO, NOME, VALOR) values (?, ?, ?)",
                     {20, texto, Decimal::fromString("1234567890123456.78").toVariant()});
  EXPECT_EQ(ds.PegarValorCampo("LCTO", "VALOR", "NOME = ?", {texto}).toString(), "1234567890123456.78");
  EXPECT_EQ(ds.PegarProximoCodigo("LCTO", "CODIGO", "", 0, 1), 21);
  con->close();
}

// A database the server lacks is made through it, owned by the user that
// connects; a wrong password or a folder the server lacks makes nothing.
TEST(ServidorFirebird, AMissingDatabaseIsCreatedThroughTheServerOwnedByItsUser) {
  if (!ServidorTeste::Instalado()) GTEST_SKIP() << "Firebird server not installed";
  ServidorTeste servidor;
  const QString falha = servidor.iniciar();
  ASSERT_TRUE(falha.isEmpty()) << falha.toStdString();
  const QString arquivo = QDir(servidor.pasta()).filePath("novo_no_servidor.fdb");
  const QString alvo = QString("127.0.0.1/%1:%2").arg(servidor.porta()).arg(arquivo);
  qputenv("ZULI_DB_USER", servidor.usuario().toUtf8());

  qputenv("ZULI_DB_PASSWORD", "errada");
  EXPECT_THROW(nSQLConnectionNew(ConnectionSettings::fromText(alvo)), EBancoDados);
  EXPECT_FALSE(QFile::exists(arquivo));

  qputenv("ZULI_DB_PASSWORD", servidor.senha().toUtf8());
  try {
    nSQLConnectionNew(ConnectionSettings::fromText(
        QString("127.0.0.1/%1:%2/sem_pasta/x.fdb").arg(servidor.porta()).arg(servidor.pasta())));
    ADD_FAILURE() << "a database in a folder the server lacks was opened";
  } catch (const EBancoDados& e) {
    EXPECT_TRUE(e.mensagem().startsWith("Não foi possível criar o banco de dados")) << e.mensagem().toStdString();
  }

  {
    std::unique_ptr<TnDMConexao> con = nSQLConnectionNew(ConnectionSettings::fromText(alvo));
    EXPECT_TRUE(QFile::exists(arquivo));
    TnDMSQLDataSet ds(*con);
    EXPECT_EQ(ds.PegarValorCampo("MON$DATABASE", "trim(MON$OWNER)", "").toString(), servidor.usuario());
    // What its owner makes needs no grant: a table, a generator, a procedure.
    con->ExecuteDirect("create table LCTO (CODIGO integer not null primary key, NOME varchar(100))");
    con->ExecuteDirect("create generator GEN_LCTO");
    con->ExecuteDirect("create procedure PROXIMO returns (N integer) as begin N = gen_id(GEN_LCTO, 1); suspend; end");
    con->ExecuteDirect("insert into LCTO (CODIGO) select N from PROXIMO");
    EXPECT_EQ(linhas(*con), 1);
  }
  // Found the second time: opened, not made again.
  std::unique_ptr<TnDMConexao> outra = nSQLConnectionNew(ConnectionSettings::fromText(alvo));
  EXPECT_EQ(linhas(*outra), 1);
}

// Each refusal of the server tells in Portuguese what failed and what to set,
// never the server's English.
TEST(ServidorFirebird, EachRefusalSaysWhatFailedAndWhatToSet) {
  if (!ServidorTeste::Instalado()) GTEST_SKIP() << "Firebird server not installed";
  ServidorTeste servidor;
  const QString falha = servidor.iniciar();
  ASSERT_TRUE(falha.isEmpty()) << falha.toStdString();
  const QString arquivo = QDir(servidor.pasta()).filePath("recusas.fdb");
  qunsetenv("ISC_USER");
  qunsetenv("ISC_PASSWORD");
  qputenv("ZULI_DB_USER", servidor.usuario().toUtf8());
  qputenv("ZULI_DB_PASSWORD", servidor.senha().toUtf8());
  nSQLConnectionNew(ConnectionSettings::fromText(QString("127.0.0.1/%1:%2").arg(servidor.porta()).arg(arquivo)));
  ASSERT_TRUE(QFile::exists(arquivo));

  const int fechada = portaLivre();
  const QString configuracoes = "BancoUsuario e BancoSenha no arquivo de configurações";
  struct Caso {
    const char* causa;
    QString usuario, senha;
    int porta;
    QStringList dizeres;
  };
  const QList<Caso> casos = {
      {"senha errada",
       servidor.usuario(),
       "errada",
       servidor.porta(),
       {"o servidor 127.0.0.1 recusou o usuário " + servidor.usuario() + " ou a sua senha", "ZULI_DB_PASSWORD",
        configuracoes}},
      {"usuário desconhecido",
       "NINGUEM",
       servidor.senha(),
       servidor.porta(),
       {"o servidor 127.0.0.1 recusou o usuário NINGUEM ou a sua senha", "ZULI_DB_USER", configuracoes}},
      {"nenhum usuário",
       "",
       "",
       servidor.porta(),
       {"nenhum usuário do servidor 127.0.0.1 foi configurado", "ZULI_DB_USER e ZULI_DB_PASSWORD", configuracoes}},
      {"servidor que não responde",
       servidor.usuario(),
       servidor.senha(),
       fechada,
       {QString("o servidor de banco de dados 127.0.0.1 não respondeu na porta %1").arg(fechada),
        "servidor/porta:caminho"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.causa);
    if (c.usuario.isEmpty())
      qunsetenv("ZULI_DB_USER");
    else
      qputenv("ZULI_DB_USER", c.usuario.toUtf8());
    if (c.senha.isEmpty())
      qunsetenv("ZULI_DB_PASSWORD");
    else
      qputenv("ZULI_DB_PASSWORD", c.senha.toUtf8());
    try {
      nSQLConnectionNew(ConnectionSettings::fromText(QString("127.0.0.1/%1:%2").arg(c.porta).arg(arquivo)));
      ADD_FAILURE() << "opened";
    } catch (const EBancoDados& e) {
      EXPECT_TRUE(e.mensagem().startsWith(
          QString("Não foi possível conectar ao banco de dados 127.0.0.1/%1:%2: ").arg(c.porta).arg(arquivo)))
          << e.mensagem().toStdString();
      for (const QString& d : c.dizeres) EXPECT_TRUE(e.mensagem().contains(d)) << e.mensagem().toStdString();
      // Nor the password.
      if (!c.senha.isEmpty()) EXPECT_FALSE(e.mensagem().contains(c.senha)) << e.mensagem().toStdString();
      for (const char* ingles : {"Your user name", "Unable to complete", "Firebird login", "network request"})
        EXPECT_FALSE(e.mensagem().contains(ingles)) << e.mensagem().toStdString();
    }
  }
  qunsetenv("ZULI_DB_USER");
  qunsetenv("ZULI_DB_PASSWORD");
}

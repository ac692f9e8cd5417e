// Rows written through the client API in the driver's transaction read back
// as the statement path writes them, stand or fall with that transaction,
// and fail as the statement path fails.
#include "test_database.h"

#include <platform/db_massa.h>
#include <platform/error.h>
#include <platform/schema.h>

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace platform;

namespace {

class Massa : public test::BancoTeste {
 protected:
  void SetUp() override {
    test::BancoTeste::SetUp();
    if (!TabelaExiste(*FConexao, "MASSA")) {
      FConexao->ExecuteDirect(
          "create table MASSA (CODIGO integer not null primary key, NOME varchar(60), SIGLA char(4),"
          " VALOR numeric(18,2), ALIQ numeric(18,4), TAXA numeric(18,6), GRANDE bigint, PEQUENO smallint,"
          " DATA date, MOMENTO timestamp, HORA time, FLAG char(1) default '0' not null, ARQUIVO blob sub_type 0)");
    }
    FConexao->ExecuteDirect("delete from MASSA");
  }

  static QString sqlInsert() {
    return QStringLiteral(
        "insert into MASSA (CODIGO, NOME, SIGLA, VALOR, ALIQ, TAXA, GRANDE, PEQUENO, DATA, MOMENTO, HORA, FLAG)"
        " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  }

  // Every column as text, as the server writes it.
  QStringList linha(int codigo) {
    QStringList r;
    FConexao->LerSelecao(
        "select cast(NOME as varchar(60)), SIGLA, cast(VALOR as varchar(30)), cast(ALIQ as varchar(30)),"
        " cast(TAXA as varchar(30)), cast(GRANDE as varchar(30)), cast(PEQUENO as varchar(10)),"
        " cast(DATA as varchar(20)), cast(MOMENTO as varchar(30)), cast(HORA as varchar(20)), FLAG,"
        " iif(NOME is null, 'N', '-') || iif(VALOR is null, 'N', '-') || iif(DATA is null, 'N', '-')"
        " from MASSA where CODIGO = ?",
        {codigo}, [&](QSqlQuery& q) {
          if (!q.next()) return;
          for (int i = 0; i < 12; ++i) r << q.value(i).toString();
        });
    return r;
  }
};

QVariant dec(Decimal::Mantissa m, int escala) { return Decimal::fromScaled(m, escala).toVariant(); }

struct Caso {
  const char* nome;
  QVariantList valores;  // every column but the code
};

// The same values through ExecuteDirect and through the client API read back identical.
TEST_F(Massa, ARowWrittenEachWayReadsBackIdentical) {
  const QVariant nulo;
  const QVariant textoNulo(QMetaType::fromType<QString>()), inteiroNulo(QMetaType::fromType<int>());
  const std::vector<Caso> casos = {
      {"acentos e escalas",
       {QStringLiteral("Ação Çedilha Ünica — ½"), QStringLiteral("São"), dec(123456789012345678, 2), dec(12345, 4),
        dec(1, 6), QVariant(qlonglong(9000000000000000001)), 12, QDate(2024, 2, 29),
        QDateTime(QDate(2024, 3, 15), QTime(23, 59, 58, 123)), QTime(7, 8, 9, 450), QStringLiteral("1")}},
      // Places past the column's round as the column rounds them; negative and zero values.
      {"arredondamento",
       {QStringLiteral("x"), QStringLiteral("A"), dec(-1005, 3), dec(123456, 5), dec(0, 0), qlonglong(-1), -3,
        QDate(1900, 1, 1), QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QTime(0, 0), QStringLiteral("0")}},
      // Trailing zeros past 18 places dropped, as the statement path drops them.
      {"zeros à direita",
       {QString(), QString(), dec(Decimal::Mantissa(15) * 1000000000000000000 * 100, 20), dec(25, 1), dec(1234567, 6),
        0, 0, QDate(2099, 12, 31), QDateTime(), QTime(), QStringLiteral("1")}},
      {"nulos", {nulo, textoNulo, nulo, nulo, nulo, nulo, inteiroNulo, nulo, nulo, nulo, QStringLiteral("0")}},
      // Texts and numbers the server converts: a code given as text, a number as text.
      {"conversões",
       {QStringLiteral("  espaços  "), QStringLiteral("ab"), QStringLiteral("10.5"), 3, 7, QStringLiteral("42"),
        QStringLiteral("5"), QStringLiteral("2024-01-31"), QDateTime(QDate(2024, 1, 31), QTime(10, 0)),
        QStringLiteral("10:00:00"), QStringLiteral("1")}},
  };
  TransactionGuard g(*FConexao);
  TnComandoEmMassa massa(*FConexao, sqlInsert());
  ASSERT_TRUE(massa.direto());
  int codigo = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    QVariantList comum{++codigo};
    comum << c.valores;
    FConexao->ExecuteDirect(sqlInsert(), comum);
    const int direto = ++codigo;
    massa.set(0, direto);
    for (int i = 0; i < c.valores.size(); ++i) massa.set(i + 1, c.valores[i]);
    massa.executar();
    EXPECT_EQ(massa.linhasAfetadas(), 1);
    const QStringList esperada = linha(codigo - 1), lida = linha(direto);
    ASSERT_EQ(esperada.size(), 12);
    EXPECT_EQ(lida, esperada);
  }
  g.commit();
  EXPECT_EQ(linha(1).at(0), QStringLiteral("Ação Çedilha Ünica — ½"));
  EXPECT_EQ(linha(2).at(2), QStringLiteral("1234567890123456.78"));
}

// The rows belong to the driver's transaction: its savepoints and its rollback take them back,
// and the statement path's reads see them before the commit.
TEST_F(Massa, RowsStandOrFallWithTheDriversTransaction) {
  {
    TransactionGuard g(*FConexao);
    TnComandoEmMassa massa(*FConexao, "insert into MASSA (CODIGO, VALOR) values (?, ?)");
    ASSERT_TRUE(massa.direto());
    massa.set(0, 1);
    massa.set(1, dec(150, 2));
    massa.executar();
    EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("MASSA", "CODIGO", ""), 1);
    {
      TransactionGuard interno(*FConexao);
      massa.set(0, 2);
      massa.executar();
      interno.rollback();
    }
    EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("MASSA", "CODIGO", ""), 1);
    // left without commit: rolled back
  }
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("MASSA", "CODIGO", ""), 0);

  TransactionGuard g(*FConexao);
  TnComandoEmMassa massa(*FConexao, "insert into MASSA (CODIGO, VALOR) values (?, ?)");
  massa.set(0, 3);
  massa.set(1, dec(1, 0));
  massa.executar();
  g.commit();
  EXPECT_EQ(linha(3).at(2), QStringLiteral("1.00"));
  // Kept across the commit, the next transaction's rows go into the next transaction.
  TransactionGuard outra(*FConexao);
  massa.set(0, 4);
  massa.executar();
  outra.rollback();
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("MASSA", "CODIGO", ""), 1);
}

// A refused row raises the server's text as the statement path does; an
// update counts its rows; without a transaction the rows go through the statement path.
TEST_F(Massa, FailuresCountsAndTheStatementPathOutsideATransaction) {
  TransactionGuard g(*FConexao);
  TnComandoEmMassa massa(*FConexao, "insert into MASSA (CODIGO, SIGLA) values (?, ?)");
  massa.set(0, 1);
  massa.set(1, QStringLiteral("AB"));
  massa.executar();
  try {
    massa.executar();
    FAIL() << "duplicate key accepted";
  } catch (const EBancoDados& e) {
    EXPECT_TRUE(e.ErroBanco().contains("PRIMARY or UNIQUE KEY")) << e.ErroBanco().toStdString();
  }
  massa.set(0, 2);
  massa.set(1, QStringLiteral("LONGO"));
  EXPECT_THROW(massa.executar(), EBancoDados);  // past CHAR(4)
  massa.set(0, 3);
  massa.set(1, Decimal::fromScaled(1, 19).toVariant());
  EXPECT_THROW(massa.executar(), Error);

  // A blob's row takes the statement path, in the same transaction.
  TnComandoEmMassa comBlob(*FConexao, "insert into MASSA (CODIGO, ARQUIVO) values (?, ?)");
  comBlob.set(0, 5);
  comBlob.set(1, QByteArray("\x00\x01bin\xff", 6));
  comBlob.executar();
  EXPECT_EQ(FConexao->PrimeiraLinha("select ARQUIVO from MASSA where CODIGO = 5").value().at(0).toByteArray(),
            QByteArray("\x00\x01bin\xff", 6));

  TnComandoEmMassa atualizar(*FConexao, "update MASSA set SIGLA = ? where CODIGO >= ?");
  atualizar.set(0, QStringLiteral("Z"));
  atualizar.set(1, 0);
  atualizar.executar();
  EXPECT_EQ(atualizar.linhasAfetadas(), 2);
  g.rollback();

  TnComandoEmMassa fora(*FConexao, "insert into MASSA (CODIGO, VALOR) values (?, ?)");
  EXPECT_FALSE(fora.direto());
  fora.set(0, 9);
  fora.set(1, dec(12345, 3));
  fora.executar();
  EXPECT_EQ(fora.linhasAfetadas(), 1);
  EXPECT_EQ(linha(9).at(2), QStringLiteral("12.35"));
}

}  // namespace

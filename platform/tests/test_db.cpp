/*
 * Runs the connection layer against a real Firebird database: nested transactions, exact decimals,
 * bound values, next-code helpers, batches, and reads inside and outside a transaction. The tests
 * on the Banco fixture find table LCTO present and empty. Data is reached either through FConexao
 * directly or through the helpers of nDMSQLDataSet(), which work in FConexao's open transaction
 * and see its pending rows. Tests that need an outside view open a second connection to the same
 * database. The parsing of connection texts and the unreachable server are tested without the
 * fixture.
 */
#include "test_database.h"

#include <platform/error.h>
#include <platform/schema.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlError>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Builds a Decimal from its digits and its number of places, with no double on the way: dec(-50,
// 2) is -0.50 and dec(5, 1) is 0.5.
Decimal dec(Decimal::Mantissa m, int escala) { return Decimal::fromScaled(m, escala); }

class Banco : public test::BancoTeste {
 protected:
  // LCTO is created only when it is missing but emptied before each test, so a test can start
  // again at CODIGO 1 without meeting a key left by an earlier one.
  void SetUp() override {
    test::BancoTeste::SetUp();
    if (!TabelaExiste(*FConexao, "LCTO")) {
      FConexao->ExecuteDirect(
          "create table LCTO (CODIGO integer not null primary key, NOME varchar(100), VALOR numeric(18,2),"
          " TAXA numeric(18,6), NUMERODCTO varchar(20), DATA date, MOMENTO timestamp, ARQUIVO blob sub_type 0)");
    }
    FConexao->ExecuteDirect("delete from LCTO");
  }

  // Left out, nome is an invalid QVariant and goes in as NULL. With no transaction open the row is
  // committed at once; inside one it shares that transaction's fate, which the rollback tests
  // count on.
  void inserir(int codigo, const QVariant& nome = {}) {
    FConexao->ExecuteDirect("insert into LCTO (CODIGO, NOME) values (?, ?)", {codigo, nome});
  }
  // The empty filter counts the whole table. The count goes through the helpers, so inside a
  // transaction it includes rows still pending.
  qint64 linhas() { return nDMSQLDataSet().PegarQtdRegistro("LCTO", "CODIGO", ""); }
};

}  // namespace

// ---- transaction 1 -----------------------------------------------------------

// A one-row read repeated in a transaction runs its kept statement: each call
// answers its own values, the transaction's own writes, and decimals exactly.
TEST_F(Banco, AReadKeptPreparedAnswersEachCallsValues) {
  FConexao->StartTransaction();
  for (int codigo = 1; codigo <= 3; ++codigo) {
    // Row 1 holds 1234567890123456.71, row 2 ends in .72 and row 3 in .73. Doubles of this size
    // are 0.25 apart, so all three would collapse to .75 if a value passed through one.
    FConexao->ExecuteDirect(
        "insert into LCTO (CODIGO, NOME, VALOR) values (?, ?, ?)",
        {codigo, QStringLiteral("n%1").arg(codigo), dec(123456789012345670 + codigo, 2).toVariant()});
    // Each pass reads all rows written so far with the same SQL text and another bound value, so
    // an answer left over from the previous call would show up as a wrong name.
    for (int lido = 1; lido <= codigo; ++lido) {
      const QVariantList l = nDMSQLDataSet().PegarValorCampo("LCTO", "NOME, VALOR", "CODIGO = ?", {lido}).toList();
      ASSERT_EQ(l.size(), 2);
      EXPECT_EQ(l[0].toString(), QStringLiteral("n%1").arg(lido));
      EXPECT_EQ(l[1].toString(), dec(123456789012345670 + lido, 2).toString());
    }
    // This looks for the row the next pass inserts. The same statement first finds nothing and
    // must then find the row, so neither an empty result nor an old one may stick to it.
    EXPECT_FALSE(nDMSQLDataSet().PegarValorCampo("LCTO", "NOME, VALOR", "CODIGO = ?", {codigo + 1}).isValid());
    EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("LCTO", "CODIGO", "CODIGO <= ?", {codigo}), codigo);
  }
  FConexao->ExecuteDirect("update LCTO set NOME = 'mudou' where CODIGO = 2");
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("LCTO", "NOME", "CODIGO = ?", {2}).toString(), "mudou");
  FConexao->RollBack();
  EXPECT_FALSE(nDMSQLDataSet().PegarTemRegistro("LCTO", "CODIGO", "CODIGO = ?", {1}));
  // a statement kept from the rolled-back transaction reads the next one's rows
  FConexao->StartTransaction();
  inserir(9, "nove");
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("LCTO", "NOME", "CODIGO = ?", {9}).toString(), "nove");
  FConexao->Commit();
}

// A selection read whole in a transaction keeps its statement too: every row
// of each call, the same selection run again while one is being read, and a
// commit inside the reading leaving nothing kept for the next transaction.
TEST_F(Banco, AKeptSelectionReadsEveryRowAndNestsAndCommits) {
  const QString sql = QStringLiteral("select CODIGO, VALOR from LCTO where CODIGO >= ? order by CODIGO");
  // Flattens a selection into text such as "2=12345678901234.58 3=12345678901234.59", so one
  // comparison covers the rows, their order and the exact values. A NULL VALOR leaves nothing
  // after the equals sign, as in "4=".
  const auto ler = [&](int de) {
    QStringList r;
    FConexao->LerSelecao(sql, {de}, [&r](QSqlQuery& q) {
      while (q.next()) r << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
    });
    return r.join(QLatin1Char(' '));
  };
  FConexao->StartTransaction();
  for (int codigo = 1; codigo <= 3; ++codigo)
    FConexao->ExecuteDirect("insert into LCTO (CODIGO, VALOR) values (?, ?)",
                            {codigo, dec(1234567890123456 + codigo, 2).toVariant()});
  EXPECT_EQ(ler(2), "2=12345678901234.58 3=12345678901234.59");
  // Written between two runs of the same selection: the second run has to execute again and pick
  // up row 4.
  inserir(4);
  EXPECT_EQ(ler(3), "3=12345678901234.59 4=");
  QStringList fora, dentro;
  FConexao->LerSelecao(sql, {1}, [&](QSqlQuery& q) {
    while (q.next()) {
      fora << q.value(0).toString();
      // At row 2 of the outer reading the same SQL runs again with another value. The inner run
      // must not take over the outer one's cursor, or the outer would lose rows 3 and 4.
      if (q.value(0).toInt() == 2) dentro << ler(3);
    }
  });
  EXPECT_EQ(fora, (QStringList{"1", "2", "3", "4"}));
  EXPECT_EQ(dentro, QStringList{"3=12345678901234.59 4="});
  // The commit comes from inside the callback, while the selection is still open. It makes rows 1
  // to 4 permanent, which is why row 4 is still there after the rollback below.
  FConexao->LerSelecao(sql, {4}, [&](QSqlQuery&) { FConexao->Commit(); });
  FConexao->StartTransaction();
  inserir(5);
  EXPECT_EQ(ler(4), "4= 5=");
  FConexao->RollBack();
  EXPECT_EQ(ler(4), "4=");
}

TEST_F(Banco, InnerRollbackUndoesOnlyTheInnerWork) {
  FConexao->StartTransaction(1, true, false);
  inserir(1);
  FConexao->StartTransaction(1, true, false);
  inserir(2);
  EXPECT_EQ(FConexao->depth(), 2);
  // Row 2 was written at depth 2 and goes with this rollback. Row 1 before it and row 3 after it
  // belong to the outer level, so the final commit keeps two rows.
  FConexao->RollBack(1);
  EXPECT_EQ(FConexao->depth(), 1);
  inserir(3);
  FConexao->Commit(1);
  EXPECT_FALSE(FConexao->InTransaction());
  EXPECT_EQ(linhas(), 2);
  EXPECT_FALSE(nDMSQLDataSet().PegarTemRegistro("LCTO", "CODIGO", "CODIGO = ?", {2}));
}

TEST_F(Banco, OnlyTheOutermostCommitCommits) {
  FConexao->StartTransaction();
  FConexao->StartTransaction();
  inserir(1);
  FConexao->Commit();  // inner: releases its savepoint only
  inserir(2);
  // Takes back row 1 as well, although the inner level that wrote it had already been committed.
  FConexao->RollBack();
  EXPECT_EQ(linhas(), 0);
}

TEST_F(Banco, CommitAndRollBackWithNothingOpenAreHarmless) {
  EXPECT_NO_THROW(FConexao->RollBack(1));
  EXPECT_NO_THROW(FConexao->Commit(1));
  inserir(1);  // runs in a transaction of its own
  // The row above was committed on its own, so this finds nothing to undo and the count stays at
  // 1.
  EXPECT_NO_THROW(FConexao->RollBack(1));
  EXPECT_EQ(linhas(), 1);
  EXPECT_EQ(FConexao->depth(), 0);
}

TEST_F(Banco, GuardRollsBackWhenLeftByAnException) {
  // The third write throws before guarda.commit() is reached, so the guard is destroyed
  // uncommitted while the exception unwinds. Its rollback also takes the two inserts that had
  // succeeded, and it is done by the time the catch block runs.
  auto gravar = [this] {
    TransactionGuard guarda(*FConexao);
    inserir(1);
    inserir(2);
    inserir(1);  // duplicate key
    guarda.commit();
  };
  try {
    gravar();
    FAIL() << "the third write should have failed";
  } catch (const EBancoDados& e) {
    // The key violation in Portuguese; the server's own text stays for whoever debugs.
    EXPECT_TRUE(e.mensagem().startsWith("Já existe em ")) << e.mensagem().toStdString();
    EXPECT_TRUE(e.ErroBanco().contains("violation of PRIMARY or UNIQUE KEY")) << e.ErroBanco().toStdString();
  }
  EXPECT_FALSE(FConexao->InTransaction());
  EXPECT_EQ(linhas(), 0);
}

TEST_F(Banco, GuardInsideAnOpenTransactionUndoesOnlyItsLevel) {
  FConexao->StartTransaction();
  inserir(1);
  try {
    // The guard opens a second level here and undoes just that one when the exception leaves the
    // block. Depth falls from 2 to 1, row 2 is gone, and row 1 waits for the outer commit.
    TransactionGuard guarda(*FConexao);
    inserir(2);
    throw Error("parou");
  } catch (const Error&) {
  }
  EXPECT_EQ(FConexao->depth(), 1);
  FConexao->Commit();
  EXPECT_EQ(linhas(), 1);
}

TEST_F(Banco, HelpersSeeTheUncommittedRowsOfTheOpenTransaction) {
  FConexao->StartTransaction();
  inserir(7, "pendente");
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("LCTO", "NOME", "CODIGO = ?", {7}).toString(), "pendente");
  // The highest code is the pending 7, so the next is 8; a read from any other transaction would
  // not see that row.
  EXPECT_EQ(nDMSQLDataSet().PegarProximoCodigoSomente("LCTO", "CODIGO", ""), 8);
  // The answer is the number of rows changed. It can be 1 only if the helper writes in FConexao's
  // open transaction, because row 7 exists nowhere else yet.
  EXPECT_EQ(Nutildb::ExecutarSQLDireto("update LCTO set NOME = ? where CODIGO = ?", {"outro", 7}), 1);
  FConexao->RollBack();
  EXPECT_FALSE(nDMSQLDataSet().PegarTemRegistro("LCTO", "CODIGO", "CODIGO = ?", {7}));
}

TEST_F(Banco, ReadOnlyTransactionKeepsNothing) {
  FConexao->StartTransactionRO();
  // The insert itself is expected to pass without an exception. It is the end of the transaction
  // that discards it, so Commit succeeds and the table is still empty.
  inserir(1);
  FConexao->Commit();
  EXPECT_EQ(linhas(), 0);
}

TEST_F(Banco, ReconnectIsRefusedWithAnOpenTransactionAndWorksWithout) {
  FConexao->StartTransaction();
  // The refusal leaves both the connection and its transaction in place, so the rollback below
  // still works on them.
  EXPECT_THROW(FConexao->Reconectar(), Error);
  FConexao->RollBack();
  // Committed on its own before the reconnection, so the count afterwards shows that the new
  // session reads the same database.
  inserir(1);
  FConexao->Reconectar();
  EXPECT_EQ(linhas(), 1);
}

// ---- values in and out ---------------------------------------------------------

TEST_F(Banco, MoneyAndRatesComeBackExactly) {
  struct Caso {
    Decimal valor;
    Decimal taxa;
    const char* valorLido;
    const char* taxaLida;
  };
  // The first amount fills the 18 digits of its column. The second is negative with a zero whole
  // part, where a sign is easily lost. The third goes in with one place as 0.5 and comes back as
  // 0.50, just as a rate bound without places reads 0.000000 from a column of six.
  const Caso casos[] = {
      {dec(123456789012345678, 2), dec(0, 0), "1234567890123456.78", "0.000000"},
      {dec(-50, 2), dec(1, 6), "-0.50", "0.000001"},
      {dec(5, 1), dec(123456789012123456LL, 6), "0.50", "123456789012.123456"},  // scale widened by the column
  };
  int codigo = 0;
  for (const Caso& c : casos) {
    ++codigo;
    FConexao->ExecuteDirect("insert into LCTO (CODIGO, VALOR, TAXA) values (?, ?, ?)",
                            {codigo, c.valor.toVariant(), c.taxa.toVariant()});
    const QVariantList lido = nDMSQLDataSet().PegarValorCampo("LCTO", "VALOR, TAXA", "CODIGO = ?", {codigo}).toList();
    ASSERT_EQ(lido.size(), 2);
    EXPECT_EQ(lido[0].toString(), c.valorLido);
    EXPECT_EQ(lido[1].toString(), c.taxaLida);
    // A Decimal also finds the row as a bound comparison.
    EXPECT_TRUE(
        nDMSQLDataSet().PegarTemRegistro("LCTO", "CODIGO", "CODIGO = ? and VALOR = ?", {codigo, c.valor.toVariant()}));
  }
  // Sums are exact too, and the order of a sorted selection holds.
  QSqlQuery q = FConexao->ExecuteQuery("select CODIGO, sum(VALOR) from LCTO group by CODIGO order by CODIGO desc");
  QStringList vistos;
  while (q.next()) vistos << q.value(0).toString() + "=" + q.value(1).toString();
  EXPECT_EQ(vistos, QStringList({"3=0.50", "2=-0.50", "1=1234567890123456.78"}));
}

// Selections of every shape still read their money columns.
TEST_F(Banco, SelectionsOfEveryShapeRead) {
  FConexao->ExecuteDirect("insert into LCTO (CODIGO, VALOR) values (?, ?)",
                          {1, Decimal::fromString("10.25").toVariant()});
  // Only row 1 exists, so the second half of the union adds nothing, and the first row of each
  // selection must read 10.25.
  const char* selecoes[] = {
      "select VALOR from LCTO where CODIGO = 1",
      "select VALOR from LCTO where CODIGO = 1 union all select VALOR from LCTO where CODIGO = 2",
      "with T as (select VALOR from LCTO) select VALOR from T",
      "select VALOR from LCTO where CODIGO = 1 with lock",
      "select first 1 skip 0 VALOR from LCTO order by CODIGO",
  };
  // One transaction spans all the selections; its rollback also frees the row taken by the one
  // written "with lock".
  FConexao->StartTransaction();
  for (const char* sql : selecoes) {
    SCOPED_TRACE(sql);
    QSqlQuery q = FConexao->ExecuteQuery(sql);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(Decimal::fromVariant(q.value(0)), Decimal::fromString("10.25"));
  }
  FConexao->RollBack();
}

// Values past a double's 15 digits, through expressions without a name and a
// common table expression.
TEST_F(Banco, UnnamedExpressionsAndCommonTablesReadExactly) {
  FConexao->ExecuteDirect("insert into LCTO (CODIGO, VALOR, TAXA) values (?, ?, ?)",
                          {1, Decimal::fromString("1234567890123456.78").toVariant(),
                           Decimal::fromString("-123456789012.123456").toVariant()});
  // The minus sign turns each result into an expression instead of a table column. Both values
  // have 18 digits and must come back whole, with just the sign turned.
  const char* selecoes[] = {
      "select -VALOR, -TAXA from LCTO",
      "with T as (select VALOR, TAXA from LCTO) select -VALOR, -TAXA from T order by 1",
  };
  for (const char* sql : selecoes) {
    SCOPED_TRACE(sql);
    QSqlQuery q = FConexao->ExecuteQuery(sql);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QString("-1234567890123456.78"));
    EXPECT_EQ(q.value(1).toString(), QString("123456789012.123456"));
  }
}

// A quotient carries 12 places; the value still goes into a 2-place column.
TEST_F(Banco, DecimalBindFitsWhateverItsScale) {
  // With their places both values outgrow a 64-bit integer, whose limit is 9223372036854775807.
  // 15000000 with 12 places is 15 followed by 18 zeros as a scaled number, and 10 with 18 places
  // is 1 followed by 19 zeros. The surplus zeros have to be dropped before the value can be bound.
  const Decimal valores[] = {Dividir(Decimal(30000000), Decimal(2)), Decimal::fromString("10.000000000000000000")};
  int codigo = 0;
  for (const Decimal& v : valores) {
    ++codigo;
    SCOPED_TRACE(v.toString().toStdString());
    FConexao->ExecuteDirect("insert into LCTO (CODIGO, VALOR) values (?, ?)", {codigo, v.toVariant()});
    EXPECT_EQ(Decimal::fromVariant(nDMSQLDataSet().PegarValorCampo("LCTO", "VALOR", "CODIGO = ?", {codigo})), v);
    // The same wide value is now bound in a condition, where it has to fit just as it does in an
    // insert.
    EXPECT_TRUE(nDMSQLDataSet().PegarTemRegistro("LCTO", "CODIGO", "VALOR = ?", {v.toVariant()}));
  }
}

TEST_F(Banco, DatesBlobsAndNullBind) {
  const QDate dia(2024, 2, 29);
  const QDateTime momento(dia, QTime(23, 59, 58, 123));
  // The length is given because the first byte is zero: taken as a C string, the array would be
  // empty. The quotes and the semicolon would break a statement if the bytes were pasted into its
  // text.
  const QByteArray bytes("\x00\x01\xff'\";", 6);
  FConexao->ExecuteDirect("insert into LCTO (CODIGO, NOME, DATA, MOMENTO, ARQUIVO, VALOR) values (?, ?, ?, ?, ?, ?)",
                          {1, QVariant(), dia, momento, bytes, QVariant()});
  // Five columns come back as one list in the order they are named, so v[0] is NOME and v[4] is
  // VALOR, the two bound as NULL.
  const QVariantList v =
      nDMSQLDataSet().PegarValorCampo("LCTO", "NOME, DATA, MOMENTO, ARQUIVO, VALOR", "CODIGO = 1").toList();
  ASSERT_EQ(v.size(), 5);
  EXPECT_TRUE(v[0].isNull());
  EXPECT_EQ(v[1].toDate(), dia);
  EXPECT_EQ(v[2].toDateTime(), momento);
  EXPECT_EQ(v[3].toByteArray(), bytes);
  EXPECT_TRUE(v[4].isNull());
  EXPECT_TRUE(nDMSQLDataSet().PegarTemRegistro("LCTO", "CODIGO", "DATA = ? and NOME is null", {dia}));
}

// Writes repeated in a transaction: each answers the rows its own statement
// changed (not those its table's trigger wrote), a refused one tells the
// server's words and undoes only itself, and the transaction goes on.
TEST_F(Banco, WritesInATransactionCountTheirOwnRowsAndARefusalUndoesOnlyItself) {
  if (!TabelaExiste(*FConexao, "CONTAGEM")) {
    FConexao->ExecuteDirect("create table CONTAGEM (CODIGO integer not null primary key, NOME varchar(20))");
    FConexao->ExecuteDirect("create table CONTAGEMLOG (CODIGO integer)");
    FConexao->ExecuteDefinition(
        "create trigger CONTAGEM_LOG for CONTAGEM after insert or update as begin"
        " insert into CONTAGEMLOG (CODIGO) values (new.CODIGO); end");
  }
  // The trigger fires on insert and update but not on delete, so emptying CONTAGEM logs nothing.
  FConexao->ExecuteDirect("delete from CONTAGEM");
  FConexao->ExecuteDirect("delete from CONTAGEMLOG");
  TransactionGuard t(*FConexao);
  const QString inserir = "insert into CONTAGEM (CODIGO, NOME) values (?, ?)";
  for (int codigo = 1; codigo <= 3; ++codigo) EXPECT_EQ(FConexao->ExecuteDirect(inserir, {codigo, "a"}), 1);
  const QString mudar = "update CONTAGEM set NOME = ? where CODIGO <= ?";
  // Rows 1 and 2 change and the trigger writes two log rows; the answer must be 2, not 4. The same
  // statement run next with 0 must answer 0 and not repeat this count.
  EXPECT_EQ(FConexao->ExecuteDirect(mudar, {"b", 2}), 2);
  EXPECT_EQ(FConexao->ExecuteDirect(mudar, {"c", 0}), 0);
  try {
    // Key 2 is taken. Only this statement is undone: the rows before it stay, and the same insert
    // runs again with key 4 without a new transaction.
    FConexao->ExecuteDirect(inserir, {2, "repetido"});
    FAIL() << "a repeated key was written";
  } catch (const EBancoDados& e) {
    EXPECT_TRUE(e.mensagem().contains("CONTAGEM")) << e.mensagem().toStdString();
  }
  EXPECT_EQ(FConexao->ExecuteDirect(inserir, {4, "d"}), 1);
  EXPECT_EQ(FConexao->ExecuteDirect("delete from CONTAGEM where CODIGO = ?", {4}), 1);
  // With 2 bound it copies rows 1 and 2 to 11 and 12. As row 4 is inserted and deleted again, the
  // table ends with 1, 2, 3, 11 and 12, the five rows counted below; the copies are named 'x', so
  // 'b' still counts two.
  const QString copiar = "insert into CONTAGEM (CODIGO, NOME) select CODIGO + 10, 'x' from CONTAGEM where CODIGO <= ?";
  EXPECT_EQ(FConexao->ExecuteDirect(copiar, {2}), 2);
  EXPECT_EQ(FConexao->ExecuteDirect(copiar, {0}), 0);
  t.commit();
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("CONTAGEM", "*", "NOME = 'b'"), 2);
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("CONTAGEM", "*", ""), 5);
  // Three inserts, two rows updated, the fourth insert and two copied; the refused one wrote nothing.
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("CONTAGEMLOG", "*", ""), 8);
}

TEST_F(Banco, DatabaseErrorsCarryTheServersText) {
  try {
    FConexao->ExecuteDirect("select NAOEXISTE from LCTO");
    FAIL();
  } catch (const EBancoDados& e) {
    EXPECT_TRUE(e.ErroBanco().contains("NAOEXISTE", Qt::CaseInsensitive)) << e.ErroBanco().toStdString();
    // A key violation gets a message of its own, while an error like this one carries the server's
    // text inside the message.
    EXPECT_TRUE(e.mensagem().contains(e.ErroBanco()));
  }
}

// Typed text with quotes, semicolons and keywords goes in and is found as typed.
TEST_F(Banco, HostileTextIsStoredAndFoundAsTypedThroughEveryHelper) {
  // Each text would change the meaning of a statement if it were joined into the SQL: a closing
  // quote, a second command, a condition that is true for each row, a closing parenthesis, the
  // placeholder itself, and accents with doubled quotes.
  const QStringList textos = {"O'Brien", "a; drop table LCTO; --", "' or '1'='1", "x\") or (1=1", "?", "ação ''"};
  TnDMSQLDataSet& ds = nDMSQLDataSet();
  int codigo = 0;
  for (const QString& t : textos) {
    ++codigo;
    SCOPED_TRACE(t.toStdString());
    // NUMERODCTO holds 20 characters and the second text has 22, so it is cut for that column here
    // and wherever it is looked up again; NOME takes the text whole.
    EXPECT_EQ(Nutildb::ExecutarSQLDireto("insert into LCTO (CODIGO, NOME, NUMERODCTO) values (?, ?, ?)",
                                         {codigo, t, t.left(20)}),
              1);
    EXPECT_TRUE(ds.PegarTemRegistro("LCTO", "CODIGO", "NOME = ?", {t}));
    EXPECT_EQ(ds.PegarQtdRegistro("LCTO", "CODIGO", "NOME = ?", {t}), 1);
    EXPECT_EQ(ds.PegarValorCampo("LCTO", "CODIGO", "NOME = ?", {t}).toInt(), codigo);
    // The filter leaves only the row just written, so the highest code it sees is codigo and the
    // next is codigo + 1.
    EXPECT_EQ(ds.PegarProximoCodigo("LCTO", "CODIGO", "NUMERODCTO = ?", 0, 1, {t.left(20)}), codigo + 1);
    // The text is written back doubled, so the value passes through the update helper too and the
    // read below cannot be answered by the text first inserted.
    EXPECT_EQ(ds.UpDateValorCampo("LCTO", "NOME", t + t, "CODIGO = ?", {codigo}), 1);
    EXPECT_EQ(ds.PegarValorCampo("LCTO", "NOME", "CODIGO = ?", {codigo}).toString(), t + t);
    QVariantList binds;
    // FilterInterval returns the condition and puts the typed value into binds. Both have to go to
    // the query together, with the values in the order of their placeholders.
    const QString filtro =
        Nutilinclusao::FilterInterval("NUMERODCTO", t.left(20), Nutilinclusao::tiString, false, &binds);
    // The typed text must not appear in the condition. One-character texts are exempt because "?"
    // is also the placeholder that the condition contains.
    EXPECT_FALSE(filtro.contains(t.left(20)) && t.size() > 1);
    // Texts with a semicolon or a comma are not looked up through this filter; for them the check
    // above is the only one.
    if (!t.contains(';') && !t.contains(',')) EXPECT_EQ(ds.PegarQtdRegistro("LCTO", "CODIGO", filtro, binds), 1);
  }
  EXPECT_EQ(linhas(), textos.size());
}

// ---- next codes and single values ----------------------------------------------

TEST_F(Banco, NextCodeOverACastExpressionWithABound) {
  TnDMSQLDataSet& ds = nDMSQLDataSet();
  // NUMERODCTO is text, and as text '100000' sorts before '99999'. The cast makes the highest code
  // the highest number.
  const QString expr = "cast (NUMERODCTO as Numeric(18,2))";
  // After the filter come the highest code allowed, where 0 means no bound, and the code to start
  // from when no row is found: 1 here and 100 on the next call.
  EXPECT_EQ(ds.PegarProximoCodigo("LCTO", expr, "", 99999, 1), 1);  // empty table
  EXPECT_EQ(ds.PegarProximoCodigo("LCTO", expr, "", 0, 100), 100);
  FConexao->ExecuteDirect("insert into LCTO (CODIGO, NUMERODCTO, NOME) values (1, '99998', 'A')");
  FConexao->ExecuteDirect("insert into LCTO (CODIGO, NUMERODCTO, NOME) values (2, '41', 'B')");
  // 99998 + 1 = 99999 is equal to the bound and still accepted. Once 99999 itself is taken, the
  // next would be 100000 and the call raises an error.
  EXPECT_EQ(ds.PegarProximoCodigo("LCTO", expr, "", 99999, 1), 99999);
  // The filter leaves only the row with '41', so the next code is 42 whatever the rest of the
  // table holds.
  EXPECT_EQ(ds.PegarProximoCodigo("LCTO", expr, "NOME = ?", 0, 1, {"B"}), 42);
  FConexao->ExecuteDirect("update LCTO set NUMERODCTO = '99999' where CODIGO = 1");
  try {
    ds.PegarProximoCodigo("LCTO", expr, "", 99999, 1);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.mensagem(), "Limite de numeração atingido (99999).");
  }
  EXPECT_EQ(ds.PegarProximoCodigo("LCTO", expr, "", 0, 1), 100000);  // no bound
}

TEST_F(Banco, FirstFreeCode) {
  TnDMSQLDataSet& ds = nDMSQLDataSet();
  EXPECT_EQ(ds.PegarCodigoVago("LCTO", "CODIGO", ""), 1);
  // Code 4 alone is named "X". Over the whole table the first gap in 1, 2, 4, 5 is 3.
  for (int c : {1, 2, 4, 5}) inserir(c, c == 4 ? "X" : "Y");
  EXPECT_EQ(ds.PegarCodigoVago("LCTO", "CODIGO", ""), 3);
  // The gap is looked for among the filtered rows alone. They hold just code 4, so 1 counts as
  // free although a "Y" row uses it.
  EXPECT_EQ(ds.PegarCodigoVago("LCTO", "CODIGO", "NOME = ?", {"X"}), 1);
}

TEST_F(Banco, SingleValueSeveralValuesAndNoRow) {
  inserir(1, "um");
  TnDMSQLDataSet& ds = nDMSQLDataSet();
  EXPECT_EQ(ds.PegarValorCampo("LCTO", "NOME", "CODIGO = 1").toString(), "um");
  // One column answers its bare value and several answer a list in the order named, so a caller
  // has to know how many it asked for. Without a row both forms answer a null variant.
  const QVariant dois = ds.PegarValorCampo("LCTO", "CODIGO, NOME", "CODIGO = ?", {1});
  ASSERT_EQ(dois.metaType().id(), QMetaType::QVariantList);
  EXPECT_EQ(dois.toList(), QVariantList({1, "um"}));
  EXPECT_TRUE(ds.PegarValorCampo("LCTO", "CODIGO, NOME", "CODIGO = ?", {2}).isNull());
  EXPECT_FALSE(ds.PegarValorCampo("LCTO", "NOME", "CODIGO = 2").isValid());
  EXPECT_FALSE(ds.PegarTemRegistro("LCTO", "CODIGO", "CODIGO = 2"));
  EXPECT_EQ(ds.PegarQtdRegistro("LCTO", "CODIGO", ""), 1);
}

// ---- batches and key chunks -------------------------------------------------------

TEST_F(Banco, BlockCommandRunsInOrderAndStopsAtTheFailingStatement) {
  TBlockCommand bloco;
  bloco.Add("insert into LCTO (CODIGO, NOME) values (?, ?)", {1, "a'; --"});
  bloco.Add("update LCTO set NOME = NOME || ? where CODIGO = ?", {"!", 1});
  // The blank entry is kept in the list and counts towards the five.
  bloco.Add("  ");
  bloco.Add("insert into LCTO (CODIGO) values (?)", {1});  // duplicate
  bloco.Add("insert into LCTO (CODIGO) values (?)", {9});
  EXPECT_EQ(bloco.count(), 5);
  EXPECT_EQ(bloco.ToCommandList().at(1).binds.size(), 2);
  FConexao->StartTransaction();
  // The run ends at the repeated key, so the insert of 9 is never sent. The two statements before
  // it stay done in the open transaction, and undoing them is left to the caller's rollback.
  EXPECT_THROW(bloco.executeAll(*FConexao), EBancoDados);
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("LCTO", "NOME", "CODIGO = 1").toString(), "a'; --!");
  EXPECT_FALSE(nDMSQLDataSet().PegarTemRegistro("LCTO", "CODIGO", "CODIGO = 9"));
  FConexao->RollBack();
  bloco.LimparCommands();
  EXPECT_EQ(bloco.count(), 0);
}

TEST_F(Banco, KeyChunksAreBoundAndCoverEveryKey) {
  QVariantList chaves;
  for (int c = 1; c <= 25; ++c) {
    inserir(c);
    // Only odd codes become keys: 13 of the 25 rows.
    if (c % 2) chaves << c;
  }
  // 13 keys in chunks of 5 give 5, 5 and 3. Each chunk carries its own values in binds, so its
  // condition and binds must be used together.
  const auto trechos = Nutilinclusao::QuebrarFiltro("CODIGO", chaves, 5);
  ASSERT_EQ(trechos.size(), 3u);
  EXPECT_EQ(trechos[0].condicao, "CODIGO in (?,?,?,?,?)");
  qint64 total = 0;
  for (const auto& t : trechos) total += nDMSQLDataSet().PegarQtdRegistro("LCTO", "CODIGO", t.condicao, t.binds);
  // 13 means that no key was lost or counted twice between chunks and that none of the even rows
  // slipped in.
  EXPECT_EQ(total, 13);
}

// ---- connections --------------------------------------------------------------------

// ---- one-row reads outside a transaction ---------------------------------------

namespace {

// A connection of its own to the process's database.
std::unique_ptr<TnDMConexao> outraConexao() {
  // The caller owns the connection. It has transactions of its own, so it sees FConexao's work
  // only once committed, and the other way round.
  return nSQLConnectionNew(ConnectionSettings::fromText(test::CaminhoBancoTeste()));
}

// Names the type, whether it is null and the text, so a failed comparison shows the difference
// even when both sides print the same value.
std::string descrever(const QVariant& v) {
  return (QString::fromLatin1(v.metaType().name()) + (v.isNull() ? QStringLiteral(" null ") : QStringLiteral(" ")) +
          v.toString())
      .toStdString();
}

}  // namespace

// Outside a transaction a row comes through the connection's kept read; in one
// through the driver. Every kind reads the same either way, NULL included.
TEST_F(Banco, ARowReadsTheSameOutsideATransactionAsInOne) {
  if (!TabelaExiste(*FConexao, "TIPOS"))
    FConexao->ExecuteDirect(
        "create table TIPOS (CODIGO integer not null primary key, PEQUENO smallint, GRANDE bigint,"
        " CURTO numeric(4,2), MEDIO numeric(9,3), LONGO numeric(18,4), TEXTO varchar(10), FIXO char(3),"
        " DIA date, HORA time, MOMENTO timestamp, SIM boolean, DUPLO double precision, NOTA blob sub_type 1)");
  FConexao->ExecuteDirect("delete from TIPOS");
  // Row 1 holds values at or near the low end of their types, row 2 the high ones and empty texts,
  // and row 3 only NULLs. LONGO's -92233720368547.5807 is -9223372036854775807 without its point,
  // one step from the lowest 64-bit integer.
  FConexao->ExecuteDirect(
      "insert into TIPOS values (1, -32768, -9223372036854775808, -0.05, 123456.789, -92233720368547.5807,"
      " 'ação', 'é', date '2024-02-29', time '23:59:58.1234', timestamp '1899-12-31 00:00:00.0001', true, 0.1,"
      " 'nota')");
  FConexao->ExecuteDirect(
      "insert into TIPOS values (2, 7, 9223372036854775807, 99.99, -0.001, 0, '', 'ab', date '0001-01-01',"
      " time '00:00:00', timestamp '9999-12-31 23:59:59.9999', false, -2.5e300, '')");
  FConexao->ExecuteDirect("insert into TIPOS (CODIGO) values (3)");
  const char* selecoes[] = {
      "select CODIGO, PEQUENO, GRANDE, CURTO, MEDIO, LONGO, TEXTO, FIXO, DIA, HORA, MOMENTO, SIM from TIPOS"
      " where CODIGO = ?",
      "select * from TIPOS where CODIGO = ?",  // a blob and a double among them
      "select CODIGO * 2, CURTO * MEDIO, -LONGO, sum(MEDIO) over (), coalesce(TEXTO, FIXO), 'x', 1.50,"
      " cast(? as numeric(18,2)), current_date - DIA, extract(year from MOMENTO), SIM and true, null"
      " from TIPOS where CODIGO = ?",
      "select count(*), sum(LONGO), max(DIA), min(TEXTO) from TIPOS where CODIGO >= ?",
      "select {SUBSTRING(TEXTO, 1, 2)} from TIPOS where CODIGO = ?",
  };
  for (const char* sql : selecoes)
    for (int codigo = 1; codigo <= 4; ++codigo) {
      SCOPED_TRACE(std::string(sql) + " / " + std::to_string(codigo));
      QVariantList binds{codigo};
      // In the selection with two placeholders the one inside the cast comes first in the text, so
      // its value goes in front of the code.
      if (QByteArray(sql).count('?') == 2) binds.prepend(Decimal::fromString("-12.3").toVariant());
      const auto fora = FConexao->PrimeiraLinha(sql, binds);
      FConexao->StartTransactionRO();
      const auto dentro = FConexao->PrimeiraLinha(sql, binds);
      FConexao->Commit();
      ASSERT_EQ(fora.has_value(), dentro.has_value());
      // Both sides agreed that there is no row, and reading fora below would need one.
      if (!fora) continue;
      ASSERT_EQ(fora->size(), dentro->size());
      for (int i = 0; i < fora->size(); ++i) {
        SCOPED_TRACE(i);
        // Types are compared on their own because QVariant can call two numbers of different types
        // equal, such as an int 1 and a 64-bit 1.
        EXPECT_EQ(fora->at(i).metaType(), dentro->at(i).metaType())
            << descrever(fora->at(i)) << " / " << descrever(dentro->at(i));
        EXPECT_EQ(fora->at(i).isNull(), dentro->at(i).isNull())
            << descrever(fora->at(i)) << " / " << descrever(dentro->at(i));
        EXPECT_EQ(fora->at(i), dentro->at(i)) << descrever(fora->at(i)) << " / " << descrever(dentro->at(i));
      }
    }
}

// The reads outside a transaction share one transaction the connection keeps,
// yet each sees what was committed before it, here or by another connection,
// and nothing left uncommitted.
TEST_F(Banco, ReadsOutsideATransactionSeeEveryCommitWithoutStartingOne) {
  // current_transaction is the number of the transaction the read itself runs in. An equal number
  // later on proves that no new one was started in between.
  const auto transacao = [&] {
    return FConexao->PrimeiraLinha("select current_transaction from rdb$database")->at(0).toLongLong();
  };
  const auto nome = [&](int codigo) { return nDMSQLDataSet().PegarValorCampo("LCTO", "NOME", "CODIGO = ?", {codigo}); };
  const qint64 lida = transacao();
  inserir(1, "aqui");
  EXPECT_EQ(nome(1).toString(), "aqui");
  auto outra = outraConexao();
  outra->ExecuteDirect("insert into LCTO (CODIGO, NOME) values (2, 'lá')");
  EXPECT_EQ(nome(2).toString(), "lá");
  outra->StartTransaction();
  outra->ExecuteDirect("update LCTO set NOME = 'pendente' where CODIGO = 2");
  outra->ExecuteDirect("insert into LCTO (CODIGO, NOME) values (3, 'pendente')");
  // The other connection's change is still pending, so the read gives the last committed text
  // without waiting for it, and row 3 does not exist yet.
  EXPECT_EQ(nome(2).toString(), "lá");
  EXPECT_FALSE(nome(3).isValid());
  outra->Commit();
  EXPECT_EQ(nome(2).toString(), "pendente");
  EXPECT_EQ(nome(3).toString(), "pendente");
  // After local and outside commits the number is still the first one, so each of the reads above
  // saw new rows without a new transaction.
  EXPECT_EQ(transacao(), lida);
  // A transaction of the program's own reads its snapshot, as before.
  FConexao->StartTransaction();
  EXPECT_NE(transacao(), lida);
  FConexao->RollBack();
}

// The kept read transaction gives way to a definition through the connection,
// and the reads after it see the new shape.
TEST_F(Banco, AReadOutsideATransactionGivesWayToADefinition) {
  // The same steps run twice, with definitions sent through ExecuteDirect and then through
  // ExecuteDefinition, because either way has to make the kept transaction let go of the table.
  for (const bool definicao : {false, true}) {
    SCOPED_TRACE(definicao);
    const auto executar = [&](const QString& ddl) {
      // ExecuteDirect's count is cast to void so that both branches of the conditional have one
      // type.
      definicao ? FConexao->ExecuteDefinition(ddl) : void(FConexao->ExecuteDirect(ddl));
    };
    if (TabelaExiste(*FConexao, "MUDA")) executar("drop table MUDA");
    executar("create table MUDA (A integer)");
    FConexao->ExecuteDirect("insert into MUDA values (1)");
    // This read puts MUDA in use by the kept transaction, which is what the drop below has to get
    // past.
    ASSERT_EQ(FConexao->PrimeiraLinha("select * from MUDA")->size(), 1);
    executar("drop table MUDA");
    executar("create table MUDA (A integer, B varchar(5))");
    FConexao->ExecuteDirect("insert into MUDA values (2, 'b')");
    // The SQL text is the same as before the table changed. A statement still prepared for the old
    // table could not give column B.
    EXPECT_EQ(FConexao->PrimeiraLinha("select * from MUDA"), QVariantList({2, "b"}));
    executar("drop table MUDA");
  }
}

// Transaction 1's statements, kept from one transaction to the next while
// the program works, hold their table in use; once its event loop runs they
// go, and another program's definition on the table goes through.
TEST_F(Banco, KeptStatementsGoWhenTheEventLoopRuns) {
  if (TabelaExiste(*FConexao, "USADA")) FConexao->ExecuteDefinition("drop table USADA");
  FConexao->ExecuteDefinition("create table USADA (A integer not null primary key, B varchar(5))");
  for (const int a : {1, 2}) FConexao->ExecuteDirect("insert into USADA (A, B) values (?, 'x')", {a});
  // The second pass repeats the SQL of the first in a new transaction, so the update and the read
  // are statements carried over from one transaction to the next.
  for (int a = 1; a <= 2; ++a) {
    FConexao->StartTransaction();
    EXPECT_EQ(FConexao->ExecuteDirect("update USADA set B = ? where A = ?", {"y", a}), 1);
    EXPECT_EQ(FConexao->PrimeiraLinha("select B from USADA where A = ?", {a}), QVariantList({"y"}));
    FConexao->Commit();
  }
  // Runs the pending events once. Until then the kept statements hold USADA, and the drop from the
  // other connection would be refused.
  QCoreApplication::processEvents();
  // The variable is set only around the opening of outra and removed straight after, so
  // connections opened later are not affected by it.
  qputenv("ZULI_DB_ESPERA_TRAVA", "1");
  auto outra = outraConexao();
  qunsetenv("ZULI_DB_ESPERA_TRAVA");
  EXPECT_NO_THROW(outra->ExecuteDefinition("drop table USADA"));
  // Closed before the table is created again under the same name through FConexao.
  outra->close();
  // This program writes on, its statements prepared anew.
  FConexao->ExecuteDefinition("create table USADA (A integer not null primary key, B varchar(5))");
  FConexao->StartTransaction();
  FConexao->ExecuteDirect("insert into USADA (A, B) values (?, ?)", {1, "z"});
  EXPECT_EQ(FConexao->PrimeiraLinha("select B from USADA where A = ?", {1}), QVariantList({"z"}));
  FConexao->Commit();
  FConexao->ExecuteDefinition("drop table USADA");
}

// Firebird carries out a definition when its transaction commits: one it
// refuses then (a unique index over repeated values) is an error, outside a
// transaction as inside one, and leaves nothing behind: the second try meets
// the same refusal, not the first one's index still held open.
TEST_F(Banco, ADefinitionRefusedAtItsCommitIsAnError) {
  // Two rows with one NOME make the unique index below impossible to build.
  inserir(1, "igual");
  inserir(2, "igual");
  for (const bool definicao : {false, true}) {
    SCOPED_TRACE(definicao);
    const QString ddl = QStringLiteral("create unique index LCTO_NOME_UNICO on LCTO (NOME)");
    try {
      definicao ? FConexao->ExecuteDefinition(ddl) : void(FConexao->ExecuteDirect(ddl));
      // ADD_FAILURE records the failure and goes on, where FAIL would leave the test before the
      // second way was tried.
      ADD_FAILURE() << "aceita";
    } catch (const EBancoDados& e) {
      EXPECT_TRUE(e.ErroBanco().contains("attempt to store duplicate value")) << e.ErroBanco().toStdString();
    }
    // The refused commit must not leave its transaction open, and the index must be missing from
    // the system table; otherwise the next pass would fail for another reason than the repeated
    // values.
    EXPECT_FALSE(FConexao->InTransaction());
    EXPECT_FALSE(FConexao->PrimeiraLinha("select 1 from RDB$INDICES where RDB$INDEX_NAME = 'LCTO_NOME_UNICO'"));
  }
  // The connection goes on: a definition the server takes stands.
  FConexao->ExecuteDefinition("create index LCTO_NOME_IDX on LCTO (NOME)");
  EXPECT_TRUE(FConexao->PrimeiraLinha("select 1 from RDB$INDICES where RDB$INDEX_NAME = 'LCTO_NOME_IDX'"));
  FConexao->ExecuteDefinition("drop index LCTO_NOME_IDX");
}

// A failed read raises the server's text as before and the next read works;
// so do reads after the connection was dropped and opened again.
TEST_F(Banco, ReadsOutsideATransactionAfterAnErrorAndAReconnection) {
  inserir(1, "um");
  EXPECT_EQ(FConexao->PrimeiraLinha("select NOME from LCTO where CODIGO = ?", {1}), QVariantList({"um"}));
  try {
    FConexao->PrimeiraLinha("select NAOEXISTE from LCTO");
    FAIL();
  } catch (const EBancoDados& e) {
    EXPECT_TRUE(e.mensagem().startsWith("Erro no banco de dados: ")) << e.mensagem().toStdString();
    EXPECT_TRUE(e.ErroBanco().contains("NAOEXISTE", Qt::CaseInsensitive)) << e.ErroBanco().toStdString();
  }
  // The same read as before the error, so it shows that a failed statement spoils neither the kept
  // transaction nor the statements already used in it.
  EXPECT_EQ(FConexao->PrimeiraLinha("select NOME from LCTO where CODIGO = ?", {1}), QVariantList({"um"}));
  // A statement prepared on the old session is worth nothing on the new one, so the same read has
  // to be prepared again behind the caller's back.
  FConexao->Reconectar();
  EXPECT_EQ(FConexao->PrimeiraLinha("select NOME from LCTO where CODIGO = ?", {1}), QVariantList({"um"}));
  auto outra = outraConexao();
  EXPECT_EQ(outra->PrimeiraLinha("select NOME from LCTO where CODIGO = ?", {1}), QVariantList({"um"}));
  outra->close();
  EXPECT_FALSE(outra->isOpen());
  // The same object is opened a second time with the settings of FConexao, so nothing kept from
  // before its close may be used again.
  outra->open(FConexao->settings());
  EXPECT_EQ(outra->PrimeiraLinha("select NOME from LCTO where CODIGO = ?", {1}), QVariantList({"um"}));
}

// Selections outside a transaction, whichever way they are read, run in the
// transaction the connection keeps for its one-row reads: none starts one of
// its own (a commit that forces a write), and each still sees every commit
// made before it, here or by another connection, and nothing left pending.
TEST_F(Banco, SelectionsOutsideATransactionStartNoneAndSeeEveryCommit) {
  const QString atual = QStringLiteral("select current_transaction from rdb$database");
  const QString nome = QStringLiteral("select NOME from LCTO where CODIGO = ?");
  // Brings the four ways of reading to one shape: SQL and values in, the first column of the first
  // row out, or an invalid variant when there is no row. The loop below can then put each through
  // the same steps.
  struct Via {
    const char* nome;
    std::function<QVariant(const QString&, const QVariantList&)> ler;
  };
  const Via vias[] = {
      {"PrimeiraLinha",
       [&](const QString& sql, const QVariantList& b) {
         const auto l = FConexao->PrimeiraLinha(sql, b);
         return l ? l->at(0) : QVariant();
       }},
      {"ExecuteQuery",
       [&](const QString& sql, const QVariantList& b) {
         QSqlQuery q = FConexao->ExecuteQuery(sql, b);
         return q.next() ? q.value(0) : QVariant();
       }},
      {"LerSelecao",
       [&](const QString& sql, const QVariantList& b) {
         QVariant v;
         // LerSelecao hands the rows to the callback only, so the value leaves through v.
         FConexao->LerSelecao(sql, b, [&](QSqlQuery& q) {
           if (q.next()) v = q.value(0);
         });
         return v;
       }},
      {"ExecuteQueryView",
       [&](const QString& sql, const QVariantList& b) {
         const auto d = FConexao->ExecuteQueryView(sql, b);
         return d->isEmpty() ? QVariant() : d->field(0).value();
       }},
  };
  // The number of the kept transaction, taken once; each way of reading has to report the same one
  // before and after the commits.
  const qint64 mantida = FConexao->PrimeiraLinha(atual)->at(0).toLongLong();
  auto outra = outraConexao();
  int codigo = 0;
  for (const Via& via : vias) {
    SCOPED_TRACE(via.nome);
    EXPECT_EQ(via.ler(atual, {}).toLongLong(), mantida);
    // Each way works on a new row, 1 to 4, so what an earlier one left behind cannot answer for
    // it.
    inserir(++codigo, "aqui");
    EXPECT_EQ(via.ler(nome, {codigo}).toString(), "aqui");
    outra->ExecuteDirect("update LCTO set NOME = 'lá' where CODIGO = ?", {codigo});
    EXPECT_EQ(via.ler(nome, {codigo}).toString(), "lá");
    outra->StartTransaction();
    outra->ExecuteDirect("update LCTO set NOME = 'pendente' where CODIGO = ?", {codigo});
    // The update is not committed yet, so the read still gives the text from the commit before it.
    EXPECT_EQ(via.ler(nome, {codigo}).toString(), "lá");
    outra->Commit();
    EXPECT_EQ(via.ler(nome, {codigo}).toString(), "pendente");
    EXPECT_EQ(via.ler(atual, {}).toLongLong(), mantida);
    // In the program's own transaction a read sees its snapshot and its own writes.
    FConexao->StartTransaction();
    FConexao->ExecuteDirect("update LCTO set NOME = 'meu' where CODIGO = ?", {codigo});
    EXPECT_NE(via.ler(atual, {}).toLongLong(), mantida);
    EXPECT_EQ(via.ler(nome, {codigo}).toString(), "meu");
    // Takes back 'meu', so the row returns to the text last committed by the other connection.
    FConexao->RollBack();
    EXPECT_EQ(via.ler(nome, {codigo}).toString(), "pendente");
  }
  // A blob reads through the kept transaction as through the driver's own.
  const QByteArray bytes("\x00\x01zuli\xff", 7);
  FConexao->ExecuteDirect("update LCTO set ARQUIVO = ? where CODIGO = 1", {bytes});
  // The transaction number is selected in the same row as the blob, which proves that the blob was
  // read through the kept transaction.
  QSqlQuery q = FConexao->ExecuteQuery("select ARQUIVO, current_transaction from LCTO where CODIGO = 1");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toByteArray(), bytes);
  EXPECT_EQ(q.value(1).toLongLong(), mantida);
}

// A selection opened outside a transaction reads on to its end across the
// program's transactions and a one-row read that failed; a definition then
// drops its table, and the kept transaction gives way to it.
TEST_F(Banco, ASelectionOpenOutsideATransactionReadsOnAndGivesWayToADefinition) {
  if (TabelaExiste(*FConexao, "LIDA")) FConexao->ExecuteDefinition("drop table LIDA");
  FConexao->ExecuteDefinition("create table LIDA (A integer)");
  for (int i = 1; i <= 3; ++i) FConexao->ExecuteDirect("insert into LIDA values (?)", {i});
  {
    // The query lives in a block of its own, so it is closed before the table is dropped further
    // down.
    QSqlQuery q = FConexao->ExecuteQuery("select A from LIDA order by A");
    QList<int> lidos;
    while (q.next()) {
      lidos << q.value(0).toInt();
      FConexao->StartTransaction();
      // The size of lidos is 1, 2 and 3 in turn, which gives each pass its own key and explains
      // the three rows counted later.
      inserir(lidos.size());
      FConexao->Commit();
      try {  // fails as it runs, after its preparation
        // Dividing by the bound 0 fails only when the row is computed. The error must not close
        // the selection being read in the same kept transaction.
        FConexao->PrimeiraLinha("select 1 / cast(? as integer) from rdb$database", {0});
      } catch (const EBancoDados&) {
      }
    }
    // next() returns false at the end of the rows and on an error alike; only lastError tells that
    // the loop stopped because the rows ran out.
    EXPECT_FALSE(q.lastError().isValid()) << q.lastError().text().toStdString();
    EXPECT_EQ(lidos, QList<int>({1, 2, 3}));
  }
  EXPECT_EQ(linhas(), 3);
  // A short read that leaves the kept transaction having just used LIDA, right before the drop.
  QSqlQuery(FConexao->ExecuteQuery("select count(*) from LIDA")).next();
  FConexao->ExecuteDirect("drop table LIDA");
  FConexao->ExecuteDirect("create table LIDA (A integer, B varchar(5))");
  FConexao->ExecuteDirect("insert into LIDA values (4, 'b')");
  {
    QSqlQuery q = FConexao->ExecuteQuery("select * from LIDA");
    ASSERT_TRUE(q.next());
    // Two columns show that the selection was prepared against the new table.
    EXPECT_EQ(q.record().count(), 2);
  }
  FConexao->ExecuteDefinition("drop table LIDA");
  EXPECT_FALSE(TabelaExiste(*FConexao, "LIDA"));
}

TEST(ConnectionSettings, ParsesTheDatabaseText) {
  // The user comes from the environment only when the text names a host; a plain path gives SYSDBA
  // even with the variable set, as the table below shows.
  qputenv("ZULI_DB_USER", "financeiro");
  qputenv("ZULI_DB_PASSWORD", "segredo-do-ambiente");
  struct Caso {
    const char* texto;
    const char* host;
    int port;
    const char* path;
    const char* user;
  };
  // The text is host, an optional slash and port, a colon and the path. Without a host the port is
  // -1, and it is also -1 when the host comes without one.
  const Caso casos[] = {
      {"/dados/zuli.fdb", "", -1, "/dados/zuli.fdb", "SYSDBA"},
      {"zuli.fdb", "", -1, "zuli.fdb", "SYSDBA"},
      {"servidor:/dados/zuli.fdb", "servidor", -1, "/dados/zuli.fdb", "financeiro"},
      {"127.0.0.1/3051:/dados/zuli.fdb", "127.0.0.1", 3051, "/dados/zuli.fdb", "financeiro"},
      {"C:\\dados\\zuli.fdb", "", -1, "C:\\dados\\zuli.fdb", "SYSDBA"},  // a drive letter, not a host
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    const ConnectionSettings s = ConnectionSettings::fromText(c.texto);
    EXPECT_EQ(s.host, c.host);
    EXPECT_EQ(s.port, c.port);
    EXPECT_EQ(s.path, c.path);
    EXPECT_EQ(s.user, c.user);
    // The description is meant for messages, so the password taken from the environment must not
    // appear in it.
    EXPECT_FALSE(s.descricao().contains("segredo"));
  }
  EXPECT_EQ(ConnectionSettings::fromText("h/3051:/x.fdb").descricao(), "h/3051:/x.fdb");
  // A port that is not a number and a text of blanks are refused with an error instead of being
  // read as a path.
  EXPECT_THROW(ConnectionSettings::fromText("h/porta:/x.fdb"), Error);
  EXPECT_THROW(ConnectionSettings::fromText("  "), Error);
}

TEST_F(Banco, SecondConnectionIsIndependent) {
  // The process number in the name keeps two runs at the same time from sharing the file; a
  // leftover with that name is removed first.
  const QString outro = QDir(QFileInfo(test::CaminhoBancoTeste()).absolutePath())
                            .filePath(QString("outro_%1.fdb").arg(QCoreApplication::applicationPid()));
  QFile::remove(outro);
  {
    // The file was just removed, so opening it has to create the database. The inner block closes
    // the connection again before the file is deleted.
    auto segunda = nSQLConnectionNew(ConnectionSettings::fromText(outro));
    segunda->ExecuteDirect("create table LCTO (CODIGO integer)");
    segunda->StartTransaction();
    segunda->ExecuteDirect("insert into LCTO (CODIGO) values (?)", {42});
    EXPECT_FALSE(FConexao->InTransaction());
    // This dataset is built on the second connection, so it sees the pending 42; the shared
    // nDMSQLDataSet() reads from FConexao.
    EXPECT_EQ(TnDMSQLDataSet(*segunda).PegarValorCampo("LCTO", "CODIGO", "").toInt(), 42);
    segunda->Commit();
    // Both databases have a table named LCTO, so a statement sent to the wrong connection would
    // show up here as a row.
    EXPECT_EQ(linhas(), 0);
  }
  QFile::remove(outro);
}

TEST(Conexao, UnreachableDatabaseRaisesAPortugueseError) {
  TnDMConexao con;
  ConnectionSettings s;
  s.host = "127.0.0.1";
  s.port = 1;  // nothing listens there
  s.path = "/nao/existe.fdb";
  s.user = "u";
  try {
    // Opening has to fail with the translated error, which names the target as host/port:path, and
    // must leave the object closed.
    con.open(s);
    FAIL();
  } catch (const EBancoDados& e) {
    EXPECT_TRUE(e.mensagem().startsWith("Não foi possível conectar ao banco de dados 127.0.0.1/1:/nao/existe.fdb"))
        << e.mensagem().toStdString();
  }
  EXPECT_FALSE(con.isOpen());
}

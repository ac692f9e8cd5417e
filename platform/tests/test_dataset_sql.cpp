/*
 * Checks against a real database table that a Dataset filled from SQL queries keeps each column's
 * type, scale and exact decimal value. The fixture creates and fills a ten-column table before
 * each test and drops it afterwards. The first test takes field definitions from one query and
 * rows from another, edits a row and reads the delta; the second goes through ExecuteQueryView.
 * Both count on the same two rows, one with a value in every column and one with only CODIGO,
 * VALOR and TAXA set.
 */
#include <platform/dataset.h>
#include <platform/db.h>

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

#include "qtprint.h"
#include "test_database.h"

using namespace platform;

namespace {

// Expected values are built from text, so no double literal comes between the test and the exact
// Decimal.
Decimal D(const char* s) { return Decimal::fromString(QString::fromLatin1(s)); }

class DatasetDeConsulta : public test::BancoTeste {
 protected:
  void SetUp() override {
    BancoTeste::SetUp();
    FConexao->ExecuteDirect(
        "create table DSTESTE (CODIGO integer not null primary key, PEQUENO smallint, GRANDE bigint,"
        " VALOR numeric(18,2), TAXA numeric(9,4), NOME varchar(20), SIGLA char(2), DATA date,"
        " MOMENTO timestamp, OBS blob sub_type text)");
    // The decimals are bound as text to keep them exact on the way in, and 9000000000 does not fit
    // in 32 bits, so GRANDE proves the 64-bit path.
    FConexao->ExecuteDirect(
        "insert into DSTESTE values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {1, 3, Q_INT64_C(9000000000), QStringLiteral("1234.56"), QStringLiteral("1.2345"), QString::fromUtf8("Razão"),
         "SP", QDate(2024, 3, 31), QDateTime(QDate(2024, 3, 31), QTime(10, 20, 30)), QByteArray("memo")});
    // The columns left out are NULL here; -0.01 and 0.0001 are the smallest steps that scales 2
    // and 4 can hold.
    FConexao->ExecuteDirect("insert into DSTESTE (CODIGO, VALOR, TAXA) values (?, ?, ?)",
                            {2, QStringLiteral("-0.01"), QStringLiteral("0.0001")});
  }
  void TearDown() override {
    FConexao->ExecuteDirect("drop table DSTESTE");
    BancoTeste::TearDown();
  }
};

TEST_F(DatasetDeConsulta, LoadsTypesAndExactNumerics) {
  const QString sql = QStringLiteral("select * from DSTESTE where CODIGO >= ? order by CODIGO");
  // definitions from the statement as written, rows from the database layer's exact selection
  QSqlQuery original(FConexao->database());
  // Qt applies the precision policy at the next prepare, so this has to come before it.
  original.setNumericalPrecisionPolicy(QSql::HighPrecision);
  ASSERT_TRUE(original.prepare(sql));
  original.addBindValue(1);
  ASSERT_TRUE(original.exec());
  // Only the record is read here; the rows of this query stay unread until direto takes them at
  // the end.
  QList<FieldDef> defs = Dataset::fieldDefsFrom(original.record(), 4);
  QSqlQuery q = FConexao->ExecuteQuery(sql, {1});
  ASSERT_EQ(defs.size(), 10);
  const std::vector<std::pair<const char*, FieldType>> tipos = {
      {"CODIGO", FieldType::Integer},    {"PEQUENO", FieldType::SmallInt}, {"GRANDE", FieldType::LargeInt},
      {"VALOR", FieldType::Decimal},     {"TAXA", FieldType::Decimal},     {"NOME", FieldType::String},
      {"SIGLA", FieldType::FixedString}, {"DATA", FieldType::Date},        {"MOMENTO", FieldType::DateTime},
      {"OBS", FieldType::Blob}};
  for (size_t i = 0; i < tipos.size(); ++i) {
    EXPECT_EQ(defs[static_cast<int>(i)].name, tipos[i].first);
    EXPECT_EQ(defs[static_cast<int>(i)].type, tipos[i].second) << tipos[i].first;
  }
  EXPECT_EQ(defs[3].scale, 2);
  EXPECT_EQ(defs[4].scale, 4);
  EXPECT_EQ(defs[5].size, 20);
  defs[9].type = FieldType::Memo;  // a text blob is declared by its reader

  Dataset ds;
  ds.load(defs, {});
  ds.appendRows(q);
  ASSERT_EQ(ds.recordCount(), 2);
  ds.first();
  EXPECT_EQ(ds["GRANDE"].asInteger(), Q_INT64_C(9000000000));
  EXPECT_EQ(ds["VALOR"].asDecimal(), D("1234.56"));
  EXPECT_EQ(ds["TAXA"].asDecimal(), D("1.2345"));  // exact, not the driver's double
  EXPECT_EQ(ds["NOME"].asString(), QString::fromUtf8("Razão"));
  EXPECT_EQ(ds["DATA"].asDate(), QDate(2024, 3, 31));
  EXPECT_EQ(ds["MOMENTO"].asDateTime().time(), QTime(10, 20, 30));
  EXPECT_EQ(ds["OBS"].asString(), "memo");
  EXPECT_EQ(ds["SIGLA"].asString(), "SP");  // the CHAR's padding to its byte length is gone
  // Loaded rows are no changes, which is why the delta further down holds the single edit and
  // nothing else.
  EXPECT_EQ(ds.changeCount(), 0);
  ds.next();
  EXPECT_TRUE(ds["NOME"].isNull());
  EXPECT_EQ(ds["TAXA"].asDecimal(), D("0.0001"));
  // 1234.56 + (-0.01) = 1234.55.
  EXPECT_EQ(ds.sum("VALOR"), D("1234.55"));

  ds.setIndexFieldNames("CODIGO");
  EXPECT_TRUE(ds.FindKey({"2"}));
  ds.edit();
  ds["VALOR"].setValue("5");
  ds.post();
  ASSERT_EQ(ds.delta().size(), 1u);
  EXPECT_EQ(ds.delta()[0].oldValue("VALOR").value<Decimal>(), D("-0.01"));

  // straight from the driver a NUMERIC(9,4) goes through a double: the scale puts it right
  Dataset direto;
  direto.load(defs, {});
  direto.appendRows(original);
  ASSERT_EQ(direto.recordCount(), 2);
  // Text is compared instead of Decimal, so the notation and the number of places are checked too.
  EXPECT_EQ(direto["TAXA"].asDecimal().toString(), "1.2345");
  EXPECT_EQ(direto["VALOR"].asDecimal().toString(), "1234.56");
  direto.next();
  EXPECT_EQ(direto["TAXA"].asDecimal().toString(), "0.0001");  // the driver wrote "1e-04"
}

}  // namespace

// Columns of one name ("SUM", a column from two aliases) each keep their own value.
TEST_F(DatasetDeConsulta, ColumnsSharingANameKeepTheirOwnValues) {
  // The join pairs row 1 with row 2 and finds no row 3 for row 2, so a single group is left and
  // its sums are row 1's own values. Fields are read by position because names cannot tell them
  // apart.
  const auto ds = FConexao->ExecuteQueryView(
      "select sum(a.VALOR), sum(a.TAXA), a.CODIGO, b.CODIGO from DSTESTE a join DSTESTE b on b.CODIGO = a.CODIGO + 1"
      " group by a.CODIGO, b.CODIGO");
  ASSERT_EQ(ds->fieldCount(), 4);
  ASSERT_EQ(ds->recordCount(), 1);
  EXPECT_EQ(ds->field(0).asDecimal(), D("1234.56"));
  EXPECT_EQ(ds->field(1).asDecimal(), D("1.2345"));
  EXPECT_EQ(ds->field(2).asInteger(), 1);
  EXPECT_EQ(ds->field(3).asInteger(), 2);
}

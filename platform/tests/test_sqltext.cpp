// Literals and selection conditions; no database needed.
#include <platform/db.h>
#include <platform/error.h>

#include <gtest/gtest.h>

using namespace platform;
using Nutil::ValorParaSQL;
using Nutilinclusao::FilterInterval;

TEST(ValorParaSQL, WritesFirebirdLiterals) {
  struct Caso {
    QVariant valor;
    TipoValorSQL tipo;
    const char* esperado;
  };
  const Caso casos[] = {
      {QString("O'Brien"), TipoValorSQL::Auto, "'O''Brien'"},
      {QString("''; drop table X; --"), TipoValorSQL::Auto, "'''''; drop table X; --'"},
      {QString(""), TipoValorSQL::Auto, "''"},
      {QString(""), TipoValorSQL::Inteiro, "NULL"},  // empty non-text
      {QString("  "), TipoValorSQL::Data, "NULL"},
      {QVariant(), TipoValorSQL::Auto, "NULL"},
      {QVariant(QMetaType::fromType<int>()), TipoValorSQL::Inteiro, "NULL"},
      {QDate(2024, 2, 29), TipoValorSQL::Auto, "'2024-02-29'"},
      {QDateTime(QDate(2024, 1, 5), QTime(7, 8, 9, 45)), TipoValorSQL::Auto, "'2024-01-05 07:08:09.045'"},
      {QDateTime(QDate(2024, 1, 5), QTime(7, 8, 9)), TipoValorSQL::Data, "'2024-01-05'"},
      {QString("2024-03-01"), TipoValorSQL::Data, "'2024-03-01'"},
      {Decimal::fromString("-1234.50").toVariant(), TipoValorSQL::Auto, "-1234.50"},
      {Decimal::fromString("1234567890123456.78").toVariant(), TipoValorSQL::Auto, "1234567890123456.78"},
      {QString("12.5"), TipoValorSQL::Decimal, "12.5"},
      {42, TipoValorSQL::Auto, "42"},
      {qint64(9007199254740993), TipoValorSQL::Auto, "9007199254740993"},
      {QString(" 17 "), TipoValorSQL::Inteiro, "17"},
      {42, TipoValorSQL::Texto, "'42'"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.esperado);
    EXPECT_EQ(ValorParaSQL(c.valor, c.tipo), c.esperado);
  }
}

TEST(ValorParaSQL, RefusesValuesThatDoNotFitTheKind) {
  const std::pair<QVariant, TipoValorSQL> casos[] = {
      {QString("1 or 1=1"), TipoValorSQL::Inteiro},
      {QString("1e5"), TipoValorSQL::Decimal},
      {QString("12,50"), TipoValorSQL::Decimal},  // a literal takes '.', never the typed form
      {QString("31/02/2024"), TipoValorSQL::Data},
  };
  for (const auto& [valor, tipo] : casos)
    EXPECT_THROW(ValorParaSQL(valor, tipo), Error) << valor.toString().toStdString();
}

TEST(ValorParaSQL, ColumnFormTurnsNullIntoIsNull) {
  EXPECT_EQ(ValorParaSQL("CODIGOESCRIT", 12, "=", true), "CODIGOESCRIT = 12");
  EXPECT_EQ(ValorParaSQL("NOME", QString("D'Ávila"), "=", true), "NOME = 'D''Ávila'");
  EXPECT_EQ(ValorParaSQL("DATABAIXA", QVariant(), "=", true), "DATABAIXA IS NULL");
  EXPECT_EQ(ValorParaSQL("DATABAIXA", QVariant(), "<>", true), "DATABAIXA IS NOT NULL");
  EXPECT_EQ(ValorParaSQL("DATABAIXA", QVariant(), "=", false), "DATABAIXA = NULL");
  EXPECT_THROW(ValorParaSQL("X", 1, "= 1 or 1 =", true), Error);
  EXPECT_EQ(Nutil::nDateTimeToSQLTimeStamp(QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59, 999))),
            "'2023-12-31 23:59:59.999'");
}

TEST(FilterInterval, NumericSelectionsBecomeConditionsOfValidatedIntegers) {
  struct Caso {
    const char* selecao;
    bool andPrefix;
    const char* esperado;
  };
  const Caso casos[] = {
      {"1;3;5-9", false, "(CODIGO in (1, 3) or CODIGO between 5 and 9)"},
      {" 1 , 3 ; 5 - 9 ", true, " and (CODIGO in (1, 3) or CODIGO between 5 and 9)"},
      {"7", true, " and (CODIGO = 7)"},
      {"2-2", false, "(CODIGO = 2)"},  // a one-code range is that code
      {"4;", false, "(CODIGO = 4)"},   // a separator left at the end
      {"007", false, "(CODIGO = 7)"},
      {"", true, ""},
      {"   ", false, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.selecao);
    EXPECT_EQ(FilterInterval("CODIGO", c.selecao, Nutilinclusao::tiNumeric, c.andPrefix), c.esperado);
  }
  // Several columns: a row is in when any of them is.
  EXPECT_EQ(FilterInterval(QStringList{"A.COD", "B.COD"}, "1;2-3", Nutilinclusao::tiNumeric, false),
            "(A.COD = 1 or A.COD between 2 and 3 or B.COD = 1 or B.COD between 2 and 3)");
}

TEST(FilterInterval, RefusesAnythingButCodesAndRanges) {
  const char* recusadas[] = {
      "1) or (1=1",           "1;drop table X", "1 2", "5-", "-5", "9-5", "1-2-3", "1.5", "abc", ";", "1;;x",
      "99999999999999999999",  // does not fit an integer
  };
  for (const char* s : recusadas) {
    SCOPED_TRACE(s);
    try {
      FilterInterval("CODIGO", s, Nutilinclusao::tiNumeric, true);
      ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
      EXPECT_EQ(e.mensagem(), QString("Seleção inválida: %1").arg(s));
    }
  }
}

TEST(FilterInterval, TextSelectionsAreBoundNeverWritten) {
  QVariantList binds{QString("antes")};
  const QString cond = FilterInterval("SERIE", "A'1; x) or (1=1 ;B", Nutilinclusao::tiString, true, &binds);
  EXPECT_EQ(cond, " and (SERIE in (?, ?, ?))");
  EXPECT_EQ(binds, QVariantList({"antes", "A'1", "x) or (1=1", "B"}));
  EXPECT_THROW(FilterInterval("SERIE", "A", Nutilinclusao::tiString, false, nullptr), Error);
}

TEST(EscaparLike, StoredWildcardsMatchOnlyThemselves) {
  EXPECT_EQ(platform::EscaparLike("1.%_\\"), "1.\\%\\_\\\\");
  EXPECT_EQ(platform::EscaparLike("1.01"), "1.01");
}

TEST(ResolverEscapes, FirstCharacterEscapeBecomesFirebirdSubstring) {
  struct Caso {
    const char* sql;
    const char* esperado;
  };
  const Caso casos[] = {
      {"select 1 where {SUBSTRING(C.CLASSIFCONTA, 1, 1)} = '3'",
       "select 1 where SUBSTRING(C.CLASSIFCONTA FROM 1 FOR 1) = '3'"},
      // nested calls and commas inside them stay with their argument
      {"{SUBSTRING(COALESCE(A, B), 2, 3)}", "SUBSTRING(COALESCE(A, B) FROM 2 FOR 3)"},
      // quoted text is data, never an escape
      {"select '{SUBSTRING(X, 1, 1)}' from T", "select '{SUBSTRING(X, 1, 1)}' from T"},
      // braces that are no known escape are left for the server to judge
      {"select {fn X(1)} from T", "select {fn X(1)} from T"},
      {"select {SUBSTRING(X, 1)} from T", "select {SUBSTRING(X, 1)} from T"},
      {"select { from T", "select { from T"},
  };
  for (const Caso& c : casos) EXPECT_EQ(platform::Nutildb::ResolverEscapes(c.sql), c.esperado) << c.sql;
}

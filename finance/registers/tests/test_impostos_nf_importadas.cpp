// The tax rows of imported invoices: which rows, in which order and with
// which values; the ISS tax it makes sure of; all or nothing.
#include "ZuliDPGerarImpostoNFImportadas.h"

#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/process.h>
#include <platform/registry.h>

#include <gtest/gtest.h>

#include "test_database.h"

using namespace platform;

namespace {

// The order of valores is a contract with Nota(), which binds the entries by position to the
// columns from BASEISS to VALORCSLL. For invoice 1/1, entries 4 and 5, "1000" and "15", become
// BASEIRRF and VALORIRRF.
struct NotaFixture {
  int escrit;
  int numero;
  QDate emissao;
  // ISS, ISS retido, IRRF, INSS, PIS, COFINS, CSLL: base and value each
  const char* valores[14];
};

class ImpostosNFImportadas : public test::BancoTeste {
 protected:
  // The database is opened once for the whole suite; SetUp then rewrites the rows for each test.
  static void SetUpTestSuite() { test::AbrirBancoTeste(true); }

  void SetUp() override {
    BancoTeste::SetUp();
    // Dependent rows go first: the tax rows before their invoices, the office settings and the
    // taxes last.
    for (const char* t : {"SERVICONOTAIMPOSTO", "SERVICONOTA", "CFGESCRITORIO", "IMPOSTO"})
      FConexao->ExecuteDirect(QStringLiteral("delete from %1").arg(t));
    // Other taxes hold 9986 and 9985; no tax of group 3.01.
    for (const auto& [codigo, grupo] : {std::pair{9986, "1.01"}, std::pair{9985, "1.02"}, std::pair{1708, "1.02"}})
      FConexao->ExecuteDirect(
          "insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, CODIGOGRUPOIMPOSTO) values (?, 0, 'X', "
          "?)",
          {codigo, grupo});
    // 1: separate federal taxes; 2: the combined code; 3: levies ISS but is not chosen.
    Configuracao(1, "5", QVariant());
    // With the combined code 5952, office 2 gets one row for PIS, COFINS and CSLL where office 1
    // gets three.
    Configuracao(2, "2", 5952);
    Configuracao(3, "2", QVariant());
    // Each invoice stands for one case. 1/1 has five taxes, 1/2 an IRRF value whose base is zero,
    // 1/3 gets a tax row below, and 1/4 is dated 1 April, one day after the period. 2/1 has three
    // different bases for the combined tax, and 3/1 belongs to the office left out of the run.
    const NotaFixture notas[] = {
        {1,
         1,
         {2025, 3, 5},
         {"1000", "50", "0", "0", "1000", "15", "0", "0", "1000", "6.5", "1000", "30", "1000", "10"}},
        {1, 2, {2025, 3, 6}, {"0", "0", "0", "0", "0", "15", "0", "0", "0", "0", "0", "0", "0", "0"}},
        {1, 3, {2025, 3, 7}, {"1000", "50", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}},
        {1, 4, {2025, 4, 1}, {"1000", "50", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}},
        {2, 1, {2025, 3, 5}, {"800", "16", "0", "0", "0", "0", "0", "0", "1000", "6.5", "1200", "36", "900", "9"}},
        {3, 1, {2025, 3, 5}, {"800", "16", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}},
    };
    for (const NotaFixture& n : notas) Nota(n);
    // Invoice 1/A/3 has a row already: it is left as it is.
    FConexao->ExecuteDirect(
        "insert into SERVICONOTAIMPOSTO (CODIGOESCRIT, SERIENS, NUMERONS, SEQNOTAIMPOSTO, TIPOIMPOSTO, CODIGOIMPOSTO,"
        " VARIACAOIMPOSTO, VALORBRUTO, VALORSERVICO, VALORBONIF, BASEIMPOSTO, VALORIMPOSTO, ALIQIMPOSTO) values"
        " (1, 'A', 3, 1, 3, 1708, 0, 1, 1, 0, 1, 1, 1)");
  }

  // Sets up one office. The rates and codes of the separate taxes are the same for every office;
  // the ISS rate and the combined code vary. The combined code and its variation are either both
  // set or both null. No ISS tax code is written, so the run has to find or make one.
  void Configuracao(int escrit, const char* aliqIss, const QVariant& combinado) {
    FConexao->ExecuteDirect(
        "insert into CFGESCRITORIO (CODIGOESCRIT, USALEITRANSPARENCIA, USAALIQUOTAPADRAOTRANSP, CODIGOHISTCRED,"
        " CODIGOHISTCONTCRED, INTEGRARRCTOCAIXA, ALIQISS, ALIQIRRF,"
        " CODIGOIMPOSTOIRRF, VARIACAOIMPOSTOIRRF, ALIQINSS, CODIGOIMPOSTOINSS, VARIACAOIMPOSTOINSS, ALIQPIS,"
        " CODIGOIMPOSTOPIS, VARIACAOIMPOSTOPIS, ALIQCOFINS, CODIGOIMPOSTOCOFINS, VARIACAOIMPOSTOCOFINS, ALIQCSLL,"
        " CODIGOIMPOSTOCSLL, VARIACAOIMPOSTOCSLL, CODIGOIMPOSTOPISCOFINSCSLL, VARIACAOIMPOSTOPISCOFINSCSLL) values"
        " (?, '0', '0', 1, 1, '0', ?, 1.5, 1708, 0, 11, 2631, 0, 0.65, 8109, 0, 3, 2172, 0, 1, 2372, 0, ?, ?)",
        {escrit, Decimal::fromString(aliqIss).toVariant(), combinado, combinado.isNull() ? QVariant() : QVariant(0)});
  }

  // Inserts an invoice of series A with a fixed gross value of 1100, of which 1000 is service and
  // 100 bonus. All its rates are zero, so the rates expected in the tax rows cannot have been
  // copied from the invoice. The list binds four leading values and then the fourteen of valores,
  // in the order of the placeholders.
  void Nota(const NotaFixture& n) {
    QVariantList v{n.escrit, n.numero, n.emissao, n.emissao};
    for (const char* x : n.valores) v << Decimal::fromString(x).toVariant();
    FConexao->ExecuteDirect(
        "insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS,"
        " VALORBRUTO, VALORSERVICO, VALORBONIF, VALORLIQUIDO, BASEISS, VALORISS, BASEISSRETIDO, VALORISSRETIDO,"
        " BASEIRRF, VALORIRRF, BASEINSS, VALORINSS, BASEPIS, VALORPIS, BASECOFINS, VALORCOFINS, BASECSLL, VALORCSLL,"
        " CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, ALIQIRRF, ALIQCSLL, ALIQPIS, ALIQCOFINS, ALIQISS, ALIQINSS,"
        " ALIQISSRETIDO) values (?, 'A', ?, 1, ?, ?, 1100, 1000, 100, 900, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
        " 1, current_timestamp, 3, 0, 0, 0, 0, 0, 0, 0)",
        v);
  }

  // Runs the process for March 2025 and returns its messages as one text. The status must be
  // Concluido even in the test where the process cancels its work, so success and cancellation are
  // told apart by the text, not by the status.
  static QString rodar(const QString& escritorios = "1;2") {
    auto dp = CriarDMNovoAs<TZuliDPGerarImpostoNFImportadas>("TZuliDPGerarImpostoNFImportadas");
    dp->Param("pCodigoEscrit").SetAsString(escritorios);
    dp->Param("pDataInicial").SetAsString("01/03/2025");
    dp->Param("pDataFinal").SetAsString("31/03/2025");
    const RunResult r = ProcessRunner().run(*dp);
    EXPECT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();
    return dp->GetMsgLista().toText();
  }

  // "escrit/numero seq:type code base value rate" of every tax row.
  QStringList linhas() const {
    QStringList l;
    // Ordered by office, number and sequence, so that two lists can be compared as a whole. The
    // last figure of each line is the gross value of the row.
    QSqlQuery q = FConexao->ExecuteQuery(
        "select CODIGOESCRIT, NUMERONS, SEQNOTAIMPOSTO, TIPOIMPOSTO, CODIGOIMPOSTO, BASEIMPOSTO, VALORIMPOSTO,"
        " ALIQIMPOSTO, VALORBRUTO from SERVICONOTAIMPOSTO order by 1, 2, 3");
    // The four decimals are passed in a single arg() call after the five whole numbers, filling %6
    // to %9 together.
    while (q.next())
      l << QStringLiteral("%1/%2 %3:%4 %5 %6 %7 %8 %9")
               .arg(q.value(0).toInt())
               .arg(q.value(1).toInt())
               .arg(q.value(2).toInt())
               .arg(q.value(3).toInt())
               .arg(q.value(4).toInt())
               .arg(Decimal::fromVariant(q.value(5)).toString(), Decimal::fromVariant(q.value(6)).toString(),
                    Decimal::fromVariant(q.value(7)).toString(), Decimal::fromVariant(q.value(8)).toString());
    return l;
  }

  // Empty when the office has no ISS tax. The office row must exist, as the result of the query is
  // dereferenced without a test.
  QString codigoISS(int escrit) const {
    const QVariant v =
        FConexao->PrimeiraLinha("select CODIGOIMPOSTOISS from CFGESCRITORIO where CODIGOESCRIT = ?", {escrit})
            ->value(0);
    return v.isNull() ? QString() : v.toString();
  }
  qint64 impostos() const { return nDMSQLDataSet().PegarQtdRegistro("IMPOSTO", "*", ""); }
};

TEST_F(ImpostosNFImportadas, WritesTheRowsInOrderWithTheRunsOwnISSTax) {
  EXPECT_TRUE(rodar().contains("Geração de Impostos Concluído!"));
  // Invoices 1/4 and 3/1 are absent. Taxes without a value leave no gap in the sequence: in 1/1
  // type 3 follows type 1 as row 2. The ISS code is 9984 because 9986 and 9985 are taken. For the
  // combined row of 2/1 the base is the greatest of 1000, 1200 and 900, the value 6.50 + 36 + 9 =
  // 51.50 and the rate 0.65 + 3 + 1 = 4.65.
  EXPECT_EQ(linhas(), QStringList({
                          "1/1 1:1 9984 1000.00 50.00 5.00 1100.00", "1/1 2:3 1708 1000.00 15.00 1.50 1100.00",
                          "1/1 3:4 8109 1000.00 6.50 0.65 1100.00", "1/1 4:5 2172 1000.00 30.00 3.00 1100.00",
                          "1/1 5:6 2372 1000.00 10.00 1.00 1100.00",
                          "1/2 1:3 1708 0.00 15.00 1.50 1100.00",  // a value without a base
                          "1/3 1:3 1708 1.00 1.00 1.00 1.00",      // had a row: untouched
                          "2/1 1:1 9984 800.00 16.00 2.00 1100.00",
                          "2/1 2:7 5952 1200.00 51.50 4.65 1100.00",  // greatest base, summed value and rate
                      }));
  const auto iss = FConexao->PrimeiraLinha(
      "select CODIGOGRUPOIMPOSTO, PERIODOAPURACAO, DESCRIMPOSTO from IMPOSTO where CODIGOIMPOSTO = 9984");
  ASSERT_TRUE(iss);
  EXPECT_EQ(iss->value(0).toString(), "3.01");
  EXPECT_EQ(iss->value(1).toInt(), 5);
  // The new tax is also written into the settings of each office in the run, which is how a later
  // run finds it.
  EXPECT_EQ(codigoISS(1), "9984");
  EXPECT_EQ(codigoISS(2), "9984");
  EXPECT_EQ(codigoISS(3), "");  // not chosen

  // A second run finds every invoice with its rows and no ISS tax to make.
  const QStringList antes = linhas();
  // Counting the taxes shows that the second run does not add another ISS tax under a new code.
  const qint64 nImpostos = impostos();
  EXPECT_TRUE(rodar().contains("Geração de Impostos Concluído!"));
  EXPECT_EQ(linhas(), antes);
  EXPECT_EQ(impostos(), nImpostos);
}

TEST_F(ImpostosNFImportadas, AnExistingISSTaxIsTheLastOfPeriodFiveOrTheFirst) {
  // The period of each of the three ISS taxes, and the code the run must choose. In the first case
  // 9001 and 9002 both have period 5 and the later one wins; in the second none has it, so the
  // first tax, 9001, is taken.
  const struct {
    int periodo9001, periodo9002, periodo9003;
    const char* escolhido;
  } casos[] = {{5, 5, 1, "9002"}, {1, 2, 3, "9001"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.escolhido);
    // Each pass must choose afresh: the ISS taxes go, the offices forget their choice, and the
    // invoices lose their rows, except number 3, whose row belongs to the set-up.
    FConexao->ExecuteDirect("delete from IMPOSTO where CODIGOGRUPOIMPOSTO = '3.01'");
    FConexao->ExecuteDirect("update CFGESCRITORIO set CODIGOIMPOSTOISS = null, VARIACAOIMPOSTOISS = null");
    FConexao->ExecuteDirect("delete from SERVICONOTAIMPOSTO where NUMERONS <> 3");
    for (const auto& [codigo, periodo] :
         {std::pair{9001, c.periodo9001}, std::pair{9002, c.periodo9002}, std::pair{9003, c.periodo9003}})
      FConexao->ExecuteDirect(
          "insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, CODIGOGRUPOIMPOSTO, PERIODOAPURACAO)"
          " values (?, 0, 'ISS', '3.01', ?)",
          {codigo, periodo});
    rodar("1");
    EXPECT_EQ(codigoISS(1), c.escolhido);
    // The three taxes of SetUp and the three of this case: the run made none of its own.
    EXPECT_EQ(impostos(), 6);
  }
}

TEST_F(ImpostosNFImportadas, AFailureAtTheSecondInvoiceLeavesNothingOfTheRun) {
  FConexao->ExecuteDefinition("create exception EFALHATESTE 'falha injetada'");
  // The trigger refuses only the rows of invoices numbered 2. The run has then already dealt with
  // 1/1 and has something to take back.
  FConexao->ExecuteDefinition(
      "create trigger TFALHATESTE for SERVICONOTAIMPOSTO before insert as begin if (new.NUMERONS = 2) then exception "
      "EFALHATESTE; end");
  const QStringList antes = linhas();
  const QString msgs = rodar();
  // The trigger is dropped before the exception it uses, and both before the checks, so neither
  // remains in the database for a later test.
  FConexao->ExecuteDefinition("drop trigger TFALHATESTE");
  FConexao->ExecuteDefinition("drop exception EFALHATESTE");
  EXPECT_TRUE(msgs.contains("Geração de Impostos Cancelado! Não foi possivel gerar todos os impostos."))
      << msgs.toStdString();
  EXPECT_FALSE(msgs.contains("Concluído"));
  EXPECT_EQ(linhas(), antes);
  // Just the three taxes of SetUp: the ISS tax made at the start of the run was undone together
  // with the rows, and so were the codes written to the offices.
  EXPECT_EQ(impostos(), 3);
  EXPECT_EQ(codigoISS(1), "");
  EXPECT_EQ(codigoISS(2), "");
}

}  // namespace

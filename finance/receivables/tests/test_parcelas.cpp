// Receivables split into instalments on Firebird: numbering, the share of the
// value, cleared bank titles, refusals, one transaction for the whole split,
// and the withheld PIS/COFINS/CSLL of each instalment with the invoice's totals.
#include <gtest/gtest.h>
#include <platform/db.h>
#include <platform/csvio.h>
#include <platform/error.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTextStream>

#include "ZuliDMContaReceberDiv.h"
#include "mutacao.h"
#include "test_database.h"

using namespace platform;

namespace {

// Parses the text as a decimal, so bound amounts and expected ones such as "0.65" never pass
// through floating point.
Decimal D(const char* t) { return Decimal::fromString(QString::fromLatin1(t)); }

// Base fixture: it empties the tables, inserts client 1 and offers helpers that build an invoice
// and its receivables. Tests then compare text snapshots of CONTARECEBER taken before and after a
// split or an import.
class Parcelas : public test::BancoTeste {
 protected:
  // Static and inherited, so googletest runs it once for this suite and once more for the derived
  // fixture's suite.
  static void SetUpTestSuite() { test::AbrirBancoTeste(true); }
  // The file written whole and imported as receivable splits: the result and the run's report.
  static std::pair<ResultadoImportacao, QString> Importar(const QString& arquivo, const QByteArray& texto) {
    // No Text flag is given, so the \r\n in the literals reaches the disk unchanged on every
    // platform, and Truncate drops what an earlier call wrote to the same path.
    QFile f(arquivo);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto);
    // Closed before the import, so that buffered bytes are on disk when ImportarCsv opens the path
    // by name.
    f.close();
    QString saida;
    QTextStream err(&saida);
    const ResultadoImportacao r = ImportarCsv("TZuliDMContaReceberDiv", arquivo, "Sim", err);
    err.flush();
    return {r, saida};
  }
  void SetUp() override {
    test::BancoTeste::SetUp();
    // Rows that carry another table's key go before the rows they name: receivables before
    // invoices, CLIENTE last.
    for (const char* t : {"CONTARECEBER", "SERVICONOTAITEM", "SERVICONOTA", "SERVICOCONTRATO", "CFGESCRITORIO",
                          "OPCAOSISTEMA", "CLIENTE"})
      FConexao->ExecuteDirect(QString("delete from %1").arg(t));
    FConexao->ExecuteDirect("insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE) values (1, 'CLIENTE')");
  }
  // Inserts invoice A/number for client 1, with the one amount bound as gross, service and net
  // value. All bases and withheld values start at zero; the rates are CSLL 1, PIS 0.65 and COFINS
  // 3, together 4.65 %, which is where the withheld amounts expected further down come from.
  void nota(int numero, const char* bruto = "1000.00") {
    FConexao->ExecuteDirect(
        "insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS, "
        "VALORBRUTO,"
        " VALORSERVICO, VALORBONIF, VALORLIQUIDO, BASEIRRF, BASECSLL, BASEPIS, BASECOFINS, BASEISS, BASEINSS,"
        " BASEISSRETIDO, VALORIRRF, VALORCSLL, VALORPIS, VALORCOFINS, VALORISS, VALORINSS, VALORISSRETIDO,"
        " CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, ALIQIRRF, ALIQCSLL, ALIQPIS, ALIQCOFINS, ALIQISS, ALIQINSS,"
        " ALIQISSRETIDO) values (1, 'A', ?, 1, '2024-01-01', '2024-01-01', ?, ?, 0, ?, 0, 0, 0, 0, 0, 0, 0, 0,"
        " 0, 0, 0, 0, 0, 0, 1, current_timestamp, 1, 0, 1, '0.65', 3, 0, 0, 0)",
        {numero, D(bruto).toVariant(), D(bruto).toVariant(), D(bruto).toVariant()});
  }
  // Inserts a receivable due on 2024-02-10. A null numero also leaves SERIENS null, giving a
  // receivable without an invoice. NOSSONUMERO and CODIGOBARRA are filled on purpose: a split must
  // clear them, which could not be seen if they started null.
  void receber(const char* doc, QVariant numero, int status = 1, const char* valor = "1000.00") {
    FConexao->ExecuteDirect(
        "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS, DATAEMISSAOCR,"
        " DATAVCTOCR, VALORCR, CODIGOCAIXAPLANO, STATUSCR, OBSERVCR, CODIGOCAIXACONTA, NOSSONUMERO, CODIGOBARRA,"
        " CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, ?, 1, ?, ?, '2024-01-01', '2024-02-10', ?, 3, ?, 'OBS',"
        " 2, 123456, '34191790010104351004791020150008291070026000', 1, current_timestamp, 1)",
        {doc, numero.isNull() ? QVariant() : QVariant("A"), numero, D(valor).toVariant(), status});
  }
  // One line of text per receivable, in text order of its number. The bank title shows as N and
  // the bar code as B, or "-" when null, so an untouched row reads "40 10/02 1000.00 NB 7 OBS 2"
  // and a split one "40-1 10/02 500.00 -- 7 OBS 2".
  QStringList linhas() {
    QStringList r;
    auto ds = FConexao->ExecuteQueryView(
        "select NUMERODCTOCR, DATAVCTOCR, VALORCR, NOSSONUMERO, CODIGOBARRA, NUMERONS, OBSERVCR, CODIGOCAIXACONTA"
        " from CONTARECEBER order by NUMERODCTOCR");
    // All eight values go to one arg() call, so a percent sign inside a value cannot be taken for
    // a placeholder.
    for (ds->first(); !ds->eof(); ds->next())
      r << QString("%1 %2 %3 %4%5 %6 %7 %8")
               .arg((*ds)["NUMERODCTOCR"].asString(), (*ds)["DATAVCTOCR"].asDate().toString("dd/MM"),
                    (*ds)["VALORCR"].asDecimal().toString(), (*ds)["NOSSONUMERO"].isNull() ? "-" : "N",
                    (*ds)["CODIGOBARRA"].isNull() ? "-" : "B", (*ds)["NUMERONS"].asString(),
                    (*ds)["OBSERVCR"].asString(), (*ds)["CODIGOCAIXACONTA"].asString());
    return r;
  }
  // Returns the message of the Error that f throws, or an empty string when it throws nothing.
  // Other exception types pass through and fail the test.
  static std::string erro(const std::function<void()>& f) {
    try {
      f();
    } catch (const Error& e) {
      return e.mensagem().toStdString();
    }
    return {};
  }
};

TEST_F(Parcelas, PlainSplitNumbersTheInstalmentsAndClearsTheirBankTitles) {
  nota(7);
  receber("40", 7);
  TZuliDMContaReceberDiv div;
  // ProcessarContasReceber reports a refusal through its return value, an empty string meaning
  // that the split may go on; the later steps throw instead.
  ASSERT_EQ(div.ProcessarContasReceber(1, "40"), "");
  // Plain mode: the base fixture leaves OPCAOSISTEMA, SERVICOCONTRATO and CFGESCRITORIO empty.
  EXPECT_FALSE(div.CalculoRetidosPorVcto());
  EXPECT_EQ(erro([&] {
              div.AdicionarParcela({2024, 2, 9}, D("10.00"));
            }),
            "Data de vencimento da parcela menor que o vencimento atual!");
  div.AdicionarParcela({2024, 2, 10}, D("50.00"));  // same day as the source: accepted
  div.AdicionarParcela({2024, 3, 10}, D("300.00"));
  // In plain mode each instalment is taken out of the source: 1000 - 50 - 300 = 650.
  EXPECT_EQ(div.ValorOrigem(), D("650.00"));
  div.ExcluirParcela(1);  // its value goes back to the source
  EXPECT_EQ(div.ValorOrigem(), D("700.00"));
  div.AdicionarParcela({2024, 4, 10}, D("200.00"));
  EXPECT_EQ(div.ValorOrigem(), D("500.00"));
  div.GravarParcelas();
  // The source keeps what is left and becomes 40-1; the added instalments follow as 40-2 and 40-3,
  // with no gap for the deleted one. Together they still make 500 + 300 + 200 = 1000.
  EXPECT_EQ(linhas(), QStringList({"40-1 10/02 500.00 -- 7 OBS 2", "40-2 10/03 300.00 -- 7 OBS 2",
                                   "40-3 10/04 200.00 -- 7 OBS 2"}));
}

TEST_F(Parcelas, RefusalsWriteNothing) {
  nota(7);
  receber("40", 7);
  // No invoice behind this one, which is the reason it is refused.
  receber("41", {});
  // Status 2 instead of the default 1, so it does not count as open.
  receber("42", 7, 2);
  TZuliDMContaReceberDiv div;
  EXPECT_EQ(div.ProcessarContasReceber(1, "41"),
            "É permitido dividir em várias parcelas somente as Contas a Receber referente as Notas Fiscais!");
  EXPECT_EQ(div.ProcessarContasReceber(1, "42"),
            "É permitido dividir em várias parcelas somente as Contas a Receber em aberto!");
  // Taken after the two refused starts; the failed writes that follow must leave exactly these
  // three rows.
  const QStringList antes = linhas();

  ASSERT_EQ(div.ProcessarContasReceber(1, "40"), "");
  // An instalment equal to the whole value is already too much: the source would be left with
  // 0.00, and it has to keep something as the first instalment.
  div.AdicionarParcela({2024, 3, 10}, D("1000.00"));
  EXPECT_EQ(erro([&] { div.GravarParcelas(); }), "A soma das parcelas é maior que a Conta Receber atual!");
  EXPECT_EQ(linhas(), antes);

  ASSERT_EQ(div.ProcessarContasReceber(1, "40"), "");
  // Plain mode accepts a zero value here and refuses it only when writing. With withheld taxes the
  // same value is refused by AdicionarParcela itself.
  div.AdicionarParcela({2024, 3, 10}, D("0.00"));
  EXPECT_EQ(erro([&] { div.GravarParcelas(); }),
            "Verifique os valores informados, está gerando valores negativos ou zerados!");

  // A failure at the third insert takes the source's change and the first two back too.
  FConexao->ExecuteDefinition("CREATE EXCEPTION EXPARCELA 'falha na parcela'");
  // With the source renamed to 40-1, the inserts are 40-2, 40-3 and 40-4, so this trigger lets two
  // rows in before it fails.
  FConexao->ExecuteDefinition(
      "CREATE TRIGGER TRPARCELA FOR CONTARECEBER BEFORE INSERT AS BEGIN"
      " IF (NEW.NUMERODCTOCR = '40-4') THEN EXCEPTION EXPARCELA; END");
  ASSERT_EQ(div.ProcessarContasReceber(1, "40"), "");
  // Three instalments of 100 leave 700 in the source, so the amounts are valid and the trigger is
  // what makes the write fail.
  for (int m : {3, 4, 5}) div.AdicionarParcela({2024, m, 10}, D("100.00"));
  EXPECT_NE(erro([&] { div.GravarParcelas(); }), "");
  // The trigger goes first because it depends on the exception, which Firebird will not drop while
  // it is in use.
  FConexao->ExecuteDefinition("DROP TRIGGER TRPARCELA");
  FConexao->ExecuteDefinition("DROP EXCEPTION EXPARCELA");
  EXPECT_EQ(linhas(), antes);
  // The failed write must also end its transaction, or the next statements would run inside it.
  EXPECT_FALSE(FConexao->InTransaction());
}

// Adds the settings, contract, service and invoice item under which a split computes the withheld
// taxes of each instalment, on an invoice of 1000.00 with receivable 40.
class ParcelasRetidas : public Parcelas {
 protected:
  void SetUp() override {
    Parcelas::SetUp();
    // The base SetUp does not empty this table. It is cleared here, after SERVICONOTAITEM whose
    // rows name its codes, so that service 1 can be inserted again when SetUp runs more than once
    // in a test.
    FConexao->ExecuteDirect("delete from SERVICOESCRIT");
    FConexao->ExecuteDirect("insert into OPCAOSISTEMA (CODIGOOPCAOSISTEMA, VENCIMENTOPISCOFINSCSLL) values (1, 2)");
    FConexao->ExecuteDirect(
        "insert into SERVICOCONTRATO (CODIGOESCRIT, CODIGOCLIENTE, IRRF, PIS, COFINS, CSLL, INSS, HONORARIOBALANCO,"
        " CODIGOCAIXACONTA, VENCIMENTOFIXOVAR, VCTOSABDOMFER) values (1, 1, '0', '1', '1', '1', '0', '0', 1, 1, 1)");
    FConexao->ExecuteDirect(
        "insert into CFGESCRITORIO (CODIGOESCRIT, USALEITRANSPARENCIA, USAALIQUOTAPADRAOTRANSP, CODIGOHISTCRED,"
        " CODIGOHISTCONTCRED, LIMITEPISCONFINSCSLL) values (1, '0', '0', 1, 1, 10)");
    FConexao->ExecuteDirect(
        "insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, TIPOSERVICO, PIS,"
        " COFINS, CSLL, HONORARIOSALARIO, FORMAQTDADE) values (1, 'HONORARIOS', 1000, 1, '1', '1', '1', '0', 1)");
    nota(7);
    FConexao->ExecuteDirect(
        "insert into SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT,"
        " QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM) values (1, 'A', 7, 1, 1, 1, 1000, 1000)");
    receber("40", 7);
  }
  // The invoice's three bases, three taxes and net value as one line of text. The first query only
  // tells whether an invoice exists; without one the result is an empty string.
  QString totais() {
    const QVariantList v = FConexao->ExecuteQueryView(
                                       "select BASECSLL, BASEPIS, BASECOFINS, VALORCSLL, VALORPIS, VALORCOFINS, "
                                       "VALORLIQUIDO from SERVICONOTA")
                                   ->isEmpty()
                               ? QVariantList()
                               : nDMSQLDataSet()
                                     .PegarValorCampo("SERVICONOTA",
                                                      "BASECSLL, BASEPIS, BASECOFINS, VALORCSLL, VALORPIS, VALORCOFINS,"
                                                      " VALORLIQUIDO",
                                                      "NUMERONS = 7")
                                     .toList();
    QStringList t;
    for (const QVariant& x : v) t << Decimal::fromVariant(x).toString();
    return t.join(' ');
  }
  // The same seven figures in the same order as totais(), summed over the receivables of invoice
  // 7, with VALORCR standing against the invoice's net value. Equal strings therefore mean that
  // the instalments add up to the invoice.
  QString somas() {
    QStringList t;
    for (const QVariant& x :
         nDMSQLDataSet()
             .PegarValorCampo("CONTARECEBER",
                              "sum(BASECSLL), sum(BASEPIS), sum(BASECOFINS), sum(VALORCSLL), sum(VALORPIS),"
                              " sum(VALORCOFINS), sum(VALORCR)",
                              "NUMERONS = 7")
             .toList())
      t << Decimal::fromVariant(x).toString();
    return t.join(' ');
  }
};

TEST_F(ParcelasRetidas, EachInstalmentCarriesItsTaxesAndTheInvoiceTheirSums) {
  // The last instalment's base absorbs a difference under 0,10; one of 0,10 or more stays.
  const struct {
    const char* ultima;
    const char* valorUltima;
    const char* baseUltima;
  } casos[] = {
      {"300.00", "253.50", "300.00"},
      {"299.95", "253.50", "300.00"},
      {"299.80", "253.51", "299.80"},  // COFINS 8,99 here
  };
  // The last value follows from the gross, not from the amount entered. With 300.00 the taxes are
  // 18.60 + 13.95 + 13.95 = 46.50, and 1000 - 700 - 46.50 = 253.50. With 299.80 the last taxes are
  // 3.00 + 1.95 + 8.99 = 13.94, so 253.51 remains. With 299.95 they round to 13.95 again, hence
  // 253.50.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.ultima);
    // Called by hand because each case writes a split: the next one needs receivable 40 whole
    // again.
    SetUp();
    TZuliDMContaReceberDiv div;
    ASSERT_EQ(div.ProcessarContasReceber(1, "40"), "");
    ASSERT_TRUE(div.CalculoRetidosPorVcto());
    EXPECT_EQ(div.SaldoParcelar(), D("1000.00"));
    // In this mode the first instalment is entered too, and must keep the source's due date of
    // 10/02; one day later is refused.
    EXPECT_EQ(erro([&] {
                div.AdicionarParcela({2024, 2, 11}, D("400.00"));
              }),
              "Não é possível alterar o vencimento da primeira parcela, deve ser igual ao vencimento da nota.");
    div.AdicionarParcela({2024, 2, 10}, D("400.00"));
    // The data set stands on the instalment just added: 3 % of 400.00.
    EXPECT_EQ(div.nClientDataSet["ValorCofins"].asDecimal(), D("12.00"));
    EXPECT_EQ(div.SaldoParcelar(), D("581.40"));  // 1000 - 400 - 18,60 withheld
    EXPECT_EQ(erro([&] { div.AdicionarParcela({2024, 3, 10}, D("0.00")); }), "Valor inválido para a parcela");
    div.AdicionarParcela({2024, 3, 10}, D("300.00"));
    // Due dates may not go back: the last one entered is 10/03, so 09/03 is refused.
    EXPECT_EQ(erro([&] {
                div.AdicionarParcela({2024, 3, 9}, D("10.00"));
              }),
              "Há parcelas com vencimento posterior ao informado, verifique!");
    div.AdicionarParcela({2024, 4, 10}, D(c.ultima));
    // After 400 and 300 the balance is 1000 - 700 - 32.55 = 267.45. A last instalment of 300.00
    // with its 13.95 brings it to -46.50, the sum of all withheld taxes.
    EXPECT_LT(div.SaldoParcelar(), Decimal());  // the withheld taxes come off the last instalment
    div.GravarParcelas();
    const auto ultima = FConexao->ExecuteQueryView(
        "select VALORCR, BASECSLL, NOSSONUMERO from CONTARECEBER where NUMERODCTOCR = '40-3'");
    ASSERT_FALSE(ultima->isEmpty());
    EXPECT_EQ((*ultima)["VALORCR"].asDecimal(), D(c.valorUltima));
    EXPECT_EQ((*ultima)["BASECSLL"].asDecimal(), D(c.baseUltima));
    EXPECT_TRUE((*ultima)["NOSSONUMERO"].isNull());
    // Sections 0 to 5 joined with section 6 give back the whole line, so all seven figures are
    // compared.
    EXPECT_EQ(totais(), somas().section(' ', 0, 5) + " " + somas().section(' ', 6));
    // Holds for the first two cases, whose bases add up to 1000.00: 1 %, 0.65 % and 3 % of it, and
    // 1000 - 46.50 net. In the third case the bases stop at 999.80.
    if (QString(c.baseUltima) == "300.00") EXPECT_EQ(totais(), "1000.00 1000.00 1000.00 10.00 6.50 30.00 953.50");
  }
}

TEST_F(ParcelasRetidas, StartRefusalsAndGrossZero) {
  TZuliDMContaReceberDiv div;
  // The suffix marks an instalment of an earlier split. In this mode it cannot be split again,
  // unlike in plain mode.
  receber("41-1", 7);
  EXPECT_EQ(div.ProcessarContasReceber(1, "41-1"), "A nota em questão já está parcelada!");
  // A later invoice of the same client blocks the split of invoice 7.
  nota(8);
  EXPECT_EQ(div.ProcessarContasReceber(1, "40"),
            "Cliente possuí nota posterior emitida, portanto não é permitido parcelar!");
  // Removed so that the starts below are accepted; 41-1 stays and does not hinder 40.
  FConexao->ExecuteDirect("delete from SERVICONOTA where NUMERONS = 8");
  // Gross 0: every share 0 %, no division by zero.
  FConexao->ExecuteDirect("update SERVICONOTA set VALORBRUTO = 0 where NUMERONS = 7");
  ASSERT_EQ(div.ProcessarContasReceber(1, "40"), "");
  EXPECT_EQ(div.SaldoParcelar(), D("0.00"));
  FConexao->ExecuteDirect("update SERVICONOTA set VALORBRUTO = 1000 where NUMERONS = 7");
  // The gross is back to 1000 but the taxable item is worth 0, so an instalment of 1000.00 gets
  // base and tax 0.00: the base follows the items, not the instalment's own value.
  FConexao->ExecuteDirect("update SERVICONOTAITEM set VALORTOTALSERVNOTAITEM = 0");
  ASSERT_EQ(div.ProcessarContasReceber(1, "40"), "");
  div.AdicionarParcela({2024, 2, 10}, D("1000.00"));
  EXPECT_EQ(div.nClientDataSet["BaseCsll"].asDecimal(), D("0.00"));
  EXPECT_EQ(div.nClientDataSet["ValorPis"].asDecimal(), D("0.00"));
}

TEST_F(Parcelas, ImportedRowsOfOneReceivableAreOneSplit) {
  nota(7);
  receber("40", 7);
  receber("50", 7);
  // The directory can be set through the environment; otherwise the system's temporary one is
  // used.
  const QString arquivo = qEnvironmentVariable("ZULI_TEST_DIR", QDir::tempPath()) + "/parcelas.csv";
  auto importar = [&](const char* texto) { return Importar(arquivo, texto); };
  const QStringList antes = linhas();
  // 50's rows pass 1000 together: that split goes whole, 40's is written.
  auto [r, saida] = importar(
      "CODIGOESCRIT;NUMERODCTOCR;DATAVCTOCR;VALORCR\r\n1;40;10/03/2024;300,00\r\n1;50;10/03/2024;600,00\r\n"
      "1;40;10/04/2024;200,00\r\n1;50;10/04/2024;400,00\r\n");
  EXPECT_EQ(r.gravados, 2);
  EXPECT_EQ(r.recusados, 2);
  EXPECT_TRUE(saida.contains("Linha 3: A soma das parcelas é maior que a Conta Receber atual!")) << saida.toStdString();
  // The fourth entry is receivable 50 exactly as it was; it stood second in the earlier snapshot.
  EXPECT_EQ(linhas(), QStringList({"40-1 10/02 500.00 -- 7 OBS 2", "40-2 10/03 300.00 -- 7 OBS 2",
                                   "40-3 10/04 200.00 -- 7 OBS 2", antes.at(1)}));
  std::tie(r, saida) = importar("CODIGOESCRIT;NUMERODCTOCR;DATAVCTOCR;VALORCR\r\n1;40-1;10/05/2024;100,00\r\n");
  EXPECT_EQ(r.recusados, 0) << saida.toStdString();  // plain mode: an instalment may be split again
  // A header with STATUSCR and without DATAVCTOCR refuses the file as a whole, by an exception
  // rather than by counted rows.
  EXPECT_THROW(importar("CODIGOESCRIT;NUMERODCTOCR;VALORCR;STATUSCR\r\n1;50;1,00;1\r\n"), Error);
}

// A file run again: a source already split as the file says is reported as
// done and the whole file, applied before, ends clean; a source split
// otherwise is still refused. Each message names its own row once.
TEST_F(Parcelas, ARerunOfAnAppliedFileIsDoneAndEachRowIsNamedOnce) {
  // Receivables 40 and 50 share the invoice but are separate sources: the file splits the first in
  // three and the second in two.
  nota(7);
  receber("40", 7);
  receber("50", 7);
  const QString arquivo = qEnvironmentVariable("ZULI_TEST_DIR", QDir::tempPath()) + "/parcelas_rerun.csv";
  auto importar = [&](const QByteArray& texto) { return Importar(arquivo, texto); };
  const QByteArray cabecalho = "CODIGOESCRIT;NUMERODCTOCR;DATAVCTOCR;VALORCR\r\n";
  const QByteArray aplicado =
      cabecalho + "1;40;10/03/2024;300,00\r\n1;40;10/04/2024;200,00\r\n1;50;10/03/2024;100,00\r\n";
  auto [r, saida] = importar(aplicado);
  ASSERT_EQ(r.gravados, 3) << saida.toStdString();
  // The state after the first run. None of the reruns below may change it.
  const QStringList divididas = linhas();

  // One rerun: the file, the expected counts and the report. Rows of a source already split as the
  // file says count neither as written nor as refused, so in the second case only the two rows of
  // 40 are refused. That source is "not found" because the first run renamed it 40-1. One bad row
  // refuses both rows of its source, but only the bad line is named.
  struct Caso {
    const char* nome;
    QByteArray arquivo;
    int gravados, recusados;
    QStringList relato;  // the report's lines but the last (the count)
  } casos[] = {
      {"o mesmo arquivo",
       aplicado,
       0,
       0,
       {"Linha 2: a conta a receber 40 já está dividida como o arquivo diz; nada foi alterado.",
        "Linha 4: a conta a receber 50 já está dividida como o arquivo diz; nada foi alterado.",
        "O arquivo já foi aplicado: todas as divisões estão gravadas como ele diz."}},
      {"40 dividida de outro modo",
       cabecalho + "1;40;10/03/2024;300,00\r\n1;40;10/04/2024;250,00\r\n1;50;10/03/2024;100,00\r\n",
       0,
       2,
       {"Linha 2: Conta a receber 40 não encontrada.",
        "Linha 4: a conta a receber 50 já está dividida como o arquivo diz; nada foi alterado."}},
      {"data ruim na segunda linha da fonte",
       cabecalho + "1;40;10/03/2024;300,00\r\n1;40;99/99/2024;200,00\r\n",
       0,
       2,
       {"Linha 3: data inválida para DATAVCTOCR: 99/99/2024."}},
      {"valor ruim na segunda linha da fonte",
       cabecalho + "1;40;10/03/2024;300,00\r\n1;40;10/04/2024;2,001\r\n",
       0,
       2,
       {"Linha 3: O campo \"Valor\" aceita no máximo 2 casa(s) decimal(is): 2,001."}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    std::tie(r, saida) = importar(c.arquivo);
    EXPECT_EQ(r.gravados, c.gravados);
    EXPECT_EQ(r.recusados, c.recusados);
    // Empty parts are skipped because a closing newline would otherwise leave an empty last entry
    // where the count is expected.
    QStringList relato = saida.split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(relato.isEmpty());
    // takeLast also removes the count line, leaving only the messages for the comparison below.
    EXPECT_EQ(relato.takeLast(),
              QString("%1 registro(s) gravado(s), %2 recusado(s).").arg(c.gravados).arg(c.recusados));
    EXPECT_EQ(relato, c.relato);
    EXPECT_EQ(linhas(), divididas);
  }
}

// A long split file shows its row count as every other import does.
TEST_F(Parcelas, ALongSplitFileShowsItsProgress) {
  nota(7);
  receber("40", 7);
  const QString arquivo = qEnvironmentVariable("ZULI_TEST_DIR", QDir::tempPath()) + "/parcelas_longo.csv";
  QByteArray texto = "CODIGOESCRIT;NUMERODCTOCR;DATAVCTOCR;VALORCR\r\n";
  // 600 instalments of 1.00 stay below the 1000.00 of the source, and their dates rise day by day
  // from 01/03/2024, after its due date, so no row is refused.
  for (int i = 0; i < 600; ++i)
    texto += QStringLiteral("1;40;%1;1,00\r\n").arg(QDate(2024, 3, 1).addDays(i).toString("dd/MM/yyyy")).toUtf8();
  const auto [r, saida] = Importar(arquivo, texto);
  EXPECT_EQ(r.gravados, 600) << saida.toStdString();
  EXPECT_TRUE(saida.contains("600 de 600 linha(s) processada(s)…")) << saida.toStdString();
}

// The file is one transaction: a database failure in a later source takes the
// earlier ones back; a value the column cannot hold refuses its source.
TEST_F(Parcelas, ImportedSplitIsOneTransactionAndRefusesExtraDecimals) {
  nota(7);
  // 850.00 does not divide evenly by three: a share of 283,333 has one decimal more than the
  // column takes.
  receber("40", 7, 1, "850.00");
  receber("50", 7);
  const QString arquivo = qEnvironmentVariable("ZULI_TEST_DIR", QDir::tempPath()) + "/parcelas_transacao.csv";
  auto importar = [&](const char* texto) { return Importar(arquivo, texto); };
  const QStringList antes = linhas();

  auto [r, saida] = importar(
      "CODIGOESCRIT;NUMERODCTOCR;DATAVCTOCR;VALORCR\r\n1;40;10/03/2024;283,333\r\n1;40;10/04/2024;283,333\r\n"
      "1;50;10/03/2024;100,00\r\n");
  // Both rows of 40 are refused while the row of 50 is still written: a refused value costs its
  // own source only, unlike the database failure tested below.
  EXPECT_EQ(r.recusados, 2);
  EXPECT_EQ(r.gravados, 1);
  EXPECT_TRUE(saida.contains("Linha 2: O campo \"Valor\" aceita no máximo 2 casa(s) decimal(is): 283,333."))
      << saida.toStdString();
  QStringList depois = linhas();
  EXPECT_EQ(depois.filter(QRegularExpression("^40")), antes.filter(QRegularExpression("^40")));
  // One row in the file makes two receivables, since the source stays as 50-1.
  EXPECT_EQ(depois.filter(QRegularExpression("^50-")).size(), 2);

  // Removes 50-1 and 50-2 so that 50 can be inserted whole again for the second half.
  FConexao->ExecuteDirect("delete from CONTARECEBER where NUMERODCTOCR starting with '50'");
  receber("50", 7);
  FConexao->ExecuteDirect("create exception E_TESTE_PARCELA 'falha no disco'");
  // Lets the rows of 40 in and fails at the first instalment inserted for 50.
  FConexao->ExecuteDirect(
      "create trigger T_TESTE_PARCELA for CONTARECEBER before insert as begin"
      " if (new.NUMERODCTOCR starting with '50-') then exception E_TESTE_PARCELA; end");
  // Runs on every way out of the test. A trigger left behind would break later inserts of 50's
  // instalments, and it must go before the exception it uses.
  const auto limpar = qScopeGuard([&] {
    FConexao->ExecuteDirect("drop trigger T_TESTE_PARCELA");
    FConexao->ExecuteDirect("drop exception E_TESTE_PARCELA");
  });
  const QStringList semFalha = linhas();
  // A database failure leaves the import as an exception; it is not turned into refused rows.
  EXPECT_THROW(importar("CODIGOESCRIT;NUMERODCTOCR;DATAVCTOCR;VALORCR\r\n1;40;10/03/2024;300,00\r\n"
                        "1;50;10/03/2024;100,00\r\n"),
               EBancoDados);
  EXPECT_EQ(linhas(), semFalha);  // 40, written first, is taken back
}

// Mangled copies of a split file: each is read (refused rows named by
// line) or refused whole with nothing of it written, never a crash.
TEST_F(Parcelas, MangledSplitFilesAreReadOrRefusedByName) {
  nota(7);
  const QString arquivo = qEnvironmentVariable("ZULI_TEST_DIR", QDir::tempPath()) + "/parcelas_mutadas.csv";
  // Valid as it stands: 40 gives away 500 and 50 gives away 700 of their 1000. The quoted last
  // value lets the mutations reach the reading of quotes too.
  const QByteArray valido =
      "CODIGOESCRIT;NUMERODCTOCR;DATAVCTOCR;VALORCR\r\n1;40;10/03/2024;300,00\r\n1;50;10/03/2024;600,00\r\n"
      "1;40;10/04/2024;200,00\r\n1;50;10/04/2024;\"100,00\"\r\n";
  // Each copy starts from the same two whole receivables, since an earlier copy may have split
  // them.
  const int lidas = test::LerMutacoes(valido, {.maximo = 500, .limiteMs = 8000}, [&](const QByteArray& copia) {
    FConexao->StartTransaction();  // one commit for the reset
    FConexao->ExecuteDirect("delete from CONTARECEBER");
    receber("40", 7);
    receber("50", 7);
    FConexao->Commit();
    const QStringList antes = linhas();
    QFile::remove(arquivo);
    QFile f(arquivo);
    // Inside the lambda a failed ASSERT leaves only this copy, not the whole test.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(copia);
    f.close();
    QString saida;
    QTextStream err(&saida);
    try {
      const ResultadoImportacao r = ImportarCsv("TZuliDMContaReceberDiv", arquivo, "Sim", err);
      err.flush();
      // The unchanged text must import without refusals, which shows that later refusals come from
      // the mutation.
      if (copia == valido) {
        EXPECT_EQ(r.recusados, 0) << saida.toStdString();
      }
      if (r.recusados > 0) {
        EXPECT_TRUE(saida.contains("Linha ")) << saida.toStdString();
      }
      // When no row counts as written the table must be untouched, whatever the report says.
      if (r.gravados == 0) {
        EXPECT_EQ(linhas(), antes) << saida.toStdString();
      }
    } catch (const Error& e) {
      // A whole-file refusal is fine for a mangled copy but not for the valid one. It must leave
      // the table as it was and point to the file, a line or a column.
      EXPECT_NE(copia, valido) << e.mensagem().toStdString();
      EXPECT_EQ(linhas(), antes) << e.mensagem().toStdString();
      EXPECT_TRUE(e.mensagem().contains(arquivo) || e.mensagem().contains("linha", Qt::CaseInsensitive) ||
                  e.mensagem().contains("coluna", Qt::CaseInsensitive))
          << e.mensagem().toStdString();
    }
    // Checked after both outcomes: an import that returns and one that throws must each have
    // closed their transaction.
    EXPECT_FALSE(FConexao->InTransaction());
  });
  // Makes sure that enough copies were tried, so a run cut short cannot pass unnoticed.
  EXPECT_GE(lidas, 50);
}

}  // namespace

// Tax values and due dates of one invoice, on the figures of the billing run.
#include <gtest/gtest.h>

#include "ZuliImpostosNota.h"

using namespace zuli::impostos;
using platform::Decimal;

namespace {

// Amounts are built from text so that figures such as 0.65 are exact decimals and can be compared
// for equality.
Decimal D(const char* t) { return Decimal::fromString(QString::fromLatin1(t)); }

// Rates are percentages: 1.5 on a base of 1000 gives 15.00. PIS, COFINS and CSLL are not set here,
// so a test that needs them sets their rates itself.
Configuracao Cfg() {
  Configuracao c;
  c.aliqIrrf = D("1.5");
  c.aliqInss = D("11");
  c.aliqIss = D("5");
  c.valorMinimoImpFederal = D("10");
  c.valorMinimoInss = D("29");
  return c;
}

// With fixoVar 2 the day falls in the month after the base date, with 1 in the same month, and
// with 0 the number is a count of days. A day the month lacks is cut to its last one, so 31
// becomes 28 or 29 in February. The values 98 and 99 stand for the last day of the base month and
// of the next one.
TEST(VencimentoNota, ByContractRule) {
  struct Caso {
    int dia, fixoVar;
    QDate base, esperado;
  } casos[] = {
      {31, 2, QDate(2023, 1, 15), QDate(2023, 2, 28)},  // common year
      {31, 2, QDate(2024, 1, 15), QDate(2024, 2, 29)},  // leap year
      {31, 1, QDate(2024, 4, 10), QDate(2024, 4, 30)},
      {10, 2, QDate(2023, 12, 5), QDate(2024, 1, 10)},  // December passes the year
      {99, 0, QDate(2023, 12, 10), QDate(2024, 1, 31)},
      {98, 1, QDate(2024, 2, 3), QDate(2024, 2, 29)},
      {30, 0, QDate(2024, 1, 15), QDate(2024, 2, 14)},  // days after the base date
  };
  for (const auto& c : casos) {
    // The single due date passed here lies in 2030 and its flag is off, so a result that took it
    // by mistake would miss the expected date by years.
    auto v = CalcularVencimento({c.dia, c.fixoVar, 0}, c.base, QDate(2030, 1, 1), false);
    // Stops before the optional is dereferenced when no date came back.
    ASSERT_TRUE(v) << c.dia;
    EXPECT_EQ(*v, c.esperado) << c.dia << " " << c.fixoVar << " " << c.base.toString().toStdString();
  }
  // Day 0 with a fixed day of the month is refused; the single due date wins over the contract.
  EXPECT_FALSE(CalcularVencimento({0, 1, 0}, QDate(2024, 1, 15), {}, false));
  EXPECT_FALSE(CalcularVencimento({0, 2, 0}, QDate(2024, 1, 15), {}, false));
  // The same contract terms refused just above are accepted once the flag for a single due date is
  // on.
  EXPECT_EQ(CalcularVencimento({0, 2, 0}, QDate(2024, 1, 15), QDate(2024, 3, 1), true), QDate(2024, 3, 1));
}

// The third member of the terms chooses the move: 1 goes forward to the next business day, 2 goes
// back, 0 leaves the date alone. The boolean of a holiday says whether it recurs every year, which
// is why the entry of 2000 still blocks 25 December 2024.
TEST(VencimentoNota, MovesToBusinessDayWithHolidays) {
  const QList<Feriado> feriados = {{QDate(2000, 12, 25), true}, {QDate(2025, 3, 4), false}};
  // 2024-12-25 Wednesday (yearly holiday) -> 26; 2025-03-01 Saturday, 03 Monday, 04 holiday.
  EXPECT_EQ(VencimentoFinal({0, 0, 1}, QDate(2024, 12, 25), feriados), QDate(2024, 12, 26));
  // Saturday and Sunday are passed over and Monday the 3rd is free, so the holiday on the 4th
  // plays no part.
  EXPECT_EQ(VencimentoFinal({0, 0, 1}, QDate(2025, 3, 1), feriados), QDate(2025, 3, 3));
  EXPECT_EQ(VencimentoFinal({0, 0, 1}, QDate(2025, 3, 4), feriados), QDate(2025, 3, 5));
  // Going back from Sunday the 2nd also passes Saturday the 1st and so crosses into February.
  EXPECT_EQ(VencimentoFinal({0, 0, 2}, QDate(2025, 3, 2), feriados), QDate(2025, 2, 28));
  EXPECT_EQ(VencimentoFinal({0, 0, 0}, QDate(2025, 3, 1), feriados), QDate(2025, 3, 1));
  // A one-off holiday of another year does not count.
  EXPECT_EQ(VencimentoFinal({0, 0, 1}, QDate(2026, 3, 4), feriados), QDate(2026, 3, 4));
  // The start and the end of the message are checked; the text between them is not fixed here.
  EXPECT_TRUE(MsgVencimentoMenorEmissao(42).startsWith(
      QStringLiteral("Atenção! A Data de Vencimento gerada é menor que a Data de Emissão.\r\n")));
  EXPECT_TRUE(MsgVencimentoMenorEmissao(42).endsWith(QStringLiteral("para o cliente 42")));
}

TEST(ArredondarIss, RoundsUpFromFiftyOne) {
  struct Caso {
    const char *valor, *esperado;
  } casos[] = {{"12.345", "12.34"}, {"12.3451", "12.35"}, {"16.6665", "16.67"}, {"16.665", "16.66"},
               {"10", "10.00"},     {"0.0051", "0.01"},   {"0.005", "0.00"},    {"-12.3451", "-12.35"}};
  for (const auto& c : casos) EXPECT_EQ(ArredondarIss(D(c.valor), 2), D(c.esperado)) << c.valor;
}

// The minimum is 10. A base of 500 gives 7.50 and is dropped, but with an earlier 500 on which
// nothing was withheld the base is 1000 and the whole 15.00 falls on this invoice, leaving 485.00.
// When 15 was already withheld on an earlier 1000, the 200 of this invoice owes 3.00 and the
// minimum no longer applies.
TEST(ImpostosNota, IrrfMinimumAndEarlierInvoices) {
  struct Caso {
    const char *bruto, *pb, *pv, *irrf, *liquido;
  } casos[] = {
      {"1000", "0", "0", "15.00", "985.00"},
      {"500", "0", "0", "0.00", "500.00"},      // 7,50 below the minimum
      {"500", "500", "0", "15.00", "485.00"},   // the first base accumulates
      {"200", "1000", "15", "3.00", "197.00"},  // below the minimum, kept: something was withheld
  };
  for (const auto& c : casos) {
    NotaImpostos n;
    n.valorBruto = n.baseIrrf = D(c.bruto);
    // With a zero earlier base the list stays empty, so the first two cases run as a client's
    // first invoice.
    if (!D(c.pb).isZero()) n.baseIrrfAnterior << BaseIrrfAnterior{D("1.5"), D(c.pb), D(c.pv)};
    auto r = CalcularImpostosNota(n, Cfg());
    EXPECT_EQ(r.valorIrrf, D(c.irrf)) << c.bruto << "/" << c.pb;
    EXPECT_EQ(r.valorLiquido, D(c.liquido)) << c.bruto << "/" << c.pb;
    // The rate is reported even in the case where the minimum brings the tax down to zero.
    EXPECT_EQ(r.aliqIrrf, D("1.5"));
  }
}

TEST(ImpostosNota, InssMinimumAndExhaustedNet) {
  NotaImpostos n;
  n.valorBruto = D("1000");
  n.baseInss = D("100");
  n.excecoesInss << LinhaExcecao{.baseImposto = D("100"), .aliqImposto = D("12")};
  auto r = CalcularImpostosNota(n, Cfg());
  EXPECT_EQ(r.valorInss, D("0"));  // 12,00 below 29,00
  // The calculation writes back into the exception rows of its argument, so the dropped value has
  // to show there as well as in the total.
  EXPECT_EQ(n.excecoesInss[0].valorImposto, D("0"));

  // INSS above the gross: the net is exhausted, IRRF and ISS are not computed,
  // PIS keeps the calculator's value.
  Configuracao cfg = Cfg();
  // 150 percent of 1000 would be 1500; the withheld value is cut to the gross of 1000, which
  // leaves a net of 0.
  cfg.aliqInss = D("150");
  cfg.aliqPis = D("0.65");
  NotaImpostos m;
  m.valorBruto = m.baseInss = m.baseIrrf = m.basePis = D("1000");
  m.clienteEEscritorioEmSC137 = true;
  // Gives the withheld ISS a base of its own, so its zero below comes from the exhausted net and
  // not from a missing base.
  m.baseIssRetido = D("1000");
  r = CalcularImpostosNota(m, cfg);
  EXPECT_EQ(r.valorInss, D("1000"));
  EXPECT_EQ(r.valorLiquido, D("0"));
  EXPECT_EQ(r.valorIrrf, D("0"));
  EXPECT_EQ(r.valorIssRetido, D("0"));
  EXPECT_EQ(r.valorPis, D("6.50"));
}

TEST(ImpostosNota, IrrfExceptionsMatchEarlierRatesAndAppendTheRest) {
  NotaImpostos n;
  n.valorBruto = n.baseIrrf = D("1000");
  n.excecoesIrrf << LinhaExcecao{.codigoExcecao = 5, .baseImposto = D("1000"), .aliqImposto = D("1.5")};
  // Two of the three earlier bases carry a rate of 1 that no exception row has, and they stand on
  // either side of the one that matches at 1.5. They end up in a single appended row: (2000 + 500)
  // at 1 percent is 25.00.
  n.baseIrrfAnterior << BaseIrrfAnterior{D("1"), D("2000"), D("0"), 1708, 1}
                     << BaseIrrfAnterior{D("1.5"), D("400"), D("0")}
                     << BaseIrrfAnterior{D("1"), D("500"), D("0"), 1708, 2};
  auto r = CalcularImpostosNota(n, Cfg());
  // The second row is read by index below, so the test must stop if it was not appended.
  ASSERT_EQ(n.excecoesIrrf.size(), 2);
  EXPECT_EQ(n.excecoesIrrf[0].valorImposto, D("21.00"));  // (1000 + 400) x 1,5 %
  // Code 0 tells an appended row from one that came from a registered exception.
  EXPECT_EQ(n.excecoesIrrf[1].codigoExcecao, 0);
  EXPECT_EQ(n.excecoesIrrf[1].aliqImposto, D("1"));
  // The merged row carries the variation of the later of its two earlier bases, 2 and not 1.
  EXPECT_EQ(n.excecoesIrrf[1].variacaoImposto, 2);
  EXPECT_EQ(n.excecoesIrrf[1].valorImposto, D("25.00"));
  EXPECT_EQ(r.valorIrrf, D("46.00"));
  // With several rates in play the header shows the effective one: 46.00 on a base of 1000 is 4.6
  // percent.
  EXPECT_EQ(r.aliqIrrf, D("4.6"));
  // Earlier bases count as used whether they joined an existing row or went into the appended one.
  for (const auto& b : n.baseIrrfAnterior) EXPECT_TRUE(b.utilizado);
}

TEST(ImpostosNota, IssSystem41AndSC137AndExceptionMinimum) {
  Configuracao cfg = Cfg();
  NotaImpostos n;
  n.valorBruto = n.baseIss = D("333.33");
  cfg.sistemaNfse = 41;
  // 333.33 at 5 percent is 16.6665, which comes to 16.67 here and under system 3 below.
  EXPECT_EQ(CalcularImpostosNota(n, cfg).valorIss, D("16.67"));
  cfg.sistemaNfse = 3;
  auto r = CalcularImpostosNota(n, cfg);
  EXPECT_EQ(r.valorIss, D("16.67"));
  EXPECT_EQ(r.valorLiquido, D("333.33"));  // ordinary ISS does not touch the net
  EXPECT_EQ(r.aliqIss, D("5"));

  // SC 137: withheld ISS below the municipality's minimum becomes ordinary ISS.
  cfg.valorMinIssRetidoSC137 = D("10");
  NotaImpostos s;
  s.valorBruto = s.baseIssRetido = D("100");
  s.clienteEEscritorioEmSC137 = true;
  r = CalcularImpostosNota(s, cfg);
  EXPECT_EQ(r.valorIssRetido, D("0"));
  EXPECT_EQ(r.valorIss, D("5.00"));
  EXPECT_EQ(r.baseIss, D("100"));
  EXPECT_EQ(r.baseIssRetido, D("0"));
  EXPECT_EQ(r.valorLiquido, D("100.00"));
  s.baseIssRetido = D("1000");
  s.valorBruto = D("1000");
  r = CalcularImpostosNota(s, cfg);
  EXPECT_EQ(r.valorIssRetido, D("50.00"));
  EXPECT_EQ(r.aliqIssRetido, D("5"));
  EXPECT_EQ(r.valorLiquido, D("950.00"));

  // Exception rows: below VALMINISSRETIDO, zero or the default rate.
  NotaImpostos e;
  e.valorBruto = e.baseIssRetido = D("100");
  // 100 at the row's 2 percent gives 2.00, below its own minimum of 3. With cfgValMinIssRetido 0
  // the value becomes zero; with 1 the row is worked out again at the configured 5 percent, giving
  // 5.00. The "2" in normalRetido puts the result in the withheld ISS.
  e.excecoesIss << LinhaExcecao{.baseImposto = D("100"),
                                .aliqImposto = D("2"),
                                .normalRetido = "2",
                                .valMinIssRetido = D("3"),
                                .cfgValMinIssRetido = 0};
  r = CalcularImpostosNota(e, cfg);
  EXPECT_EQ(e.excecoesIss[0].valorImposto, D("0"));
  EXPECT_EQ(r.valorIssRetido, D("0"));
  EXPECT_EQ(r.aliqIssRetido, D("2"));  // the rate still shows the exception's
  e.excecoesIss[0].cfgValMinIssRetido = 1;
  r = CalcularImpostosNota(e, cfg);
  EXPECT_EQ(e.excecoesIss[0].valorImposto, D("5.00"));
  EXPECT_EQ(r.valorIssRetido, D("5.00"));
  EXPECT_EQ(r.valorLiquido, D("95.00"));
}

TEST(ImpostosNota, PisCofinsCsllWithLimitAndEarlierValues) {
  Configuracao cfg = Cfg();
  cfg.aliqPis = D("0.65");
  cfg.aliqCofins = D("3");
  cfg.aliqCsll = D("1");
  // The limit is compared with the three values together, not one by one: 200 at 0.65, 3 and 1
  // percent gives 1.30 + 6.00 + 2.00 = 9.30, so all three are dropped.
  cfg.limitePisCofinsCsll = D("10");
  NotaImpostos n;
  n.valorBruto = n.basePis = n.baseCofins = n.baseCsll = D("200");
  auto r = CalcularImpostosNota(n, cfg);  // 9,30 together, below the limit
  EXPECT_EQ(r.valorPis + r.valorCofins + r.valorCsll, D("0"));
  // Three earlier bases, then the three values withheld on them, both in the order PIS, COFINS,
  // CSLL. Nothing was withheld, so the 200 is taxed now along with this invoice's own.
  n.pccAnterior = {D("200"), D("200"), D("200"), D("0"), D("0"), D("0")};
  r = CalcularImpostosNota(n, cfg);  // bases accumulate: 400
  EXPECT_EQ(r.valorPis, D("2.60"));
  EXPECT_EQ(r.valorCofins, D("12.00"));
  EXPECT_EQ(r.valorCsll, D("4.00"));
  EXPECT_EQ(r.valorLiquido, D("181.40"));
  // Here 46.50 was withheld before. The new base of 200 again gives 9.30, but this time it is kept
  // although it is below 10.
  n.pccAnterior = {D("1000"), D("1000"), D("1000"), D("6.5"), D("30"), D("10")};
  r = CalcularImpostosNota(n, cfg);  // withheld before: only this base, no limit
  EXPECT_EQ(r.valorPis, D("1.30"));
  EXPECT_EQ(r.valorCofins, D("6.00"));
  EXPECT_EQ(r.valorCsll, D("2.00"));
  EXPECT_EQ(r.aliqCofins, D("3"));
}

}  // namespace

#include "ZuliCalcularImpostos.h"
#include "ZuliConjuntosFaturamento.h"

namespace {

using platform::Dataset;
using platform::FieldDef;
using platform::FieldType;

// The run's columns, the rows in the order they were added.
void CriarExcecao(Dataset& d, bool iss) {
  // The empty second member leaves out any ordering; the checks at the end go by position and
  // expect a row appended by the calculation to be the last.
  zuli::faturamento::Abrir(d, {zuli::faturamento::EsquemaExcecao(iss).campos, {}});
}

// Adds one exception row with its value at zero, so a non-zero value read later was put there by
// the calculation.
void Excecao(Dataset& d, int numero, int codigo, const char* base, const char* aliq) {
  d.append();
  d["CODIGOESCRIT"].setValue(1);
  d["SERIENS"].setValue("A");
  d["NUMERONS"].setValue(numero);
  d["CODIGOEXCECAO"].setValue(codigo);
  d["CODIGOIMPOSTO"].setValue(1708);
  d["VARIACAOIMPOSTO"].setValue(1);
  d["BASEIMPOSTO"].setValue(D(base).toVariant());
  d["ALIQIMPOSTO"].setValue(D(aliq).toVariant());
  d["VALORIMPOSTO"].setValue(D("0").toVariant());
  d.post();
}

// Invoice 100 has rows of 600 at 1.5 and 400 at 1 percent, giving 9.00 and 4.00. The earlier base
// of 500 at 4.8 percent adds 24.00 in a row of its own. That makes 37.00, or 3.7 percent of 1000,
// and a net of 963.00, since the ordinary ISS is not deducted.
TEST(GravarImpostosNota, WritesTheHeaderAndTheExceptionRowsOfTheCurrentInvoice) {
  Dataset nota, irrf, inss, iss, baseIrrf, basePcc;
  zuli::faturamento::Abrir(nota, zuli::faturamento::EsquemaServicoNota());
  for (int numero : {100, 101}) {
    nota.append();
    nota["CODIGOESCRIT"].setValue(1);
    nota["SERIENS"].setValue("A");
    nota["NUMERONS"].setValue(numero);
    nota["CALCULOUIMP"].setValue(0);
    for (const char* c : {"VALORBRUTO", "BASEIRRF", "BASEISS"}) nota[c].setValue(D("1000").toVariant());
    nota.post();
  }
  CriarExcecao(irrf, false);
  CriarExcecao(inss, false);
  CriarExcecao(iss, true);
  // The other invoice's row comes first, so code that starts at the top without checking the
  // invoice number would fill the wrong row.
  Excecao(irrf, 101, 9, "400", "1");
  Excecao(irrf, 100, 8, "600", "1.5");  // the current invoice's rows, codes out of order
  Excecao(irrf, 100, 3, "400", "1");
  zuli::faturamento::Abrir(baseIrrf, zuli::faturamento::EsquemaBaseIRRF());
  baseIrrf.append();
  // No exception row of the invoice has this rate, which forces the appended row.
  baseIrrf["AliqImposto"].setValue(D("4.8").toVariant());
  baseIrrf["CodigoImposto"].setValue(5952);
  baseIrrf["BaseIRRF"].setValue(D("500").toVariant());
  baseIrrf["ValorIRRF"].setValue(D("0").toVariant());
  baseIrrf["UtilizadoIRRF"].setValue("0");
  baseIrrf.post();
  // Left without rows: the client has no earlier PIS, COFINS or CSLL.
  zuli::faturamento::Abrir(basePcc, zuli::faturamento::EsquemaBasePCC());

  // The appends left the cursor on invoice 101; the calculation works on the current row, so it
  // must be put back on 100.
  nota.first();
  DatasetsImpostos ds{nota, irrf, inss, iss, baseIrrf, basePcc};
  Configuracao cfg = Cfg();
  cfg.sistemaNfse = 41;
  cfg.aliqIss = D("3.3333");
  GravarImpostosNota(ds, cfg, false, QDate(2024, 3, 11));

  // The cursor must still be on the same invoice after the write, as the reads below rely on it.
  EXPECT_EQ(nota["NUMERONS"].asInteger(), 100);
  EXPECT_EQ(nota["VALORIRRF"].asDecimal(), D("37.00"));  // 9,00 + 4,00 + 24,00
  EXPECT_EQ(nota["VALORLIQUIDO"].asDecimal(), D("963.00"));
  EXPECT_EQ(nota["ALIQIRRF"].asDecimal(), D("3.7"));
  EXPECT_EQ(nota["VALORISS"].asDecimal(), D("33.33"));  // 33,333 through the system-41 rounding
  EXPECT_EQ(nota["ALIQISS"].asDecimal(), D("3.3333"));
  EXPECT_EQ(nota["DATAVCTO"].asDate(), QDate(2024, 3, 11));
  EXPECT_EQ(nota["CALCULOUIMP"].asInteger(), 1);

  // Values are normalized to drop trailing zeros, which is why 9.00 is expected as "9".
  QList<std::tuple<int, int, QString>> linhas;
  for (irrf.first(); !irrf.eof(); irrf.next())
    linhas << std::tuple{int(irrf["NUMERONS"].asInteger()), int(irrf["CODIGOEXCECAO"].asInteger()),
                         irrf["VALORIMPOSTO"].asDecimal().normalized().toString()};
  EXPECT_EQ(linhas,
            (QList<std::tuple<int, int, QString>>{{101, 9, "0"}, {100, 8, "9"}, {100, 3, "4"}, {100, 0, "24"}}));
  irrf.last();
  EXPECT_EQ(irrf["CODIGOIMPOSTO"].asInteger(), 5952);
  EXPECT_EQ(irrf["ALIQIMPOSTO"].asDecimal(), D("4.8"));
  nota.next();
  EXPECT_EQ(nota["CALCULOUIMP"].asInteger(), 0);  // the other invoice is untouched
}

}  // namespace

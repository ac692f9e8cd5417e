// The cash-flow forecast: its arrangement over a fake loader as a table of
// cases, and the real loaders over balances, payables and receivables
// against a hand-made table.
#include "../../../platform/finance/tests/fixture_modelo.h"
#include "KuxDPConsultaFluxoCaixa.h"

#include <platform/process.h>
#include <platform/registry.h>

using namespace platform;
using Carga = TnKuxDPConsultaFluxoCaixa::Carga;

namespace {

// Amounts are parsed from text, so they are exact decimals and never pass through a binary
// floating-point value.
Decimal D(const char* v) { return Decimal::fromString(QLatin1String(v)); }

// The four amounts come in the same order as the columns printed by linha: receivable, received,
// payable, paid.
kux::TnItemFluxo item(const QDate& d, const char* descr, const char* receber, const char* recebido, const char* pagar,
                      const char* pago) {
  return {d, QString::fromUtf8(descr), D(receber), D(recebido), D(pagar), D(pago)};
}

// Flattens the current record into one line of eight fields. Account and previous-balance lines
// have no due date, so their text starts with '|'. Rounding to two places, half away from zero,
// fixes the form the expected strings rely on.
QString linha(const Dataset& ds) {
  QStringList c{ds["Vencimento"].asDate().toString("dd/MM"), ds["Descricao"].asString()};
  for (const char* v : {"ValorReceber", "ValorRecebido", "ValorPagar", "ValorPago", "SaldoSemLimite", "SaldoComLimite"})
    c << ds[v].asDecimal().round(2, Rounding::HalfAwayFromZero).toString();
  return c.join('|');
}

// Runs the real forecast process on the model database and reads its two datasets back as text.
// The process is created after the base fixture is set up and released before that is torn down.
class FluxoCaixa : public ModeloTeste {
 protected:
  void SetUp() override {
    ModeloTeste::SetUp();
    FDp = CriarDMNovoAs<TnKuxDPConsultaFluxoCaixa>(QStringLiteral("TnKuxDPConsultaFluxoCaixa"));
  }
  void TearDown() override {
    FDp.reset();
    ModeloTeste::TearDown();
  }
  // Sets the period, the origins and the office again on each call, but leaves the other
  // parameters alone. A filter such as pCodigoConta therefore stays in force from one run to the
  // next.
  RunResult rodar(const QDate& ini = QDate(2027, 1, 1), const QDate& fim = QDate(2027, 1, 31)) {
    FDp->Param("pDataInicial").SetAsDate(ini);
    FDp->Param("pDataFinal").SetAsDate(fim);
    FDp->Param("pOrigemLctoCaixaCh").SetAsString("1-9");
    FDp->Param("pCodigoEscrit").SetAsString("1");
    return ProcessRunner().run(*FDp);
  }
  // Walks the master dataset to its end, so its current record moves; detalhe places it again
  // itself.
  QStringList mestre() {
    QStringList s;
    Dataset& ds = FDp->nClientDataSet;
    for (ds.first(); !ds.eof(); ds.next()) s << linha(ds);
    return s;
  }
  // The detail panel of master line n (from 1).
  QStringList detalhe(int n) {
    // Moving the master to line n decides which rows the detail dataset shows, so this has to come
    // before the loop.
    FDp->nClientDataSet.setRecNo(n);
    QStringList s;
    Dataset& ds = FDp->nClientDataSetDet;
    for (ds.first(); !ds.eof(); ds.next()) s << ds["Descricao"].asString();
    return s;
  }
  DMPtr<TnKuxDPConsultaFluxoCaixa> FDp;
};

// Feeds fixed loads to the process, so that only the arrangement is tested: accounts first, then
// the previous balance, then one line per due date with running balances.
TEST_F(FluxoCaixa, ArrumaContasSaldoAnteriorELinhasPorVencimento) {
  const QDate dia10(2027, 1, 10), dia12(2027, 1, 12);
  struct Caso {
    const char* nome;
    Carga carga;
    QStringList esperado;
    // Counts from 1 over the whole master list, account lines included.
    int linhaDetalhe;
    QStringList detalhe;
  };
  // A balance of -200 with a limit of 1000 gives the 800.00 seen in the column that includes the
  // limit.
  const std::vector<kux::TnContaCorrente> banco{{4, "Banco", D("-200.00"), D("1000.00")}};
  // In the first case the 10th adds 100 and takes 30, so -200 becomes -130, or 870 with the limit.
  // The 12th takes 20 more, giving -150 and 850. Both items of the 10th share one master line and
  // are told apart only in the detail.
  const Caso casos[] = {
      {"dois itens no mesmo dia",
       {banco,
        D("-200.00"),
        {item(dia10, "Honorários", "100.00", "0", "0", "0"), item(dia10, "Aluguel", "0", "0", "30.00", "0"),
         item(dia12, "Energia", "0", "0", "0", "20.00")}},
       {"|C/C0004 Banco|0.00|0.00|0.00|0.00|-200.00|800.00", "|Saldo Anterior|0.00|0.00|0.00|0.00|-200.00|800.00",
        "10/01||100.00|0.00|30.00|0.00|-130.00|870.00", "12/01||0.00|0.00|0.00|20.00|-150.00|850.00"},
       3,
       {"Honorários", "Aluguel"}},
      {"sem itens",
       {banco, D("-200.00"), {}},
       {"|C/C0004 Banco|0.00|0.00|0.00|0.00|-200.00|800.00", "|Saldo Anterior|0.00|0.00|0.00|0.00|-200.00|800.00"},
       2,
       {"Saldo Anterior"}},
      {"descrição com apóstrofo",
       {{{7, "Conta d'Água", D("50.00"), D("0")}, {8, "Conta d'Água 2", D("5.00"), D("10.00")}}, D("55.00"), {}},
       {"|C/C0007 Conta d'Água|0.00|0.00|0.00|0.00|50.00|50.00",
        "|C/C0008 Conta d'Água 2|0.00|0.00|0.00|0.00|5.00|15.00", "|Saldo Anterior|0.00|0.00|0.00|0.00|55.00|65.00"},
       1,
       {"C/C0007 Conta d'Água"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The fake loader ignores its parameters and returns the case's load. It holds the case by
    // reference, which works because the table of cases outlives every run in this test.
    FDp->SetCarregador([&c](const kux::TnParametrosFluxo&) { return c.carga; });
    // Twice on the same process: the second run starts from zero.
    for (int vez = 0; vez < 2; ++vez) {
      ASSERT_EQ(rodar().status, RunResult::Status::Concluido);
      EXPECT_EQ(mestre(), c.esperado);
    }
    EXPECT_EQ(detalhe(c.linhaDetalhe), c.detalhe);
  }
  // Left from the last case: balances 50 + 5 and limits 0 + 10 make 65.
  EXPECT_EQ(FDp->SaldoInicialComLimite(), D("65.00"));
  // The start date is after the end date, so the run is refused with a message instead of giving
  // an empty forecast.
  const RunResult r = rodar(QDate(2027, 2, 1), QDate(2027, 1, 1));
  EXPECT_EQ(r.status, RunResult::Status::Recusado);
  EXPECT_EQ(r.mensagem, "Data inicial não pode ser maior que a data final. Verifique!");
}

TEST_F(FluxoCaixa, CarregadoresReaisSobreSaldosEContas) {
  pessoaJuridica(900, "Fornecedor");
  // Balances before the period: cash 300,00, bank 1.000,00 less 250,00.
  caixa(1, 1, QDate(2026, 12, 20), 1, 3, "300.00");
  caixa(1, 2, QDate(2026, 12, 21), 1, 4, "1000.00");
  // The -1 makes this an outflow, so account 4 enters the period with 1000 - 250 = 750.
  caixa(1, 3, QDate(2026, 12, 22), -1, 4, "250.00");
  caixa(1, 4, QDate(2027, 1, 3), 1, 4, "999.00");   // inside the period: not a balance before it
  caixa(2, 5, QDate(2026, 12, 22), 1, 4, "70.00");  // another office
  FConexao->ExecuteDirect(
      "insert into KUXCONTAPAGARCAB (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPESSOAFIN, CODIGOCONTA, VALORPAGCAB,"
      " PARCELASCAB, SITUACAOPAG) values (1, 1, 900, 13, 300, 2, 2)");
  // Instalment 1 is fully paid, with balance 0; instalment 2 still owes its whole 150.
  for (const auto& [p, venc, saldo, sit] : {std::tuple{1, "2027-01-10", "0", 3}, std::tuple{2, "2027-01-20", "150", 1}})
    FConexao->ExecuteDirect(
        "insert into KUXCONTAPAGAR (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, PARCELAPAG, DATALANCAMENTOPAG,"
        " DATAVENCIMENTOPAG, VALORPAG, SALDOPAG, SITUACAOPAG, CODIGOCONTA, CODIGOPESSOAFIN) values (1, 1, ?, ?,"
        " '2027-01-01', ?, 150, ?, ?, 13, 900)",
        {p, p, venc, saldo, sit});
  // The payment is dated the 12th, two days after the due date. The forecast is expected to show
  // it as paid on the 12th and nothing payable on the 10th.
  FConexao->ExecuteDirect(
      "insert into KUXCONTAPAGARBAIXA (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, CODIGOPAGBAIXA,"
      " DATALANCAMENTOBAIXA, VALORBAIXA) values (1, 1, 1, 1, '2027-01-12', 150)");
  FConexao->ExecuteDirect(
      "insert into KUXCONTARECEBER (CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, PARCELAREC, DATALANCAMENTOREC,"
      " DATAVENCIMENTOREC, VALORREC, SALDOREC, SITUACAOREC, CODIGOCONTA, CODIGOPESSOAFIN) values (1, 1, 1, 1,"
      " '2027-01-01', '2027-01-10', 400, 400, 1, 10, 900)");
  FConexao->ExecuteDirect(
      "insert into KUXCONTARECEBER (CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, PARCELAREC, DATALANCAMENTOREC,"
      " DATAVENCIMENTOREC, VALORREC, SALDOREC, SITUACAOREC, CODIGOCONTA, CODIGOPESSOAFIN) values (1, 2, 2, 1,"
      " '2027-01-01', '2027-02-10', 90, 90, 1, 10, 900)");  // after the period
  ASSERT_EQ(rodar().status, RunResult::Status::Concluido);
  // The opening balance is 300 + 750 + 0 = 1050. Then 400 due on the 10th gives 1450, the 150 paid
  // on the 12th gives 1300, and the 150 due on the 20th gives 1150. The savings account has no
  // movement and is still listed, with zeros.
  EXPECT_EQ(mestre(),
            (QStringList{"|C/C0003 Caixa|0.00|0.00|0.00|0.00|300.00|300.00",
                         "|C/C0004 Banco Conta Movimento|0.00|0.00|0.00|0.00|750.00|750.00",
                         "|C/C0005 Banco Poupança|0.00|0.00|0.00|0.00|0.00|0.00",
                         "|Saldo Anterior|0.00|0.00|0.00|0.00|1050.00|1050.00",
                         "10/01||400.00|0.00|0.00|0.00|1450.00|1450.00", "12/01||0.00|0.00|0.00|150.00|1300.00|1300.00",
                         "20/01||0.00|0.00|150.00|0.00|1150.00|1150.00"}));
  EXPECT_EQ(detalhe(7), QStringList{"Fornecedor - Parcela 2/2"});
  // Only the accounts asked for.
  FDp->Param("pCodigoConta").SetAsString("4");
  ASSERT_EQ(rodar().status, RunResult::Status::Concluido);
  // With only account 4 asked for, the previous balance drops the 300 in cash and becomes 750.
  EXPECT_EQ(mestre().mid(0, 2), (QStringList{"|C/C0004 Banco Conta Movimento|0.00|0.00|0.00|0.00|750.00|750.00",
                                             "|Saldo Anterior|0.00|0.00|0.00|0.00|750.00|750.00"}));
}

}  // namespace

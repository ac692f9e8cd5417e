// The check report: heading, lines and total of each transaction, the
// filters, the refusals, and a heading opening its transaction.
#include "../KuxDPConferenciaTransacoes.h"
#include "fixture_manutencao.h"

#include <platform/registry.h>
#include <platform/reports.h>

using namespace platform;

namespace {

// Date of the payment; the receipt and the movement follow one and two days later.
const QDate dia(2026, 11, 5);

// Three transactions with different amounts, dates, persons and accounts, so that a filter can
// tell them apart: a payment of 20, a receipt of 150 and a movement of 75.
class Conferencia : public Manutencao {
 protected:
  void SetUp() override {
    Manutencao::SetUp();
    // One process serves the whole test and is run again for each set of filters, which is why
    // rodar() clears its parameters.
    FProcesso = CriarDMNovoAs<TnKuxDPConferenciaTransacoes>(QStringLiteral("TnKuxDPConferenciaTransacoes"));
    // A payment of two debit lines of 10,00 and one credit line of 20,00.
    kux::TTransacao t(*FConexao);
    // Built by hand because transacao() makes a single origin line and this report needs a
    // transaction with several.
    t.CodigoEscrit = 1;
    t.DataTransacao = dia;
    t.Finalidade = kux::TFinalidadeAcerto::tsPagamento;
    for (int conta : {13, 3}) {
      kux::TConta& o = t.NovaContaOrigem();
      o.SetCodigoConta(conta, *FConexao);
      o.TipoMovimento = kux::MovDebito;
      o.ValorConta = Decimal::fromString("10.00");
      // The word "novembro" appears in one line only; the complement filter looks for it.
      o.HistoricoCaixa = conta == 13 ? "Aluguel de novembro" : "Troco";
    }
    kux::TConta& d = t.NovaContaDestino();
    d.SetCodigoConta(4, *FConexao);
    d.TipoMovimento = kux::MovCredito;
    d.ValorConta = Decimal::fromString("20.00");
    // The lines must balance: 10 and 10 on the debit side against 20 on the credit side. A failure
    // here keeps the test body from running.
    ASSERT_TRUE(t.Salvar()) << t.Mensagens().value(0).Mensagem.toStdString();
    FPagamento = t.CodigoTransacao;
    // Codes and dates grow together, so ordering by either gives payment, receipt, movement.
    FRecebimento = transacao(1, "150.00", dia.addDays(1));
    FMovimento = transacao(3, "75.00", dia.addDays(2));
    // Links the payment to person 50, and the update below gives that payable the document number
    // the document filter uses.
    parcelaPaga(7, 1, 1, FPagamento, "20.00", dia);
    FConexao->ExecuteDirect("update KUXCONTAPAGAR set DOCUMENTOPAG = 'NF 123' where CODIGOPAGARCAB = 7");
    parcelaRecebida(3, 1, FRecebimento, dia);
  }
  void TearDown() override {
    FProcesso.reset();
    Manutencao::TearDown();
  }
  // Clears what the last run set, restores November and the first ordering, and only then applies
  // the filters. A filter can therefore replace a default: passing pDataFinal alone keeps 01/11 as
  // the start.
  RunResult rodar(const QList<QPair<QString, QString>>& filtros = {}) {
    TnpqPowerParam& p = FProcesso->npqPowerParam;
    for (const char* a : {"pCodigoEscrit", "pTipoOperacao", "pCodigoAcerto", "pValorMinimo", "pValorMaximo",
                          "pDocumento", "pCodigoPessoaFin", "pCodigoConta", "pCodigoHistCtbKux", "pComplHistorico"})
      p.Param(a).Clear();
    p.Param("pDataInicial").SetAsString("01/11/2026");
    p.Param("pDataFinal").SetAsString("30/11/2026");
    p.Param("pOrdenar").SetAsString("1");
    for (const auto& [alias, valor] : filtros) p.Param(alias).SetAsString(valor);
    return ProcessRunner().run(*FProcesso);
  }
  // One string per grid row, as account, history, debit and credit between bars. An empty cell
  // leaves its place, so a credit line shows nothing before its last bar. The cursor ends past the
  // last row.
  QStringList grade() {
    QStringList s;
    Dataset& ds = FProcesso->nClientDataSet;
    for (ds.first(); !ds.eof(); ds.next())
      s << QStringLiteral("%1|%2|%3|%4")
               .arg(ds["CONTA"].asString(), ds["HISTORICO"].asString(), ds["DEBITO"].asString(),
                    ds["CREDITO"].asString());
    return s;
  }
  // Read from the process's own list of transactions and not from the grid, where one transaction
  // takes several rows.
  QStringList transacoes() {
    QStringList s;
    for (const auto& t : FProcesso->Transacoes()) s << QString::number(t.transacao->CodigoTransacao);
    return s;
  }
  // Released in TearDown() before the base fixture closes the session it ran under.
  DMPtr<TnKuxDPConferenciaTransacoes> FProcesso;
  int FPagamento = 0, FRecebimento = 0, FMovimento = 0;
};

// The payment gives five rows: the heading at 0, its three lines at 1 to 3 and the total at 4. The
// style and print checks below use these positions.
TEST_F(Conferencia, EachTransactionShowsItsHeadingLinesAndTotals) {
  ASSERT_EQ(rodar({{"pCodigoAcerto", QString::number(FPagamento)}}).status, RunResult::Status::Concluido);
  EXPECT_EQ(grade(), QStringList({QStringLiteral("|Transação: %1    Data: 05/11/2026   Valor: 20,00    Operação: "
                                                 "Pagamento||")
                                      .arg(FPagamento),
                                  "13 Aluguel|Lançamento Aluguel de novembro|10,00|", "3 Caixa|Lançamento Troco|10,00|",
                                  "4 Banco Conta Movimento|Lançamento||20,00", "|Total|20,00|20,00"}));
  // The heading has a colour of its own and the total is bold; -1 is what a line without a
  // background colour returns.
  EXPECT_EQ(FProcesso->PegarEstiloCelula(0, "HISTORICO").fundo, 0xC0DCC0);
  EXPECT_TRUE(FProcesso->PegarEstiloCelula(4, "HISTORICO").negrito);
  EXPECT_EQ(FProcesso->PegarEstiloCelula(1, "HISTORICO").fundo, -1);

  // The service takes ownership, and the plain pointer is kept only to read the recorded requests;
  // it must not be used once another service is installed.
  auto* relatorios = new RecordingReports;
  ReportService::install(std::unique_ptr<ReportService>(relatorios));
  FProcesso->ImprimirResultado();
  ASSERT_EQ(relatorios->requests().size(), 1);
  EXPECT_EQ(relatorios->requests().first().name, "nKuxRRConferenciaTransacoes");
  EXPECT_EQ(relatorios->requests().first().param("pDataInicial"), "01/11/2026");
  // The heading runs across the row, on the screen and in print; the lines and the total keep their cells.
  EXPECT_TRUE(FProcesso->LinhaAtravessada(0));
  EXPECT_FALSE(FProcesso->LinhaAtravessada(1));
  EXPECT_FALSE(FProcesso->LinhaAtravessada(4));
  ASSERT_EQ(relatorios->requests().first().tables.size(), 1);
  // The printed table names the rows that run across, and only the heading at 0 is among them.
  EXPECT_EQ(relatorios->requests().first().tables.first().spanRows, QList<int>{0});
  // A period without transactions prints nothing.
  ASSERT_EQ(rodar({{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}}).status, RunResult::Status::Concluido);
  EXPECT_TRUE(FProcesso->nClientDataSet.isEmpty());
  FProcesso->ImprimirResultado();
  // Still the one request from before: printing an empty result sends nothing to the service.
  EXPECT_EQ(relatorios->requests().size(), 1);
  // Takes the recorder out, so later tests do not print into it.
  ReportService::install(nullptr);
}

TEST_F(Conferencia, TheFiltersSelectTheirTransactions) {
  // Short names for the three codes, to keep the expected lists below readable.
  const QString p = QString::number(FPagamento), r = QString::number(FRecebimento), m = QString::number(FMovimento);
  // Each case changes one parameter from the defaults of rodar(). The bounds are inclusive: 75,00
  // as minimum keeps 150 and 75, as maximum keeps 20 and 75, and a final date of 05/11 keeps the
  // payment of that day. The operation filter takes several values separated by semicolons.
  const struct {
    const char* caso;
    QList<QPair<QString, QString>> filtros;
    QStringList esperado;
  } casos[] = {
      {"período", {}, {p, r, m}},
      {"escritório", {{"pCodigoEscrit", "2"}}, {}},
      {"operação", {{"pTipoOperacao", "1;3"}}, {r, m}},
      {"transação", {{"pCodigoAcerto", m}}, {m}},
      {"valor mínimo", {{"pValorMinimo", "75,00"}}, {r, m}},
      {"valor máximo", {{"pValorMaximo", "75,00"}}, {p, m}},
      {"documento", {{"pDocumento", "NF 123"}}, {p}},
      {"pessoa", {{"pCodigoPessoaFin", "60"}}, {r}},
      {"conta", {{"pCodigoConta", "5"}}, {m}},
      {"histórico", {{"pCodigoHistCtbKux", "999"}}, {}},
      {"complemento", {{"pComplHistorico", "novembro"}}, {p}},
      {"ordem por data", {{"pOrdenar", "2"}}, {p, r, m}},
      {"data final", {{"pDataFinal", "05/11/2026"}}, {p}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // A run that finds nothing, as with office 2, must still conclude and not be refused.
    ASSERT_EQ(rodar(c.filtros).status, RunResult::Status::Concluido);
    EXPECT_EQ(transacoes(), c.esperado);
  }
  // The second case sets only the start; 02/12 is refused against the default end of 30/11.
  const struct {
    QList<QPair<QString, QString>> filtros;
    const char* mensagem;
  } recusas[] = {
      {{{"pValorMinimo", "100,00"}, {"pValorMaximo", "50,00"}},
       "O valor mínimo informado deve ser menor ou igual ao valor máximo."},
      {{{"pDataInicial", "02/12/2026"}}, "A data inicial informada deve ser menor ou igual a data final."},
  };
  for (const auto& c : recusas) {
    const RunResult res = rodar(c.filtros);
    EXPECT_EQ(res.status, RunResult::Status::Recusado);
    EXPECT_EQ(res.mensagem, c.mensagem);
  }
  // A minimum of 0 turns the check off.
  EXPECT_EQ(rodar({{"pValorMinimo", "0"}, {"pValorMaximo", "50,00"}}).status, RunResult::Status::Concluido);
}

TEST_F(Conferencia, AHeadingOpensItsTransactionOnTheWorkArea) {
  ASSERT_EQ(rodar({{"pCodigoAcerto", QString::number(FRecebimento)}}).status, RunResult::Status::Concluido);
  Dataset& ds = FProcesso->nClientDataSet;
  // The first row is the heading, and the key below acts on the row under the cursor.
  ds.first();
  int tecla = Qt::Key_Return;
  // The key is passed by reference, and the handler sets it to 0 once it has dealt with it.
  FProcesso->nDBGridKeyDown(tecla, Qt::ControlModifier);
  EXPECT_EQ(tecla, 0);
  // The same class and suffix the handler is expected to use, so this reaches the shared work area
  // page and reads what was passed to it. The base TearDown() destroys that page.
  auto& pagina = CriarDMAs<TnDMPowerParam>(QStringLiteral("TnKuxDPTransacao"), QStringLiteral("DPAreaTrabalho"));
  EXPECT_EQ(pagina.Param("pCodigoAcerto").GetAsInteger(), FRecebimento);
  // The transaction's own date is passed along, 06/11 here.
  EXPECT_EQ(pagina.Param("pDataOper").GetAsDate(), dia.addDays(1));
}

}  // namespace

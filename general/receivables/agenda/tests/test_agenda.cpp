// The agenda: the period of a month as a table, the day cells' totals over
// the tables, the day's titles with their marks, and the write-off's checks
// and hand-over to the transaction page.
#include "fixture_agenda.h"

#include <platform/dialogs.h>
#include <platform/process.h>
#include <platform/registry.h>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Checks the table of months against both the expected values and the rules behind them: a period
// starts on a Sunday, runs in whole weeks and has its end date just after the last cell.
TEST(DefinePeriodo, StartsOnTheSundayAndShowsFiveOrSixWeeks) {
  struct Caso {
    QDate mes;
    QDate inicio;
    int linhas;
  };
  const Caso casos[] = {
      {QDate(2026, 2, 1), QDate(2026, 2, 1), 5},    // common February from a Sunday: n = 29
      {QDate(2025, 3, 1), QDate(2025, 2, 23), 6},   // 31 days from a Saturday: n = 38
      {QDate(2026, 1, 1), QDate(2025, 12, 28), 6},  // ends on a Saturday: one more row
      {QDate(2026, 10, 1), QDate(2026, 9, 27), 6},  // 31 days ending on a Saturday
      {QDate(2026, 12, 15), QDate(2026, 11, 29), 5},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.mes.toString("MM/yyyy").toStdString());
    const kux::PeriodoAgenda p = kux::DefinePeriodo(c.mes);
    EXPECT_EQ(p.dataIni, c.inicio);
    // Qt numbers the weekdays from Monday as 1, so 7 is Sunday.
    EXPECT_EQ(p.dataIni.dayOfWeek(), 7);
    EXPECT_EQ(p.linhas, c.linhas);
    EXPECT_EQ(p.dataFin, p.dataIni.addDays(7 * c.linhas));
    // Works from any day of the month: 15/12/2026 plus 31 - 15 = 16 days is 31/12/2026.
    const QDate ultimo = c.mes.addDays(c.mes.daysInMonth() - c.mes.day());
    // January 2026 shows why the sixth row appears: five weeks from 28/12/2025 would end on 31/01,
    // leaving no day after the month.
    EXPECT_GT(p.dataFin.addDays(-1), ultimo);  // at least a day after the month
  }
  EXPECT_EQ(kux::CaptionCelula(QDate(2026, 12, 1), false), "dez 01 , 2026");
  EXPECT_EQ(kux::CaptionCelula(QDate(2026, 12, 2), false), "02");
  EXPECT_EQ(kux::CaptionHoje(QTime(9, 5)), "Hoje 09:05");
}

// Global because the agenda creates the spy through the class registry, and the test holds no
// pointer to it.
QStringList gTransacao;
// Takes the place of the transaction page and records, for each run, the title list, the type and
// the date joined by '#'.
class TransacaoEspia : public TnDMPowerParam {
 public:
  // Declares the parameters that the caller fills in, although only three of them are recorded.
  void ConfigurarParametros(TnpqPowerParam& p) override {
    for (const char* a :
         {"pCodigoEscrit", "pCodigoAcerto", "pTipoOper", "pDataOper", "pCodigoPessoaFin", "pListaTitulosBaixar"})
      p.AddParam({.alias = a});
  }
  void Executar() override {
    gTransacao << QStringList{Param("pListaTitulosBaixar").GetAsString(), Param("pTipoOper").GetAsString(),
                              Param("pDataOper").GetAsString()}
                      .join('#');
  }
};
class AreaEspia : public TnDMPowerParam {};

class Agenda : public AgendaTeste {
 protected:
  // Title 101 is inserted before 100, so the expected lists also prove the order. The month is set
  // before the cells are loaded, as the form does.
  void SetUp() override {
    prepararAgenda("Cliente 5");
    const QDate dia10(2026, 12, 10);
    receber(10, 101, 2, dia10, "40", 2);
    receber(10, 100, 1, dia10, "60", 1);
    receber(11, 102, 1, dia10, "0", 3);  // settled
    receber(12, 103, 1, QDate(2026, 12, 11), "15", 1);
    criarAgenda();
    FAgenda->SetMes(dia10);
    FAgenda->CarregaCalendario();
  }
  // The title's value is fixed at 100 and only the balance varies, so a total built from values
  // instead of balances would fail.
  void receber(int cab, int titulo, int parcela, QDate venc, const char* saldo, int situacao) {
    FConexao->ExecuteDirect(
        "insert into KUXCONTARECEBER (CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, CODIGOPESSOAFIN, PARCELAREC,"
        " DATALANCAMENTOREC, DATAVENCIMENTOREC, VALORREC, SALDOREC, CODIGOCONTA, SITUACAOREC)"
        " values (1, ?, ?, 5, ?, ?, ?, 100, ?, 31, ?)",
        {cab, titulo, parcela, venc.addDays(-30), venc, QString(saldo), situacao});
  }
  const kux::CelulaAgenda& celula(const QDate& d) {
    return FAgenda->Celulas().at(static_cast<size_t>(FAgenda->IndiceDe(d)));
  }
};

TEST_F(Agenda, CellsCarryTheDaysOpenTotalsReceivableFirst) {
  EXPECT_EQ(FAgenda->Celulas().size(), 35u);
  // The balances 60 and 40 make 100,00, although the two titles are worth 200 in value; the
  // payable comes second.
  EXPECT_EQ(celula(QDate(2026, 12, 10)).itens, (QStringList{"A Receber 100,00", "A Pagar 80,00"}));
  EXPECT_EQ(celula(QDate(2026, 12, 11)).itens, QStringList{"A Receber 15,00"});
  EXPECT_TRUE(celula(QDate(2026, 12, 12)).itens.isEmpty());
  EXPECT_EQ(celula(QDate(2026, 11, 29)).cor, 0xFFE8B0);  // before the month
  EXPECT_EQ(celula(QDate(2026, 12, 12)).cor, 0xFFFFD5);
  EXPECT_EQ(FAgenda->Celulas().front().caption, "nov 29 , 2026");
}

TEST_F(Agenda, ADaysTitlesComeMarkedAndGoToTheTransactionPage) {
  EXPECT_EQ(TnKuxDPAgendaFinanceira::TipoDoItem("A Receber 100,00"), 1);
  EXPECT_EQ(TnKuxDPAgendaFinanceira::TipoDoItem("A Pagar 80,00"), 2);
  FAgenda->ExibirDadosGrid(QDate(2026, 12, 10), 1);
  EXPECT_EQ(FAgenda->CaptionVencimento(), "  Títulos a Receber com Vencimento em 10/12/2026");
  EXPECT_EQ(FAgenda->nClientDataSet.recordCount(), 2);
  EXPECT_EQ(FormatarDecimal(FAgenda->TotalGrid()), "100,00");
  // Each title is written as office, header and title code, each closed by '|', with ';' between
  // titles.
  EXPECT_EQ(FAgenda->MontarListaBaixa(), "1|10|100|;1|10|101|");

  // Both classes must be registered before BaixarTitulos, which opens the transaction page by way
  // of the registry.
  nRegisterClass({.name = "TnKuxDPAreaTrabalho", .kind = "DP", .create = fabrica<AreaEspia>});
  nRegisterClass({.name = "TnKuxDPTransacao", .kind = "DP", .create = fabrica<TransacaoEspia>});
  gTransacao.clear();
  {
    auto* dlg = new ScriptedDialogs;
    // 31/02 does not exist, so the message appears and the date is asked for again, within the
    // same call.
    dlg->expect("Informe a data", "31/02/2027").expect("A data informada é inválida.", "Ok");
    dlg->expect("Informe a data", "12/12/2026");
    // The guard owns the dialogs; the raw pointer is valid only within this block.
    DialogsGuard guarda{std::unique_ptr<Dialogs>(dlg)};
    EXPECT_TRUE(FAgenda->BaixarTitulos());
    EXPECT_TRUE(dlg->done());
  }
  EXPECT_EQ(gTransacao, QStringList{"1|10|100|;1|10|101|#1#12/12/2026"});
  {
    auto* dlg = new ScriptedDialogs;
    dlg->expectCancel("Informe a data");
    DialogsGuard guarda{std::unique_ptr<Dialogs>(dlg)};
    EXPECT_FALSE(FAgenda->BaixarTitulos());
  }
  EXPECT_EQ(gTransacao.size(), 1);  // a cancel opens nothing
  // The instances are destroyed before their classes are unregistered, the page ahead of the area
  // it was opened under.
  DestruirDM("TnKuxDPTransacao", "DPAreaTrabalho");
  DestruirDM("TnKuxDPAreaTrabalho");
  nUnRegisterClass("TnKuxDPTransacao");
  nUnRegisterClass("TnKuxDPAreaTrabalho");
}

// Tells apart the two refusals: titles listed but none marked, and no titles listed.
TEST_F(Agenda, NothingMarkedOrNothingListedIsSaidAndOpensNothing) {
  FAgenda->ExibirDadosGrid(QDate(2026, 12, 10), 2);
  EXPECT_EQ(FAgenda->MontarListaBaixa(), "1|20|200|");
  FAgenda->MarcarDesmarcarGrid(0);
  {
    auto* dlg = new ScriptedDialogs;
    dlg->expect("Não existem títulos selecionados a seram baixados.", "Ok");
    DialogsGuard guarda{std::unique_ptr<Dialogs>(dlg)};
    EXPECT_FALSE(FAgenda->BaixarTitulos());
    EXPECT_TRUE(dlg->done());
  }
  // The list holds one title, which is the current record, so the toggle marks it again without
  // choosing a record.
  FAgenda->AlternarMarca();
  EXPECT_EQ(FAgenda->MontarListaBaixa(), "1|20|200|");
  FAgenda->LimpaGrid();
  {
    auto* dlg = new ScriptedDialogs;
    dlg->expect("Não existem títulos a seram baixados.", "Ok");
    DialogsGuard guarda{std::unique_ptr<Dialogs>(dlg)};
    EXPECT_FALSE(FAgenda->BaixarTitulos());
    EXPECT_TRUE(dlg->done());
  }
}

}  // namespace

// The fixed-service adjustment and its undo on a real database: values,
// former values and the history, the rounding modes, the report lines, and
// all or nothing when the database refuses a write.
#include "ZuliDPCancelaReajusteServFixo.h"
#include "ZuliDPReajusteServicoFixo.h"
#include "reajuste_fixture.h"

#include <platform/session.h>

using namespace platform;

namespace {

using zuli::test::D;
using zuli::test::Reajustes;

class ReajusteFixo : public Reajustes {
 protected:
  // The contract comes first, as the fixed services belong to one; FNome is the client name that
  // the report lines must show.
  void SetUp() override {
    Reajustes::SetUp();
    contrato(1, FCliente);
    FNome =
        nDMSQLDataSet().PegarValorCampo("CLIENTE", "RAZAOSOCIALCLIENTE", "CODIGOCLIENTE = ?", {FCliente}).toString();
  }
  // Runs the adjustment with 5 percent and the time rule switched on, unless extra says otherwise.
  // The extra pairs come after the defaults, so a name given again replaces the first value, as
  // "Percentual" does in the rounding test. The module stays in FDP so that its messages can be
  // read after the run; the next call replaces it.
  RunResult reajustar(const QString& inicio, const QString& fim, const QList<std::pair<QString, QString>>& extra = {},
                      const QString& resposta = "Sim") {
    FDP = CriarDMNovoAs<TZuliDPReajusteServicoFixo>("TZuliDPReajusteServicoFixo");
    QList<std::pair<QString, QString>> p{
        {"DataIniReajuste", inicio}, {"DataFimReajuste", fim}, {"Percentual", "5"}, {"ConsiderarTempoReajuste", "1"}};
    return rodar(*FDP, p + extra, resposta);
  }
  // The undo has its own member, so running it does not discard the adjustment held in FDP.
  RunResult desfazer(const QString& inicio, const QString& fim) {
    FUndo = CriarDMNovoAs<TZuliDPCancelaReajusteServFixo>("TZuliDPCancelaReajusteServFixo");
    return rodar(*FUndo, {{"DataIniReajuste", inicio}, {"DataFimReajuste", fim}});
  }
  // Value, last adjustment, previous value, previous-to-last adjustment.
  QStringList servico(int s) {
    // Selects by client and service only, not by office or starting month, so a test must keep a
    // single row for each service of the client.
    return linha(
        "select VALORSERVICOFIXO, COMPETULTIMOREAJUSTE, VALORANTERIORSERVICO, COMPETANTERIORULTIMOREAJUSTE"
        " from SERVICOFIXO where CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ?",
        {FCliente, s});
  }
  qint64 historicos() { return nDMSQLDataSet().PegarQtdRegistro("SERVICOFIXOREAJUSTE", "*", {}); }

  DMPtr<TZuliDPReajusteServicoFixo> FDP;
  DMPtr<TZuliDPCancelaReajusteServFixo> FUndo;
  QString FNome;
};

// The form opens on the office and the period the clerk works in; none selected, the fields stay empty.
TEST_F(ReajusteFixo, TheFormProposesTheSelectedOfficeAndPeriod) {
  struct Caso {
    const char* escritorio;
    QDate inicio, fim;
    const char *esperadoEscritorio, *esperadoInicio, *esperadoFim;
  };
  for (const Caso& c : {Caso{"1", QDate(2026, 12, 1), QDate(2026, 12, 31), "1", "01/12/2026", "31/12/2026"},
                        Caso{"", QDate(), QDate(), "", "", ""}}) {
    // The office and the period are set before the module is created, because the parameters are
    // read right after creation, without a run.
    nDMDBXDataModel().set("gCodigoEscrit", c.escritorio);
    CarregarDataPeridoAtivo(c.inicio, c.fim);
    auto dp = CriarDMNovoAs<TZuliDPReajusteServicoFixo>("TZuliDPReajusteServicoFixo");
    EXPECT_EQ(dp->Param("CodigoEscrit").GetAsString(), QString::fromLatin1(c.esperadoEscritorio));
    EXPECT_EQ(dp->Param("DataIniReajuste").GetAsString(), QString::fromLatin1(c.esperadoInicio));
    EXPECT_EQ(dp->Param("DataFimReajuste").GetAsString(), QString::fromLatin1(c.esperadoFim));
  }
}

TEST_F(ReajusteFixo, RaisesTheValueKeepingTheFormerOnesAndASnapshotInTheHistory) {
  // Starts in March 2023 with a 12-month interval and a last adjustment on the same day, so the
  // service is due in March 2024.
  fixo(1, FCliente, 3, {2023, 3, 1}, "1000.00", 12, QDate(2023, 3, 1));
  // Gives the row former values of its own, to show where they end up when the adjustment pushes
  // them out.
  FConexao->ExecuteDirect(
      "update SERVICOFIXO set VALORANTERIORSERVICO = 900, COMPETANTERIORULTIMOREAJUSTE = '2022-03-01'");
  ASSERT_EQ(reajustar("01/03/2024", "31/03/2024").status, RunResult::Status::Concluido);
  // 1000 plus 5 percent is 1050. The old value and date move one place back in the row, while the
  // 900 of March 2022 they replace survives only in the history row checked next.
  EXPECT_EQ(servico(3), (QStringList{"1050.000000", "01/03/2024", "1000.000000", "01/03/2023"}));
  EXPECT_EQ(linha("select SEQ, DATAREAJUSTE, VALORSERVICOFIXO, COMPETULTIMOREAJUSTE, VALORANTERIORSERVICO,"
                  " COMPETANTERIORULTIMOREAJUSTE from SERVICOFIXOREAJUSTE"),
            (QStringList{"1", "01/03/2024", "1000.000000", "01/03/2023", "900.000000", "01/03/2022"}));
  EXPECT_EQ(mensagens(*FDP), (QStringList{"Concluído!", "Esc.: 0001, Cli.: " + FNome +
                                                            ", Serv.: 0003 - Bonificação de pontualidade, Vlr Atual: "
                                                            "1.000,00, Vlr Novo: 1.050,00."}));
}

TEST_F(ReajusteFixo, AReportLineLeavesOutWhatASingleCodeSelects) {
  // In the expected text %1 stands for the client's name, in the filter %2 for the client's code.
  // A filter that can match several codes, whether empty, a list or a range, brings its label into
  // the line; a single code leaves it out.
  const struct {
    const char *escrit, *cliente, *servico;
    QString esperado;
  } casos[] = {
      {"1", "", "3", "Cli.: %1, Vlr Atual: 1.000,00, Vlr Novo: 1.050,00."},
      {"1;2", "%2", "1-3",
       "Esc.: 0001, Serv.: 0003 - Bonificação de pontualidade, Vlr Atual: 1.000,00, Vlr Novo: "
       "1.050,00."},
      {"1", "%2", "3", "Vlr Atual: 1.000,00, Vlr Novo: 1.050,00."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.esperado.toStdString());
    FConexao->ExecuteDirect("delete from SERVICOFIXOREAJUSTE");
    FConexao->ExecuteDirect("delete from SERVICOFIXO");
    fixo(1, FCliente, 3, {2024, 3, 1}, "1000.00");
    // The service starts in the very month that is adjusted, so the time rule is switched off or
    // nothing would be due.
    reajustar("01/03/2024", "31/03/2024",
              {{"ConsiderarTempoReajuste", "0"},
               {"CodigoEscrit", c.escrit},
               {"CodigoCliente", QString(c.cliente).replace("%2", QString::number(FCliente))},
               {"CodigoServicoEscrit", c.servico}});
    EXPECT_EQ(mensagens(*FDP).value(1), QString(c.esperado).arg(FNome));
  }
}

TEST_F(ReajusteFixo, RoundsToCentsOrToAMultipleOfTheRoundingValueOnce) {
  // 1000 plus 5.327 percent is 1053.27. Mode 1 keeps the cents; with a step of 5, mode 2 gives
  // 1055 and mode 3 gives 1050, the multiples on either side.
  const struct {
    const char *modo, *passo, *esperado;
  } casos[] = {{"1", "", "1053.270000"}, {"2", "5", "1055.000000"}, {"3", "5", "1050.000000"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.modo);
    FConexao->ExecuteDirect("delete from SERVICOFIXOREAJUSTE");
    FConexao->ExecuteDirect("delete from SERVICOFIXO");
    fixo(1, FCliente, 3, {2024, 3, 1}, "1000.00");
    ASSERT_EQ(reajustar("01/03/2024", "31/03/2024",
                        {{"ConsiderarTempoReajuste", "0"},
                         {"Percentual", "5,327"},
                         {"pArredondar", c.modo},
                         {"pValorArred", c.passo}})
                  .status,
              RunResult::Status::Concluido);
    EXPECT_EQ(servico(3).value(0), c.esperado);
  }
  // A mode that rounds needs its value: refused before anything runs.
  FDP = CriarDMNovoAs<TZuliDPReajusteServicoFixo>("TZuliDPReajusteServicoFixo");
  const RunResult r = rodar(*FDP, {{"DataIniReajuste", "01/03/2024"},
                                   {"DataFimReajuste", "31/03/2024"},
                                   {"Percentual", "5"},
                                   {"pArredondar", "2"}});
  EXPECT_EQ(r.status, RunResult::Status::Recusado);
  // The refusal names the parameter that was left out.
  EXPECT_EQ(r.item, "pValorArred");
}

TEST_F(ReajusteFixo, ANoOrNothingDueWritesNothing) {
  fixo(1, FCliente, 3, {2024, 3, 1}, "1000.00");
  // The "Não" answers the confirmation question: no value changes, no history row is written and
  // no message is left.
  reajustar("01/03/2024", "31/03/2024", {{"ConsiderarTempoReajuste", "0"}}, "Não");
  EXPECT_EQ(servico(3).value(0), "1000.000000");
  EXPECT_EQ(historicos(), 0);
  EXPECT_TRUE(mensagens(*FDP).isEmpty());

  reajustar("01/03/2025", "31/03/2025");  // due 12 months after its start: raised, the next one in 2026
  // The adjustment just made counts as the latest, so April 2025 is only one month later and
  // nothing is due. The messages below belong to this run alone, as FDP is a new module.
  reajustar("01/04/2025", "30/04/2025");
  EXPECT_EQ(mensagens(*FDP), QStringList{"Não foram encontrados serviços fixos para reajustar."});
  EXPECT_EQ(historicos(), 1);
}

TEST_F(ReajusteFixo, EachUndoTakesBackTheLatestAdjustmentOfItsPeriodDownToTheOriginal) {
  fixo(1, FCliente, 1, {2023, 1, 1}, "1000.00");  // never adjusted: no last-adjustment date
  // The last argument makes this service indexed to a currency, so it is raised only when the
  // option for such services is on. The value has six decimals, so an undo that recalculated
  // instead of restoring would show.
  fixo(1, FCliente, 2, {2023, 1, 1}, "123.456789", 12, {}, 2);
  const QStringList original = servico(1), dolar = servico(2);
  ASSERT_EQ(reajustar("01/01/2024", "31/01/2024", {{"ReajustarServicosIndexadosMoeda", "1"}}).status,
            RunResult::Status::Concluido);
  // 123.456789 plus 5 percent is 129.62962845, rounded to cents.
  EXPECT_EQ(servico(2).value(0), "129.630000");
  const QStringList depoisDoPrimeiro = servico(1);
  // Without the currency option, only service 1 is raised a second time: 1050 plus 5 percent is
  // 1102.50.
  reajustar("01/01/2025", "31/01/2025");
  EXPECT_EQ(servico(1), (QStringList{"1102.500000", "01/01/2025", "1050.000000", "01/01/2024"}));

  // The period of the first holds no latest adjustment of service 1: nothing changes for it.
  ASSERT_EQ(desfazer("01/01/2024", "31/01/2024").status, RunResult::Status::Concluido);
  EXPECT_EQ(servico(1).value(0), "1102.500000");
  EXPECT_EQ(servico(2), dolar);  // its only adjustment was in that period: back exactly
  EXPECT_EQ(mensagens(*FUndo), QStringList{"Concluído!"});

  // With the 2025 adjustment undone, the one of 2024 becomes the latest of service 1, so the same
  // undo that passed it over above now takes effect. The periods must therefore be undone from the
  // newest back.
  desfazer("01/01/2025", "31/01/2025");
  EXPECT_EQ(servico(1), depoisDoPrimeiro);
  desfazer("01/01/2024", "31/01/2024");
  EXPECT_EQ(servico(1), original);
  EXPECT_EQ(servico(1).value(1), "");  // null, not day 0
  // Each undo also removes the history row it restored from.
  EXPECT_EQ(historicos(), 0);
}

TEST_F(ReajusteFixo, AFailureAtTheSecondServiceLeavesValuesAndHistoryAsTheyWere) {
  fixo(1, FCliente, 1, {2024, 3, 1}, "1000.00");
  fixo(1, FCliente, 3, {2024, 3, 1}, "500.00");
  const QList<std::pair<QString, QString>> agora{{"ConsiderarTempoReajuste", "0"}};
  // Services go from the last to the first: 3, then 1.
  falharEm("SERVICOFIXO", "UPDATE", "NEW.CODIGOSERVICOESCRIT = 1");
  // Service 3 has already been raised when the update of service 1 fails, so its unchanged 500
  // shows a rollback and not a run that never started.
  EXPECT_EQ(reajustar("01/03/2024", "31/03/2024", agora).status, RunResult::Status::Falhou);
  EXPECT_TRUE(mensagens(*FDP).contains("Ocorreram erros no reajuste!"));
  EXPECT_FALSE(mensagens(*FDP).contains("Concluído!"));
  EXPECT_EQ(servico(3).value(0), "500.000000");
  EXPECT_EQ(historicos(), 0);
  // The failed run must close its transaction, or later work on the same connection would join it.
  EXPECT_FALSE(FConexao->InTransaction());
  // Called by hand in mid-test, because the adjustment below must succeed and the injected failure
  // has to be gone. The framework calls it again at the end, so it must stand being run twice.
  TearDown();

  ASSERT_EQ(reajustar("01/03/2024", "31/03/2024", agora).status, RunResult::Status::Concluido);
  falharEm("SERVICOFIXOREAJUSTE", "DELETE", "OLD.CODIGOSERVICOESCRIT = 1");
  EXPECT_EQ(desfazer("01/03/2024", "31/03/2024").status, RunResult::Status::Falhou);
  EXPECT_TRUE(mensagens(*FUndo).contains("Ocorreram erros no cancelamento dos reajustes."));
  // 500 plus 5 percent: the raised value stays, and both history rows with it, so the undo can be
  // tried again.
  EXPECT_EQ(servico(3).value(0), "525.000000");
  EXPECT_EQ(historicos(), 2);
}

}  // namespace

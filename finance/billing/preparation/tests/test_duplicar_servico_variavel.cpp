// Duplicating variable services: one proposal per destination office, the
// date a month on or the one given, marked rows saved in one transaction.
#include "../../../registers/tests/reajuste_fixture.h"
#include "ZuliDPDuplicarServicoVariavel.h"

using namespace platform;

namespace {

using zuli::test::D;
using zuli::test::Reajustes;

class DuplicarServicoVariavel : public Reajustes {
 protected:
  void SetUp() override {
    Reajustes::SetUp();
    escritorioSC88();
    auto ds = FConexao->ExecuteQueryView("select CODIGOCLIENTE from CLIENTE order by 1");
    for (ds->first(); !ds->eof(); ds->next()) FClientes << static_cast<int>(ds->field(0).asInteger());
    ASSERT_GE(FClientes.size(), 2);
    variavel(FClientes[0], 2, QDate(2024, 1, 31), 1, "3", "100.00", 55);  // billed: proposed too
    variavel(FClientes[1], 3, QDate(2024, 1, 10), 1, "1", "40.00");
  }
  void variavel(int cliente, int servico, const QDate& data, int seq, const char* qtd, const char* unit,
                const QVariant& numero = {}) {
    FConexao->ExecuteDirect(
        "insert into SERVICOVARIAVEL (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR,"
        " SERIENS, NUMERONS, QTDADESERVVAR, VALORUNITSERVVAR, VALORTOTALSERVVAR, OBSERVSERVVAR, CODIGOUSUARIO,"
        " DATAHORALCTO, ORIGEMDADO) values (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'obs', 1, current_timestamp, 2)",
        {cliente, servico, data, seq, numero.isNull() ? QVariant() : QVariant("1"), numero, D(qtd).toVariant(),
         D(unit).toVariant(), (D(qtd) * D(unit)).toVariant()});
  }
  DMPtr<TZuliDPDuplicarServicoVariavel> propor(const QList<std::pair<QString, QString>>& extra = {}) {
    auto dp = CriarDMNovoAs<TZuliDPDuplicarServicoVariavel>("TZuliDPDuplicarServicoVariavel");
    dp->Param("pCodigoEscrit").SetAsString("1");
    dp->Param("pDataInicial").SetAsString("01/01/2024");
    dp->Param("pDataFinal").SetAsString("31/01/2024");
    for (const auto& [alias, valor] : extra) dp->Param(alias).SetAsString(valor);
    // On the screen: the clerk marks.
    FTela = std::make_unique<DialogsGuard>(std::make_unique<ScriptedDialogs>());
    dp->ValidarDado();
    dp->Executar();
    return dp;
  }
  // "office/client/service date seq qty x unit = total origin" of the copies (date after January).
  QStringList copias() {
    QStringList l;
    auto ds = FConexao->ExecuteQueryView(
        "select CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR, QTDADESERVVAR,"
        " VALORUNITSERVVAR, VALORTOTALSERVVAR, ORIGEMDADO from SERVICOVARIAVEL where DATASERVVAR > '2024-01-31'"
        " order by 1, 2, 3, 4, 5");
    for (ds->first(); !ds->eof(); ds->next())
      l << QStringLiteral("%1/%2/%3 %4 %5 %6x%7=%8 %9")
               .arg(ds->field(0).asString())
               .arg(FClientes.indexOf(static_cast<int>(ds->field(1).asInteger())))
               .arg(ds->field(2).asString(), ds->field(3).value().toDate().toString("dd/MM/yyyy"),
                    ds->field(4).asString(), Decimal::fromVariant(ds->field(5).value()).normalized().toString(),
                    Decimal::fromVariant(ds->field(6).value()).normalized().toString(),
                    Decimal::fromVariant(ds->field(7).value()).normalized().toString(), ds->field(8).asString());
    return l;
  }
  static QString ultima(TnDMPowerParam& dp) { return mensagens(dp).value(mensagens(dp).size() - 1); }
  QList<int> FClientes;
  std::unique_ptr<DialogsGuard> FTela;
};

TEST_F(DuplicarServicoVariavel, EachServiceIsProposedOncePerOfficeAMonthOnAndTheMarkedOnesAreSaved) {
  auto dp = propor();
  Dataset& ds = dp->nClientDataSet;
  ASSERT_EQ(ds.recordCount(), 4);
  ds.first();
  EXPECT_EQ(ds["CODIGOESCRIT"].asInteger(), 1);
  EXPECT_EQ(ds["DATASERVICO"].value().toDate(), QDate(2024, 2, 29));  // 31 January, clamped
  EXPECT_EQ(ds["ORIGEMDADO"].asInteger(), 2);
  EXPECT_EQ(dp->Marcados(), 0);
  EXPECT_FALSE(dp->GetTemAlteracao());
  EXPECT_THROW(ds.append(), EAbort);

  // An edit marks its row and recomputes the total.
  ds.edit();
  ds["QUANTIDADESERVICO"].setValue(D("2").toVariant());
  ds.post();
  EXPECT_EQ(ds["VALORTOTALSERVICO"].asDecimal(), D("200"));
  EXPECT_EQ(dp->Marcados(), 1);
  EXPECT_TRUE(dp->LinhaDestacada(0));
  ds.setRecNo(3);
  dp->nDBGridDblClick();
  EXPECT_EQ(dp->Marcados(), 2);
  dp->Gravar();
  EXPECT_EQ(ultima(*dp), "Serviços variáveis duplicados com sucesso.");
  EXPECT_EQ(ds.recordCount(), 2);  // the unmarked stay
  EXPECT_EQ(copias(), (QStringList{"1/0/2 29/02/2024 1 2x100=200 4", "2/0/2 29/02/2024 1 3x100=300 4"}));
}

TEST_F(DuplicarServicoVariavel, TheGivenDateWinsAndTwoRowsOfOneKeyTakeConsecutiveNumbers) {
  FConexao->ExecuteDirect("update SERVICOVARIAVEL set CODIGOCLIENTE = ?, CODIGOSERVICOESCRIT = 2", {FClientes[0]});
  auto dp = propor({{"pCodigoEscritDestino", "2"}, {"pDataServicoDestino", "15/03/2024"}});
  ASSERT_EQ(dp->nClientDataSet.recordCount(), 2);
  dp->MarcarTodos();
  EXPECT_EQ(dp->Marcados(), 2);
  dp->Gravar();
  // One destination date for both: numbered in the sources' order, 10 January before 31 January.
  EXPECT_EQ(copias(), (QStringList{"2/0/2 15/03/2024 1 1x40=40 4", "2/0/2 15/03/2024 2 3x100=300 4"}));
  dp->MarcarTodos();  // nothing left to mark
  EXPECT_EQ(dp->Marcados(), 0);
}

TEST_F(DuplicarServicoVariavel, AFailureAtTheSecondInsertWritesNothingAndRebuildsTheGrid) {
  auto dp = propor({{"pCodigoEscritDestino", "2"}});
  dp->MarcarTodos();
  falharEm("SERVICOVARIAVEL", "INSERT",
           QStringLiteral("NEW.CODIGOCLIENTE = %1").arg(FClientes[1]).toLatin1().constData());
  dp->Gravar();
  EXPECT_TRUE(dp->TemMsgErro());
  EXPECT_TRUE(mensagens(*dp).join('|').contains("Erro ao tentar suplicar os serviços variáveis, verifique!"));
  EXPECT_TRUE(mensagens(*dp).join('|').contains("falha injetada"));
  EXPECT_TRUE(copias().isEmpty());
  EXPECT_EQ(dp->nClientDataSet.recordCount(), 2);
  EXPECT_EQ(dp->Marcados(), 0);
}

TEST_F(DuplicarServicoVariavel, AFinalDateBeforeTheFirstIsRefusedAndHeadlessEveryProposalIsSaved) {
  auto dp = CriarDMNovoAs<TnDMPowerParam>("TZuliDPDuplicarServicoVariavel");
  const RunResult recusa =
      rodar(*dp, {{"pCodigoEscrit", "1"}, {"pDataInicial", "01/02/2024"}, {"pDataFinal", "31/01/2024"}});
  EXPECT_EQ(recusa.status, RunResult::Status::Recusado) << recusa.mensagem.toStdString();
  EXPECT_TRUE(recusa.mensagem.contains("A data final não pode anteceder a inicial, verifique!"))
      << recusa.mensagem.toStdString();
  dp = CriarDMNovoAs<TnDMPowerParam>("TZuliDPDuplicarServicoVariavel");
  DialogsGuard semTela(std::make_unique<HeadlessDialogs>());
  for (const auto& [alias, valor] : QList<std::pair<QString, QString>>{{"pCodigoEscrit", "1"},
                                                                       {"pDataInicial", "01/01/2024"},
                                                                       {"pDataFinal", "31/01/2024"},
                                                                       {"pCodigoEscritDestino", "2"}})
    dp->Param(alias).SetAsString(valor);
  const RunResult r = ProcessRunner().run(*dp);
  EXPECT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();
  EXPECT_EQ(copias(), (QStringList{"2/0/2 29/02/2024 1 3x100=300 4", "2/1/3 10/02/2024 1 1x40=40 4"}));
}

}  // namespace

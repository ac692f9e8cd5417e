// The adjustment of the register's and the differentiated prices and its
// cancellation: previous values, rounding, the variable services each mode
// touches, a client with contracts in two offices, all or nothing.
#include "../../../registers/tests/reajuste_fixture.h"

using namespace platform;

namespace {

using zuli::test::D;
using zuli::test::Reajustes;

class ReajusteServicos : public Reajustes {
 protected:
  void SetUp() override {
    Reajustes::SetUp();
    // The catalogue's prices are the demo's for the binary's other tests: kept here, put back after.
    auto ds = FConexao->ExecuteQueryView(
        "select CODIGOSERVICOESCRIT, VALORSERVICOESCRIT, VALORANTSERVICOESCRIT from SERVICOESCRIT");
    for (ds->first(); !ds->eof(); ds->next())
      FPrecos.push_back({ds->field(0).value(), ds->field(1).value(), ds->field(2).value()});
    FConexao->ExecuteDirect("update SERVICOESCRIT set VALORSERVICOESCRIT = 100, VALORANTSERVICOESCRIT = null");
    contrato(1, FCliente);
  }
  void TearDown() override {
    Reajustes::TearDown();
    for (const QVariantList& p : FPrecos)
      FConexao->ExecuteDirect(
          "update SERVICOESCRIT set VALORSERVICOESCRIT = ?, VALORANTSERVICOESCRIT = ? where CODIGOSERVICOESCRIT = ?",
          {p[1], p[2], p[0]});
  }
  QList<QVariantList> FPrecos;
  RunResult reajustar(const QList<std::pair<QString, QString>>& params, const QString& resposta = "Sim") {
    FDP = CriarDMNovoAs<TnDMPowerParam>("TZuliDPReajusteServDiferenciado");
    return rodar(*FDP, QList<std::pair<QString, QString>>{{"pPercentual", "10"}} + params, resposta);
  }
  RunResult cancelar(const QList<std::pair<QString, QString>>& params) {
    FDP = CriarDMNovoAs<TnDMPowerParam>("TZuliDPCancelaReajServDif");
    return rodar(*FDP, params, "Sim");
  }
  QStringList cadastro(int servico) {
    return linha("select VALORSERVICOESCRIT, VALORANTSERVICOESCRIT from SERVICOESCRIT where CODIGOSERVICOESCRIT = ?",
                 {servico});
  }
  void diferenciado(int cliente, int servico, const char* valor, const char* anterior = "0") {
    FConexao->ExecuteDirect("insert into SERVICODIFERENCIADO values (?, ?, ?, ?)",
                            {cliente, servico, D(valor).toVariant(), D(anterior).toVariant()});
  }
  QStringList preco(int cliente, int servico) {
    return linha(
        "select VALORSERVICODIFEREN, VALORANTERIORDIFEREN from SERVICODIFERENCIADO"
        " where CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ?",
        {cliente, servico});
  }
  void variavel(int servico, const QDate& data, const QVariant& nota = {}, const QVariant& anterior = {}) {
    FConexao->ExecuteDirect(
        "insert into SERVICOVARIAVEL (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR,"
        " SERIENS, NUMERONS, QTDADESERVVAR, VALORUNITSERVVAR, VALORTOTALSERVVAR, VALORANTERIORUNITSERVVAR,"
        " CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, ?, ?, ?, 1, ?, ?, 2.5, 100, 250, ?, 1,"
        " current_timestamp, 1)",
        {FCliente, servico, data, nota.isNull() ? QVariant() : QVariant("A"), nota, anterior});
  }
  static QString texto(const Field& f) { return f.isNull() ? QString() : Decimal::fromVariant(f.value()).toString(); }
  // "unit total previous" of each variable service, by service and date.
  std::string variaveis() {
    QStringList l;
    auto ds = FConexao->ExecuteQueryView(
        "select CODIGOSERVICOESCRIT, DATASERVVAR, VALORUNITSERVVAR, VALORTOTALSERVVAR, VALORANTERIORUNITSERVVAR"
        " from SERVICOVARIAVEL order by 1, 2");
    for (ds->first(); !ds->eof(); ds->next())
      l << QStringLiteral("%1 %2: %3 %4 %5")
               .arg(ds->field(0).asString(), ds->field(1).asDate().toString("dd/MM"), texto(ds->field(2)),
                    texto(ds->field(3)), texto(ds->field(4)));
    l.sort();  // by service, then day and month as shown
    return l.join(" | ").toStdString();
  }

  DMPtr<TnDMPowerParam> FDP;
};

TEST_F(ReajusteServicos, RegisterPricesRiseTwiceAndACancelTakesBackTheLastOnly) {
  const QList<std::pair<QString, QString>> servicos{{"pCodigoServicoEscrit", "1;99"}};
  ASSERT_EQ(reajustar(servicos).status, RunResult::Status::Concluido);
  EXPECT_EQ(cadastro(1), (QStringList{"110.00", "100.00"}));
  EXPECT_EQ(cadastro(2), (QStringList{"100.00", ""}));
  EXPECT_EQ(mensagens(*FDP), (QStringList{"Concluído!",
                                          "Serv.: 0001 - Honorários contábeis, Vlr Atual: 100,00, "
                                          "Vlr Novo: 110,00."}));
  reajustar(servicos);
  EXPECT_EQ(cadastro(1), (QStringList{"121.00", "110.00"}));

  // One service by its code: the lines leave it out; one never adjusted is left as it is.
  ASSERT_EQ(cancelar({{"pCodigoServicoEscrit", "1"}}).status, RunResult::Status::Concluido);
  EXPECT_EQ(mensagens(*FDP), (QStringList{"Concluído!", "Vlr Atual: 121,00, Vlr Retornado: 110,00."}));
  EXPECT_EQ(cadastro(1), (QStringList{"110.00", "110.00"}));
  cancelar({{"pCodigoServicoEscrit", "2"}});
  EXPECT_EQ(mensagens(*FDP), (QStringList{"Concluído!", "Vlr Atual: 100,00, Não alterado."}));
  EXPECT_EQ(cadastro(2), (QStringList{"100.00", ""}));

  // "Não", or 0 %, changes nothing and says nothing.
  reajustar(servicos, "Não");
  reajustar(servicos + QList<std::pair<QString, QString>>{{"pPercentual", "0"}});
  EXPECT_EQ(cadastro(1), (QStringList{"110.00", "110.00"}));
  EXPECT_TRUE(mensagens(*FDP).isEmpty());
}

TEST_F(ReajusteServicos, DifferentiatedPricesRoundToCentsAndAClientInTwoOfficesIsRaisedOnce) {
  escritorioSC88();
  contrato(2, FCliente);
  diferenciado(FCliente, 1, "10.123456");
  diferenciado(FCliente, 2, "50.00");               // typed on the clients' page: previous 0
  diferenciado(FCliente + 3, 1, "70.00", "60.00");  // a client without a contract
  const QList<std::pair<QString, QString>> dif{{"pReajustarServ", "2"}};
  ASSERT_EQ(reajustar(dif + QList<std::pair<QString, QString>>{{"pCodigoServicoEscrit", "1"}}).status,
            RunResult::Status::Concluido);
  EXPECT_EQ(preco(FCliente, 1), (QStringList{"11.140000", "10.123456"}));
  EXPECT_EQ(preco(FCliente, 2), (QStringList{"50.000000", "0.000000"}));
  EXPECT_EQ(preco(FCliente + 3, 1), (QStringList{"70.000000", "60.000000"}));
  EXPECT_EQ(mensagens(*FDP),
            (QStringList{"Concluído!", QString("Cliente: %1, Vlr Atual: 10,12, Vlr Novo: 11,14.").arg(FCliente)}));

  // The price typed on the page was never adjusted: its cancellation leaves it.
  ASSERT_EQ(cancelar(dif).status, RunResult::Status::Concluido);
  EXPECT_EQ(preco(FCliente, 1), (QStringList{"10.123456", "10.123456"}));
  EXPECT_EQ(preco(FCliente, 2), (QStringList{"50.000000", "0.000000"}));
  EXPECT_EQ(mensagens(*FDP).value(2), QString("Cliente: %1, Serv.: 0002 - Ressarcimento de despesas, Vlr Atual: "
                                              "50,00, Não alterado.")
                                          .arg(FCliente));
}

TEST_F(ReajusteServicos, EachModeTouchesOnlyItsUnbilledVariableServicesFromTheDate) {
  diferenciado(FCliente, 1, "100.00");
  variavel(1, {2024, 1, 10});
  variavel(2, {2024, 1, 10});
  variavel(2, {2023, 12, 10}, {}, D("90").toVariant());  // before the date
  variavel(2, {2024, 1, 15}, 5, D("90").toVariant());    // billed
  const QList<std::pair<QString, QString>> desde{{"pReajustarServicosVariaveis", "1"}, {"pDataInicial", "01/01/2024"}};
  const QStringList intocados{"2 10/12: 100.00 250.00 90.00", "2 15/01: 100.00 250.00 90.00"};

  ASSERT_EQ(reajustar(desde).status, RunResult::Status::Concluido);
  EXPECT_EQ(
      variaveis(),
      (QStringList{"1 10/01: 100.00 250.00 ", "2 10/01: 110.00 275.00 100.00"} + intocados).join(" | ").toStdString());
  reajustar(desde + QList<std::pair<QString, QString>>{{"pReajustarServ", "2"}});
  EXPECT_EQ(variaveis(), (QStringList{"1 10/01: 110.00 275.00 100.00", "2 10/01: 110.00 275.00 100.00"} + intocados)
                             .join(" | ")
                             .toStdString());

  ASSERT_EQ(cancelar(desde).status, RunResult::Status::Concluido);
  EXPECT_EQ(
      variaveis(),
      (QStringList{"1 10/01: 110.00 275.00 100.00", "2 10/01: 100.00 250.00 "} + intocados).join(" | ").toStdString());
  cancelar(desde + QList<std::pair<QString, QString>>{{"pReajustarServ", "2"}});
  EXPECT_EQ(variaveis(),
            (QStringList{"1 10/01: 100.00 250.00 ", "2 10/01: 100.00 250.00 "} + intocados).join(" | ").toStdString());

  // Without a date the run is refused before it asks.
  FDP = CriarDMNovoAs<TnDMPowerParam>("TZuliDPReajusteServDiferenciado");
  const RunResult r = rodar(*FDP, {{"pPercentual", "10"}, {"pReajustarServicosVariaveis", "1"}});
  EXPECT_EQ(r.status, RunResult::Status::Recusado);
  EXPECT_EQ(r.item, "pDataInicial");
}

TEST_F(ReajusteServicos, AFailureAnywhereLeavesPricesAndVariableServicesAsTheyWere) {
  diferenciado(FCliente, 1, "100.00", "80.00");
  diferenciado(FCliente, 2, "100.00", "80.00");
  variavel(1, {2024, 1, 10}, {}, D("90").toVariant());
  const QList<std::pair<QString, QString>> tudo{
      {"pReajustarServ", "2"}, {"pReajustarServicosVariaveis", "1"}, {"pDataInicial", "01/01/2024"}};
  const auto antes = [this] { return (preco(FCliente, 1) + preco(FCliente, 2)).join(" ").toStdString() + variaveis(); };
  const std::string original = antes();
  const struct {
    const char *tabela, *evento, *condicao;
    bool cancelamento;
    const char* mensagem;
  } casos[] = {
      {"SERVICODIFERENCIADO", "UPDATE", "NEW.CODIGOSERVICOESCRIT = 2", false, "Ocorreram erros no reajuste!"},
      {"SERVICOVARIAVEL", "UPDATE", "1 = 1", false, "Ocorreram erros no reajuste!"},
      {"SERVICOVARIAVEL", "UPDATE", "1 = 1", true, "Ocorreram erros no cancelamento dos reajustes."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.mensagem);
    falharEm(c.tabela, c.evento, c.condicao);
    const RunResult r = c.cancelamento ? cancelar(tudo) : reajustar(tudo);
    EXPECT_EQ(r.status, RunResult::Status::Falhou);
    EXPECT_TRUE(mensagens(*FDP).contains(c.mensagem));
    EXPECT_FALSE(mensagens(*FDP).contains("Concluído!"));
    EXPECT_EQ(antes(), original);
    EXPECT_FALSE(FConexao->InTransaction());
    TearDown();
  }
}

}  // namespace

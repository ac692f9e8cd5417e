// Variable services copied between offices by the clients' ratio of fixed
// fees, renumbered past kept rows, and the removal of the unbilled copies.
#include "../../../registers/tests/reajuste_fixture.h"
#include "ZuliDPGerarServVariavel.h"

using namespace platform;

namespace {

using zuli::test::D;
using zuli::test::Reajustes;

class ServVariavelEscritorios : public Reajustes {
 protected:
  void SetUp() override {
    Reajustes::SetUp();
    escritorioSC88();
    auto ds = FConexao->ExecuteQueryView("select CODIGOCLIENTE from CLIENTE order by 1");
    for (ds->first(); !ds->eof(); ds->next()) FClientes << static_cast<int>(ds->field(0).asInteger());
    ASSERT_GE(FClientes.size(), 3);
  }
  void variavel(int escrit, int cliente, int servico, int seq, const char* qtd, const char* unit,
                const QVariant& numero = {}, const QVariant& chave = {}) {
    FConexao->ExecuteDirect(
        "insert into SERVICOVARIAVEL (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR,"
        " SERIENS, NUMERONS, QTDADESERVVAR, VALORUNITSERVVAR, VALORTOTALSERVVAR, OBSERVSERVVAR, CODIGOUSUARIO,"
        " DATAHORALCTO, ORIGEMDADO, CHAVEORIGEM) values (?, ?, ?, '2024-03-10', ?, ?, ?, ?, ?, ?, 'obs', 1,"
        " current_timestamp, 2, ?)",
        {escrit, cliente, servico, seq, numero.isNull() ? QVariant() : QVariant("1"), numero, D(qtd).toVariant(),
         D(unit).toVariant(), (D(qtd) * D(unit)).toVariant(), chave});
  }
  RunResult rodarOperacao(int operacao, const QString& clientes = {}, const char* faturados = "0") {
    auto dp = CriarDMNovoAs<TnDMPowerParam>("TZuliDPGerarServVariavel");
    const RunResult r = rodar(*dp, {{"pOperacao", QString::number(operacao)},
                                    {"pCodigoEscritOrig", "1"},
                                    {"pCodigoEscritDest", "2"},
                                    {"pDataInicial", "01/03/2024"},
                                    {"pDataFinal", "31/03/2024"},
                                    {"pCodigoCliente", clientes},
                                    {"pConsideraServVarFat", faturados},
                                    {"pConsClienteBaixado", "0"}});
    FMensagens = mensagens(*dp);
    return r;
  }
  // "client/service seq qty x unit mark billed" of office 2.
  QStringList destino() {
    QStringList l;
    auto ds = FConexao->ExecuteQueryView(
        "select CODIGOCLIENTE, CODIGOSERVICOESCRIT, SEQSERVVAR, QTDADESERVVAR, VALORTOTALSERVVAR, CHAVEORIGEM,"
        " NUMERONS from SERVICOVARIAVEL where CODIGOESCRIT = 2 order by 1, 2, 3");
    for (ds->first(); !ds->eof(); ds->next())
      l << QStringLiteral("%1/%2 %3 %4x%5 %6%7")
               .arg(FClientes.indexOf(static_cast<int>(ds->field(0).asInteger())))
               .arg(ds->field(1).asString(), ds->field(2).asString(),
                    Decimal::fromVariant(ds->field(3).value()).normalized().toString(),
                    Decimal::fromVariant(ds->field(4).value()).normalized().toString(), ds->field(5).asString(),
                    ds->field(6).isNull() ? QString() : QStringLiteral(" NF") + ds->field(6).asString());
    return l;
  }
  QList<int> FClientes;
  QStringList FMensagens;
};

TEST(FatorCliente, DestinationOverOriginRoundedWithJustUnderOneCountingAsOne) {
  const struct {
    const char *origem, *destino, *fator;
  } casos[] = {{"1000", "500", "0.5"}, {"1000", "999.5", "1"},        {"1000", "999", "0.999"}, {"0", "500", "0"},
               {"1000", "0", "0"},     {"300.004", "150.004", "0.5"}, {"200", "300", "1.5"}};
  for (const auto& c : casos)
    EXPECT_EQ(TZuliDPGerarServVariavel::FatorCliente(D(c.origem), D(c.destino)).normalized(), D(c.fator).normalized())
        << c.origem << " " << c.destino;
}

TEST_F(ServVariavelEscritorios, CopiesAreValuedByTheRatioAndTakeTheNextNumberPastKeptRows) {
  // Client 0: 1000 here, 500 there. Client 1: 1000 and 999.5 (counts 1). Client 2: nothing at the origin.
  fixo(1, FClientes[0], 1, QDate(2024, 1, 1), "1000.00");
  fixo(2, FClientes[0], 1, QDate(2024, 1, 1), "500.00");
  fixo(1, FClientes[1], 1, QDate(2024, 1, 1), "600.00");
  fixo(1, FClientes[1], 2, QDate(2024, 1, 1), "400.00");
  fixo(2, FClientes[1], 1, QDate(2024, 1, 1), "999.50");
  fixo(2, FClientes[2], 1, QDate(2024, 1, 1), "100.00");
  variavel(1, FClientes[0], 2, 1, "3", "100.00");
  variavel(1, FClientes[0], 3, 1, "1", "40.00", 77);  // billed: left out
  variavel(1, FClientes[1], 2, 1, "2", "35.00");
  variavel(1, FClientes[1], 2, 2, "1", "10.00");
  variavel(1, FClientes[2], 2, 1, "1", "50.00");
  // Kept rows of the destination on the copies' keys: one billed, one typed.
  variavel(2, FClientes[1], 2, 1, "1", "5.00", 12, "SV");
  variavel(2, FClientes[1], 2, 2, "1", "6.00");
  EXPECT_EQ(rodarOperacao(1).status, RunResult::Status::Concluido);
  EXPECT_EQ(FMensagens.value(FMensagens.size() - 1), "Processo concluído!") << FMensagens.join('|').toStdString();
  EXPECT_EQ(destino(),
            (QStringList{"0/2 1 1x150 SV", "1/2 1 1x5 SV NF12", "1/2 2 1x6 ", "1/2 3 1x70 SV", "1/2 4 1x10 SV"}));
  // A second run replaces its own unbilled copies.
  EXPECT_EQ(rodarOperacao(1).status, RunResult::Status::Concluido);
  EXPECT_EQ(destino().size(), 5);
}

TEST_F(ServVariavelEscritorios, RemovalDeletesOnlyTheChosenClientsUnbilledCopiesAndListsWhatStays) {
  variavel(2, FClientes[0], 1, 1, "1", "150.00", {}, "SV");
  variavel(2, FClientes[0], 1, 2, "1", "20.00");            // typed
  variavel(2, FClientes[1], 1, 1, "1", "70.00", {}, "SV");  // another client's copy
  variavel(2, FClientes[1], 1, 2, "1", "70.00", 9, "SV");   // billed
  EXPECT_EQ(rodarOperacao(2, QString::number(FClientes[0])).status, RunResult::Status::Concluido);
  EXPECT_EQ(destino(), (QStringList{"0/1 2 1x20 ", "1/1 1 1x70 SV", "1/1 2 1x70 SV NF9"}));
  ASSERT_TRUE(FMensagens.contains("Os seguintes serviços variáveis não foram excluidos:"))
      << FMensagens.join('|').toStdString();
  EXPECT_TRUE(FMensagens.contains(QStringLiteral("Escritório: 2  Cliente: %1  Serviço: 1").arg(FClientes[0])));
  EXPECT_TRUE(FMensagens.contains(QStringLiteral("Escritório: 2  Cliente: %1  Serviço: 1").arg(FClientes[1])));
  EXPECT_EQ(FMensagens.value(FMensagens.size() - 1), "Processo concluído!");
}

TEST_F(ServVariavelEscritorios, AFailureWritesNothingAndCancels) {
  for (int i = 0; i < 2; ++i) {
    fixo(1, FClientes[i], 1, QDate(2024, 1, 1), "100.00");
    fixo(2, FClientes[i], 1, QDate(2024, 1, 1), "100.00");
    variavel(1, FClientes[i], 2, 1, "1", "10.00");
  }
  falharEm("SERVICOVARIAVEL", "INSERT",
           QStringLiteral("NEW.CODIGOESCRIT = 2 and NEW.CODIGOCLIENTE = %1").arg(FClientes[1]).toLatin1().constData());
  rodarOperacao(1);
  EXPECT_TRUE(destino().isEmpty());
  ASSERT_FALSE(FMensagens.isEmpty());
  EXPECT_TRUE(FMensagens.join('|').contains("falha injetada")) << FMensagens.join('|').toStdString();
  EXPECT_TRUE(FMensagens.join('|').contains("Processo cancelado!"));
  EXPECT_FALSE(FConexao->InTransaction());
}

}  // namespace

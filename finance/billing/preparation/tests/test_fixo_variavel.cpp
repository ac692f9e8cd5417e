// Fixed services into variable services: validity on the emission date, one
// copy per day, the quotation day by the currency's kind, all or nothing.
#include "../../../registers/tests/reajuste_fixture.h"
#include "ZuliDPGerarFixoVariavel.h"

#include <QScopeGuard>
#include <QSqlQuery>
#include <functional>

using namespace platform;

namespace {

using zuli::test::Reajustes;

class FixoVariavel : public Reajustes {
 protected:
  void SetUp() override {
    Reajustes::SetUp();
    auto ds = FConexao->ExecuteQueryView("select CODIGOCLIENTE from CLIENTE order by 1");
    for (ds->first(); !ds->eof(); ds->next()) FClientes << static_cast<int>(ds->field(0).asInteger());
    ASSERT_GE(FClientes.size(), 3);
    for (int i = 0; i < 3; ++i) contrato(1, FClientes[i]);
  }
  RunResult gerar(const char* emissao, const char* cotacao = "") {
    auto dp = CriarDMNovoAs<TnDMPowerParam>("TZuliDPGerarFixoVariavel");
    const RunResult r = rodar(*dp, {{"pCodigoEscrit", "1"}, {"pDataEmissao", emissao}, {"pDataAtual", cotacao}});
    FMensagens = mensagens(*dp);
    return r;
  }
  // "client/service seq qty x unit = total obs" of the office's variable services.
  QStringList variaveis() {
    QStringList l;
    auto ds = FConexao->ExecuteQueryView(
        "select CODIGOCLIENTE, CODIGOSERVICOESCRIT, SEQSERVVAR, QTDADESERVVAR, VALORUNITSERVVAR, VALORTOTALSERVVAR,"
        " OBSERVSERVVAR, DATASERVVAR from SERVICOVARIAVEL where CODIGOESCRIT = 1 order by 1, 2, 3");
    for (ds->first(); !ds->eof(); ds->next())
      l << QStringLiteral("%1/%2 %3 %4x%5=%6 %7 %8")
               .arg(FClientes.indexOf(static_cast<int>(ds->field(0).asInteger())))
               .arg(ds->field(1).asString(), ds->field(2).asString(),
                    Decimal::fromVariant(ds->field(3).value()).normalized().toString(),
                    Decimal::fromVariant(ds->field(4).value()).normalized().toString(),
                    Decimal::fromVariant(ds->field(5).value()).normalized().toString(), ds->field(6).asString(),
                    ds->field(7).value().toDate().toString("dd/MM/yyyy"));
    return l;
  }
  QList<int> FClientes;
  QStringList FMensagens;
};

TEST_F(FixoVariavel, ServicesValidOnTheDateAreCopiedOnceAndAnEditedCopyNoLongerBlocks) {
  fixo(1, FClientes[0], 1, QDate(2024, 1, 1), "300.00");
  fixo(1, FClientes[0], 2, QDate(2024, 1, 1), "40.00", 12, {}, {}, QDate(2024, 3, 1));   // ended before
  fixo(1, FClientes[1], 3, QDate(2024, 4, 1), "25.50");                                  // starts after
  fixo(1, FClientes[1], 1, QDate(2024, 1, 1), "80.00", 12, {}, {}, QDate(2024, 3, 15));  // ends on the day
  fixo(2, FClientes[2], 1, QDate(2024, 1, 1), "99.00");                                  // another office
  EXPECT_EQ(gerar("15/03/2024").status, RunResult::Status::Concluido) << FMensagens.join('|').toStdString();
  const QStringList esperado{"0/1 1 1x300=300 Serviço Fixo 15/03/2024", "1/1 1 1x80=80 Serviço Fixo 15/03/2024",
                             "1/3 1 1x25.5=25.5 Serviço Fixo 15/03/2024"};
  EXPECT_EQ(variaveis(), esperado);
  EXPECT_EQ(FMensagens.value(FMensagens.size() - 1), "Concluído com sucesso!");
  gerar("15/03/2024");
  EXPECT_EQ(variaveis(), esperado);

  FConexao->ExecuteDirect("update SERVICOVARIAVEL set OBSERVSERVVAR = 'revisto' where CODIGOCLIENTE = ?",
                          {FClientes[0]});
  gerar("15/03/2024");
  EXPECT_EQ(variaveis().value(1), "0/1 2 1x300=300 Serviço Fixo 15/03/2024");
  EXPECT_EQ(variaveis().size(), 4);

  FConexao->ExecuteDirect("delete from SERVICOVARIAVEL");
  FConexao->ExecuteDirect("delete from SERVICOFIXO where CODIGOESCRIT = 1");
  EXPECT_EQ(gerar("15/03/2024").status, RunResult::Status::Concluido);
  EXPECT_TRUE(variaveis().isEmpty());
  EXPECT_TRUE(FMensagens.isEmpty()) << FMensagens.join('|').toStdString();
}

TEST_F(FixoVariavel, TheQuotationDayFollowsTheCurrencyKindAndAMissingOneSkipsOnlyItsService) {
  FConexao->ExecuteDirect("update MOEDA set TIPOCOTACAO = 2 where CODIGOMOEDA = 2");
  FConexao->ExecuteDirect(
      "insert into MOEDA (CODIGOMOEDA, NOMEMOEDA, SIGLAMOEDA, TIPOCOTACAO) values (7, 'ANUAL', 'AN', 7)");
  FConexao->ExecuteDirect(
      "insert into MOEDA (CODIGOMOEDA, NOMEMOEDA, SIGLAMOEDA, TIPOCOTACAO) values (8, 'DIARIA', 'DI', 1)");
  FConexao->ExecuteDirect("insert into COTACAO values (2, '2024-03-01', 5.125)");
  FConexao->ExecuteDirect("insert into COTACAO values (2, '2024-03-17', 9)");  // not the month's
  FConexao->ExecuteDirect("insert into COTACAO values (7, '2024-01-01', 2)");
  FConexao->ExecuteDirect("insert into COTACAO values (8, '2024-03-16', 3)");  // not the day's
  fixo(1, FClientes[0], 1, QDate(2024, 1, 1), "100.00", 12, {}, 2);
  fixo(1, FClientes[0], 2, QDate(2024, 1, 1), "10.50", 12, {}, 7);
  fixo(1, FClientes[0], 3, QDate(2024, 1, 1), "70.00", 12, {}, 0);
  fixo(1, FClientes[1], 1, QDate(2024, 1, 1), "20.00", 12, {}, 8);
  fixo(1, FClientes[2], 3, QDate(2024, 1, 1), "20.00", 12, {}, 8);
  // Names of the suite's rows, put back after the test for the others of the binary.
  QList<std::function<void()>> volta;
  const auto guardar = [&](const QString& tabela, const QString& coluna, const QString& chave, const QVariant& valor) {
    QSqlQuery q =
        FConexao->ExecuteQuery(QStringLiteral("select %1 from %2 where %3 = ?").arg(coluna, tabela, chave), {valor});
    const QVariant antes = q.next() ? q.value(0) : QVariant();
    volta << [=, this] {
      FConexao->ExecuteDirect(QStringLiteral("update %1 set %2 = ? where %3 = ?").arg(tabela, coluna, chave),
                              {antes, valor});
    };
  };
  const auto restaurar = qScopeGuard([&] {
    for (const auto& f : volta) f();
  });
  guardar("CLIENTE", "RAZAOSOCIALCLIENTE", "CODIGOCLIENTE", FClientes[1]);
  guardar("CLIENTE", "RAZAOSOCIALCLIENTE", "CODIGOCLIENTE", FClientes[2]);
  guardar("SERVICOESCRIT", "DESCRSERVICOESCRIT", "CODIGOSERVICOESCRIT", 1);
  guardar("SERVICOESCRIT", "DESCRSERVICOESCRIT", "CODIGOSERVICOESCRIT", 3);
  FConexao->ExecuteDirect("update CLIENTE set RAZAOSOCIALCLIENTE = 'SEGUNDO CLIENTE' where CODIGOCLIENTE = ?",
                          {FClientes[1]});
  FConexao->ExecuteDirect("update CLIENTE set RAZAOSOCIALCLIENTE = 'TERCEIRO CLIENTE' where CODIGOCLIENTE = ?",
                          {FClientes[2]});
  FConexao->ExecuteDirect("update SERVICOESCRIT set DESCRSERVICOESCRIT = 'HONORARIOS' where CODIGOSERVICOESCRIT = 1");
  FConexao->ExecuteDirect("update SERVICOESCRIT set DESCRSERVICOESCRIT = 'FOLHA' where CODIGOSERVICOESCRIT = 3");
  EXPECT_EQ(gerar("20/03/2024", "17/03/2024").status, RunResult::Status::Concluido);
  EXPECT_EQ(variaveis(),
            (QStringList{"0/1 1 1x512.5=512.5 Serviço Fixo 20/03/2024", "0/2 1 1x21=21 Serviço Fixo 20/03/2024",
                         "0/3 1 1x70=70 Serviço Fixo 20/03/2024"}));
  // Each skipped service is named, client and service, before the count.
  const QString falta = "Não existe valor da cotação da moeda 8 no dia 17/03/2024. Serviço não inserido.";
  EXPECT_EQ(
      FMensagens,
      (QStringList{falta, QStringLiteral("Cliente %1 - SEGUNDO CLIENTE, serviço 1 - HONORARIOS").arg(FClientes[1]),
                   falta, QStringLiteral("Cliente %1 - TERCEIRO CLIENTE, serviço 3 - FOLHA").arg(FClientes[2]),
                   "Foram encontrados (2) registros com problemas."}));
  EXPECT_EQ(TZuliDPGerarFixoVariavel::DiaCotacao(1, QDate(2024, 3, 17)), QDate(2024, 3, 17));
}

TEST_F(FixoVariavel, AFailureAtTheThirdServiceWritesNone) {
  for (int i = 0; i < 3; ++i) fixo(1, FClientes[i], 1, QDate(2024, 1, 1), "10.00");
  falharEm("SERVICOVARIAVEL", "INSERT",
           QStringLiteral("NEW.CODIGOCLIENTE = %1").arg(FClientes[2]).toLatin1().constData());
  const RunResult r = gerar("15/03/2024");
  EXPECT_EQ(r.status, RunResult::Status::Falhou);
  EXPECT_TRUE(r.mensagem.contains("falha injetada")) << r.mensagem.toStdString();
  EXPECT_TRUE(variaveis().isEmpty());
  EXPECT_FALSE(FConexao->InTransaction());
}

}  // namespace

// The balances of KUXCONTASALDO follow every kind of write on KUXCAIXA.
#include "fixture_modelo.h"

#include <platform/finance/schema.h>
#include <platform/schema.h>

#include <functional>

using namespace kux;
using platform::Decimal;

namespace {

const QDate d1(2026, 3, 2), d2(2026, 3, 3);

class Saldos : public ModeloTeste {};

TEST_F(Saldos, FollowEveryWriteOfTheEntries) {
  struct Caso {
    const char* nome;
    std::function<void()> escrever;
  };
  platform::TnDMConexao& con = *FConexao;
  const std::vector<Caso> casos = {
      {"débito", [&] { caixa(1, 1, d1, 1, 3, "100.00"); }},
      {"crédito na mesma chave", [&] { caixa(1, 2, d1, -1, 3, "30.50"); }},
      {"outra conta e escritório", [&] { caixa(2, 1, d1, 1, 4, "7.00"); }},
      {"valor",
       [&] { con.ExecuteDirect("update KUXCAIXA set VALORCAIXA = 120 where CODIGOESCRIT = 1 and CODIGOCAIXA = 1"); }},
      {"tipo",
       [&] { con.ExecuteDirect("update KUXCAIXA set TIPOMOVCAIXA = 1 where CODIGOESCRIT = 1 and CODIGOCAIXA = 2"); }},
      {"conta",
       [&] { con.ExecuteDirect("update KUXCAIXA set CODIGOCONTA = 4 where CODIGOESCRIT = 1 and CODIGOCAIXA = 2"); }},
      {"data",
       [&] {
         con.ExecuteDirect("update KUXCAIXA set DATACAIXA = ? where CODIGOESCRIT = 1 and CODIGOCAIXA = 1", {d2});
       }},
      {"escritório",
       [&] {
         con.ExecuteDirect(
             "update KUXCAIXA set CODIGOESCRIT = 2, CODIGOCAIXA = 9 where CODIGOESCRIT = 1 and CODIGOCAIXA = 2");
       }},
      {"exclusão", [&] { con.ExecuteDirect("delete from KUXCAIXA where CODIGOESCRIT = 2 and CODIGOCAIXA = 1"); }},
      {"zeramento gravado",
       [&] {
         caixa(1, 20, d2, -1, 10, "55.55", 8);
         caixa(1, 21, d2, 1, 13, "55.55", 8);
         caixa(1, 22, d2, 1, 13, "0.45", 8);
       }},
      {"zeramento cancelado",
       [&] {
         con.ExecuteDirect("delete from KUXCAIXA where ORIGEMLCTOCAIXA = ? and DATACAIXA = ? and CODIGOESCRIT = ?",
                           {8, d2, 1});
       }},
      {"lista de lançamentos",
       [&] {
         TnContas contas;
         contas.Add(entrada(TTipoAlteracao::taInserir, 1, 0, d1, -1, 5, "10.01"));
         contas.Add(entrada(TTipoAlteracao::taAlterar, 1, 1, d1, -1, 0, "80.00"));
         contas.Add(entrada(TTipoAlteracao::taExcluir, 2, 9, {}, 0, 0, "0"));
         contas.SalvarNoDB();
       }},
  };
  for (const Caso& c : casos) {
    c.escrever();
    EXPECT_EQ(divergencias(), QStringList{}) << c.nome;
    const QStringList antes = saldos();
    FConexao->ExecuteDirect("execute procedure KUX_RECALCULAR_CONTASALDO (0)");
    EXPECT_EQ(saldos(), antes) << c.nome;
  }
  // Left: office 1's entry 1 moved back to d1 as an 80,00 credit, and the new one.
  EXPECT_EQ(saldos(), (QStringList{"1|3|2026-03-02|0.00|80.00", "1|5|2026-03-02|0.00|10.01"}));
}

TEST_F(Saldos, ReconciliationLeavesTheBalanceAlone) {
  caixa(1, 1, d1, 1, 3, "100.00");
  const QStringList antes = saldos();
  // A concurrent writer holding the balance row would block a needless update.
  FConexao->ExecuteDirect("update KUXCAIXA set LCTOCONCICAIXA = 1 where CODIGOESCRIT = 1 and CODIGOCAIXA = 1");
  EXPECT_EQ(saldos(), antes);
  EXPECT_EQ(divergencias(), QStringList{});
}

TEST_F(Saldos, RecalculationRedoesOneOffice) {
  caixa(1, 1, d1, 1, 3, "100.00");
  caixa(2, 1, d1, 1, 3, "40.00");
  FConexao->ExecuteDirect("update KUXCONTASALDOPARTE set VALORDEB = 1");
  FConexao->ExecuteDirect("execute procedure KUX_RECALCULAR_CONTASALDO (1)");
  EXPECT_EQ(saldos(), (QStringList{"1|3|2026-03-02|100.00|0.00", "2|3|2026-03-02|1.00|0.00"}));
}

// A table an earlier step made with one column and some rows gets the rest,
// its rows numbered and its key, in three transactions.
TEST_F(Saldos, ProvisionalTableGainsColumnsAndKeyWithoutLosingRows) {
  FConexao->ExecuteDefinition("CREATE TABLE TESTEPROVISORIA (CODIGOCONTA INTEGER NOT NULL)");
  for (int c : {3, 3, 4}) FConexao->ExecuteDirect("insert into TESTEPROVISORIA (CODIGOCONTA) values (?)", {c});
  const esquema::Tabela t{"TESTEPROVISORIA",
                          {{"CODIGOESCRIT", "INTEGER", true, nullptr, "0"},
                           {"CODIGOCAIXA", "INTEGER", true, nullptr, "0"},
                           {"CODIGOCONTA", "INTEGER", true},
                           {"VALORCAIXA", "NUMERIC(18,2)", true, nullptr, "0"},
                           {"HISTORICOCAIXA", "VARCHAR(300)", false}},
                          "CODIGOESCRIT, CODIGOCAIXA",
                          "CODIGOCAIXA",
                          true};
  for (auto passo : {&esquema::CompletarColunas, &esquema::NumerarLinhas, &esquema::CompletarChave}) {
    platform::TransactionGuard g(*FConexao);
    passo(*FConexao, t);
    g.commit();
  }
  EXPECT_EQ(linhas("select CODIGOESCRIT, CODIGOCAIXA, CODIGOCONTA, VALORCAIXA from TESTEPROVISORIA order by 2"),
            (QStringList{"1|1|3|0.00", "1|2|3|0.00", "1|3|4|0.00"}));
  // The values for the old rows were for them only: new rows must bring their own.
  EXPECT_THROW(
      FConexao->ExecuteDirect("insert into TESTEPROVISORIA (CODIGOESCRIT, CODIGOCAIXA, CODIGOCONTA) values (1, 4, 3)"),
      platform::EBancoDados);
  EXPECT_THROW(
      FConexao->ExecuteDirect("insert into TESTEPROVISORIA (CODIGOESCRIT, CODIGOCAIXA, CODIGOCONTA, VALORCAIXA)"
                              " values (1, 1, 3, 0)"),
      platform::EBancoDados);
  FConexao->ExecuteDefinition("DROP TABLE TESTEPROVISORIA");
}

}  // namespace

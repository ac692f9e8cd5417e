// The persons' own accounts a walk makes in one transaction: codes counted on
// from the chart's last, under the group's classification, named after the person.
#include "fixture_modelo.h"

#include <platform/finance/contabil.h>

#include <QSqlQuery>

using namespace kux;

namespace {

class ContasPessoa : public ModeloTeste {
 protected:
  void SetUp() override {
    ModeloTeste::SetUp();
    platform::TnDMConexao& con = *FConexao;
    for (const char* t : {"PLANOESPEC where CODIGOEMPRESA = 7", "CFGPLANOESPEC where CODIGOEMPRESA = 7",
                          "PESSOA where CODIGOPESSOA between 9001 and 9003"})
      con.ExecuteDirect(QStringLiteral("delete from ") + QLatin1String(t));
    // The group account 40 and a person's account 50, the chart's last.
    con.ExecuteDirect(
        "insert into PLANOESPEC (CODIGOEMPRESA, CONTACTB, CLASSIFCONTA, DESCRCONTA, TIPOCONTA) values"
        " (7, 40, '1.1.02', 'CLIENTES', 1)");
    con.ExecuteDirect(
        "insert into PLANOESPEC (CODIGOEMPRESA, CONTACTB, CLASSIFCONTA, DESCRCONTA, TIPOCONTA, CODIGOPESSOA,"
        " TIPOPESSOA) values (7, 50, '1.1.02.9001', 'ANTIGA', 2, 9001, 'C')");
    con.ExecuteDirect("insert into CFGPLANOESPEC (CODIGOEMPRESA, CODIGOGRUPESSOA) values (7, 40)");
    for (int p : {9001, 9002})
      con.ExecuteDirect("insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL) values (?, ?, 2, ?)",
                        {p, QStringLiteral(" PESSOA NOVA %1 ").arg(p), QStringLiteral("%1/0001-00").arg(p)});
  }

  QStringList Contas() {
    QStringList r;
    QSqlQuery q = FConexao->ExecuteQuery(
        "select CONTACTB, CLASSIFCONTA, DESCRCONTA, TIPOCONTA, CODIGOPESSOA, TIPOPESSOA from PLANOESPEC"
        " where CODIGOEMPRESA = 7 and CONTACTB > 50 order by CONTACTB");
    while (q.next()) {
      QStringList campos;
      for (int i = 0; i < 6; ++i) campos << q.value(i).toString().trimmed();
      r << campos.join(QLatin1Char('|'));
    }
    return r;
  }
};

TEST_F(ContasPessoa, ExistingAccountKeptNewOnesNumberedOnInTheGroup) {
  platform::TransactionGuard guarda(*FConexao);
  TnContasPessoa contas;
  EXPECT_EQ(contas.Conta(7, 9002, QLatin1Char('C')), 51);
  EXPECT_EQ(contas.Conta(7, 9001, QLatin1Char('C')), 50);
  // A person missing from the register is named by its code; a supplier is
  // an account of its own.
  EXPECT_EQ(contas.Conta(7, 9003, QLatin1Char('C')), 52);
  EXPECT_EQ(contas.Conta(7, 9002, QLatin1Char('F')), 53);
  EXPECT_EQ(contas.Conta(7, 9002, QLatin1Char('C')), 51);
  guarda.commit();
  EXPECT_EQ(Contas(), (QStringList{"51|1.1.02.9002|PESSOA NOVA 9002|2|9002|C", "52|1.1.02.9003|PESSOA 9003|2|9003|C",
                                   "53|1.1.02.9002|PESSOA NOVA 9002|2|9002|F"}));
  // On its own, the next draw reads the chart again.
  EXPECT_EQ(GerarNovaContaCtbParaPessoa(7, 9001, QLatin1Char('F')), 54);
}

TEST_F(ContasPessoa, AWalkGivesBackWhatItsLastBlockDidNotTake) {
  FConexao->ExecuteDirect("delete from ZULI_CHAVE where NOME = 'PLANOESPEC.CONTACTB|CODIGOEMPRESA = ?|7'");
  {
    platform::TransactionGuard guarda(*FConexao);
    TnContasPessoa contas;
    // Blocks of one, two and four codes: 51, 52-53, 54-57.
    for (int pessoa = 9101; pessoa <= 9105; ++pessoa)
      EXPECT_EQ(contas.Conta(7, pessoa, QLatin1Char('C')), pessoa - 9050);
    guarda.commit();
  }
  const auto ultimo =
      FConexao->PrimeiraLinha("select ULTIMO from ZULI_CHAVE where NOME = 'PLANOESPEC.CONTACTB|CODIGOEMPRESA = ?|7'");
  ASSERT_TRUE(ultimo);
  EXPECT_EQ(ultimo->value(0).toLongLong(), 55);
  EXPECT_EQ(GerarNovaContaCtbParaPessoa(7, 9106, QLatin1Char('C')), 56);
}

}  // namespace

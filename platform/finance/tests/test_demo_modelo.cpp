// A new demo database: the demo office's cash entries and their balances.
#include "qtprint.h"
#include "test_database.h"

#include <platform/demo.h>

#include <QSqlRecord>

using namespace platform;

namespace {

QStringList linhas(const QString& sql) {
  QSqlQuery q = nDMConexao().ExecuteQuery(sql);
  QStringList saida;
  while (q.next()) {
    QStringList campos;
    for (int i = 0; i < q.record().count(); ++i) campos << q.value(i).toString();
    saida << campos.join(u'|');
  }
  return saida;
}

TEST(DemoModelo, BalancesEqualTheEntriesOfTheModelOffice) {
  test::AbrirBancoTeste(true);
  DemoRegistry::executar();
  EXPECT_EQ(linhas("select count(*) from KUXCAIXA where CODIGOESCRIT = 1"), QStringList{"10"});
  // Per account over the month: cash, bank, fees, rent, power.
  EXPECT_EQ(
      linhas("select CODIGOCONTA, sum(VALORDEB), sum(VALORCRED) from KUXCONTASALDO where CODIGOESCRIT = 1"
             " group by 1 order by 1"),
      (QStringList{"3|2000.00|245.37", "4|28200.00|2300.00", "10|0.00|3200.00", "13|1800.00|0.00", "14|245.37|0.00"}));
  EXPECT_EQ(linhas("select count(*) from (select CODIGOESCRIT E, CODIGOCONTA C, DATACAIXA D,"
                   " sum(iif(TIPOMOVCAIXA = 1, VALORCAIXA, 0)) DEB, sum(iif(TIPOMOVCAIXA = -1, VALORCAIXA, 0)) CRED"
                   " from KUXCAIXA group by 1, 2, 3) A full outer join KUXCONTASALDO S on S.CODIGOESCRIT = A.E and"
                   " S.CODIGOCONTA = A.C and S.DATACAIXA = A.D where A.E is null or S.CODIGOESCRIT is null or"
                   " A.DEB <> S.VALORDEB or A.CRED <> S.VALORCRED"),
            QStringList{"0"});
  EXPECT_EQ(linhas("select DESCRHISTCTB from KUXHISTORICO where CODIGOHISTCTB = 0"), QStringList{"Lançamento"});
  for (const auto& r : DemoRegistry::executar()) EXPECT_EQ(r.gravados, 0) << r.nome.toStdString();
}

}  // namespace

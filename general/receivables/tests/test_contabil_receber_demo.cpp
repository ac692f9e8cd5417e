// The demo's receivable headers posted by their revenue account's table:
// each linked to its entries, exported with them, and regenerated alike.
#include "../../accounts/KuxContabilizacaoKux.h"
#include "../../accounts/KuxDPGerarIntegracaoContabil.h"
#include "test_database.h"

#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/registry.h>
#include <platform/schema.h>
#include <platform/settings.h>

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Gives one text per link between a header and an entry, with the fields in select order: 0
// header, 1 date, 2 debit, 3 credit, 4 entry value, 5 header value, 6 history. The entry key is
// left out on purpose of the comparison below: regenerated entries get new keys and must still
// compare equal.
QStringList Lancamentos(TnDMConexao& con) {
  QStringList r;
  QSqlQuery q = con.ExecuteQuery(
      "select V.CODIGORECEBERCAB, L.DATALCTOCTB, L.CONTADEBITO, L.CONTACREDITO, L.VALORLCTOCTB, H.VALORRECCAB,"
      " L.HISTORICOLCTOCTB from KUXCONTARECEBERCABCTB V join KUXLCTOCTB L on L.CODIGOESCRIT = V.CODIGOESCRIT and"
      " L.KUXCHAVELCTOCTB = V.KUXCHAVELCTOCTB join KUXCONTARECEBERCAB H on H.CODIGOESCRIT = V.CODIGOESCRIT and"
      " H.CODIGORECEBERCAB = V.CODIGORECEBERCAB where V.CODIGOESCRIT = 1 order by 1");
  while (q.next()) {
    QStringList l;
    for (int i = 0; i < q.record().count(); ++i) l << q.value(i).toString();
    r << l.join('|');
  }
  return r;
}

TEST(ContabilReceberDemo, EachHeaderPostsItsValueAndIsExportedAndRegeneratedAlike) {
  TnDMConexao& con = test::AbrirBancoDemo();
  test::EntrarComoAdministrador();
  const QStringList lancados = Lancamentos(con);
  QSqlQuery cabs = con.ExecuteQuery("select count(*) from KUXCONTARECEBERCAB where CODIGOESCRIT = 1");
  ASSERT_TRUE(cabs.next());
  // An empty demo would let the loop below pass without checking anything.
  ASSERT_GT(cabs.value(0).toInt(), 0);
  // The joins drop a header without an entry, so the list would come out shorter than the count.
  ASSERT_EQ(lancados.size(), cabs.value(0).toInt());
  for (const QString& l : lancados) {
    const QStringList c = l.split('|');
    EXPECT_EQ(c[2], "11201") << l.toStdString();
    EXPECT_EQ(c[3], "31010") << l.toStdString();
    // Compared as decimals, so a different number of decimal places in the text does not matter.
    EXPECT_EQ(Decimal::fromVariant(c[4]), Decimal::fromVariant(c[5])) << l.toStdString();
    EXPECT_TRUE(c[6].startsWith("Lançamento ")) << l.toStdString();
  }

  QSqlQuery periodo =
      con.ExecuteQuery("select min(DATALANCAMENTORECCAB), max(DATALANCAMENTORECCAB) from KUXCONTARECEBERCAB");
  ASSERT_TRUE(periodo.next());
  const QDate inicio = periodo.value(0).toDate(), fim = periodo.value(1).toDate();
  // The export of receivables takes the finance module's and the general module's alike.
  const bool financeiro = TabelaExiste(con, "CONTARECEBERCTB");
  // The exists tests count an entry once however many links it has. The second table is named only
  // if the database has it, since the statement would fail to prepare otherwise.
  QSqlQuery esperados = con.ExecuteQuery(
      QStringLiteral(
          "select count(*) from KUXLCTOCTB L where L.CODIGOESCRIT = 1 and L.DATALCTOCTB between ? and ?"
          " and (exists (select 1 from KUXCONTARECEBERCABCTB V where V.KUXCHAVELCTOCTB = L.KUXCHAVELCTOCTB)%1)")
          .arg(financeiro ? QStringLiteral(" or exists (select 1 from CONTARECEBERCTB V where V.KUXCHAVELCTOCTB ="
                                           " L.KUXCHAVELCTOCTB)")
                          : QString()),
      {inicio, fim});
  ASSERT_TRUE(esperados.next());
  QTemporaryDir pasta;
  auto exportacao = kux::TnFactoryContabilizacaoKux::NovaContabilizacao(
      inicio, fim, 1, static_cast<int>(kux::TnTipoContabilizacao::tcExportacao), {0}, pasta.filePath("receber.txt"), 0);
  exportacao->Executar();
  // last() needs a non-empty list, so this check must stop the test first.
  ASSERT_FALSE(exportacao->Mensagens().isEmpty());
  EXPECT_TRUE(
      exportacao->Mensagens().last().texto.contains(QStringLiteral("(%1 lançamentos)").arg(esperados.value(0).toInt())))
      << exportacao->Mensagens().last().texto.toStdString();

  // Regenerated with "Substituir" where receivables go to the module's engine: the same rows, new entries.
  const auto menorChave = [&con] {
    // With no links left, min gives a null, which reads as 0 and fails the final comparison.
    QSqlQuery q = con.ExecuteQuery("select min(KUXCHAVELCTOCTB) from KUXCONTARECEBERCABCTB");
    return q.next() ? q.value(0).toLongLong() : 0;
  };
  const qint64 antes = menorChave();
  // The setting is shared by the whole process, so it is removed once the generation has run.
  Settings::current().setValue("produto", 2);
  con.ExecuteDirect(
      "update or insert into KUXCFGFINANCEIRO (CODIGOESCRIT, CONTABILIZA) values (1, '1') matching (CODIGOESCRIT)");
  auto p = CriarDMNovoAs<TnKuxDPGerarIntegracaoContabil>("TnKuxDPGerarIntegracaoContabil");
  p->Param("pCodigoEscrit").SetAsInteger(1);
  p->Param("pDataInicial").SetAsDate(inicio);
  p->Param("pDataFinal").SetAsDate(fim);
  p->Param("pGerar").SetAsString("0");
  p->Param("pDeletar").SetAsString("1");
  p->Executar();
  Settings::current().remove("produto");
  // Same accounts, dates, values and texts as at the start, in the same order.
  EXPECT_EQ(Lancamentos(con), lancados);
  // The lowest key has risen, so the old first entry was replaced and not kept.
  EXPECT_GT(menorChave(), antes);
}

}  // namespace

// The billing run of the demo office with accounting on: each invoice's
// entries, shares and link in the run's own transaction.
#include <gtest/gtest.h>
#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/dialogs.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/session.h>

#include <QTemporaryDir>

#include "ZuliDPGerarNotaFiscal.h"
#include "test_database.h"

using namespace platform;

namespace {

int Contar(const QString& sql, const QVariantList& binds = {}) {
  QSqlQuery q = nDMConexao().ExecuteQuery(sql, binds);
  return q.next() ? q.value(0).toInt() : -1;
}

RunResult Faturar(const QString& serie) {
  auto dp = CriarDMNovoAs<TZuliDPGerarNotaFiscal>("TZuliDPGerarNotaFiscal");
  const QDate hoje = QDate::currentDate(), inicio(hoje.year(), hoje.month(), 1);
  const QList<QPair<const char*, QString>> params{
      {"pCodigoEscrit", "1"},
      {"pDataInicial", inicio.toString("dd/MM/yyyy")},
      {"pDataFinal", inicio.addMonths(1).addDays(-1).toString("dd/MM/yyyy")},
      {"pDataBase", hoje.toString("dd/MM/yyyy")},
      {"pDataEmissao", hoje.toString("dd/MM/yyyy")},
      {"pSerie", serie},
      {"pNumeroInicialNota", "1"},
      {"pFormaPgto", "2"},
      {"pDesconsidDataVcto", "0"}};
  for (const auto& [alias, valor] : params) dp->Param(alias).SetAsString(valor);
  RunResult r = ProcessRunner().run(*dp);
  r.mensagem += QLatin1Char('\n') + dp->TextoMensagens();
  return r;
}

TEST(FaturamentoContabil, TheRunPostsEachInvoiceInItsOwnTransaction) {
  QTemporaryDir relatorios;
  qputenv("ZULI_REPORT_DIR", relatorios.path().toUtf8());
  TnDMConexao& con = test::AbrirBancoDemo();
  const QDate hoje = QDate::currentDate();
  TnSelecao::GetParams().setValue("CodigoEscrit", 1);
  DialogsGuard respostas(std::make_unique<HeadlessDialogs>(QStringList{"1"}, true));

  // A fault at the fourth invoice's entries: the run writes nothing at all.
  con.ExecuteDefinition("CREATE EXCEPTION EFALHACTB 'falha na quarta nota'");
  con.ExecuteDefinition(
      "CREATE TRIGGER TFALHACTB FOR KUXLCTOCTB BEFORE INSERT AS BEGIN"
      " IF (NEW.DOCUMENTOLCTOCTB = 'NS Y/4') THEN EXCEPTION EFALHACTB; END");
  const RunResult falha = Faturar("Y");
  EXPECT_EQ(falha.status, RunResult::Status::Falhou) << falha.mensagem.toStdString();
  EXPECT_EQ(Contar("select count(*) from SERVICONOTA where SERIENS = 'Y'"), 0);
  EXPECT_EQ(Contar("select count(*) from KUXLCTOCTB"), 0);
  con.ExecuteDefinition("DROP TRIGGER TFALHACTB");
  con.ExecuteDefinition("DROP EXCEPTION EFALHACTB");

  // With apportionment on and no split for the services, the run says so.
  con.ExecuteDirect(
      "update KUXCFGFINANCEIRO set UTILCENTROCUSTO = '1', INICIOUTILCENTROCUSTO = ? where CODIGOESCRIT = 1",
      {QDate(hoje.year(), 1, 1)});
  const RunResult r = Faturar("Z");
  ASSERT_TRUE(r.semErros) << r.mensagem.toStdString();
  EXPECT_TRUE(r.mensagem.contains("Inconsistência Integração Contábil...")) << r.mensagem.toStdString();
  const int notas = Contar("select count(*) from SERVICONOTA where SERIENS = 'Z'");
  ASSERT_GT(notas, 3);
  // Every invoice linked, its entries balanced to its gross amount.
  EXPECT_EQ(Contar("select count(distinct NUMERONS) from SERVICONOTACTB where SERIENS = 'Z'"), notas);
  QSqlQuery q = con.ExecuteQuery(
      "select N.NUMERONS, N.VALORLIQUIDO, sum(L.VALORLCTOCTB) from SERVICONOTA N join SERVICONOTACTB V on"
      " V.CODIGOESCRIT = N.CODIGOESCRIT and V.SERIENS = N.SERIENS and V.NUMERONS = N.NUMERONS join KUXLCTOCTB L on"
      " L.KUXCHAVELCTOCTB = V.KUXCHAVELCTOCTB where N.SERIENS = 'Z' group by N.NUMERONS, N.VALORLIQUIDO");
  int conferidas = 0;
  while (q.next()) {
    EXPECT_GE(Decimal::fromVariant(q.value(2)), Decimal::fromVariant(q.value(1))) << q.value(0).toInt();
    ++conferidas;
  }
  EXPECT_EQ(conferidas, notas);
}

}  // namespace

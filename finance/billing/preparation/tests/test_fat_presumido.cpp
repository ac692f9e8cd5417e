// Presumed billing on the demo office: exactly the ticked services become one
// invoice; a selection that adds up to nothing and the run's refusals write nothing.
#include "ZuliDPGerarFatPresumido.h"

#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/dialogs.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/session.h>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "test_database.h"

using namespace platform;

namespace {

int Contar(const QString& sql, const QVariantList& binds = {}) {
  QSqlQuery q = nDMConexao().ExecuteQuery(sql, binds);
  return q.next() ? q.value(0).toInt() : -1;
}

class FatPresumido : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("ZULI_REPORT_DIR", FRelatorios.path().toUtf8());
    TnDMConexao& con = test::AbrirBancoDemo();
    TnSelecao::GetParams().setValue("CodigoEscrit", 1);
    nDMDBXDataModel().set("gCodigoEscrit", "1");
    con.ExecuteDirect("delete from SERVICOVARIAVEL where CODIGOCLIENTE = 2 and (NUMERONS is null or DATASERVVAR = ?)",
                      {FHoje});
    // Client 2: fees, a reimbursement of a quantity of 1,5 and a discount as large.
    Servico(1, 1, "1", "100.00");
    Servico(2, 1, "1.5", "100.00");
    Servico(3, 1, "1", "150.00");
  }

  void Servico(int servico, int seq, const char* qtdade, const char* unitario) {
    const Decimal q = Decimal::fromString(qtdade), u = Decimal::fromString(unitario);
    nDMConexao().ExecuteDirect(
        "insert into SERVICOVARIAVEL (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR,"
        " QTDADESERVVAR, VALORUNITSERVVAR, VALORTOTALSERVVAR, OBSERVSERVVAR, SITANTECIPACAO, CODIGOUSUARIO,"
        " DATAHORALCTO, ORIGEMDADO) values (1, 2, ?, ?, ?, ?, ?, ?, 'obs; a=b', 1, 1, current_timestamp, 2)",
        {servico, FHoje, seq, q.toVariant(), u.toVariant(), (q * u).toVariant()});
  }

  // The process for client 2 with the invoice page filled, as a user leaves it.
  DMPtr<TZuliDPGerarFatPresumido> criar(const QString& serie = "P", const QString& numero = "900") {
    auto dp = CriarDMNovoAs<TZuliDPGerarFatPresumido>("TZuliDPGerarFatPresumido");
    dp->Param("pCodigoCliente").SetTextoControle("2");
    const QString hoje = FHoje.toString("dd/MM/yyyy");
    for (const auto& [alias, valor] : QList<QPair<const char*, QString>>{{"pDataBase", hoje},
                                                                         {"pDataEmissao", hoje},
                                                                         {"pSerie", serie},
                                                                         {"pNumeroInicialNota", numero},
                                                                         {"pFormaPgto", "2"},
                                                                         {"pDesconsidDataVcto", "0"}})
      dp->Param(alias).SetAsString(valor);
    return dp;
  }

  static QString chave(int servico, int seq) {
    return QStringLiteral("%1|%2|%3").arg(QDate::currentDate().toString("yyyyMMdd")).arg(servico).arg(seq);
  }
  static void marcar(TZuliDPGerarFatPresumido& dp, const QStringList& chaves) {
    dp.Param("pServicos").SetTextoControle(chaves.join(';'));
  }
  static int itens(const TZuliDPGerarFatPresumido& dp) {
    return int(const_cast<TZuliDPGerarFatPresumido&>(dp).Param("pServicos").itens().size());
  }

  QTemporaryDir FRelatorios;
  DialogsGuard FRespostas{std::make_unique<HeadlessDialogs>(QStringList{"1"}, true)};
  const QDate FHoje = QDate::currentDate();
};

TEST_F(FatPresumido, TwoTickedServicesBecomeOneInvoiceAndLeaveTheThird) {
  auto dp = criar();
  ASSERT_EQ(itens(*dp), 3);
  marcar(*dp, {chave(1, 1), chave(2, 1)});
  EXPECT_EQ(dp->Param("pTotal").GetAsString(), "250,00");

  // The first confirmation only moves to the invoice page.
  RunResult r = ProcessRunner().run(*dp);
  ASSERT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();
  EXPECT_EQ(dp->PaginaAtiva(), 1);
  EXPECT_EQ(Contar("select count(*) from SERVICONOTA where SERIENS = 'P'"), 0);

  r = ProcessRunner().run(*dp);
  ASSERT_TRUE(r.semErros) << r.mensagem.toStdString() << dp->TextoMensagens().toStdString();
  EXPECT_EQ(Contar("select count(*) from SERVICONOTA where SERIENS = 'P'"), 1);
  EXPECT_EQ(Contar("select count(*) from SERVICONOTA where SERIENS = 'P' and CODIGOCLIENTE = 2 and NUMERONS = 900"), 1);
  EXPECT_EQ(Contar("select count(*) from SERVICONOTAITEM where SERIENS = 'P'"), 2);
  EXPECT_EQ(Contar("select count(*) from SERVICONOTAITEM where SERIENS = 'P' and QTDADESERVNOTAITEM = 1.5"), 1);
  EXPECT_EQ(Contar("select count(*) from SERVICOVARIAVEL where CODIGOCLIENTE = 2 and SERIENS = 'P' and NUMERONS = "
                   "900 and DATASERVVAR = ?",
                   {FHoje}),
            2);
  EXPECT_EQ(itens(*dp), 1);
  EXPECT_EQ(dp->Param("pServicos").itens().front().value, chave(3, 1));
  EXPECT_EQ(dp->Param("pTotal").GetAsString(), "0,00");
}

TEST_F(FatPresumido, NothingToBillOrARefusedRunWritesNothing) {
  const int antes = Contar("select count(*) from SERVICONOTA");
  {
    // A reimbursement and an equal discount add up to nothing.
    auto dp = criar();
    marcar(*dp, {chave(2, 1), chave(3, 1)});
    EXPECT_EQ(dp->Param("pTotal").GetAsString(), "0,00");
    dp->SetPaginaAtiva(1);
    const RunResult r = ProcessRunner().run(*dp);
    EXPECT_TRUE(dp->TextoMensagens().contains("Selecione os serviços para gerar a nota fiscal."))
        << dp->TextoMensagens().toStdString();
    EXPECT_EQ(dp->PaginaAtiva(), 0);
    (void)r;
  }
  {
    // An invoice number the office used already: the run says so and writes nothing.
    auto dp = criar("1", "1");
    marcar(*dp, {chave(1, 1)});
    dp->SetPaginaAtiva(1);
    const RunResult r = ProcessRunner().run(*dp);
    EXPECT_FALSE(r.semErros) << dp->TextoMensagens().toStdString();
    EXPECT_FALSE(dp->TextoMensagens().trimmed().isEmpty());
    EXPECT_EQ(itens(*dp), 3) << "the list is refilled only after a run that billed";
  }
  EXPECT_EQ(Contar("select count(*) from SERVICONOTA"), antes);
  EXPECT_EQ(Contar("select count(*) from SERVICOVARIAVEL where CODIGOCLIENTE = 2 and NUMERONS is null"), 3);
}

}  // namespace

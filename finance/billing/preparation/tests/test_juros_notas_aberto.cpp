// Interest on open receivables: the open value, the three kinds of
// calculation, one row per client, and the variable services the save writes.
#include <gtest/gtest.h>
#include <platform/db.h>
#include <platform/error.h>
#include <platform/registry.h>

#include "ZuliCalculoInadimplencia.h"
#include "ZuliDPGerarJurosNotasAberto.h"
#include "test_database.h"

using namespace platform;

namespace {

Decimal D(const char* v) { return Decimal::fromString(QString::fromLatin1(v)); }

class JurosNotasAberto : public test::BancoTeste {
 protected:
  static void SetUpTestSuite() {
    TnDMConexao& con = test::AbrirBancoTeste(true);
    TransactionGuard g(con);
    con.ExecuteDirect("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (1, 'E')");
    con.ExecuteDirect(
        "insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, TAXAMULTACONTA, TAXAJUROCONTA) values (1, 'B', 2,"
        " 1)");
    for (int c : {1, 2, 3}) {
      con.ExecuteDirect("insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE) values (?, ?)",
                        {c, QString("CLIENTE %1").arg(c)});
      // Client 3's contract has ended.
      con.ExecuteDirect(
          "insert into SERVICOCONTRATO (CODIGOESCRIT, CODIGOCLIENTE, IRRF, PIS, COFINS, CSLL, INSS, HONORARIOBALANCO,"
          " CODIGOCAIXACONTA, VENCIMENTOFIXOVAR, VCTOSABDOMFER, DATABAIXACLIENTE) values (1, ?, '0', '0', '0', '0', "
          "'0',"
          " '0', 1, 1, 1, ?)",
          {c, c == 3 ? QVariant(QDate(2024, 1, 1)) : QVariant(QMetaType::fromType<QDate>())});
    }
    con.ExecuteDirect(
        "insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, TIPOSERVICO, PIS,"
        " COFINS, CSLL, HONORARIOSALARIO, FORMAQTDADE) values (7, 'JUROS', 0, 1, '0', '0', '0', '0', 1)");
    g.commit();
  }
  void SetUp() override {
    BancoTeste::SetUp();
    for (const char* t : {"SERVICOVARIAVEL", "CONTARECEBIDA", "CONTARECEBER"})
      FConexao->ExecuteDirect(QString("delete from %1").arg(t));
  }
  void Receber(const char* doc, int cliente, const char* valor, const QDate& vcto, int status = 1) {
    FConexao->ExecuteDirect(
        "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR,"
        " STATUSCR, CODIGOCAIXAPLANO, CODIGOCAIXACONTA, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO)"
        " values (1, ?, ?, '2024-01-01', ?, ?, ?, 10, 1, 1, current_timestamp, 1)",
        {doc, cliente, vcto, D(valor).toVariant(), status});
  }
  void Recebido(const char* doc, int seq, const char* valor, const char* desconto) {
    FConexao->ExecuteDirect(
        "insert into CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, DESCONTORCTOCR,"
        " CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, ?, ?, '2024-01-15', ?, ?, 1, current_timestamp, 1)",
        {doc, seq, D(valor).toVariant(), D(desconto).toVariant()});
  }
  DMPtr<TZuliDPGerarJurosNotasAberto> Processo(const QString& tipo, const QString& base, const QString& juros = {},
                                               const QString& inicio = {}) {
    auto dp = CriarDMNovoAs<TZuliDPGerarJurosNotasAberto>("TZuliDPGerarJurosNotasAberto");
    dp->SetGravarAoExecutar(false);
    dp->Param("pCodigoEscrit").SetAsString("1");
    dp->Param("pCodigoServicoEscrit").SetAsString("7");
    dp->Param("pDataGeracao").SetAsString("29/02/2024");
    dp->Param("pTipoCalculo").SetAsString(tipo);
    dp->npqPowerParamParamChange(dp->Param("pTipoCalculo"));
    dp->Param("pValorJuros").SetAsString(juros);
    dp->Param("pDataBaseJuros").SetAsString(inicio);
    dp->Param("pDataBaseCalculo").SetAsString(base);
    return dp;
  }
  static QStringList Linhas(TZuliDPGerarJurosNotasAberto& dp) {
    QStringList l;
    Dataset& ds = dp.nClientDataSet;
    for (ds.first(); !ds.eof(); ds.next())
      l << QString("%1=%2")
               .arg(ds["CodigoCliente"].asInteger())
               .arg(Decimal::fromVariant(ds["Juros"].value()).round(2, Rounding::HalfAwayFromZero).toString());
    return l;
  }
};

TEST_F(JurosNotasAberto, OpenValueAndTheKindsOfCalculation) {
  // Client 1: 1.000,00 less 300,00 received and 50,00 discount = 650,00, due 20/01.
  Receber("A", 1, "1000.00", QDate(2024, 1, 20));
  Recebido("A", 1, "300.00", "50.00");
  // Client 2: over-received, counts 0; a received one (status 3) and another office's are not read.
  Receber("B", 2, "1000.00", QDate(2024, 1, 20));
  Recebido("B", 1, "1200.00", "0");
  Receber("C", 2, "500.00", QDate(2024, 1, 20), 3);
  Receber("D", 3, "500.00", QDate(2024, 1, 20));
  const struct {
    const char* caso;
    QString tipo, base, juros, inicio;
    QStringList linhas;
  } casos[] = {
      {"flat 2 % after the due date", "3", "20/03/2024", "2", "", {"1=13.00", "2=0.00"}},
      {"flat the day after", "3", "21/01/2024", "2", "", {"1=13.00", "2=0.00"}},
      {"flat on the due date", "3", "20/01/2024", "2", "", {"1=0.00", "2=0.00"}},
      {"cash account, 30 days late", "1", "19/02/2024", "", "", {"1=19.50", "2=0.00"}},
      {"cash account from a later start", "1", "19/02/2024", "", "04/02/2024", {"1=16.25", "2=0.00"}},
      {"an earlier start counts from the due date", "1", "19/02/2024", "", "01/01/2024", {"1=19.50", "2=0.00"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    auto dp = Processo(c.tipo, c.base, c.juros, c.inicio);
    ASSERT_TRUE(dp->ExecutarProcesso()) << dp->GetMsgLista().toText().toStdString();
    EXPECT_EQ(Linhas(*dp), c.linhas);
  }
}

TEST_F(JurosNotasAberto, CurrencyKindFollowsTheQuotation) {
  FConexao->ExecuteDirect("delete from KUXCOTACAO");
  FConexao->ExecuteDirect(
      "insert into KUXCOTACAO (CODIGOMOEDA, DATACOTACAO, VALORCOTACAO) values (5, '2024-01-01', 2)");
  FConexao->ExecuteDirect(
      "insert into KUXCOTACAO (CODIGOMOEDA, DATACOTACAO, VALORCOTACAO) values (5, '2024-02-01', 2.1)");
  TnCalculoInadimplencia calculo(true, QDate(2024, 2, 10), 5, 1);
  EXPECT_EQ(calculo.CalcularJuro(QDate(2024, 1, 20), D("650.00"), 1), D("32.50"));
  EXPECT_EQ(calculo.CalcularJuro(QDate(2024, 2, 10), D("650.00"), 1), D("0"));
}

TEST_F(JurosNotasAberto, OneRowPerClientAndTheSaveWritesOneServiceEach) {
  Receber("A", 1, "100.00", QDate(2024, 1, 20));
  Receber("B", 1, "200.00", QDate(2024, 1, 25));
  Receber("C", 2, "300.00", QDate(2024, 1, 20));
  auto dp = Processo("3", "20/03/2024", "2");
  ASSERT_TRUE(dp->ExecutarProcesso());
  EXPECT_EQ(Linhas(*dp), QStringList({"1=6.00", "2=6.00"}));
  dp->actGravarExecute();
  EXPECT_TRUE(dp->GetMsgLista().toText().contains("2 serviços variáveis gerados com sucesso."))
      << dp->GetMsgLista().toText().toStdString();
  QSqlQuery q = FConexao->ExecuteQuery(
      "select CODIGOCLIENTE, SEQSERVVAR, QTDADESERVVAR, VALORUNITSERVVAR, VALORTOTALSERVVAR, ORIGEMDADO, DATASERVVAR,"
      " CODIGOSERVICOESCRIT, SERIENS from SERVICOVARIAVEL order by 1");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 1);
  EXPECT_EQ(q.value(1).toInt(), 1);
  EXPECT_EQ(Decimal::fromVariant(q.value(3)), D("6.00"));
  EXPECT_EQ(Decimal::fromVariant(q.value(4)), D("6.00"));
  EXPECT_EQ(q.value(5).toInt(), 2);
  EXPECT_EQ(q.value(6).toDate(), QDate(2024, 2, 29));
  EXPECT_EQ(q.value(7).toInt(), 7);
  EXPECT_TRUE(q.value(8).isNull());
  ASSERT_TRUE(q.next());
  // A second save does not charge the same interest again.
  dp->GetMsgLista().clear();
  dp->actGravarExecute();
  EXPECT_TRUE(dp->GetMsgLista().toText().contains("Nenhum serviço variável gerado."));
  // Marked again by hand, it takes the next sequence.
  dp->Marcar(1);
  dp->nClientDataSet.first();
  int tecla = Qt::Key_N;
  dp->nDBGridKeyDown(tecla, Qt::NoModifier);
  dp->actGravarExecute();
  QSqlQuery s = FConexao->ExecuteQuery("select max(SEQSERVVAR), count(*) from SERVICOVARIAVEL where CODIGOCLIENTE = 2");
  ASSERT_TRUE(s.next());
  EXPECT_EQ(s.value(0).toInt(), 2);
  EXPECT_EQ(s.value(1).toInt(), 2);
}

TEST_F(JurosNotasAberto, AFailureAtTheSecondServiceRollsBackBoth) {
  Receber("A", 1, "100.00", QDate(2024, 1, 20));
  Receber("C", 2, "300.00", QDate(2024, 1, 20));
  FConexao->ExecuteDefinition("create exception FALHA_JUROS 'falha na gravação'");
  FConexao->ExecuteDefinition(
      "create trigger FALHA_SV for SERVICOVARIAVEL before insert as begin"
      " if (new.CODIGOCLIENTE = 2) then exception FALHA_JUROS; end");
  auto dp = Processo("3", "20/03/2024", "2");
  ASSERT_TRUE(dp->ExecutarProcesso());
  dp->actGravarExecute();
  FConexao->ExecuteDefinition("drop trigger FALHA_SV");
  FConexao->ExecuteDefinition("drop exception FALHA_JUROS");
  EXPECT_TRUE(dp->TemMsgErro());
  EXPECT_FALSE(dp->GetMsgLista().toText().contains("gerados com sucesso"));
  QSqlQuery q = FConexao->ExecuteQuery("select count(*) from SERVICOVARIAVEL");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 0);
  // The rows stay marked, to be saved again.
  dp->nClientDataSet.first();
  EXPECT_EQ(dp->nClientDataSet["Gerar"].asInteger(), 1);
}

TEST_F(JurosNotasAberto, TheKindDecidesWhichParametersAreRequired) {
  auto dp = Processo("2", "20/03/2024");
  EXPECT_TRUE(dp->Param("pCodigoMoeda").required());
  EXPECT_FALSE(dp->Param("pValorJuros").enabled());
  EXPECT_FALSE(dp->ExecutarProcesso());
  dp->Param("pTipoCalculo").SetAsString("3");
  dp->npqPowerParamParamChange(dp->Param("pTipoCalculo"));
  EXPECT_TRUE(dp->Param("pValorJuros").required());
  EXPECT_FALSE(dp->Param("pDataBaseJuros").enabled());
  EXPECT_FALSE(dp->Param("pCodigoMoeda").required());
}

}  // namespace

// The repair of receipts that missed the cash: which receipts it integrates,
// its log, the refusals that write nothing and the rollback of a failed write.
#include <gtest/gtest.h>
#include <platform/db.h>
#include <platform/error.h>
#include <platform/finance/integracao.h>
#include <platform/registry.h>

#include <platform/files.h>

#include <QDir>
#include <QFile>

#include "ZuliDPAjustarDadosContaReceber.h"
#include "plano_teste.h"
#include "test_database.h"

using namespace platform;

namespace {

Decimal D(const char* v) { return Decimal::fromString(QString::fromLatin1(v)); }

// Fails the write of the n-th receipt, as a database refusal would.
class AjusteFalhando : public TZuliDPAjustarDadosContaReceber {
 public:
  int falharNo = 0;
  int chamadas = 0;

 protected:
  int SalvarTransacao(kux::TZuliIntegracaoKuxRecebCR& integracao) override {
    if (++chamadas == falharNo) throw Error("falha ao gravar a transação");
    return TZuliDPAjustarDadosContaReceber::SalvarTransacao(integracao);
  }
};

class AjustarRecebimentos : public test::BancoTeste {
 protected:
  static void SetUpTestSuite() {
    TnDMConexao& con = test::AbrirBancoTeste(true);
    TransactionGuard g(con);
    platform::test::GravarCfgConta(con);
    const struct {
      int codigo, tipo;
      const char* classif;
    } contas[] = {{1, 1, "1"},         {3, 2, "1.01.001"},  {10, 2, "3.01.001"}, {11, 2, "3.01.002"},
                  {12, 2, "3.01.003"}, {14, 2, "3.01.005"}, {15, 2, "3.01.006"}, {16, 2, "3.01.007"}};
    for (const auto& c : contas)
      con.ExecuteDirect(
          "insert into KUXCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO, MODALIDADECONTA)"
          " values (?, ?, ?, 'C', 1, 0)",
          {c.codigo, c.tipo, c.classif});
    con.ExecuteDirect("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'EMPRESA')");
    for (int e : {1, 2}) {
      con.ExecuteDirect("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (?, 'E')", {e});
      // Office 2 lacks the interest plan.
      con.ExecuteDirect(
          "insert into CFGESCRITORIO (CODIGOESCRIT, USALEITRANSPARENCIA, USAALIQUOTAPADRAOTRANSP, CODIGOHISTCRED,"
          " CODIGOHISTCONTCRED, INTEGRARRCTOCAIXA, CODIGOCAIXAPLANORCTOMULTA, CODIGOCAIXAPLANORCTOJURO,"
          " CODIGOCAIXAPLANORCTODCTO, CODIGOCAIXAPLANORCTOTARIFA) values (?, '0', '0', 0, 0, '0', 14, ?, 12, 15)",
          {e, e == 1 ? QVariant(11) : QVariant(QMetaType::fromType<int>())});
      con.ExecuteDirect("insert into KUXCFGFINANCEIRO (CODIGOESCRIT, CONTABILIZA) values (?, '0')", {e});
    }
    con.ExecuteDirect("insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE) values (1, 'CLIENTE')");
    con.ExecuteDirect(
        "insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL) values (1, 'CLIENTE', 2,"
        " '11222333000181')");
    con.ExecuteDirect(
        "insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOCAIXAPLANO) values (1, 'BANCO', 3)");
    g.commit();
  }
  void SetUp() override {
    BancoTeste::SetUp();
    // A, C and D plain; B over-paid with no change service; C without plan; D already linked; E before the date.
    Receber(1, "A", "100.00");
    Receber(1, "B", "100.00");
    Receber(1, "C", "100.00");
    Receber(1, "D", "100.00");
    Receber(1, "E", "100.00");
    Receber(2, "F", "100.00");
    Recebido(1, "A", "100.00", "0", 10, QDate(2024, 2, 1));
    Recebido(1, "B", "120.00", "20.00", 10, QDate(2024, 2, 1));
    Recebido(1, "C", "90.00", "0", 0, QDate(2024, 2, 2));
    Recebido(1, "D", "100.00", "0", 10, QDate(2024, 2, 3));
    Recebido(1, "E", "100.00", "0", 10, QDate(2024, 1, 31));
    Recebido(2, "F", "100.00", "0", 10, QDate(2024, 2, 1));
    kux::TZuliIntegracaoKuxRecebCR i;
    i.CodigoEscrit = 1;
    i.NumeroDctoCR = "D";
    i.SeqCR = 1;
    i.DataRcto = QDate(2024, 2, 3);
    i.ValorRecebido = D("100.00");
    i.CodigoCaixaPlanoCR = 10;
    i.CodigoCaixaPlanoCaixaConta = 3;
    i.Importar();
    i.SalvarTransacao();
    QFile::remove(ArquivoLog());
  }
  void TearDown() override {
    for (const char* t : {"KUXACERTOCXFINCR", "KUXACERTOCX", "KUXCAIXA", "KUXACERTO", "CONTARECEBIDA", "CONTARECEBER"})
      FConexao->ExecuteDirect(QString("delete from %1").arg(t));
    BancoTeste::TearDown();
  }
  void Receber(int escrit, const char* doc, const char* valor) {
    FConexao->ExecuteDirect(
        "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR,"
        " STATUSCR, CODIGOCAIXAPLANO, CODIGOCAIXACONTA, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO)"
        " values (?, ?, 1, '2024-01-01', '2024-01-20', ?, 3, 10, 1, 1, current_timestamp, 1)",
        {escrit, doc, D(valor).toVariant()});
  }
  void Recebido(int escrit, const char* doc, const char* valor, const char* devolver, int plano, const QDate& data) {
    FConexao->ExecuteDirect(
        "insert into CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, DESCONTORCTOCR,"
        " VALORDEVOLVER, CODIGOCAIXACONTA, CODIGOCAIXAPLANOCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO)"
        " values (?, ?, 1, ?, ?, 0, ?, 1, ?, 1, current_timestamp, 1)",
        {escrit, doc, data, D(valor).toVariant(), D(devolver).toVariant(),
         plano ? QVariant(plano) : QVariant(QMetaType::fromType<int>())});
  }
  static QString ArquivoLog() {
    return QDir(Nutil::PegarDirTemp()).filePath(TZuliDPAjustarDadosContaReceber::NomeLog());
  }
  static QString LerLog() {
    QFile f(ArquivoLog());
    // Written as Windows-1252; these texts fit Latin-1.
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
  }
  int Contar(const QString& sql) {
    QSqlQuery q = FConexao->ExecuteQuery(sql);
    return q.next() ? q.value(0).toInt() : -1;
  }
  static bool Rodar(TZuliDPAjustarDadosContaReceber& dp, int escrit, int conta, QString& mensagens) {
    dp.Param("pCodigoEscrit").SetAsInteger(escrit);
    dp.Param("pCodigoContaOrigemPadrao").SetAsInteger(conta);
    dp.Param("pDataInicial").SetAsString("01/02/2024");
    const RunResult r = ProcessRunner().run(dp);
    mensagens = dp.GetMsgLista().toText() + r.mensagem;
    return r.status == RunResult::Status::Concluido && r.semErros;
  }
};

TEST_F(AjustarRecebimentos, IntegratesTheUnlinkedReceiptsAndLogsTheOnesItCannot) {
  auto dp = CriarDMNovoAs<TZuliDPAjustarDadosContaReceber>("TZuliDPAjustarDadosContaReceber");
  QString msgs;
  Rodar(*dp, 1, 16, msgs);
  EXPECT_TRUE(msgs.contains("1 recebimentos não puderam ser integrados.")) << msgs.toStdString();
  EXPECT_TRUE(msgs.contains("Informações em: " + ArquivoLog())) << msgs.toStdString();
  EXPECT_TRUE(msgs.contains("Concluído!"));
  EXPECT_EQ(Contar("select count(*) from KUXACERTOCXFINCR where CODIGOESCRIT = 1"), 3);
  EXPECT_EQ(Contar("select count(*) from KUXACERTOCXFINCR where NUMERODCTOCR in ('A', 'C')"), 2);
  const int a = kux::TZuliIntegracaoKuxUtil::CodigoAcertoRecebimento(1, "A", 1);
  const int c = kux::TZuliIntegracaoKuxUtil::CodigoAcertoRecebimento(1, "C", 1);
  ASSERT_GT(a, 0);
  ASSERT_GT(c, 0);
  // C took the default account for its receipt plan.
  EXPECT_EQ(Contar(QString("select count(*) from KUXCAIXA X join KUXACERTOCX L on L.CODIGOESCRIT = X.CODIGOESCRIT"
                           " and L.CODIGOCAIXA = X.CODIGOCAIXA where L.CODIGOACERTO = %1 and X.CODIGOCONTA = 16")
                       .arg(c)),
            1);
  EXPECT_EQ(LerLog(), QString("1|A|1|%1\r\n1|B|1|\r\n1|C|1|%2\r\n\r\nErros:\r\n1|B|1:   Não há serviço de troco"
                              " configurado, tanto no recebimento quanto na configuração do escritório\r\n")
                          .arg(a)
                          .arg(c));

  auto outra = CriarDMNovoAs<TZuliDPAjustarDadosContaReceber>("TZuliDPAjustarDadosContaReceber");
  QFile::remove(ArquivoLog());
  Rodar(*outra, 1, 16, msgs);
  // B stays unlinked and is tried again; what was integrated is not.
  EXPECT_EQ(LerLog().count("\r\n1|B|1|\r\n") + LerLog().startsWith("1|B|1|\r\n"), 1);
  EXPECT_EQ(Contar("select count(*) from KUXACERTOCXFINCR where CODIGOESCRIT = 1"), 3);
}

TEST_F(AjustarRecebimentos, NothingLeftToIntegrate) {
  FConexao->ExecuteDirect("delete from CONTARECEBIDA where NUMERODCTOCR = 'B'");
  auto dp = CriarDMNovoAs<TZuliDPAjustarDadosContaReceber>("TZuliDPAjustarDadosContaReceber");
  QString msgs;
  Rodar(*dp, 1, 16, msgs);
  auto outra = CriarDMNovoAs<TZuliDPAjustarDadosContaReceber>("TZuliDPAjustarDadosContaReceber");
  Rodar(*outra, 1, 16, msgs);
  EXPECT_TRUE(msgs.contains("Não existem recebimentos não integrados realizados a partir da data informada."))
      << msgs.toStdString();
}

TEST_F(AjustarRecebimentos, RefusalsWriteNothing) {
  const struct {
    const char* caso;
    int escrit, conta;
    const char* mensagem;
  } casos[] = {
      {"synthetic default account", 1, 1, "Conta Padrão não existe ou não é analítica"},
      {"missing default account", 1, 99, "Conta Padrão não existe ou não é analítica"},
      {"office without its interest plan", 2, 16,
       "Você deve informar uma conta no campo \"Plano Despesa / Receita Juros Recebimentos\" da configuração do"
       " escritório"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    auto dp = CriarDMNovoAs<TZuliDPAjustarDadosContaReceber>("TZuliDPAjustarDadosContaReceber");
    QString msgs;
    EXPECT_FALSE(Rodar(*dp, c.escrit, c.conta, msgs));
    EXPECT_TRUE(msgs.contains(QString::fromUtf8(c.mensagem))) << msgs.toStdString();
    EXPECT_EQ(Contar("select count(*) from KUXACERTOCXFINCR"), 1);
  }
}

TEST_F(AjustarRecebimentos, AFailedWriteUndoesTheRunAndTheLogSaysSo) {
  AjusteFalhando dp;
  dp.DataModuleCreate();
  dp.falharNo = 2;
  QString msgs;
  EXPECT_FALSE(Rodar(dp, 1, 16, msgs));
  EXPECT_EQ(Contar("select count(*) from KUXACERTOCXFINCR"), 1);
  EXPECT_EQ(Contar("select count(*) from KUXACERTO"), 1);
  const QString log = LerLog();
  EXPECT_TRUE(log.startsWith("Execução desfeita")) << log.toStdString();
  EXPECT_TRUE(log.contains("\r\n1|A|1|\r\n")) << log.toStdString();
  EXPECT_TRUE(msgs.contains("falha ao gravar a transação")) << msgs.toStdString();
}

}  // namespace

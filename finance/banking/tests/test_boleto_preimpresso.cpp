// The pre-printed boleto run on Firebird: the sequence from the first number,
// the switches for receivables with and without barcode, the bounds and the
// order, the payer's house number, the layout's bank warning, and the refusals
// that leave every receivable as it was.
#include <platform/process.h>
#include <platform/reports.h>

#include "ZuliDPGerarBoleto.h"
#include "boleto_fixture.h"

using namespace boleto_teste;

namespace {

class PreImpresso : public BoletoGrafico {
 protected:
  static DMPtr<TZuliDPGerarBoleto> Run(const QList<QPair<QString, QString>>& valores) {
    auto p = CriarDMNovoAs<TZuliDPGerarBoleto>("TZuliDPGerarBoleto");
    p->Param("pCodigoEscrit").SetAsString("1");
    p->Param("pCodigoCaixaConta").SetAsString("1");
    p->Param("pFiltroCliente").SetAsString("0");
    p->Param("pNossoNumero").SetAsString("1000");
    for (const auto& [alias, valor] : valores) p->Param(alias).SetAsString(valor);
    return p;
  }
  static QStringList Documentos(Dataset& ds) {
    QStringList docs;
    for (ds.first(); !ds.eof(); ds.next()) docs << ds.field("NumeroDcto").asString();
    return docs;
  }
  void Nota(const QString& doc, const QString& serie, int numero) {
    FConexao->ExecuteDirect("update CONTARECEBER set SERIENS = ?, NUMERONS = ? where NUMERODCTOCR = ?",
                            {serie, numero, doc});
  }
};

// A title not yet numbered that names another account is taken onto the
// run's, and the run says so once, naming both accounts.
TEST_F(PreImpresso, TituloSemNumeroDeOutraContaPassaParaADaExecucaoEDizUmaVez) {
  Receber("5", "150.00", {}, {}, 2);
  Receber("6");
  auto p = Run({});
  ASSERT_TRUE(p->ExecutarProcesso()) << p->TextoMensagens().toStdString();
  EXPECT_EQ(Ler("5").conta.toInt(), 1);
  const QString m = p->TextoMensagens();
  EXPECT_EQ(m.count("Documento 5 passa da Conta Caixa 2 para a Conta Caixa 1."), 1) << m.toStdString();
  EXPECT_EQ(m.count("passa da Conta Caixa"), 1) << m.toStdString();
}

TEST_F(PreImpresso, NumeraEmOrdemEContinuaNaSegundaExecucao) {
  Receber("3");
  Receber("1");
  Receber("2");
  Receber("9", "150.00", {}, {}, {}, 1, 3);  // received: no boleto
  auto p = Run({{"pOrdem", "3"}});
  ASSERT_TRUE(p->ExecutarProcesso()) << p->TextoMensagens().toStdString();
  // Same due date: query order is by due date, then as the database gives them.
  QList<qint64> numeros;
  for (const char* d : {"1", "2", "3"}) numeros << Ler(d).nossoNumero.toLongLong();
  std::sort(numeros.begin(), numeros.end());
  EXPECT_EQ(numeros, (QList<qint64>{1000, 1001, 1002}));
  EXPECT_EQ(Ler("1").conta.toInt(), 1);
  EXPECT_TRUE(Ler("9").nossoNumero.isNull());
  EXPECT_EQ(p->cdsInformBoleto.recordCount(), 3);
  EXPECT_EQ(p->cdsInformBoleto.field("NumEnderSacado").asString(), "SN");
  // The report printed both tables.
  ASSERT_EQ(FRelatorios->requests().size(), 1);
  EXPECT_TRUE(FRelatorios->requests().front().datasets.contains("cdsCaixaConta"));

  // The same instance goes on after its last number; every title is renumbered (switch 1).
  Receber("4");
  ASSERT_TRUE(p->ExecutarProcesso()) << p->TextoMensagens().toStdString();
  numeros.clear();
  for (const char* d : {"1", "2", "3", "4"}) numeros << Ler(d).nossoNumero.toLongLong();
  std::sort(numeros.begin(), numeros.end());
  EXPECT_EQ(numeros, (QList<qint64>{1003, 1004, 1005, 1006}));
}

TEST_F(PreImpresso, Chaves) {
  const struct {
    const char* nome;
    const char* grafico;
    const char* preImpresso;
    qint64 semBarra, comBarra;  // numbers after the run
    bool barraMantida;
  } casos[] = {
      {"padrao", "", "", 1000, 123, false},
      {"preimpresso2_mantem", "0", "2", 50, 123, true},
      {"grafico2_renumera", "2", "1", 1000, 1001, false},
  };
  for (const auto& c : casos) {
    FConexao->ExecuteDirect("delete from CONTARECEBER");
    Receber("1", "150.00", 50);
    Receber("2", "150.00", 123, "00190000000000000000000000000000000000000000", 1);
    auto p = Run({{"pBoletoGrafico", c.grafico}, {"pBoletoPreImpresso", c.preImpresso}, {"pOrdem", "4"}});
    Nota("1", "A", 1);
    Nota("2", "A", 2);
    ASSERT_TRUE(p->ExecutarProcesso()) << c.nome << p->TextoMensagens().toStdString();
    EXPECT_EQ(Ler("1").nossoNumero.toLongLong(), c.semBarra) << c.nome;
    EXPECT_EQ(Ler("2").nossoNumero.toLongLong(), c.comBarra) << c.nome;
    EXPECT_EQ(!Ler("2").barra.isNull(), c.barraMantida) << c.nome;
    EXPECT_EQ(p->cdsInformBoleto.recordCount(), 2) << c.nome;
  }
}

// A title numbered on the other bank's account is left out, named once with
// that account, and neither renumbered nor moved onto the run's account.
TEST_F(PreImpresso, TitulosDeOutraContaFicamDeFora) {
  Receber("1");
  Receber("2", "150.00", 1000, {}, 2);
  auto p = Run({});
  ASSERT_TRUE(p->ExecutarProcesso()) << p->TextoMensagens().toStdString();
  EXPECT_EQ(Documentos(p->cdsInformBoleto), QStringList{"1"});
  EXPECT_EQ(Ler("1").nossoNumero.toLongLong(), 1000);
  EXPECT_EQ(Ler("2").nossoNumero.toLongLong(), 1000);
  EXPECT_EQ(Ler("2").conta.toInt(), 2);
  EXPECT_EQ(p->TextoMensagens().count("Documento 2 deixado de fora: o seu Nosso Número é da Conta Caixa 2."), 1)
      << p->TextoMensagens().toStdString();
}

TEST_F(PreImpresso, FiltrosOrdemEEndereco) {
  Receber("10", "150.00", {}, {}, {}, 2);
  Receber("20", "150.00", 7);
  Receber("30", "150.00", 2000);
  Nota("10", "B", 1);
  Nota("20", "A", 5);
  Nota("30", "A", 2);
  // Number bounds keep the receivables still without number; the order is series and invoice.
  auto p = Run({{"pNossoNumeroInicial", "5"}, {"pNossoNumeroFinal", "100"}, {"pOrdem", "4"}});
  ASSERT_TRUE(p->ExecutarProcesso()) << p->TextoMensagens().toStdString();
  EXPECT_EQ(Documentos(p->cdsInformBoleto), (QStringList{"20", "10"}));
  p->cdsInformBoleto.last();
  EXPECT_EQ(p->cdsInformBoleto.field("EnderSacado").asString(), "COBRANCA");
  EXPECT_EQ(p->cdsInformBoleto.field("NumEnderSacado").asString(), "5");

  FConexao->ExecuteDirect("update CLIENTECOBRANCA set NUMENDERCOBRANCA = 0 where CODIGOCLIENTE = 2");
  auto q = Run({{"pCodigoCliente", "2"}, {"pNossoNumero", "3000"}});
  const bool ok = q->ExecutarProcesso();
  FConexao->ExecuteDirect("update CLIENTECOBRANCA set NUMENDERCOBRANCA = 5 where CODIGOCLIENTE = 2");
  ASSERT_TRUE(ok) << q->TextoMensagens().toStdString();
  EXPECT_EQ(q->cdsInformBoleto.field("NumEnderSacado").asString(), "SN");
}

TEST_F(PreImpresso, BancoForaDoLeiauteAvisaESegue) {
  Receber("1");
  auto p = Run({{"pBancoValidar", "237;341"}});
  ASSERT_TRUE(p->ExecutarProcesso()) << p->TextoMensagens().toStdString();
  EXPECT_TRUE(p->TextoMensagens().contains("Conta informada não confere com o banco do Leiaute!!"));
  EXPECT_EQ(Ler("1").nossoNumero.toLongLong(), 1000);
  auto q = Run({{"pBancoValidar", "237;1"}});
  ASSERT_TRUE(q->ExecutarProcesso());
  EXPECT_FALSE(q->TextoMensagens().contains("Leiaute"));
}

// Refusals leave every receivable as it was.
TEST_F(PreImpresso, RecusasNaoNumeramNada) {
  Receber("1");
  Receber("2");
  Receber("3");
  // A received title of this account already carries the third number.
  FConexao->ExecuteDirect("update CONTARECEBER set NOSSONUMERO = 1002, CODIGOCAIXACONTA = 1 where NUMERODCTOCR = '3'");
  Receber("4");
  FConexao->ExecuteDirect("update CONTARECEBER set NUMERODCTOCR = 'X', STATUSCR = 3 where NUMERODCTOCR = '3'");
  auto p = Run({{"pOrdem", "4"}});
  EXPECT_FALSE(p->ExecutarProcesso());
  EXPECT_TRUE(p->TextoMensagens().contains("Nosso Número 1002")) << p->TextoMensagens().toStdString();
  EXPECT_TRUE(p->TextoMensagens().contains("documento X")) << p->TextoMensagens().toStdString();
  for (const char* d : {"1", "2", "4"}) EXPECT_TRUE(Ler(d).nossoNumero.isNull()) << d;

  // 0 means "no number": refused where it is typed.
  EXPECT_THROW(Run({{"pNossoNumero", "0"}}), Error);
}

}  // namespace

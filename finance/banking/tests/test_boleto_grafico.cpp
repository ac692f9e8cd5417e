// The graphic boleto run on Firebird: numbering by the switches, receivables
// of another account left alone, the filters, the account's gate, the
// messages, the all-or-nothing write-back, and the printed page read back.
#include <QScopeGuard>
#include <platform/process.h>
#include <platform/reports.h>

#include <platform/finance/boleto_bancos.h>
#include "boleto_fixture.h"

using namespace boleto_teste;

namespace {

// BB, agreement 1234567, wallet 17, 150,00 due 21/02/2025: the sequence in
// the last ten digits before the wallet.
QString BarraBB(int sequencia) {
  const QString campo = QStringLiteral("0000001234567") + QString::number(sequencia).rightJustified(10, u'0') + "17";
  return zuli::boleto::MontarCodigoBarra("001", "9999", "0000015000", campo, "x");
}

struct Chaves {
  const char* nome;
  const char* grafico;
  const char* preImpresso;
  qint64 numeroSem, numeroCom;  // after the run: the receivable without a barcode, and the one with
  bool semTemBarra;
  int contaSem = 0;  // the account "1" is numbered on; 0: none
};

void PrintTo(const Chaves& c, std::ostream* os) { *os << c.nome; }

class Numeracao : public BoletoGrafico, public ::testing::WithParamInterface<Chaves> {};

// "1" has number 7 and no barcode; "2" has number 50 and a barcode of this account.
TEST_P(Numeracao, PorChaves) {
  const Chaves& c = GetParam();
  Receber("1", "150.00", 7, {}, c.contaSem ? QVariant(c.contaSem) : QVariant());
  Receber("2", "150.00", 50, BarraBB(50), 1);
  auto p = Processo({{"pNossoNumero", "100"}});
  if (*c.grafico) p->Param("pBoletoGrafico").SetAsString(c.grafico);
  if (*c.preImpresso) p->Param("pBoletoPreImpresso").SetAsString(c.preImpresso);
  ASSERT_TRUE(p->ExecutarProcesso()) << p->TextoMensagens().toStdString();
  const Titulo sem = Ler("1"), com = Ler("2");
  EXPECT_EQ(sem.nossoNumero.toLongLong(), c.numeroSem);
  EXPECT_EQ(com.nossoNumero.toLongLong(), c.numeroCom);
  EXPECT_EQ(sem.conta.toInt(), 1);
  if (c.semTemBarra)
    EXPECT_EQ(sem.barra.toString(), BarraBB(static_cast<int>(c.numeroSem)));
  else
    EXPECT_TRUE(sem.barra.isNull());
  EXPECT_EQ(com.barra.toString(), BarraBB(static_cast<int>(c.numeroCom)));
  EXPECT_EQ(p->cdsInformBoleto.recordCount(), 2);
  // The form goes on from the next free number.
  const qint64 usados = (c.numeroSem >= 100) + (c.numeroCom >= 100);
  EXPECT_EQ(p->Param("pNossoNumero").GetAsInteger(), 100 + usados);
}

INSTANTIATE_TEST_SUITE_P(Chaves, Numeracao,
                         ::testing::Values(Chaves{"nenhuma", "", "", 7, 50, true},
                                           Chaves{"preimpresso1", "", "1", 100, 50, true},
                                           Chaves{"preimpresso2_grafico1", "1", "2", 100, 101, true},
                                           Chaves{"preimpresso3", "-1", "3", 7, 50, false},
                                           // Numbered on this account (sent in a remittance): the bank knows it by 7.
                                           Chaves{"preimpresso1_numeradoNaConta", "", "1", 7, 50, true, 1}),
                         [](const auto& i) { return std::string(i.param.nome); });

// A first number the account already holds, on an open or a settled title,
// is moved past the account's highest, and the run says so.
TEST_F(BoletoGrafico, PrimeiroNumeroJaDadoNaContaSegueDoMaior) {
  Receber("P", "150.00", 120, BarraBB(120), 1, 1, 3);
  Receber("Q", "150.00", 100, BarraBB(100), 1);
  Receber("N");
  auto p = Processo({{"pNossoNumero", "100"}, {"pBoletoPreImpresso", "1"}});
  ASSERT_TRUE(p->ExecutarProcesso()) << p->TextoMensagens().toStdString();
  EXPECT_EQ(Ler("N").nossoNumero.toLongLong(), 121);
  EXPECT_EQ(Ler("N").barra.toString(), BarraBB(121));
  EXPECT_EQ(Ler("Q").nossoNumero.toLongLong(), 100);
  EXPECT_TRUE(
      p->TextoMensagens().contains("O Primeiro Nosso Número 100 já foi dado na conta caixa 1, que vai até 120: "
                                   "os boletos são numerados a partir de 121."))
      << p->TextoMensagens().toStdString();
  EXPECT_EQ(p->Param("pNossoNumero").GetAsInteger(), 122);
}

TEST_F(BoletoGrafico, BoletoDeOutraContaRecusadoELista) {
  Receber("1");
  Receber("3", "150.00", 9, "23790000000000000000000000000000000000000000", 2);
  // Numbered on the other bank's account without a boleto yet: still that account's.
  Receber("4", "150.00", 10, {}, 2);
  auto p = Processo({{"pBoletoPreImpresso", "1"}});
  ASSERT_TRUE(p->ExecutarProcesso());
  const Titulo t = Ler("3");
  EXPECT_EQ(t.nossoNumero.toInt(), 9);
  EXPECT_EQ(t.conta.toInt(), 2);
  EXPECT_EQ(t.barra.toString(), "23790000000000000000000000000000000000000000");
  const Titulo t4 = Ler("4");
  EXPECT_EQ(t4.nossoNumero.toInt(), 10);
  EXPECT_EQ(t4.conta.toInt(), 2);
  EXPECT_TRUE(t4.barra.isNull());
  const QString m = p->TextoMensagens();
  EXPECT_TRUE(m.contains("Não foi possível gerar os Boletos abaixo.")) << m.toStdString();
  EXPECT_TRUE(m.contains("Movimentos/Financeiro/Excluir Boletos.")) << m.toStdString();
  EXPECT_EQ(m.count("Documento 3 deixado de fora: o seu Nosso Número é da Conta Caixa 2."), 1) << m.toStdString();
  EXPECT_EQ(m.count("Documento 4 deixado de fora: o seu Nosso Número é da Conta Caixa 2."), 1) << m.toStdString();
  EXPECT_EQ(p->cdsInformBoleto.recordCount(), 1);
}

// A title not yet numbered that names another account is taken onto the
// run's, and the run says so once, naming both accounts.
TEST_F(BoletoGrafico, TituloSemNumeroDeOutraContaPassaParaADaExecucaoEDizUmaVez) {
  Receber("5", "150.00", {}, {}, 2);
  Receber("6");
  auto p = Processo({{"pBoletoPreImpresso", "1"}});
  ASSERT_TRUE(p->ExecutarProcesso()) << p->TextoMensagens().toStdString();
  EXPECT_EQ(Ler("5").conta.toInt(), 1);
  const QString m = p->TextoMensagens();
  EXPECT_EQ(m.count("Documento 5 passa da Conta Caixa 2 para a Conta Caixa 1."), 1) << m.toStdString();
  EXPECT_EQ(m.count("passa da Conta Caixa"), 1) << m.toStdString();
}

struct Filtro {
  const char* nome;
  QList<QPair<QString, QString>> params;
  QStringList documentos;
};
void PrintTo(const Filtro& f, std::ostream* os) { *os << f.nome; }
class Filtros : public BoletoGrafico, public ::testing::WithParamInterface<Filtro> {};

TEST_P(Filtros, SelecionamOsDocumentos) {
  for (const char* d : {"10", "11-1", "11-2", "2-1", "9"}) Receber(d);
  Receber("12", "150.00", {}, {}, {}, 2);
  Receber("13", "150.00", {}, {}, {}, 1, 3);  // cancelled
  auto p = Processo(GetParam().params);
  p->Param("pBoletoPreImpresso").SetAsString("1");
  ASSERT_TRUE(p->ExecutarProcesso()) << p->TextoMensagens().toStdString();
  QStringList docs;
  Dataset& ds = p->cdsInformBoleto;
  for (ds.first(); !ds.eof(); ds.next()) docs << ds.field("NumeroDcto").asString();
  docs.sort();
  EXPECT_EQ(docs, GetParam().documentos);
}

INSTANTIATE_TEST_SUITE_P(Selecao, Filtros,
                         ::testing::Values(Filtro{"todos", {}, {"10", "11-1", "11-2", "12", "2-1", "9"}},
                                           Filtro{"parcela_de_2", {{"pParcelaInicial", "2"}}, {"11-2"}},
                                           Filtro{"parcela_ate_0", {{"pParcelaFinal", "0"}}, {"10", "12", "9"}},
                                           Filtro{"documentos_10_a_11",
                                                  {{"pNumeroDctoInicial", "10"}, {"pNumeroDctoFinal", "11"}},
                                                  {"10", "11-1", "11-2"}},
                                           Filtro{"documento_ate_9", {{"pNumeroDctoFinal", "9"}}, {"2-1", "9"}},
                                           Filtro{"cliente_2", {{"pCodigoCliente", "2"}}, {"12"}}),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST_F(BoletoGrafico, OrdemPorNossoNumeroEEnderecoDoPagador) {
  Receber("1", "150.00", 30);
  Receber("2", "150.00", 10, {}, {}, 2);
  Receber("3", "150.00", 20);
  auto p = Processo({{"pOrdem", "4"}});
  ASSERT_TRUE(p->ExecutarProcesso()) << p->TextoMensagens().toStdString();
  Dataset& ds = p->cdsInformBoleto;
  QStringList docs;
  for (ds.first(); !ds.eof(); ds.next()) docs << ds.field("NumeroDcto").asString();
  EXPECT_EQ(docs, (QStringList{"2", "3", "1"}));
  ds.first();
  // Client 2's billing address; its number printed.
  EXPECT_EQ(ds.field("EnderSacado").asString(), "COBRANCA");
  EXPECT_EQ(ds.field("NumEnderSacado").asString(), "5");
  EXPECT_EQ(ds.field("MunicSacado").asString(), "M");
  EXPECT_TRUE(ds.field("FoneSacado").isNull());
  ds.next();
  // Client 1: its own address, without a house number, with its telephone.
  EXPECT_EQ(ds.field("NumEnderSacado").asString(), "SN");
  EXPECT_EQ(ds.field("FoneSacado").asInteger(), 33334444);
  EXPECT_EQ(ds.field("EnderEscritorio").asString(), "Rua A 10, Centro - M/SC");
  EXPECT_EQ(ds.field("NomeEscritorio").asString(), "ESCRITORIO MODELO");
  EXPECT_EQ(ds.field("NossoNumero").asString(), "12345670000000020");
  EXPECT_EQ(ds.field("LinhaDigitavel").asString(), zuli::boleto::LinhaDigitavel(BarraBB(20)));
}

// An office whose address is its establishment's prints it as the
// beneficiary's; the instructions box has the protest and the account's fine
// and interest, also when the run prints its boletos itself.
TEST_F(BoletoGrafico, EnderecoDoEstabelecimentoEInstrucoesDaConta) {
  FConexao->ExecuteDirect("update PESSOAENDERECO set PADRAO = 0 where CODIGOPESSOAFIN = 1");
  FConexao->ExecuteDirect("update or insert into TIPOLOGRADOURO (CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD) values (1, 'Rua')");
  FConexao->ExecuteDirect(
      "update ESTAB set CODIGOTIPOLOGRAD = 1, ENDERECOESTAB = 'DAS FLORES', NUMENDERESTAB = 10, "
      "BAIRROENDERESTAB = 'Centro' where CODIGOEMPRESA = 1 and CODIGOESTAB = 1");
  FConexao->ExecuteDirect("update CAIXACONTA set TAXAMULTACONTA = 2, TAXAJUROCONTA = 1.5 where CODIGOCAIXACONTA = 1");
  const auto desfazer = qScopeGuard([this] {
    FConexao->ExecuteDirect("update PESSOAENDERECO set PADRAO = 1 where CODIGOPESSOAFIN = 1");
    FConexao->ExecuteDirect("update ESTAB set ENDERECOESTAB = null where CODIGOEMPRESA = 1 and CODIGOESTAB = 1");
    FConexao->ExecuteDirect("update CAIXACONTA set TAXAMULTACONTA = 0, TAXAJUROCONTA = 0 where CODIGOCAIXACONTA = 1");
  });
  Receber("1", "150.00", 7);
  auto p = Processo({{"pProtesto", "5"}});
  ASSERT_TRUE(p->ExecutarProcesso()) << p->TextoMensagens().toStdString();
  EXPECT_EQ(p->cdsInformBoleto.field("EnderEscritorio").asString(), "Rua DAS FLORES 10, Centro - M/SC");
  ASSERT_EQ(FRelatorios->requests().size(), 1u);
  EXPECT_EQ(FRelatorios->requests().front().param("pInstrucoes"),
            QString::fromUtf8("Protestar após 5 dias do vencimento.\nApós o vencimento cobrar multa de 2,00%.\n"
                              "Após o vencimento cobrar juros de 1,50% ao mês."));
}

// The printed boleto's payer field is text: a CNPJ with letters is printed with them.
TEST_F(BoletoGrafico, PagadorComCnpjAlfanumericoSaiComAsLetras) {
  FConexao->ExecuteDirect("update CLIENTE set INSCRFEDERAL = '12.ABC.345/01DE-35' where CODIGOCLIENTE = 2");
  Receber("2", "150.00", 10, {}, {}, 2);
  auto p = Processo({});
  const bool ok = p->ExecutarProcesso();
  FConexao->ExecuteDirect("update CLIENTE set INSCRFEDERAL = '11222333000181' where CODIGOCLIENTE = 2");
  ASSERT_TRUE(ok) << p->TextoMensagens().toStdString();
  ASSERT_EQ(p->cdsInformBoleto.recordCount(), 1);
  p->cdsInformBoleto.first();
  EXPECT_EQ(p->cdsInformBoleto.field("InscrFederalSacado").asString(), "12.ABC.345/01DE-35");
}

TEST_F(BoletoGrafico, ContaIncompletaNomeiaOQueFaltaENaoGrava) {
  Receber("1");
  auto p = Processo({{"pCodigoCaixaConta", "3"}, {"pBoletoPreImpresso", "1"}});
  EXPECT_FALSE(p->ExecutarProcesso());
  const QString m = p->TextoMensagens();
  EXPECT_TRUE(
      m.contains("Dados bancários incompletos na conta para emissão do boleto ( Número Conta  Dígito Conta  "
                 "Código Cedente )."))
      << m.toStdString();
  EXPECT_FALSE(m.contains("Código Banco"));
  EXPECT_TRUE(Ler("1").nossoNumero.isNull());
  EXPECT_EQ(p->cdsInformBoleto.recordCount(), 0);
}

TEST_F(BoletoGrafico, AvisoDoConvenioUmaVezPorExecucao) {
  Receber("1");
  Receber("2");
  auto p = Processo({{"pCodigoCaixaConta", "5"}, {"pBoletoPreImpresso", "1"}});
  ASSERT_TRUE(p->ExecutarProcesso());
  EXPECT_EQ(p->GetMsgLista().count(TnTipoMensagem::ntMsgIncosistencia), 1) << p->TextoMensagens().toStdString();
  EXPECT_EQ(p->cdsInformBoleto.recordCount(), 2);
}

// A refusal at the third receivable leaves all of them as they were.
TEST_F(BoletoGrafico, RecusaDesfazTudo) {
  const struct {
    const char* nome;
    const char* conta;
    const char* valorTerceiro;
    const char* tipo;
    const char* texto;
  } casos[] = {
      {"valor", "1", "100000000.00", "1", "Documento 3: o valor 100.000.000,00"},
      {"banco sem regra", "4", "150.00", "1", "Documento 1: o banco 999"},
  };
  for (const auto& c : casos) {
    FConexao->ExecuteDirect("delete from CONTARECEBER");
    Receber("1");
    Receber("2", "150.00", 4, BarraBB(4), 1);
    Receber("3", c.valorTerceiro);
    auto p = Processo({{"pCodigoCaixaConta", c.conta}, {"pBoletoPreImpresso", "1"}, {"pTipoCobranca", c.tipo}});
    EXPECT_FALSE(p->ExecutarProcesso()) << c.nome;
    EXPECT_TRUE(p->TextoMensagens().contains(QString::fromUtf8(c.texto))) << p->TextoMensagens().toStdString();
    EXPECT_TRUE(Ler("1").nossoNumero.isNull()) << c.nome;
    EXPECT_TRUE(Ler("1").barra.isNull()) << c.nome;
    EXPECT_EQ(Ler("2").nossoNumero.toInt(), 4) << c.nome;
    EXPECT_EQ(Ler("2").barra.toString(), BarraBB(4)) << c.nome;
    // The form's first number is where it was: nothing was consumed.
    EXPECT_EQ(p->Param("pNossoNumero").GetAsInteger(), 1) << c.nome;
  }
}

TEST_F(BoletoGrafico, SemNumeroNemChaveRecusa) {
  Receber("1");
  auto p = Processo({});
  EXPECT_FALSE(p->ExecutarProcesso());
  EXPECT_TRUE(p->TextoMensagens().contains("Documento 1: sem Nosso Número")) << p->TextoMensagens().toStdString();
  EXPECT_TRUE(Ler("1").barra.isNull());
}

}  // namespace

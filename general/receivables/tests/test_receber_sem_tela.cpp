// The program headless over the receivables: an import whose headers get the
// plans they propose, all or nothing per row, in module 51 with the office of
// its selection, and the export of the header and its detail registers.
#include "../../../platform/finance/tests/fixture_modelo.h"
#include "fixture_boletos.h"
#include "../../../platform/finance/tests/programa_modelo.h"

#include <platform/session.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace {

using platform::test::Saida;

class ReceberSemTela : public ModeloTeste {
 protected:
  void SetUp() override {
    ModeloTeste::SetUp();
    pessoaJuridica(900, "Construtora Teste");
    configurarFinanceiro();
    if (!platform::Session::temUsuarios()) platform::Session::criarPrimeiroAdministrador("admin", "s");
    FPrograma.copiarBanco(*FConexao, "receber.fdb");
  }

  Saida rodar(const QStringList& args) { return FPrograma.rodar(QStringList{"--module", "51"} + args); }
  QString arquivo(const char* nome, const QByteArray& texto) { return FPrograma.arquivo(nome, texto); }
  static QStringList linhasDe(const QString& csv) {
    QStringList l;
    for (const QString& x : csv.trimmed().split(QLatin1Char(0x0a)).mid(1)) l << x.trimmed();
    return l;
  }

  // The program's copy of the database, brought to its schema, with the
  // finance program's BB account and its boleto configurations; the test's
  // connection is left closed. Gives the copy's settings.
  platform::ConnectionSettings ComContaBBNoBancoDoPrograma() {
    EXPECT_EQ(rodar({"--export", "TnKuxDMKuxContaReceberCab"}).rc, 0);
    platform::ConnectionSettings copia = FConexao->settings();
    copia.path = FPrograma.banco();
    FConexao->close();
    FConexao->open(copia);
    EXPECT_EQ(linhas("select count(*) from BOLETO"), QStringList{"0"});
    boletos::CriarTabelaCaixaConta(*FConexao);
    boletos::GravarContaBB(*FConexao);
    FConexao->close();
    return copia;
  }

  static QString TextoDoPdf(const QString& pdf, const char* ferramenta = "pdftotext") {
    QProcess p;
    p.start(QString::fromLatin1(ferramenta),
            qstrcmp(ferramenta, "pdfinfo") == 0 ? QStringList{pdf} : QStringList{"-layout", pdf, "-"});
    EXPECT_TRUE(p.waitForFinished(30000));
    return QString::fromUtf8(p.readAllStandardOutput());
  }

  ProgramaModelo FPrograma{ZULI_EXE};
};

TEST_F(ReceberSemTela, ImportaComPlanoEExportaOsDetalhes) {
  const QString cab =
      arquivo("cab.csv",
              "CODIGOESCRIT;CODIGOPESSOAFIN;DATALANCAMENTORECCAB;TIPODOCCAB;CODIGOCONTA;TIPOVENCTOCAB;DIASVENCTOCAB;"
              "PARCELASCAB;DATAVENCTORECCAB;VALORRECCAB;HISTORICOCAIXACAB\n"
              "1;900;05/01/2028;1;10;0;;3;31/01/2028;100,00;Honorários\n"
              "1;900;05/01/2028;3;10;1;10;2;15/01/2028;250,50;Venda em promissórias\n"
              "1;900;05/01/2028;1;10;0;;2;01/01/2028;80,00;Vence antes da emissão\n"
              "1;900;05/01/2028;1;Conta que não existe;0;;2;31/01/2028;10,00;Conta errada\n"
              "1;900;05/01/2028;1;10;0;;2;31/01/2028;0,00;Sem valor\n");
  Saida s = rodar({"--office", "1", "--import", "TnKuxDMKuxContaReceberCab", cab});
  EXPECT_EQ(s.rc, 1) << s.err.toStdString();
  // Each refusal names its line and its field.
  EXPECT_TRUE(
      s.err.contains("Linha 4: A data do primeiro vencimento não pode ser menor que a data de emissão!"
                     " (campo \"Data Emissão\")"))
      << s.err.toStdString();
  EXPECT_TRUE(s.err.contains("Linha 5: Valor inválido para o campo \"Plano Receita\": Conta que não existe."))
      << s.err.toStdString();
  const QStringList linha6 = s.err.split('\n').filter(QStringLiteral("Linha 6: "));
  ASSERT_EQ(linha6.size(), 1) << s.err.toStdString();
  EXPECT_TRUE(linha6[0].endsWith(QStringLiteral("(campo \"Valor Total\")"))) << s.err.toStdString();
  EXPECT_TRUE(s.err.contains("2 registro(s) gravado(s), 3 recusado(s).")) << s.err.toStdString();
  s = rodar({"--export", "TnKuxDMKUXContaReceber"});
  ASSERT_EQ(s.rc, 0) << s.err.toStdString();
  QStringList parcelas;
  for (const QString& l : linhasDe(s.out)) {
    const QStringList c = l.split(';');
    parcelas << QStringList{c[1], c[5], c[7], c[8], c[9], c[11], c.value(20)}.join('|');
  }
  // The promissory header's instalments carry their notes.
  EXPECT_EQ(parcelas, (QStringList{"1|1|31/01/2028|33,33|33,33|1|", "1|2|29/02/2028|33,33|33,33|1|",
                                   "1|3|31/03/2028|33,34|33,34|1|", "2|1|15/01/2028|125,25|125,25|1|1",
                                   "2|2|25/01/2028|125,25|125,25|1|2"}));
  for (const char* classe : {"TnKuxDMKuxContaReceberCab", "TnKuxDMKUXContaReceberBaixa", "TnKuxDMKUXCONTARECEBERFIADOR",
                             "TnKuxDCKuxContaReceberCab"}) {
    s = rodar({"--export", classe});
    EXPECT_EQ(s.rc, 0) << classe << s.err.toStdString();
  }
  // A guarantor of the promissory header comes in; a third one does not.
  const QString fiadores = arquivo("fiadores.csv", "CODIGOESCRIT;CODIGORECEBERCAB;CODIGOPESSOAFIN\n1;2;900\n1;1;900\n");
  s = rodar({"--import", "TnKuxDMKUXCONTARECEBERFIADOR", fiadores});
  EXPECT_TRUE(s.err.contains("Linha 3: Fiadores só podem ser informados em contas a receber promissórias."))
      << s.err.toStdString();
  s = rodar({"--export", "TnKuxDMKUXCONTARECEBERFIADOR"});
  EXPECT_EQ(linhasDe(s.out), QStringList{"1;2;900"});
  // The office of the selection must exist.
  s = rodar({"--office", "77", "--import", "TnKuxDMKuxContaReceberCab", cab});
  EXPECT_NE(s.rc, 0);
  EXPECT_TRUE(s.err.contains("Escritório 77 não cadastrado.")) << s.err.toStdString();
}

// Module 51 makes the boletos of an imported header itself, on a database
// that holds the finance program's BB cash account (agreement 1234567,
// wallet 17, numbered from 41).
TEST_F(ReceberSemTela, ImportaComBoletosNoModuloGeral) {
  const platform::ConnectionSettings original = FConexao->settings();
  const platform::ConnectionSettings copia = ComContaBBNoBancoDoPrograma();

  const QString cab = arquivo("cab.csv",
                              "CODIGOESCRIT;CODIGOPESSOAFIN;DATALANCAMENTORECCAB;TIPODOCCAB;CODIGOCONTA;TIPOVENCTOCAB;"
                              "DIASVENCTOCAB;PARCELASCAB;DATAVENCTORECCAB;VALORRECCAB;CODIGOEMPRESACFGBOLETO\n"
                              "1;900;05/01/2028;1;10;0;;2;31/01/2028;100,00;3\n"
                              "1;900;05/01/2028;1;10;0;;2;31/01/2028;80,00;7\n");
  const Saida s = rodar({"--office", "1", "--import", "TnKuxDMKuxContaReceberCab", cab});
  EXPECT_TRUE(s.err.contains("1 registro(s) gravado(s), 1 recusado(s).")) << s.err.toStdString();
  EXPECT_TRUE(s.err.contains(
      "Linha 3: A configuração de boleto 7 do escritório 1 usa a conta caixa 9, que não foi encontrada."))
      << s.err.toStdString();

  FConexao->open(copia);
  EXPECT_EQ(linhas("select r.PARCELAREC, b.NOSSONUMEROIMPRESSO, b.DATAVENCIMENTO, b.VALOR from BOLETO b join"
                   " KUXCONTARECEBER r on r.CODIGOBOLETO = b.CODIGOBOLETO order by r.PARCELAREC"),
            (QStringList{"1|12345670000000041|2028-01-31|50.00", "2|12345670000000042|2028-02-29|50.00"}));
  FConexao->close();
  FConexao->open(original);
}

// Module 51 prints the boletos it made, one page each, into a PDF, headless:
// a negotiation of an imported title, its new instalments on boleto
// configuration 3 (BB, numbered from 41), "Sim" to printing them.
TEST_F(ReceberSemTela, ImprimeOsBoletosDaNegociacaoNoModuloGeral) {
  const platform::ConnectionSettings original = FConexao->settings();
  ComContaBBNoBancoDoPrograma();
  const QString cab = arquivo("cab.csv",
                              "CODIGOESCRIT;CODIGOPESSOAFIN;DATALANCAMENTORECCAB;TIPODOCCAB;CODIGOCONTA;TIPOVENCTOCAB;"
                              "DIASVENCTOCAB;PARCELASCAB;DATAVENCTORECCAB;VALORRECCAB\n"
                              "1;900;05/01/2028;1;10;0;;2;31/01/2028;100,00\n");
  Saida s = rodar({"--office", "1", "--import", "TnKuxDMKuxContaReceberCab", cab});
  ASSERT_EQ(s.rc, 0) << s.err.toStdString();
  const QString titulos = arquivo("titulos.txt", "2;1 1/2;0;0;0\n");
  s = rodar({"--run", "TnKuxDPNegociacao", "pCodigoEscrit=1", "pDataOper=31/01/2028", "pCodigoPessoaFin=900",
             "pArquivo=" + titulos, "pCodigoConta=10", "pDataVencto=29/02/2028", "pParcela=2", "pConfiguracaoBoleto=3",
             "--answer", "Sim"});
  ASSERT_EQ(s.rc, 0) << (s.out + s.err).toStdString();
  const QString saida = s.out + s.err;
  EXPECT_FALSE(saida.contains("indisponível")) << saida.toStdString();
  const qsizetype em = saida.indexOf("Boletos gravados em ");
  ASSERT_GE(em, 0) << saida.toStdString();
  const QString pdf = saida.mid(em + 20).section(QLatin1Char('\n'), 0, 0).trimmed();
  ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
  EXPECT_TRUE(pdf.startsWith(FPrograma.relatorios())) << pdf.toStdString();
  EXPECT_TRUE(TextoDoPdf(pdf, "pdfinfo").contains(QRegularExpression("Pages:\\s+2\\b")));
  // BB (001-9), agreement 1234567, numbers 41 and 42; the 50,00 owed in two of 25,00; the payer.
  const QString texto = TextoDoPdf(pdf);
  for (const char* esperado : {"12345670000000041", "12345670000000042", "25,00", "Construtora Teste", "001-9"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
  FConexao->open(original);
}

}  // namespace

// The registers' list prints on Firebird, one row of the family each: the
// register's rows regrouped under their headings with a subtotal per group
// and the total at the foot, figures added by hand; the PDF the print action
// writes carries them.
#include <gtest/gtest.h>
#include <platform/db.h>
#include <platform/register.h>
#include <platform/registry.h>
#include <platform/reports.h>

#include <QProcess>
#include <QTemporaryDir>

#include "ZuliRelatoriosCadastro.h"
#include "test_database.h"

using namespace platform;

namespace {

class RelatoriosCadastro : public test::BancoTeste {
 protected:
  static void SetUpTestSuite() {
    TnDMConexao& con = test::AbrirBancoTeste(true);
    TransactionGuard g(con);
    con.ExecuteDirect(
        "update or insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (1, 'ESCRITORIO 1')"
        " matching (CODIGOESCRIT)");
    for (const char* t : {"CONTARECEBER", "SERVICONOTA", "CAIXACONTA"})
      con.ExecuteDirect(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    for (const auto& [cliente, nome] : {std::pair{1, "ZETA LTDA"}, std::pair{2, "ALFA SA"}})
      con.ExecuteDirect(
          "update or insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE) values (?, ?)"
          " matching (CODIGOCLIENTE)",
          {cliente, QString::fromLatin1(nome)});
    for (const auto& [banco, nome] : {std::pair{341, "ITAU"}, std::pair{237, "BRADESCO"}})
      con.ExecuteDirect("update or insert into BANCO (CODIGOBANCO, NOMEBANCO) values (?, ?) matching (CODIGOBANCO)",
                        {banco, QString::fromLatin1(nome)});
    const struct {
      int conta;
      const char* descricao;
      int banco;
    } contas[] = {{1, "ITAU MATRIZ", 341}, {2, "BRADESCO", 237}, {3, "ITAU FILIAL", 341}};
    for (const auto& c : contas)
      con.ExecuteDirect(
          "insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOCAIXAPLANO, CODIGOBANCO, NUMEROAGENCIA,"
          " NUMEROCONTA, DIGITOCONTA) values (?, ?, 10, ?, 1234, ?, '5')",
          {c.conta, QString::fromLatin1(c.descricao), c.banco, 1000 + c.conta});
    const struct {
      const char* doc;
      int cliente;
      const char* valor;
      QVariant nossoNumero;
    } receber[] = {{"1", 1, "1500.00", 77}, {"2", 2, "200.00", QVariant()}, {"3", 1, "300.50", 78}};
    for (const auto& r : receber)
      con.ExecuteDirect(
          "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR,"
          " STATUSCR, CODIGOCAIXAPLANO, CODIGOCAIXACONTA, NOSSONUMERO, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO)"
          " values (1, ?, ?, '2024-01-01', '2024-01-20', ?, 1, 10, 1, ?, 1, current_timestamp, 1)",
          {QString::fromLatin1(r.doc), r.cliente, QString::fromLatin1(r.valor), r.nossoNumero});
    const struct {
      int numero, cliente;
      const char *bruto, *irrf, *liquido;
    } notas[] = {
        {1, 1, "1000.00", "15.00", "985.00"}, {2, 2, "500.00", "0.00", "500.00"}, {3, 1, "250.00", "3.75", "246.25"}};
    for (const auto& n : notas)
      con.ExecuteDirect(
          "insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS,"
          " VISTAPRAZO, VALORBRUTO, VALORSERVICO, VALORBONIF, VALORLIQUIDO, CANCELADANS, BASEIRRF, BASECSLL,"
          " BASEPIS, BASECOFINS, BASEISS, BASEINSS, BASEISSRETIDO, VALORIRRF, VALORCSLL, VALORPIS, VALORCOFINS,"
          " VALORISS, VALORINSS, VALORISSRETIDO, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, ALIQIRRF, ALIQCSLL,"
          " ALIQPIS, ALIQCOFINS, ALIQISS, ALIQINSS, ALIQISSRETIDO, PERIODONOTA) values (1, 'A', ?, ?, '2024-01-05',"
          " '2024-01-05', 2, ?, ?, 0, ?, '0', 0, 0, 0, 0, 0, 0, 0, ?, 0, 0, 0, 0, 0, 0, 1, current_timestamp, 1, 0,"
          " 0, 0, 0, 0, 0, 0, '01/2024')",
          {n.numero, n.cliente, QString::fromLatin1(n.bruto), QString::fromLatin1(n.bruto),
           QString::fromLatin1(n.liquido), QString::fromLatin1(n.irrf)});
    g.commit();
  }
};

struct Caso {
  const char* relatorio;
  const char* cadastro;
  QList<QPair<QString, QVariant>> filtro;
  QStringList linhas;  // cells joined by "|"; a group's heading alone
  QString total;
};

class RelatorioDoCadastro : public RelatoriosCadastro, public ::testing::WithParamInterface<Caso> {};

// The register's print of the report, regrouped by the report's row.
void ImprimirAgrupado(const Caso& c, ReportRequest& agrupado) {
  const zuli::relatorios::RelatorioCadastro* r = zuli::relatorios::Relatorio(QString::fromLatin1(c.relatorio));
  ASSERT_NE(r, nullptr);
  auto gravador = std::make_unique<RecordingReports>();
  RecordingReports* pedidos = gravador.get();
  ReportService::install(std::move(gravador));
  auto cadastro = CriarDMNovoAs<TnDMClientDataSet>(QString::fromLatin1(c.cadastro));
  ASSERT_TRUE(cadastro->PegarRelatorios().contains(QString::fromLatin1(c.relatorio)));
  cadastro->AbrirPorValores(c.filtro);
  cadastro->Imprimir(QString::fromLatin1(c.relatorio));
  ASSERT_EQ(pedidos->requests().size(), 1);
  agrupado = zuli::relatorios::Agrupar(*r, pedidos->requests().front());
  ReportService::install(nullptr);
}

// What the register hands its print, regrouped by the report's row.
TEST_P(RelatorioDoCadastro, AgrupaSomaETotaliza) {
  const Caso& c = GetParam();
  ReportRequest agrupado;
  ASSERT_NO_FATAL_FAILURE(ImprimirAgrupado(c, agrupado));
  ASSERT_EQ(agrupado.tables.size(), 1);
  const ReportTable& t = agrupado.tables.front();
  QStringList linhas;
  for (const QStringList& l : t.rows) linhas << l.join(u'|');
  EXPECT_EQ(linhas.join(u'\n').toStdString(), c.linhas.join(u'\n').toStdString());
  EXPECT_EQ(t.totals.join(u'|'), c.total);
  for (int i : t.spanRows) EXPECT_EQ(t.rows.at(i).size(), 1) << i;
}

const QList<QPair<QString, QVariant>> kEscritorio1{{QStringLiteral("CODIGOESCRIT"), 1}};

INSTANTIATE_TEST_SUITE_P(
    Familia, RelatorioDoCadastro,
    ::testing::Values(
        Caso{"ZuliRRImpressaoNotaFiscal",
             "TZuliDMServicoNota",
             kEscritorio1,
             {"Cliente: 1 - ZETA LTDA", "A|1|05/01/2024|01/2024|1.000,00|0,00|1.000,00|985,00",
              "A|3|05/01/2024|01/2024|250,00|0,00|250,00|246,25", "Total 1||||1.250,00|0,00|1.250,00|1.231,25",
              "Cliente: 2 - ALFA SA", "A|2|05/01/2024|01/2024|500,00|0,00|500,00|500,00",
              "Total 2||||500,00|0,00|500,00|500,00"},
             "Total Geral||||1.750,00|0,00|1.750,00|1.731,25"},
        Caso{"ZuliRRReciboNotaFiscalGraf",
             "TZuliDMServicoNota",
             kEscritorio1,
             {"Cliente: 1 - ZETA LTDA", "A|1|05/01/2024|1.000,00|15,00|0,00|0,00|0,00|985,00",
              "A|3|05/01/2024|250,00|3,75|0,00|0,00|0,00|246,25", "Total 1|||1.250,00|18,75|0,00|0,00|0,00|1.231,25",
              "Cliente: 2 - ALFA SA", "A|2|05/01/2024|500,00|0,00|0,00|0,00|0,00|500,00",
              "Total 2|||500,00|0,00|0,00|0,00|0,00|500,00"},
             "Total Geral|||1.750,00|18,75|0,00|0,00|0,00|1.731,25"},
        Caso{"ZuliRRReciboNotaFiscalCont",
             "TZuliDMServicoNota",
             kEscritorio1,
             {"A|1|05/01/2024|1|1.000,00|985,00", "A|2|05/01/2024|2|500,00|500,00", "A|3|05/01/2024|1|250,00|246,25"},
             "Total Geral||||1.750,00|1.731,25"},
        Caso{"ZuliRRReciboNotaFiscalGrafLogotipo",
             "TZuliDMServicoNota",
             kEscritorio1,
             {"Cliente: 1 - ZETA LTDA", "A|1|05/01/2024|01/2024|1.000,00|985,00",
              "A|3|05/01/2024|01/2024|250,00|246,25", "Total 1||||1.250,00|1.231,25", "Cliente: 2 - ALFA SA",
              "A|2|05/01/2024|01/2024|500,00|500,00", "Total 2||||500,00|500,00"},
             "Total Geral||||1.750,00|1.731,25"},
        Caso{"ZuliRRContaReceber",
             "TZuliDMContaReceber",
             kEscritorio1,
             {"Cliente: 1 - ZETA LTDA", "1|||01/01/2024|20/01/2024|1|1.500,00", "3|||01/01/2024|20/01/2024|1|300,50",
              "Total 1||||||1.800,50", "Cliente: 2 - ALFA SA", "2|||01/01/2024|20/01/2024|1|200,00",
              "Total 2||||||200,00"},
             "Total Geral||||||2.000,50"},
        // Only the titles given a number; the one without is left out.
        Caso{"ZuliRRConferNossoNumero",
             "TZuliDMContaReceber",
             kEscritorio1,
             {"Conta Caixa: 1 - ITAU MATRIZ", "77|1|1|20/01/2024|1.500,00|", "78|3|1|20/01/2024|300,50|",
              "Total 1||||1.800,50|"},
             "Total Geral||||1.800,50|"},
        // No sums: headings per bank in the banks' order, no subtotals, no foot.
        Caso{"ZuliRRCaixaConta",
             "TZuliDMCaixaConta",
             {},
             {"Banco: 237 - BRADESCO", "2|BRADESCO|1234|1002|5|||10", "Banco: 341 - ITAU",
              "1|ITAU MATRIZ|1234|1001|5|||10", "3|ITAU FILIAL|1234|1003|5|||10"},
             ""}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.relatorio); });

// A title numbered 0 is not numbered: the check of the numbers leaves it out,
// and with it the heading of the account it names none of.
TEST_F(RelatoriosCadastro, ConferenciaDoNossoNumeroDeixaDeForaONumeroZero) {
  nDMConexao().ExecuteDirect(
      "update CONTARECEBER set NOSSONUMERO = 0, CODIGOCAIXACONTA = null where CODIGOESCRIT = 1 and NUMERODCTOCR = '2'");
  ReportRequest agrupado;
  ASSERT_NO_FATAL_FAILURE(
      ImprimirAgrupado({"ZuliRRConferNossoNumero", "TZuliDMContaReceber", kEscritorio1, {}, {}}, agrupado));
  ASSERT_EQ(agrupado.tables.size(), 1);
  QStringList linhas;
  for (const QStringList& l : agrupado.tables.front().rows) linhas << l.join(u'|');
  EXPECT_EQ(linhas, (QStringList{"Conta Caixa: 1 - ITAU MATRIZ", "77|1|1|20/01/2024|1.500,00|",
                                 "78|3|1|20/01/2024|300,50|", "Total 1||||1.800,50|"}));
  EXPECT_EQ(agrupado.tables.front().totals.join(u'|'), "Total Geral||||1.800,50|");
}

QString TextoDoPdf(const QString& caminho) {
  QProcess p;
  p.start("pdftotext", {"-layout", caminho, "-"});
  EXPECT_TRUE(p.waitForFinished(30000));
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The print action writes the PDF in the family's layout.
TEST_F(RelatoriosCadastro, OPdfSaiAgrupadoComOsTotais) {
  QTemporaryDir pasta;
  auto pdf = std::make_unique<PdfReports>();
  pdf->SetPastaRelatorios(pasta.path());
  ReportService::install(std::move(pdf));
  auto cadastro = CriarDMNovoAs<TnDMClientDataSet>(QStringLiteral("TZuliDMContaReceber"));
  cadastro->AbrirPorValores(kEscritorio1);
  const QString caminho = cadastro->Imprimir(QStringLiteral("ZuliRRContaReceber"));
  ReportService::install(nullptr);
  ASSERT_TRUE(caminho.startsWith(pasta.path())) << caminho.toStdString();
  const QString texto = TextoDoPdf(caminho);
  for (const char* trecho :
       {"Contas a Receber", "Cliente: 1 - ZETA LTDA", "Cliente: 2 - ALFA SA", "1.800,50", "Total Geral", "2.000,50"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(trecho))) << trecho << "\n" << texto.toStdString();
  if (qEnvironmentVariableIsSet("ZULI_GUARDAR_PDF")) QFile::copy(caminho, qEnvironmentVariable("ZULI_GUARDAR_PDF"));
}

}  // namespace

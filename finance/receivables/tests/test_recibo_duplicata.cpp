// The receipt print data and its three prints: the selection by offices,
// period and documents (bound as typed), and the PDF each print writes.
#include <gtest/gtest.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/registry.h>
#include <platform/reports.h>

#include <QProcess>
#include <QTemporaryDir>

#include "ZuliDPGerarReciboDuplicata.h"
#include "test_database.h"

using namespace platform;

namespace {

QString PdfText(const QString& path) {
  QProcess p;
  p.start("pdftotext", {"-layout", path, "-"});
  EXPECT_TRUE(p.waitForFinished(30000));
  return QString::fromUtf8(p.readAllStandardOutput());
}

class ReciboDuplicata : public test::BancoTeste {
 protected:
  static void SetUpTestSuite() {
    TnDMConexao& con = test::AbrirBancoTeste(true);
    TransactionGuard g(con);
    for (int e : {1, 2})
      con.ExecuteDirect("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (?, ?)",
                        {e, QString("ESCRITORIO %1").arg(e)});
    // Office 1 is an establishment with its CNPJ and address; its street's kind is written in the name too.
    con.ExecuteDirect(
        "update or insert into ESTADO (SIGLAESTADO, NOMEESTADO) values ('SC', 'SANTA CATARINA')"
        " matching (SIGLAESTADO)");
    con.ExecuteDirect(
        "update or insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, CODIGOMUNICIPIO, NOMEMUNIC)"
        " values ('SC', 8105, 4205407, 'FLORIANOPOLIS') matching (SIGLAESTADO, CODIGOMUNIC)");
    con.ExecuteDirect(
        "update or insert into TIPOLOGRADOURO (CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD) values (901, 'RUA')"
        " matching (CODIGOTIPOLOGRAD)");
    con.ExecuteDirect("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (71, 'CONTABIL')");
    con.ExecuteDirect(
        "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, INSCRFEDERAL, CODIGOTIPOLOGRAD, ENDERECOESTAB,"
        " NUMENDERESTAB, BAIRROENDERESTAB, CEPENDERESTAB, SIGLAESTADO, CODIGOMUNIC) values (71, 1,"
        " 'CONTABIL EXEMPLO LTDA', '11444777000161', 901, 'RUA FELIPE SCHMIDT', 300, 'CENTRO', '88010000', 'SC', "
        "8105)");
    con.ExecuteDirect("update ESCRITORIO set CODIGOEMPRESA = 71, CODIGOESTAB = 1 where CODIGOESCRIT = 1");
    con.ExecuteDirect("insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE) values (1, 'ZETA LTDA')");
    con.ExecuteDirect(
        "insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE, INSCRFEDERAL, LOGRADCLIENTE, ENDERECOCLIENTE,"
        " NUMENDERCLIENTE, CEPENDERCLIENTE, SIGLAESTADO, CODIGOMUNIC) values (2, 'ALFA SA', '11.222.333/0001-81',"
        " 'AV', 'BEIRA MAR', 15, '88015-200', 'SC', 8105)");
    const struct {
      int escrit;
      const char* doc;
      int cliente;
    } receber[] = {{1, "2", 1}, {1, "1", 2}, {1, "1'2", 1}, {1, "12", 1}, {1, "9", 99}, {2, "1", 1}};
    for (const auto& r : receber)
      con.ExecuteDirect(
          "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR,"
          " STATUSCR, CODIGOCAIXAPLANO, CODIGOCAIXACONTA, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO)"
          " values (?, ?, ?, '2024-01-01', '2024-01-20', 1500, 3, 10, 1, 1, current_timestamp, 1)",
          {r.escrit, r.doc, r.cliente});
    for (const auto& r : receber)
      con.ExecuteDirect(
          "insert into CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, MULTARCTOCR,"
          " JURORCTOCR, DESCONTORCTOCR, VALORTARIFA, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO)"
          " values (?, ?, 1, '2024-01-22', 1234.56, 10, 5, 0, 0, 1, current_timestamp, 1)",
          {r.escrit, r.doc});
    // A receipt without its receivable.
    con.ExecuteDirect(
        "insert into CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, DESCONTORCTOCR,"
        " CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, 'X', 1, '2024-01-22', 10, 0, 1, current_timestamp, 1)");
    g.commit();
  }
  static QStringList Linhas(TZuliDPGerarReciboDuplicata& dp) {
    QStringList l;
    Dataset& ds = dp.nClientDataSet;
    for (ds.first(); !ds.eof(); ds.next())
      l << QString("%1/%2/%3")
               .arg(ds["CODIGOESCRIT"].asInteger())
               .arg(ds["CODIGOCLIENTE"].asInteger())
               .arg(ds["NUMERODCTOCR"].asString());
    return l;
  }
};

TEST_F(ReciboDuplicata, SelectsByOfficesPeriodAndDocumentsAsTyped) {
  auto dp = CriarDMNovoAs<TZuliDPGerarReciboDuplicata>("TZuliDPGerarReciboDuplicata");
  dp->Param("pDataInicial").SetAsString("01/01/2024");
  dp->Param("pDataFinal").SetAsString("31/01/2024");
  const struct {
    const char* caso;
    QString escritorios, documentos;
    QStringList linhas;
  } casos[] = {
      {"documents 1;2", "1", "1;2", {"1/1/2", "1/2/1"}},
      {"a quote is part of the document", "1", "1'2", {"1/1/1'2"}},
      {"another run rebuilds the statement", "1", "12", {"1/1/12"}},
      {"every document of the office", "1", "", {"1/1/1'2", "1/1/12", "1/1/2", "1/2/1"}},
      {"several offices", "1-2", "1", {"1/2/1", "2/1/1"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    dp->Param("pCodigoEscrit").SetAsString(c.escritorios);
    dp->Param("pNumeroDcto").SetAsString(c.documentos);
    ASSERT_TRUE(dp->ExecutarProcesso()) << dp->GetMsgLista().toText().toStdString();
    EXPECT_EQ(Linhas(*dp), c.linhas);
  }
  dp->Param("pDataInicial").SetAsString("01/02/2024");
  dp->Param("pDataFinal").SetAsString("28/02/2024");
  ASSERT_TRUE(dp->ExecutarProcesso());
  EXPECT_TRUE(dp->nClientDataSet.isEmpty());
}

TEST_F(ReciboDuplicata, EachPrintWritesAPdfWithTheReceipts) {
  QTemporaryDir pasta;
  auto servico = std::make_unique<PdfReports>();
  servico->SetPastaRelatorios(pasta.path());
  ReportService::install(std::move(servico));
  auto dp = CriarDMNovoAs<TZuliDPGerarReciboDuplicata>("TZuliDPGerarReciboDuplicata");
  dp->Param("pDataInicial").SetAsString("01/01/2024");
  dp->Param("pDataFinal").SetAsString("31/01/2024");
  dp->Param("pCodigoEscrit").SetAsString("1");
  dp->Param("pNumeroDcto").SetAsString("1");
  ASSERT_TRUE(dp->ExecutarProcesso());
  for (const QString& resposta : {QString("1"), QString("Recibo Gráfico"), QString("3")}) {
    SCOPED_TRACE(resposta.toStdString());
    DialogsGuard dialogos(std::make_unique<HeadlessDialogs>(QStringList{resposta}, true));
    const QString arquivo = dp->ImprimirResultado();
    ASSERT_FALSE(arquivo.isEmpty());
    const QString texto = PdfText(arquivo);
    for (const char* esperado : {"ALFA SA", "Documento 1", "22/01/2024", "1.234,56", "1.500,00", "10,00"})
      EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // What the client keeps as a receipt: the amount paid (1.234,56 + 10,00 of fine + 5,00 of interest)
    // in figures and words, payer and office with their CNPJ and address, place and date, the signer.
    const QString corrido = texto.simplified();
    for (const char* esperado :
         {"R$ 1.249,56", "mil duzentos e quarenta e nove reais e cinquenta e seis centavos", "CNPJ 11.222.333/0001-81",
          "AV BEIRA MAR, 15", "CEP 88015-200", "CNPJ 11.444.777/0001-61", "RUA FELIPE SCHMIDT, 300, CENTRO",
          "CEP 88010-000", "FLORIANOPOLIS/SC, 22 de janeiro de 2024."})
      EXPECT_TRUE(corrido.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    EXPECT_FALSE(corrido.contains(QStringLiteral("RUA RUA"))) << texto.toStdString();
    EXPECT_GE(texto.count(QStringLiteral("CONTABIL EXEMPLO LTDA")), 2) << texto.toStdString();
  }
  ReportService::install(nullptr);
}

}  // namespace

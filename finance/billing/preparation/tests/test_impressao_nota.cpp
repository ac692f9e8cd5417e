// The invoice print data on Firebird and the invoice print read back from its PDF.
#include <gtest/gtest.h>
#include <platform/actions.h>
#include <platform/db.h>
#include <platform/menu.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/register.h>
#include <platform/reports.h>

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QProcess>
#include <QScopeGuard>

#include "ZuliDPDadosImpNotaFiscal.h"
#include "ZuliRRServicoNota.h"
#include "test_database.h"

using namespace platform;

namespace {

// Runs pdftotext with "-" as the output file, so the text comes back on standard output; -layout
// keeps columns side by side, and a form feed marks the end of each page. Waits at most 30
// seconds. A failed wait is recorded without stopping the test, and the caller gets whatever text
// had arrived, possibly none.
QString PdfText(const QString& path) {
  QProcess p;
  p.start("pdftotext", {"-layout", path, "-"});
  EXPECT_TRUE(p.waitForFinished(30000));
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The rows are inserted once for the suite and shared by its tests, so a test that adds invoices
// must use a series of its own and delete them again; otherwise the expected lists and counts of
// the others change.
class ImpressaoNota : public test::BancoTeste {
 protected:
  // Fills the tables from the outside in: places, companies and offices, then clients and
  // contracts, then invoices with their items and receivables, and taxes last. Everything goes in
  // under one transaction.
  static void SetUpTestSuite() {
    TnDMConexao& con = test::AbrirBancoTeste(true);
    TransactionGuard g(con);
    con.ExecuteDirect("insert into PAIS (CODIGOPAIS, NOMEPAIS) values (1058, 'BRASIL')");
    con.ExecuteDirect("insert into ESTADO (SIGLAESTADO, NOMEESTADO, CODIGOPAIS) values ('SC', 'SC', 1058)");
    con.ExecuteDirect(
        "insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, CODIGOMUNICIPIO, NOMEMUNIC)"
        " values ('SC', 1, 1, 'FLORIANOPOLIS')");
    con.ExecuteDirect("insert into TIPOLOGRADOURO (CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD) values (1, 'RUA')");
    for (int e : {1, 2}) {
      con.ExecuteDirect("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (?, 'EMPRESA')", {e});
      // Company 1 gets street type 1 and company 2 gets null, so the office data has to be found
      // with and without a street type.
      con.ExecuteDirect(
          "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, CODIGOTIPOLOGRAD, ENDERECOESTAB,"
          " NUMENDERESTAB, SIGLAESTADO, CODIGOMUNIC, INSCRMUNIC) values (?, 1, ?, ?, 'FELIPE SCHMIDT', 500,"
          " 'SC', 1, '4455')",
          {e, QString("ESCRITORIO %1 LTDA").arg(e), e == 1 ? QVariant(1) : QVariant()});
      con.ExecuteDirect(
          "insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB) values (?, 'E', ?, 1)",
          {e, e});
      con.ExecuteDirect(
          "insert into CFGESCRITORIO (CODIGOESCRIT, USALEITRANSPARENCIA, USAALIQUOTAPADRAOTRANSP,"
          " CODIGOHISTCRED, CODIGOHISTCONTCRED) values (?, '0', '0', 1, 1)",
          {e});
    }
    con.ExecuteDirect("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA) values (1, 'BANCO DO BRASIL')");
    // Client 12 has no contract: its invoices are not printed.
    const std::pair<int, int> clientes[] = {{10, 1}, {11, 2}, {12, 1}};
    // Clients 10 and 12 belong to company 1 and client 11 to company 2. Both taxes and invoices
    // are selected through this link, so moving a client to another company changes the tax lists
    // expected below.
    for (auto [cliente, empresa] : clientes)
      con.ExecuteDirect(
          "insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE, INSCRFEDERAL, CODIGOEMPRESA, SIGLAESTADO,"
          " CODIGOMUNIC) values (?, ?, '12.345.678/0001-95', ?, 'SC', 1)",
          {cliente, QString("CLIENTE %1").arg(cliente), empresa});
    // Client 10 has a contract with both offices. That lets office 2 issue an invoice A/1 to the
    // same client, which differs from office 1's A/1 by office code alone.
    for (auto [escrit, cliente] : {std::pair{1, 10}, std::pair{1, 11}, std::pair{2, 10}})
      con.ExecuteDirect(
          "insert into SERVICOCONTRATO (CODIGOESCRIT, CODIGOCLIENTE, IRRF, PIS, COFINS, CSLL, INSS,"
          " HONORARIOBALANCO, CODIGOCAIXACONTA, VENCIMENTOFIXOVAR, VCTOSABDOMFER)"
          " values (?, ?, '0', '0', '0', '0', '0', '0', 1, 1, 0)",
          {escrit, cliente});
    // The three service types sort differently by code, by description and by type, so each
    // ordering is recognisable. The stored -1 of the bonus comes out of the print data as 3, which
    // puts it after type 2.
    const std::tuple<int, const char*, int> servicos[] = {
        {1, "Honorários", 1}, {2, "Bonificação", -1}, {3, "Ressarcimento", 2}};
    for (auto [codigo, descr, tipo] : servicos)
      con.ExecuteDirect(
          "insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT,"
          " TIPOSERVICO, PIS, COFINS, CSLL, HONORARIOSALARIO, FORMAQTDADE) values (?, ?, 0, ?, '0', '0',"
          " '0', '0', 1)",
          {codigo, QString::fromUtf8(descr), tipo});

    // A/1: two instalments due the same first day and a third later; a bonus.
    Nota(con, 1, 1, 10, {2025, 1, 31}, '0', "900.00");
    // Items 1 and 3 add up to 1050 and the bonus takes 100 off, giving the 1050, 100 and 950 that
    // Nota writes into every invoice header.
    Item(con, 1, 1, 1, 1, "2", "500.00", "1000.00");
    Item(con, 1, 1, 2, 2, "1", "100.00", "100.00");
    Item(con, 1, 1, 3, 3, "1", "50.00", "50.00");
    // The status goes with the receipts recorded further down: 2 for 1-1, received in part, 3 for
    // document 6, received in full, and 1 where nothing has been received.
    Receber(con, 1, "1-1", 10, 1, {2025, 2, 10}, "300.00", 2);
    Receber(con, 1, "1-2", 10, 1, {2025, 2, 10}, "300.00", 1);
    Receber(con, 1, "1-3", 10, 1, {2025, 3, 10}, "300.00", 1);
    // A/2 and A/3 cancelled; only A/3 has a complement.
    Nota(con, 1, 2, 11, {2025, 1, 31}, '1', "100.00");
    Nota(con, 1, 3, 11, {2025, 1, 31}, '1', "100.00");
    // This row is the one difference between the two cancelled invoices. Choice "1" for
    // pExibirCancelada lists A/2 alone, and choice "2" lists A/3 as well.
    con.ExecuteDirect("insert into SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS) values (1, 'A', 3)");
    Nota(con, 1, 4, 12, {2025, 1, 31}, '0', "100.00");
    // Issued in February, after the first due date of A/1 and before its last. The date filter,
    // the not-yet-printed window and the previous balance on the second page all depend on this
    // date.
    Nota(con, 1, 5, 10, {2025, 2, 15}, '0', "500.00");
    Item(con, 1, 5, 1, 1, "1", "500.00", "500.00");
    Receber(con, 1, "5", 10, 5, {2025, 3, 15}, "500.00", 1);
    // Another office's invoice of the same number.
    Nota(con, 2, 1, 10, {2025, 1, 31}, '0', "77.00");
    Item(con, 2, 1, 1, 1, "1", "77.00", "77.00");
    // Received on 1-1: 150 and a discount of 10; A/6 is received in full.
    Recebido(con, "1-1", 1, "150.00", "10.00");
    // Lies outside the usual range of 1 to 5, so it shows up when the final number is left blank
    // or is 6. Its receivable is due before every other one but is already settled, so it must not
    // enter a previous balance.
    Nota(con, 1, 6, 10, {2025, 1, 2}, '0', "80.00");
    Receber(con, 1, "6", 10, 6, {2025, 1, 5}, "80.00", 3);
    Recebido(con, "6", 1, "80.00", "0");

    con.ExecuteDirect("insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO) values (5, 0, 'COFINS')");
    // Key 1 has two payments: its value must count once.
    const std::tuple<int, int, int, QDate, const char*> impostos[] = {{1, 1, 2, {2025, 2, 25}, "300.00"},
                                                                      {2, 1, 1, {2025, 6, 25}, "40.00"},
                                                                      {3, 2, 1, {2025, 2, 25}, "55.00"},
                                                                      {4, 1, 3, {2025, 2, 25}, "66.00"}};
    // Each key after the first differs from it in what should exclude it: key 2 falls due in June,
    // key 3 belongs to company 2, and key 4 has status 3.
    for (auto [chave, empresa, status, vcto, valor] : impostos)
      con.ExecuteDirect(
          "insert into IMPOSTOCONTROLE (CHAVECONTROLEIMPOSTO, CODIGOEMPRESA, CODIGOESTAB, CODIGOIMPOSTO,"
          " VARIACAOIMPOSTO, DATAINICIALAPURACAO, DATAFINALAPURACAO, DATAVCTOIMPOSTO, VALORIMPOSTO,"
          " STATUSIMPOSTO, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO)"
          " values (?, ?, 1, 5, 0, '2025-01-01', '2025-01-31', ?, ?, ?, 1, current_timestamp, 2)",
          {chave, empresa, vcto, Decimal::fromString(valor).toVariant(), status});
    // Joining these two payments directly to the tax would return key 1 twice and make its 300.00
    // look like 600.00.
    for (int seq : {1, 2})
      con.ExecuteDirect(
          "insert into IMPOSTOBAIXA (CHAVECONTROLEIMPOSTO, SEQIMPOSTOBAIXA, DATAPGTOIMPOSTO, VALORPGTOIMPOSTO,"
          " CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, ?, '2025-02-01', 50, 1, current_timestamp, 2)",
          {seq});
    g.commit();
  }

  // Only the key, client, dates, net value and cancelled flag vary. The rest is fixed for every
  // invoice: gross 950, services 1050, bonus 100, IRRF of 15 at 1.5 and ISS of 19, which is 2% of
  // 950. The net value is not derived from these, so a test can recognise its invoice by it.
  static void Nota(TnDMConexao& con, int escrit, int numero, int cliente, QDate emissao, char cancelada,
                   const char* liquido, const char* serie = "A") {
    con.ExecuteDirect(
        "insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS, "
        "VISTAPRAZO,"
        " CODIGOCAIXACONTA, VALORBRUTO, VALORSERVICO, VALORBONIF, VALORLIQUIDO, CANCELADANS, PERIODONOTA, BASEIRRF,"
        " BASECSLL, BASEPIS, BASECOFINS, BASEISS, BASEINSS, BASEISSRETIDO, VALORIRRF, VALORCSLL, VALORPIS, VALORCOFINS,"
        " VALORISS, VALORINSS, VALORISSRETIDO, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, ALIQIRRF, ALIQCSLL, ALIQPIS,"
        " ALIQCOFINS, ALIQISS, ALIQINSS, ALIQISSRETIDO) values (?, ?, ?, ?, ?, ?, 2, 1, 950, 1050, 100, ?, ?,"
        " '01/2025', 0, 0, 0, 0, 950, 0, 0, 15, 0, 0, 0, 19, 0, 0, 1, current_timestamp, 1, 1.5, 0, 0, 0, 2, 0, 0)",
        {escrit, QString::fromLatin1(serie), numero, cliente, emissao, emissao,
         Decimal::fromString(liquido).toVariant(), QString(QChar(cancelada))});
  }
  // Quantity, unit price and total are stored as given and not multiplied here. They arrive as
  // text and go through Decimal, so an amount such as 13.33 is not rounded through a double.
  static void Item(TnDMConexao& con, int escrit, int numero, int seq, int servico, const char* qtde, const char* unit,
                   const char* total, const char* serie = "A") {
    con.ExecuteDirect(
        "insert into SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT,"
        " QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM) values (?, ?, ?, ?, ?, ?, ?, ?)",
        {escrit, QString::fromLatin1(serie), numero, seq, servico, Decimal::fromString(qtde).toVariant(),
         Decimal::fromString(unit).toVariant(), Decimal::fromString(total).toVariant()});
  }
  // The series is fixed at 'A' and the issue date at 31 January 2025, whatever the invoice says.
  // Invoices in other series therefore have no receivables unless this is extended.
  static void Receber(TnDMConexao& con, int escrit, const char* doc, int cliente, int numero, QDate vcto,
                      const char* valor, int status) {
    con.ExecuteDirect(
        "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS,"
        " DATAEMISSAOCR, DATAVCTOCR, VALORCR, STATUSCR, CODIGOCAIXACONTA, CODIGOUSUARIO, DATAHORALCTO,"
        " ORIGEMDADO) values (?, ?, ?, 'A', ?, '2025-01-31', ?, ?, ?, 1, 1, current_timestamp, 1)",
        {escrit, doc, cliente, numero, vcto, Decimal::fromString(valor).toVariant(), status});
  }
  // Works for office 1 alone and dates every receipt 10 February 2025. Value and discount are kept
  // apart because both reduce what is still open.
  static void Recebido(TnDMConexao& con, const char* doc, int seq, const char* valor, const char* desconto) {
    con.ExecuteDirect(
        "insert into CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR,"
        " DESCONTORCTOCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, ?, ?, '2025-02-10', ?, ?, 1,"
        " current_timestamp, 2)",
        {doc, seq, Decimal::fromString(valor).toVariant(), Decimal::fromString(desconto).toVariant()});
  }

  // The data module has to be created before a test sets parameters or runs it.
  void SetUp() override {
    test::BancoTeste::SetUp();
    FDados.DataModuleCreate();
  }

  // Sets the parameters named and leaves the others as they were. Later steps of a test rely on
  // this and pass just what changes; a filter is lifted by passing it as blank text.
  void Definir(std::initializer_list<std::pair<const char*, QString>> valores) {
    for (const auto& [alias, valor] : valores) FDados.Param(alias).SetAsString(valor);
  }

  // Reads a whole column as display text, so amounts compare as "77,00" and dates as "10/03/2025".
  // Trimming drops the padding of fixed-width columns. The walk moves the dataset's own cursor to
  // the end.
  static QStringList Coluna(Dataset& ds, const char* campo) {
    QStringList v;
    for (ds.first(); !ds.eof(); ds.next()) v << ds.field(campo).asString().trimmed();
    return v;
  }

  // GoogleTest builds a new fixture for each test, so parameters do not carry over between tests,
  // but they do between runs inside one test.
  TZuliDPDadosImpNotaFiscal FDados;
};

TEST_F(ImpressaoNota, HeadersFollowTheSelectionFallbackAndTheCancelledChoiceRunAfterRun) {
  struct Caso {
    QString serie, inicial, final, emissao, naoImpressas, exibirCancelada;
    QStringList notas;
  };
  // A blank final number leaves the range open, which brings in A/6. A blank series with an issue
  // date selects by that date. A blank cancelled choice behaves like "0". A/4 falls inside every
  // range here and is absent from each list, because its client has no contract.
  const Caso casos[] = {
      {"A", "1", "5", "", "", "", {"1", "1", "5"}},  // two instalments due the same first day: two rows
      {"A", "1", "5", "", "", "1", {"1", "1", "2", "5"}}, {"A", "1", "5", "", "", "2", {"1", "1", "2", "3", "5"}},
      {"", "1", "5", "31/01/2025", "", "0", {"1", "1"}},  {"A", "0", "5", "", "1", "0", {"5"}},
      {"A", "1", "", "", "", "0", {"1", "1", "5", "6"}},
  };
  // All cases run on the same FDados, and each one sets every filter, so nothing is left over from
  // the case before. The February window is always given, yet A/1 of 31 January stays listed
  // unless pSomenteNaoImpressas is "1".
  for (const Caso& c : casos) {
    Definir({{"pCodigoEscrit", "1"},
             {"pSerie", c.serie},
             {"pNotaInicial", c.inicial},
             {"pNotaFinal", c.final},
             {"pDataEmissao", c.emissao},
             {"pSomenteNaoImpressas", c.naoImpressas},
             {"pDataIniImpressa", "01/02/2025"},
             {"pDataFinImpressa", "28/02/2025"},
             {"pExibirCancelada", c.exibirCancelada},
             {"pListarImpostos", "3"}});
    FDados.Executar();
    SCOPED_TRACE((c.serie + "/" + c.inicial + "-" + c.final + " " + c.emissao + " " + c.exibirCancelada).toStdString());
    EXPECT_EQ(Coluna(*FDados.cdsServico(), "NUMERONS"), c.notas);
    // Items keep to the office in every selection.
    EXPECT_FALSE(Coluna(*FDados.cdsItemsNota(), "CODIGOESCRIT").contains("2"));
    // With choice "3" there is no tax dataset at all, which is not the same as an empty one;
    // callers must test the pointer before using it.
    EXPECT_EQ(FDados.cdsImposto(), nullptr);
  }
  EXPECT_EQ(Coluna(*FDados.sdsDadosEscrit(), "NOMEESTAB"), QStringList{"ESCRITORIO 1 LTDA"});

  // The last case left the final number blank, so it is set again here. Office, series and first
  // number still hold from the loop. Both invoices of client 11 are cancelled, hence choice "2".
  Definir({{"pCodigoCliente", "11"}, {"pExibirCancelada", "2"}, {"pNotaFinal", "5"}});
  FDados.Executar();
  EXPECT_EQ(Coluna(*FDados.cdsServico(), "NUMERONS"), (QStringList{"2", "3"}));

  // Office 2's establishment has no street type.
  Definir({{"pCodigoEscrit", "2"}, {"pCodigoCliente", ""}});
  FDados.Executar();
  EXPECT_EQ(Coluna(*FDados.sdsDadosEscrit(), "NOMEESTAB"), QStringList{"ESCRITORIO 2 LTDA"});
  // Office 1 has an A/1 too, with three items. Getting the single 77,00 shows that items are
  // matched by office as well as by series and number.
  EXPECT_EQ(Coluna(*FDados.cdsItemsNota(), "VALORTOTALSERVNOTAITEM"), QStringList{"77,00"});
}

TEST_F(ImpressaoNota, ItemsOrderedByMappedServiceTypeThenCodeOrDescription) {
  struct Caso {
    QString separar, ordenacao;
    QStringList servicos;
  };
  // With pSepararTipoServ "1" the mapped type leads: 1, 2, 3 gives services 1, 3, 2. With "0" the
  // order is by code, or by description when pOrdenacaoServ is "1": Bonificação, Honorários,
  // Ressarcimento gives 2, 1, 3.
  const Caso casos[] = {{"1", "0", {"1", "3", "2"}}, {"0", "0", {"1", "2", "3"}}, {"0", "1", {"2", "1", "3"}}};
  for (const Caso& c : casos) {
    Definir({{"pCodigoEscrit", "1"},
             {"pSerie", "A"},
             {"pNotaInicial", "1"},
             {"pNotaFinal", "1"},
             {"pSepararTipoServ", c.separar},
             {"pOrdenacaoServ", c.ordenacao},
             {"pListarImpostos", "3"}});
    FDados.Executar();
    EXPECT_EQ(Coluna(*FDados.cdsItemsNota(), "CODIGOSERVICOESCRIT"), c.servicos)
        << c.separar.toStdString() << c.ordenacao.toStdString();
  }
  // The dataset still holds the last case, services 2, 1, 3, so the mapped types read 3, 1, 2.
  EXPECT_EQ(Coluna(*FDados.cdsItemsNota(), "TIPOSERVICO"), (QStringList{"3", "1", "2"}));
}

TEST_F(ImpressaoNota, ControlledTaxesOfTheClientsCompaniesEachCountedOnce) {
  Definir({{"pCodigoEscrit", "1"},
           {"pSerie", "A"},
           {"pNotaInicial", "1"},
           {"pNotaFinal", "5"},
           {"pListarImpostos", "1"},
           {"pDataInicial", "01/02/2025"},
           {"pDataFinal", "28/02/2025"}});
  FDados.Executar();
  ASSERT_NE(FDados.cdsImposto(), nullptr);
  // Key 2 is due outside February, key 3 belongs to the company of client 11, whose invoices in
  // this range are cancelled, and key 4 has status 3. That leaves key 1, once despite its two
  // payments.
  EXPECT_EQ(Coluna(*FDados.cdsImposto(), "CHAVECONTROLEIMPOSTO"), QStringList{"1"});
  EXPECT_EQ(FDados.cdsImposto()->field("VALORIMPOSTO").asDecimal(), Decimal::fromString("300.00"));

  // Choice "2" ignores the February window still set from the first run, so key 2, due in June,
  // joins key 1. The keys are sorted first because their order is not part of what is checked.
  Definir({{"pListarImpostos", "2"}});
  FDados.Executar();
  QStringList chaves = Coluna(*FDados.cdsImposto(), "CHAVECONTROLEIMPOSTO");
  chaves.sort();
  EXPECT_EQ(chaves, (QStringList{"1", "2"}));

  // A client without a company lists nobody's taxes.
  Definir({{"pCodigoCliente", "12"}});
  FDados.Executar();
  EXPECT_TRUE(FDados.cdsImposto()->isEmpty());

  // Going back to "3" after runs that did fill the dataset shows that the pointer is reset and no
  // earlier result stays visible.
  Definir({{"pListarImpostos", "3"}});
  FDados.Executar();
  EXPECT_EQ(FDados.cdsImposto(), nullptr);
}

TEST_F(ImpressaoNota, PreviousBalanceTakesReceiptsOffTheFirstInstalmentAndStartsEmptyEachRun) {
  Definir({{"pCodigoEscrit", "1"},
           {"pDemonsSaldoAnt", "1"},
           {"pDemonsSaldoAntInterno", "1"},
           {"pCodigoClienteSaldoAnt", "10"},
           {"pDataSaldoAnt", "20/03/2025"}});
  FDados.Executar();
  // 300 + 300 + 300 + 500 open, less 150 received and 10 of discount.
  EXPECT_EQ(FDados.cdsSaldoAnterior().field("SaldoAnterior").asDecimal(), Decimal::fromString("1240.00"));
  // Rows are grouped by invoice and due date. The instalments 1-1 and 1-2 share 10 February: 300 +
  // 300 - 150 - 10 = 440. Then come 300 for 1-3 and 500 for A/5. The reference is read again after
  // the second run, so the dataset object must outlive a run.
  Dataset& pn = FDados.cdsSaldoAnteriorPorNota();
  EXPECT_EQ(Coluna(pn, "NumeroNS"), (QStringList{"1", "1", "5"}));
  EXPECT_EQ(Coluna(pn, "Valor"), (QStringList{"440,00", "300,00", "500,00"}));
  // The field called DataEmissao carries the due date: 10 March is when 1-3 falls due, while A/1
  // was issued on 31 January.
  EXPECT_EQ(Coluna(pn, "DataEmissao").value(1), "10/03/2025");

  // The cut-off lies before every due date. The total must still have its one row, holding zero,
  // while the list by invoice has none; totals left from the first run would show up here.
  Definir({{"pDataSaldoAnt", "01/01/2025"}});
  FDados.Executar();
  EXPECT_EQ(FDados.cdsSaldoAnterior().recordCount(), 1);
  EXPECT_TRUE(FDados.cdsSaldoAnterior().field("SaldoAnterior").asDecimal().isZero());
  EXPECT_TRUE(pn.isEmpty());
}

TEST_F(ImpressaoNota, PartialReceiptSumsValueAndDiscountOfTheInvoice) {
  // Invoice 1 has 150 received plus 10 of discount, 160 together. Invoice 5 has no receipts and
  // must still give one row with zero instead of an empty dataset.
  const std::pair<const char*, const char*> casos[] = {{"1", "160.00"}, {"5", "0"}};
  for (auto [numero, esperado] : casos) {
    Definir({{"pCodigoEscrit", "1"},
             {"pImprimiParcial", "1"},
             {"pCodigoClienteSaldoAnt", "10"},
             {"pSerieNSParcial", "A"},
             {"pNumeroNSParcial", numero}});
    FDados.Executar();
    EXPECT_EQ(FDados.cdsRecParcial().recordCount(), 1);
    EXPECT_EQ(FDados.cdsRecParcial().field("valor").asDecimal(), Decimal::fromString(esperado)) << numero;
  }
}

TEST(RateioDescontos, SharesDeductionsAndNeverDividesByZero) {
  using Item = ZuliRRServicoNota::Item;
  auto item = [](int tipo, const char* q, const char* u, const char* t) {
    Item i;
    i.tipo = tipo;
    i.quantidade = Decimal::fromString(q);
    i.unitario = Decimal::fromString(u);
    i.total = Decimal::fromString(t);
    return i;
  };
  struct Caso {
    const char* nome;
    QList<Item> itens;
    QStringList descontos, unitarios;
  };
  // In the first case 100 is shared over 1000 and 500: 66.67 and 33.33, and (1000 - 66.67) / 2
  // gives a unit price of 466.67. In the second, three shares of 33.33 would lose a cent, so the
  // last billed item takes 33.34. A zero total shares nothing, and a zero quantity takes the
  // discount off undivided: 100 - 10 = 90.
  const Caso casos[] = {
      {"proporcional",
       {item(1, "2", "500", "1000"), item(3, "1", "100", "100"), item(2, "1", "500", "500")},
       {"66.67", "", "33.33"},
       {"466.67", "", "466.67"}},
      {"resto no último",
       {item(1, "1", "100", "100"), item(1, "1", "100", "100"), item(1, "1", "100", "100"), item(4, "1", "100", "100")},
       {"33.33", "33.33", "33.34", ""},
       {"66.67", "66.67", "66.66", ""}},
      {"soma zero", {item(1, "0", "0", "0"), item(3, "1", "50", "50")}, {"0", ""}, {"0", ""}},
      {"quantidade zero", {item(1, "0", "100", "100"), item(3, "1", "10", "10")}, {"10.00", ""}, {"90.00", ""}},
  };
  for (const Caso& c : casos) {
    // The shares are written into the list passed in, so each case works on a copy of its items.
    QList<Item> itens = c.itens;
    ZuliRRServicoNota::RatearDescontos(itens);
    for (int i = 0; i < itens.size(); ++i) {
      // Deduction items receive no share. Their blank entries in the expected lists are there to
      // keep the indexes aligned and are not read.
      if (itens[i].deducao()) continue;
      EXPECT_EQ(itens[i].desconto, Decimal::fromString(c.descontos[i])) << c.nome << " " << i;
      EXPECT_EQ(itens[i].unitarioDescontado, Decimal::fromString(c.unitarios[i])) << c.nome << " " << i;
    }
  }
}

TEST_F(ImpressaoNota, InvoicePrintRendersToPdfWithPartialReceiptAndPreviousBalance) {
  auto pdf = std::make_unique<PdfReports>();
  const QString pasta = QDir::current().filePath("relatorios");
  pdf->SetPastaRelatorios(pasta);
  // The report service is shared by the whole process, so it is removed again once the PDF has
  // been read and later tests do not print through this one.
  ReportService::install(std::move(pdf));

  auto relatorio = CriarDMNovoAs<ZuliRRServicoNota>("ZuliRRServicoNota");
  relatorio->Param("pCodigoEscrit").SetAsString("1");
  relatorio->Param("pSerieNota").SetAsString("A");
  relatorio->Param("pNotaInicial").SetAsString("1");
  relatorio->Param("pNotaFinal").SetAsString("5");
  relatorio->Param("pDemonsSaldoAnterior").SetAsString("1");
  relatorio->Param("pListarImpostos").SetAsString("2");
  const RunResult r = ProcessRunner().run(*relatorio);
  ASSERT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();
  ASSERT_TRUE(QFileInfo::exists(relatorio->Arquivo())) << relatorio->TextoMensagens().toStdString();
  const QString texto = PdfText(relatorio->Arquivo());
  ReportService::install(nullptr);

  // pdftotext ends each page with a form feed, so splitting there gives one entry per page;
  // skipping empty parts drops the blank entry after the last.
  const QStringList paginas = texto.split('\f', Qt::SkipEmptyParts);
  ASSERT_GE(paginas.size(), 2) << texto.toStdString();
  const QString& primeira = paginas[0];
  // The 740,00 still to be received is the net 900 less the 160 of receipts and discount. Page 1
  // of 2 also shows that A/1 prints once, although its header query returns two rows.
  for (const char* esperado : {"ESCRITORIO 1 LTDA", "Série A Nº 1", "CLIENTE 10", "Honorários", "Valor já recebido",
                               "160,00", "Saldo a receber", "740,00", "Documento 1-1", "Documento 1-2",
                               "Impostos Retidos", "IRRF", "Saldo Anterior", "COFINS", "Página 1 de 2"})
    EXPECT_TRUE(primeira.simplified().contains(QString::fromUtf8(esperado))) << esperado << "\n"
                                                                             << primeira.toStdString();
  // The bonus of 100 spread over the billed 1000 and 50.
  EXPECT_TRUE(primeira.contains("95,24")) << primeira.toStdString();
  EXPECT_TRUE(paginas[1].simplified().contains("Série A Nº 5"));
  // Receivables due before the second invoice was issued: 600 less 160.
  EXPECT_TRUE(paginas[1].contains("440,00")) << paginas[1].toStdString();
}

TEST(RegistroImpressao, ReportAndPrintDataAreReachableByName) {
  MenuModel menu;
  menu.build({Modulo::Zuli});
  // Actions are looked up as "act" followed by the registered name. The report gets a menu entry;
  // the print data can be found the same way but stays out of the menu and of access control.
  Action* relatorio = menu.find("actZuliRRServicoNota");
  ASSERT_NE(relatorio, nullptr);
  EXPECT_TRUE(relatorio->CriarMenu);
  Action* dados = menu.find("actTZuliDPDadosImpNotaFiscal");
  ASSERT_NE(dados, nullptr);
  EXPECT_FALSE(dados->CriarMenu);
  EXPECT_FALSE(dados->ControlaDireito);
  EXPECT_EQ(dados->Caption, "Imprimir Dados Nota Fiscal");
  EXPECT_TRUE(ReportService::templateFor("ZuliRRServicoNota"));
}

}  // namespace

// An invoice split into instalments lists each of them with its due date and
// value, in due-date order, not only the first one due.
TEST_F(ImpressaoNota, InvoicePrintListsEveryReceivableOfTheInvoice) {
  auto pdf = std::make_unique<PdfReports>();
  pdf->SetPastaRelatorios(QDir::current().filePath("relatorios-parcelas"));
  ReportService::install(std::move(pdf));
  auto relatorio = CriarDMNovoAs<ZuliRRServicoNota>("ZuliRRServicoNota");
  relatorio->Param("pCodigoEscrit").SetAsString("1");
  relatorio->Param("pSerieNota").SetAsString("A");
  relatorio->Param("pNotaInicial").SetAsString("1");
  relatorio->Param("pNotaFinal").SetAsString("1");
  const RunResult r = ProcessRunner().run(*relatorio);
  ASSERT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();
  // Simplifying collapses the column padding and line breaks of the layout into single blanks,
  // without which the full receivable lines would not match.
  const QString texto = PdfText(relatorio->Arquivo()).simplified();
  ReportService::install(nullptr);
  const qsizetype primeira = texto.indexOf("Documento 1-1 - Vencimento 10/02/2025 - 300,00");
  const qsizetype segunda = texto.indexOf("Documento 1-2 - Vencimento 10/02/2025 - 300,00");
  const qsizetype terceira = texto.indexOf("Documento 1-3 - Vencimento 10/03/2025 - 300,00");
  // A text not found gives -1. The first check rules that out for 1-1, and each later check then
  // demands both presence and order.
  EXPECT_GE(primeira, 0) << texto.toStdString();
  EXPECT_GT(segunda, primeira) << texto.toStdString();
  EXPECT_GT(terceira, segunda) << texto.toStdString();
}

// The invoice register prints its invoices with the same page as the run:
// each row it shows is read whole (items, instalments), none it does not show.
TEST_F(ImpressaoNota, TheInvoiceRegisterPrintsTheInvoicesItShows) {
  auto pdf = std::make_unique<PdfReports>();
  pdf->SetPastaRelatorios(QDir::current().filePath("relatorios-cadastro"));
  ReportService::install(std::move(pdf));
  // Removes the report service on every way out, including an ASSERT that ends the test early.
  const auto sem = qScopeGuard([] { ReportService::install(nullptr); });
  auto cadastro = CriarDMNovoAs<TnDMClientDataSet>(QStringLiteral("TZuliDMServicoNota"));
  ASSERT_TRUE(cadastro->PegarRelatorios().contains(QStringLiteral("ZuliRRServicoNota")));
  cadastro->AbrirPorValores({{QStringLiteral("CODIGOESCRIT"), 1},
                             {QStringLiteral("SERIENS"), QStringLiteral("A")},
                             {QStringLiteral("NUMERONS"), 1}});
  ASSERT_EQ(cadastro->nClientDataSet.recordCount(), 1);
  const QString caminho = cadastro->Imprimir(QStringLiteral("ZuliRRServicoNota"));
  ASSERT_FALSE(caminho.isEmpty());
  const QString texto = PdfText(caminho).simplified();
  // Documents 1-1 and 1-3 have different due dates, so finding both shows that the register prints
  // all instalments and not just those of the first due date.
  EXPECT_TRUE(texto.contains("Documento 1-1 - Vencimento 10/02/2025 - 300,00")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("Documento 1-3 - Vencimento 10/03/2025 - 300,00")) << texto.toStdString();
}

// Read a few invoices at a time the print is the same as read at once, the
// two instalments of A/1 due the same first day included; an invoice of many
// items goes on to a second page and closes there with its totals.
TEST_F(ImpressaoNota, InvoicePrintReadInBatchesBreaksALongInvoiceAcrossPages) {
  {
    TransactionGuard g(*FConexao);
    Nota(*FConexao, 1, 1, 10, {2025, 3, 20}, '0', "1200.00", "P");
    Nota(*FConexao, 1, 2, 11, {2025, 3, 20}, '0', "120.00", "P");
    Nota(*FConexao, 1, 3, 10, {2025, 3, 20}, '0', "55.00", "P");
    // Ninety rows are more than one page holds, which forces the break. They add up to 1199.70,
    // not to the 1200.00 of the header, so the totals checked below come from the invoice itself.
    for (int seq = 1; seq <= 90; ++seq) Item(*FConexao, 1, 1, seq, 1, "1", "13.33", "13.33", "P");
    Item(*FConexao, 1, 2, 1, 1, "1", "120.00", "120.00", "P");
    Item(*FConexao, 1, 3, 1, 1, "1", "55.00", "55.00", "P");
    g.commit();
  }
  // Items go before the invoices they belong to. The guard also runs when an assertion ends the
  // test early, which keeps series P out of the shared data.
  const auto remover = qScopeGuard([this] {
    TransactionGuard g(*FConexao);
    FConexao->ExecuteDirect("delete from SERVICONOTAITEM where SERIENS = 'P'");
    FConexao->ExecuteDirect("delete from SERVICONOTA where SERIENS = 'P'");
    g.commit();
  });
  auto pdf = std::make_unique<PdfReports>();
  pdf->SetPastaRelatorios(QDir::current().filePath("relatorios-lotes"));
  ReportService::install(std::move(pdf));
  // Each call uses a new report module and returns the invoice count with the PDF text. The checks
  // are EXPECT because GoogleTest's ASSERT needs a function returning void.
  const auto imprimir = [](const char* serie, const char* final, int porLote) {
    auto relatorio = CriarDMNovoAs<ZuliRRServicoNota>("ZuliRRServicoNota");
    relatorio->SetNotasPorLote(porLote);
    relatorio->Param("pCodigoEscrit").SetAsString("1");
    relatorio->Param("pSerieNota").SetAsString(serie);
    relatorio->Param("pNotaInicial").SetAsString("1");
    relatorio->Param("pNotaFinal").SetAsString(final);
    const RunResult r = ProcessRunner().run(*relatorio);
    EXPECT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();
    EXPECT_TRUE(QFileInfo::exists(relatorio->Arquivo())) << relatorio->TextoMensagens().toStdString();
    return std::pair{relatorio->QuantidadeNotas(), PdfText(relatorio->Arquivo())};
  };

  // A batch of 1500 holds all three invoices, so this run reads them at once and its text is the
  // reference for the smaller batches.
  const auto [notas, texto] = imprimir("P", "3", 1500);
  EXPECT_EQ(notas, 3);
  const QStringList paginas = texto.split('\f', Qt::SkipEmptyParts);
  ASSERT_EQ(paginas.size(), 4) << texto.toStdString();
  EXPECT_TRUE(paginas[0].contains("Série P Nº 1")) << paginas[0].toStdString();
  EXPECT_TRUE(paginas[0].contains("Página 1 de 4"));
  EXPECT_FALSE(paginas[0].contains("Valor Líquido"));
  // Each item row prints the amount three times, so 270 across the two pages means that no row was
  // lost or repeated at the break.
  EXPECT_EQ(paginas[0].count("13,33") + paginas[1].count("13,33"), 90 * 3);
  EXPECT_TRUE(paginas[1].contains("Página 2 de 4"));
  for (const char* esperado :
       {"Valor dos Serviços", "1.050,00", "Valor Bruto", "950,00", "IRRF", "15,00", "Valor Líquido", "1.200,00"})
    EXPECT_TRUE(paginas[1].simplified().contains(QString::fromUtf8(esperado))) << esperado;
  EXPECT_TRUE(paginas[2].contains("Série P Nº 2") && paginas[2].contains("Página 3 de 4"));
  EXPECT_TRUE(paginas[3].contains("Série P Nº 3") && paginas[3].contains("Página 4 de 4"));

  // The texts must be equal down to "Página 1 de 4", so the page total has to cover all batches
  // and not just the one being read.
  for (int porLote : {1, 2}) EXPECT_EQ(imprimir("P", "3", porLote).second, texto) << porLote;
  const auto [notasA, textoA] = imprimir("A", "6", 1500);
  EXPECT_EQ(notasA, 3);  // A/1, A/5, A/6: A/2 and A/3 cancelled, A/4's client without contract
  // A/1 has two header rows, which a small batch could split or print twice. The series therefore
  // runs with batches of 1 and 2 and must match the single read.
  for (int porLote : {1, 2}) EXPECT_EQ(imprimir("A", "6", porLote).second, textoA) << porLote;
  ReportService::install(nullptr);
}

// The register's print reads consecutive numbers as one range and prints only
// the rows it was given: a gap in the listing stays a gap.
TEST_F(ImpressaoNota, TheRegisterPrintKeepsToTheListedRows) {
  {
    TransactionGuard g(*FConexao);
    for (int n = 1; n <= 3; ++n) {
      Nota(*FConexao, 1, n, 10, {2025, 3, 20}, '0', "100.00", "Q");
      Item(*FConexao, 1, n, 1, 1, "1", "100.00", "100.00", "Q");
    }
    g.commit();
  }
  const auto remover = qScopeGuard([this] {
    TransactionGuard g(*FConexao);
    FConexao->ExecuteDirect("delete from SERVICONOTAITEM where SERIENS = 'Q'");
    FConexao->ExecuteDirect("delete from SERVICONOTA where SERIENS = 'Q'");
    g.commit();
  });
  // Draws straight from a table, without the report service. Each row holds office, series and
  // number as text, in that order.
  const auto imprimir = [](const QList<int>& numeros) {
    ReportTable tabela;
    for (int n : numeros) tabela.rows << QStringList{"1", "Q", QString::number(n)};
    // The file name carries the number of rows, so the lists of two and three invoices go to
    // separate files.
    const QString caminho = QDir::current().filePath(QStringLiteral("cadastro-%1.pdf").arg(numeros.size()));
    {
      // QPdfWriter completes the file when it is destroyed, so the inner block must end before the
      // text is read.
      QPdfWriter pdf(caminho);
      ZuliRRServicoNota::DesenharDoCadastro(tabela, pdf);
    }
    return PdfText(caminho);
  };
  // Invoice 2 exists in the database and lies between the two listed, so reading 1 to 3 as one
  // range would print it.
  const QString comFalta = imprimir({1, 3});
  EXPECT_TRUE(comFalta.contains("Série Q Nº 1")) << comFalta.toStdString();
  EXPECT_FALSE(comFalta.contains("Série Q Nº 2")) << comFalta.toStdString();
  EXPECT_TRUE(comFalta.contains("Série Q Nº 3")) << comFalta.toStdString();
  const QString todas = imprimir({1, 2, 3});
  const qsizetype um = todas.indexOf("Série Q Nº 1"), dois = todas.indexOf("Série Q Nº 2"),
                  tres = todas.indexOf("Série Q Nº 3");
  EXPECT_GE(um, 0) << todas.toStdString();
  EXPECT_GT(dois, um);
  EXPECT_GT(tres, dois);
}

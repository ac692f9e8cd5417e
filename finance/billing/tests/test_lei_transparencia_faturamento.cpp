// The approximate-tax text of the transparency law on items and invoices.
#include "TnValorIBPT.h"
#include "ZuliConjuntosFaturamento.h"
#include "faturamento_fixture.h"

using namespace platform;
using namespace ZuliGerarNotaFiscal;

namespace {

// Runs only the step that writes the tax texts, on an invoice built by hand, and reads back the
// text of each item and of the invoice.
class LeiTransparenciaFaturamento : public zuli::test::Faturamento {
 protected:
  void SetUp() override {
    Faturamento::SetUp();
    for (const auto& [c, d] : {std::pair{71, "LEI 12.741 IBPT"}, std::pair{72, "TABELA PROPRIA"}})
      FConexao->ExecuteDirect(
          "update or insert into LEITRANSPARENCIA (CODIGOLEITRANSP, DESCRLEITRANSP) values (?, ?)"
          " matching (CODIGOLEITRANSP)",
          {c, d});
    FConexao->ExecuteDirect(
        "update or insert into LEITRANSPSERVICO (CODIGOSERVICOIBPT, DESCRSERVICOIBPT,"
        " TIPOSERVICOIBPT) values (1701, 'CONTABILIDADE', 1) matching (CODIGOSERVICOIBPT)");
    // The IBPT mode must start without rates, because its test first expects the stop and only
    // then inserts them.
    FConexao->ExecuteDirect("delete from LEITRANSPSERVICOALIQUOTA");
    // All three services carry 13.45%. Service 92 points to law table 72 and the others to 71; 95
    // is a discount. None has an IBPT code of its own.
    for (int s : {91, 92, 95})
      FConexao->ExecuteDirect(
          "update or insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT,"
          " TIPOSERVICO, PIS, COFINS, CSLL, HONORARIOSALARIO, FORMAQTDADE, USALEITRANSPARENCIA, CODIGOLEITRANSP,"
          " ALIQUOTALEITRANSP, CODIGOSERVICOIBPT) values (?, ?, 100, ?, '0', '0', '0', '0', 1, '1', ?, 13.45, null)"
          " matching (CODIGOSERVICOESCRIT)",
          {s, QStringLiteral("SERVICO %1").arg(s), s == 95 ? -1 : 1, s == 92 ? 72 : 71});
    configurar("1", "0");
    fixo(901, 91, QDate(2024, 1, 1));
  }
  void TearDown() override {
    // The settings are in the office's row, so the law is switched off again after each test.
    configurar("0", "0");
    Faturamento::TearDown();
  }
  // Mode "1" uses the percentage of each service, "2" the IBPT rates, and "0" writes no text. With
  // liquido "1" discounts reduce the invoice's amount. Call it before gerar.
  void configurar(const char* modo, const char* liquido) {
    FConexao->ExecuteDirect(
        "update CFGESCRITORIO set USALEITRANSPARENCIA = ?, CODIGOLEITRANSP = 71,"
        " VALORLIQUIDOTRANSP = ?, LEITRANSPITEMNS = 0, CODIGOSERVICOIBPT = 1701"
        " where CODIGOESCRIT = 1",
        {modo, liquido});
  }

  // One invoice 100 of office 1 with items (service, total) and the step run on it.
  struct Saida {
    QStringList itens;
    QString nota;
    bool abortou = false;
    QStringList mensagens;
  };
  Saida gerar(const std::vector<std::pair<int, int>>& itens) {
    zuli::test::Execucao s;
    // EXPECT and not ASSERT, since a fatal assertion can only be used in a function that returns
    // void.
    EXPECT_TRUE(s.carregar());
    CriarDataSetsTemporarios(s.ctx());
    // Office 1, series A and number 100 are repeated in each item below, which ties the items to
    // this invoice.
    Dataset& nota = s.ds().servicoNota;
    nota.append();
    nota["CODIGOESCRIT"].setValue(1);
    nota["SERIENS"].setValue("A");
    nota["NUMERONS"].setValue(100);
    nota.post();
    Dataset& itensNota = s.ds().servicoNotaItem;
    int seq = 0;
    for (const auto& [servico, total] : itens) {
      zuli::faturamento::ItemNota item;
      item.codigoEscrit = 1;
      item.serie = "A";
      item.numero = 100;
      // Items are numbered from 1 in the order given, so r.itens[0] is the text of the first pair.
      item.seq = ++seq;
      item.servico = servico;
      item.total = Decimal(total);
      itensNota.Acrescentar(item);
    }
    // An index the step has to leave as it found it, checked after the run even when the step
    // aborts.
    itensNota.setIndexFieldNames("CODIGOCLIENTE");
    Saida r;
    try {
      GerarTextoLeiTransparencia(s.ctx());
    } catch (const EAbort&) {
      r.abortou = true;
    }
    EXPECT_EQ(itensNota.indexFieldNames(), "CODIGOCLIENTE");
    // Back to the order of the arguments before the texts are read.
    itensNota.setIndexFieldNames("SEQSERVNOTAITEM");
    for (itensNota.first(); !itensNota.eof(); itensNota.next()) r.itens << itensNota["OBSERVLEITRANSP"].asString();
    nota.first();
    r.nota = nota["OBSERVNOTA"].asString();
    for (const MessageNode* n : s.mensagens().nodes()) r.mensagens << n->text;
    return r;
  }
};

TEST_F(LeiTransparenciaFaturamento, UsersTablesGiveTheItemAndInvoiceTexts) {
  const QString texto = "Val Aprox. Tributos R$ 13,45 (13,45%). Fonte: LEI 12.741 IBPT. ";
  // 13.45% of 100 is 13,45. With a single item the invoice repeats the item's text.
  Saida r = gerar({{91, 100}});
  EXPECT_EQ(r.itens, QStringList{texto});
  EXPECT_EQ(r.nota, texto);

  // Two law tables: the invoice names none.
  r = gerar({{91, 100}, {92, 100}});
  EXPECT_EQ(r.itens[1], "Val Aprox. Tributos R$ 13,45 (13,45%). Fonte: TABELA PROPRIA. ");
  // 13,45 twice is 26,90. The ending with the source is gone as well, so this text has no final
  // point or space.
  EXPECT_EQ(r.nota, "Val Aprox. Tributos R$ 26,90 (13,45%)");

  // A discount lowers the invoice's amount when the office shows the net value.
  configurar("1", "1");
  // 1000 gives 134,50 and the discount of 200 takes off 26,90, leaving 107,60. The discount item
  // itself gets no text.
  r = gerar({{91, 1000}, {95, 200}});
  EXPECT_EQ(r.itens, (QStringList{"Val Aprox. Tributos R$ 134,50 (13,45%). Fonte: LEI 12.741 IBPT. ", ""}));
  EXPECT_EQ(r.nota, "Val Aprox. Tributos R$ 107,60 (13,45%). Fonte: LEI 12.741 IBPT. ");

  // Mode 0 changes nothing.
  configurar("0", "0");
  r = gerar({{91, 100}});
  EXPECT_EQ(r.itens, QStringList{""});
  EXPECT_EQ(r.nota, "");
}

TEST_F(LeiTransparenciaFaturamento, IbptRatesOrAStopWhenTheyAreMissing) {
  configurar("2", "0");
  Saida r = gerar({{91, 100}});
  EXPECT_TRUE(r.abortou);
  // Service 91 has no IBPT code, so the message names 1701, the code set on the office.
  EXPECT_EQ(r.mensagens,
            QStringList{"Não foi encontrado registro de alíquotas para o serviço IBPT: 1701 - "
                        "CONTABILIDADE. Acesse: Cadastros \\ Serviços / Índices (%) IBPT-Lei Transparência"});

  // The state is read from the establishment of office 1, so the rate matches whatever state the
  // test database uses.
  FConexao->ExecuteDirect(
      "insert into LEITRANSPSERVICOALIQUOTA (CODIGOSERVICOIBPT, SIGLAESTADO, SEQALIQUOTA, DATAINICIALALIQUOTA,"
      " DATAFINALALIQUOTA, PERCENTFEDERALALIQUOTA, PERCENTEXPORTIMPORTALIQUOTA, PERCENTESTADUALALIQUOTA,"
      " PERCENTMUNICIPALALIQUOTA, CHAVEALIQUOTA, FONTEALIQUOTA)"
      " select 1701, es.SIGLAESTADO, 1, '2024-01-01', '2024-12-31', 13.45, 0, 0, 2, 'A1B2', 'IBPT'"
      " from ESCRITORIO e join ESTAB es on es.CODIGOEMPRESA = e.CODIGOEMPRESA and es.CODIGOESTAB = e.CODIGOESTAB"
      " where e.CODIGOESCRIT = 1");
  r = gerar({{91, 100}, {92, 200}});
  EXPECT_FALSE(r.abortou);
  const QString doItem = "Trib. aprox. R$ 13,45 Federal, R$ 0,00 Estadual e R$ 2,00 Municipal. Fonte: IBPT A1B2. ";
  EXPECT_EQ(r.itens[0], doItem);
  // The items give 13,45 + 26,90 = 40,35 federal and 2,00 + 4,00 = 6,00 municipal. Service 92 has
  // another law table, but in this mode the source is the rate's, so the invoice can still name
  // it.
  EXPECT_EQ(r.nota, "Trib. aprox. R$ 40,35 Federal, R$ 0,00 Estadual e R$ 6,00 Municipal. Fonte: IBPT A1B2. ");
}

TEST(ValorIBPT, ValuePerSphereRoundedToCents) {
  TnValorIBPT c("SP", "LEI");
  // The amount and the percentages have to be set before CalcularImpostos, which works out the
  // values read below.
  c.SetValor(Decimal::fromString("333.33"));
  c.SetPercentual(TnValorIBPT::Federal, Decimal::fromString("13.45"));
  c.SetPercentual(TnValorIBPT::Municipal, Decimal::fromString("2.005"));
  c.CalcularImpostos();
  EXPECT_EQ(c.ValorImposto(TnValorIBPT::Federal), Decimal::fromString("44.83"));   // 44.832885
  EXPECT_EQ(c.ValorImposto(TnValorIBPT::Municipal), Decimal::fromString("6.68"));  // 6.6832665
  // A sphere that was given no percentage comes out as zero.
  EXPECT_EQ(c.ValorImposto(TnValorIBPT::Estadual), Decimal());
}

}  // namespace

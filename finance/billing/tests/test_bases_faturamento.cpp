// Invoices and tax bases: cutting, signed values, refusals and their texts.
#include "ZuliConjuntosFaturamento.h"
#include "faturamento_fixture.h"

#include <platform/messages.h>

using namespace platform;
using namespace ZuliGerarNotaFiscal;

namespace {

// Puts invoice items straight into the run's temporary item set, lets CalcularBasesImpostos cut
// them into invoices and compares the invoices, items and messages as flat strings. SetUp writes
// the services, rates and contracts, and cortar makes one complete run over the items it is given.
// Changes to clients, contracts or the establishment must be in the database before cortar is
// called, because it loads the sources at its start. The last test leaves cortar aside and tries
// the next-row rule on a small data set of its own.
class BasesFaturamento : public zuli::test::Faturamento {
 protected:
  void SetUp() override {
    Faturamento::SetUp();
    // The second number is the service type, which carries the sign: 91 and 92 add to an invoice,
    // while 95 with -1 counts as a bonus and is taken off.
    for (const auto& [codigo, tipo] : {std::pair{91, 1}, std::pair{92, 1}, std::pair{95, -1}})
      FConexao->ExecuteDirect(
          "update or insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT,"
          " TIPOSERVICO, IRRF, PIS, COFINS, CSLL, ISS, INSS, HONORARIOSALARIO, FORMAQTDADE, CODIGOSERVICOESCRITAGRUP,"
          " USALEITRANSPARENCIA) values (?, ?, 100, ?, '1', '0', '0', '0', '1', '0', '0', 1, null, '0')"
          " matching (CODIGOSERVICOESCRIT)",
          {codigo, QStringLiteral("SERVICO %1").arg(codigo), tipo});
    FConexao->ExecuteDirect("update CFGESCRITORIO set ALIQIRRF = 1.5, ALIQISS = 5 where CODIGOESCRIT = 1");
    // Client 904 gets no contract, and the refusal test relies on that.
    for (int c : {901, 902, 903}) contrato(c);
    FConexao->ExecuteDirect("update SERVICOCONTRATO set IRRF = '1' where CODIGOCLIENTE in (901, 903)");
    fixo(901, 91, QDate(2024, 1, 1));
  }

  // The total is given as text and is positive for a bonus service too; the sign comes from the
  // service type. Being text, it becomes a Decimal without passing through a binary fraction.
  struct Item {
    int cliente, servico;
    const char* total;
    const char* municipal = "";
    const char* obs = "";
  };
  struct Saida {
    QStringList notas;  // "número/cliente/bruto/serviço/bonif/irrf/iss/issretido/obs"
    QStringList itens;  // "número.seq/cliente/serviço"
    QStringList mensagens;
  };
  // Each call makes a fresh run, so one test can cut the same items under several systems and the
  // numbers start at 100 every time. The order matters: sources loaded, temporary sets created,
  // items appended, and only then the bases calculated.
  Saida cortar(const std::vector<Item>& itens, int sistema = 0, const char* observacao = "") {
    zuli::test::Execucao s({{"pObservacao", observacao}});
    EXPECT_TRUE(s.carregar());
    // Set after the load and before the calculation, so that the system under test is the one in
    // force when the invoices are cut.
    s->sistemaNFSe = sistema;
    CriarDataSetsTemporarios(s.ctx());
    for (const Item& i : itens) {
      zuli::faturamento::ItemNota item;
      item.codigoEscrit = 1;
      item.serie = "A";
      item.cliente = i.cliente;
      item.nomeCliente = QString("CLIENTE %1").arg(i.cliente);
      item.servico = i.servico;
      item.total = item.unitario = Decimal::fromString(i.total);
      item.fixoVariavel = "F";
      item.sitAntecipacao = 0;
      item.codigoMunicipal = QString(i.municipal);
      item.observacao = QString(i.obs);
      s.ds().servicoNotaItem.Acrescentar(item);
    }
    CalcularBasesImpostos(s.ctx());
    Saida r;
    Dataset& n = s.ds().servicoNota;
    // Sorting by number makes the expected lists independent of the order in which the rows were
    // written.
    n.setIndexFieldNames("NUMERONS");
    const auto num = [](const Field& f) { return FormatarDecimal(f.asDecimal(), "0.00"); };
    for (n.first(); !n.eof(); n.next())
      r.notas << QString("%1/%2/%3/%4/%5/%6/%7/%8/%9")
                     .arg(n["NUMERONS"].asInteger())
                     .arg(n["CODIGOCLIENTE"].asInteger())
                     .arg(num(n["VALORBRUTO"]), num(n["VALORSERVICO"]), num(n["VALORBONIF"]), num(n["BASEIRRF"]),
                          num(n["BASEISS"]), num(n["BASEISSRETIDO"]), n["OBSERVNOTA"].asString());
    Dataset& i = s.ds().servicoNotaItem;
    i.setIndexFieldNames("NUMERONS;SEQSERVNOTAITEM");
    for (i.first(); !i.eof(); i.next())
      r.itens << QString("%1.%2/%3/%4")
                     .arg(i["NUMERONS"].asInteger())
                     .arg(i["SEQSERVNOTAITEM"].asInteger())
                     .arg(i["CODIGOCLIENTE"].asInteger())
                     .arg(i["CODIGOSERVICOESCRIT"].asInteger());
    for (const MessageNode* m : s.mensagens().nodes()) r.mensagens << m->text;
    return r;
  }
};

TEST_F(BasesFaturamento, SignedValuesAndTheBasesTheirRulesAllow) {
  // Client 901 has 300 of service less 100 of bonus, so gross and bases are 200 while the service
  // and bonus columns keep 300 and 100. Client 902 has 50 throughout except for its IRRF base of
  // 0.
  const Saida r = cortar({{901, 91, "300"}, {901, 95, "100"}, {902, 91, "50"}});
  // 902's contract does not withhold IRRF.
  EXPECT_EQ(r.notas, (QStringList{"100/901/200,00/300,00/100,00/200,00/200,00/0,00/",
                                  "101/902/50,00/50,00/0,00/0,00/50,00/0,00/"}));
  EXPECT_EQ(r.itens, (QStringList{"100.1/901/91", "100.2/901/95", "101.1/902/91"}));
}

TEST_F(BasesFaturamento, RefusedClientsAreReportedAndKeepNoNumber) {
  // The bonus of 300 is more than the 200 of service for 901, and 904 has no contract. Both drop
  // out, so 902 gets the first number, 100, although it comes last.
  const Saida r = cortar({{901, 91, "200"}, {901, 95, "300"}, {904, 91, "10"}, {902, 91, "1200"}});
  EXPECT_EQ(r.notas, QStringList{"100/902/1200,00/1200,00/0,00/0,00/1200,00/0,00/"});
  EXPECT_EQ(r.itens, QStringList{"100.1/902/91"});
  EXPECT_TRUE(
      r.mensagens.contains("Clientes não inseridos (Bonificação maior que Valor do Serviço):  Cliente: 0901 - "
                           "Valor Bonificação: 300,00 - Valor Serviço: 200,00"))
      << r.mensagens.join('\n').toStdString();
  EXPECT_TRUE(r.mensagens.contains("Clientes não inseridos (Falta configurar o Contrato do Cliente):  904"));
}

TEST_F(BasesFaturamento, MunicipalCodesCutInvoicesWhereTheSystemAsks) {
  // Client 901 has two municipal codes. System 7 ignores the difference and gives one invoice per
  // client, two in all; system 3 cuts 901 in two, which makes three.
  const std::vector<Item> itens{{901, 91, "100", "0101"}, {901, 92, "100", "0202"}, {902, 91, "10", "0101"}};
  EXPECT_EQ(cortar(itens, 7).notas.size(), 2);
  const Saida tres = cortar(itens, 3);
  EXPECT_EQ(tres.notas.size(), 3);
  // The item sequence starts again at 1 in each invoice, so the second item of 901 is 101.1 and
  // not 100.2.
  EXPECT_EQ(tres.itens, (QStringList{"100.1/901/91", "101.1/901/92", "102.1/902/91"}));

  // A refused second invoice takes the client's first one with it; its numbers are not skipped.
  const Saida recusa = cortar({{901, 91, "100", "0101"}, {901, 92, "100", ""}, {902, 91, "10", "0101"}}, 3);
  // With both codes filled in, 902 held number 102 above; now that 901 has lost both its invoices,
  // 902 moves up to 100.
  EXPECT_EQ(recusa.itens, QStringList{"100.1/902/91"});
  EXPECT_TRUE(
      recusa.mensagens.contains("Clientes com serviço sem código municipal:  Cliente: 0901 - Código Serviço: 0092"));
}

TEST_F(BasesFaturamento, ItemObservationLeadsTheInvoiceObservation) {
  // The leading "stt" of the item's text does not reach the invoice: "sttabc" and the run's "Obs"
  // give "abc Obs".
  const Saida r = cortar({{901, 91, "100", "", "sttabc"}}, 0, "Obs");
  ASSERT_EQ(r.notas.size(), 1);
  EXPECT_TRUE(r.notas[0].endsWith("/abc Obs")) << r.notas[0].toStdString();
  // Without an item text the run's observation stands alone, with no space in front.
  EXPECT_TRUE(cortar({{901, 91, "100"}}, 0, "Obs").notas[0].endsWith("/Obs"));
}

TEST_F(BasesFaturamento, ClientAndOfficeInSC137WithholdTheIss) {
  FConexao->ExecuteDirect("update CLIENTE set SIGLAESTADO = 'SC', CODIGOMUNIC = 137 where CODIGOCLIENTE = 901");
  const QVariant estab =
      nDMSQLDataSet().PegarValorCampo("ESCRITORIO", "CODIGOEMPRESA, CODIGOESTAB", "CODIGOESCRIT = 1");
  const QVariantList chave = estab.toList();
  // The establishment's place is kept because other tests use the same row; it is put back after
  // the run.
  const QVariant antes = nDMSQLDataSet().PegarValorCampo("ESTAB", "SIGLAESTADO, CODIGOMUNIC",
                                                         "CODIGOEMPRESA = ? and CODIGOESTAB = ?", chave);
  // The municipality row is written before the establishment is pointed at it, and the statement
  // works whether or not the row exists already.
  FConexao->ExecuteDirect(
      "update or insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, CODIGOMUNICIPIO, NOMEMUNIC)"
      " values ('SC', 137, 4299137, 'MUNICIPIO 137') matching (SIGLAESTADO, CODIGOMUNIC)");
  FConexao->ExecuteDirect(
      "update ESTAB set SIGLAESTADO = 'SC', CODIGOMUNIC = 137 where CODIGOEMPRESA = ? and CODIGOESTAB = ?", chave);
  const Saida r = cortar({{901, 91, "100"}});
  // Put back before the result is checked, so a failed expectation cannot leave the establishment
  // in the other municipality.
  FConexao->ExecuteDirect(
      "update ESTAB set SIGLAESTADO = ?, CODIGOMUNIC = ? where CODIGOEMPRESA = ? and CODIGOESTAB = ?",
      antes.toList() + chave);
  FConexao->ExecuteDirect("update CLIENTE set SIGLAESTADO = null, CODIGOMUNIC = null where CODIGOCLIENTE = 901");
  // The 100 moves from the ISS base to the withheld ISS base; gross and IRRF base stay as they
  // were.
  EXPECT_EQ(r.notas, QStringList{"100/901/100,00/100,00/0,00/100,00/0,00/100,00/"});
}

TEST_F(BasesFaturamento, NextRowRuleLooksOnlyAtTheNextRow) {
  zuli::test::Execucao s;
  Dataset d;
  d.setFieldDefs({{.name = "CODIGOCLIENTE", .type = FieldType::Integer},
                  {.name = "CODIGOSERVICOESCRIT", .type = FieldType::Integer},
                  {.name = "CODIGOEXCECAOISS", .type = FieldType::Integer}});
  d.createDataSet();
  for (const auto& [c, sv, x] :
       std::initializer_list<std::tuple<int, int, int>>{{1, 5, 10}, {1, 5, 11}, {1, 5, 12}, {2, 5, 13}}) {
    d.append();
    d.field(0).setValue(c);
    d.field(1).setValue(sv);
    d.field(2).setValue(x);
    d.post();
  }
  // From the first row the next one has the same client and service, so the answer is true and the
  // list takes 10 and 11. The third row matches as well, but its 12 stays out.
  d.first();
  EXPECT_TRUE(ProximaLinhaMesmoClienteServico(s.ctx(), d, "CODIGOEXCECAOISS"));
  EXPECT_EQ(s->listaProximaLinha, (QStringList{"10", "11"}));
  // The look ahead must leave the cursor where it was, since a caller walking the set would
  // otherwise skip a row.
  EXPECT_EQ(d.field(2).asInteger(), 10);
  d.last();
  // The last row has no next one: the answer is false, the list from the earlier call is emptied
  // and the cursor stays on 13.
  EXPECT_FALSE(ProximaLinhaMesmoClienteServico(s.ctx(), d, "CODIGOEXCECAOISS"));
  EXPECT_TRUE(s->listaProximaLinha.isEmpty());
  EXPECT_EQ(d.field(2).asInteger(), 13);
}

}  // namespace

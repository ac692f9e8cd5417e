// The billing run's writing: the rows it stores from its in-memory invoices,
// the receipts hand-over, and the all-or-nothing transaction.
#include "ZuliConjuntosFaturamento.h"
#include "faturamento_fixture.h"

#include <platform/messages.h>
#include <platform/registry.h>
#include <platform/dialogs.h>
#include <platform/modules.h>
#include <platform/reports.h>
#include <platform/session.h>

#include <QDateTime>
#include <QScopeGuard>
#include <QSqlRecord>

using namespace platform;
using namespace ZuliGerarNotaFiscal;

namespace {

// The receipts integration as the run reaches it: by name and invoked methods.
class RecebimentoEspia : public DataModule {
  Q_OBJECT
 public:
  // Static, because the run creates the object itself from the registered class and the test never
  // holds the instance. The values therefore outlive each run, and a test that reads them has to
  // clear them first.
  static inline QStringList entregues;
  static inline int importados = 0;
  // Set to true, it makes Importar raise. It stays set across instances, so whoever turns it on
  // must turn it off again before another run uses the integration.
  static inline bool falhar = false;
  // Stores each call as one text line, office|series|number|plan|note. The office is not an
  // argument: it is read from the CodigoEscrit property, so a run that forgot to set that property
  // would show up as a leading 0 instead of 1.
  Q_INVOKABLE void AddNF(const QString& serie, int numero, int plano, const QString& observacao) {
    entregues << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(property("CodigoEscrit").toInt())
                     .arg(serie)
                     .arg(numero)
                     .arg(plano)
                     .arg(observacao);
  }
  // Counts before it can raise, so importados includes a failed call. The error text carries a CR
  // LF in the middle on purpose: the cash test checks that the run reports it as a single line.
  Q_INVOKABLE void Importar() {
    ++importados;
    if (falhar) throw Error("recebimento\r\nrecusado");
  }
};

// The writing step over a context loaded for office 1 in series T, with the
// in-memory rows each test puts there.
class Gravador {
 public:
  // The body runs before FExecucao is released, so the context is still there to be asked for its
  // dmContabil. Both checks matter: preparar may never have been called, and a run may finish
  // without having an accounting module in its context.
  ~Gravador() {
    if (FExecucao && FExecucao->ctx().dmContabil) DestruirDMDefinitivo(FExecucao->ctx().dmContabil);
  }
  // Must come first on every Gravador: ctx(), ds() and mensagens() all dereference FExecucao,
  // which is null until here. The filters, clients and configuration are loaded and the temporary
  // datasets created before the parameters are overwritten, so the values set below are the ones
  // the writing step sees. formaPgto is 1 for the cash test and 2 for the credit one.
  void preparar(int formaPgto, int sistema) {
    FExecucao = zuli::test::Execucao::Com({{"pSerie", "T"}});
    ContextoFaturamento& c = ctx();
    MontarFiltros(c);
    CarregarClientes(c);
    CarregarConfiguracao(c);
    CriarDataSetsTemporarios(c);
    c.p.formaPgto = formaPgto;
    c.p.codigoCaixaConta = 7;
    c.sistemaNFSe = sistema;
    c.p.observacao = "obs da nota";
    // The tokens are column names of the invoice row in deliberately mixed case. For invoice 100
    // of client 901 the text has to come out as "NF T-100 cli 901 CLIENTE 901", so a replacement
    // that minds upper and lower case would fail the cash test.
    c.p.observacaoCaixa = "NF [seriens]-[NUMERONS] cli [CodigoCliente] [RAZAOSOCIALCLIENTE]";
  }
  ContextoFaturamento& ctx() { return FExecucao->ctx(); }
  Conjuntos& ds() { return FExecucao->ds(); }
  MessageTree& mensagens() { return FExecucao->mensagens(); }
  // The namespace has to be spelled out: inside this method the bare name finds the member itself,
  // not the free function that does the writing.
  void GravarNotasFiscais() { ZuliGerarNotaFiscal::GravarNotasFiscais(ctx()); }
  int QuantidadeNotasGravadas() { return ctx().notasGravadas; }
  // Adds one invoice row as if the calculation had already run. The net and the advance come as
  // text so that they become exact decimals, without passing through a double. The receivable
  // depends on their difference, which is why only these two vary between invoices besides number
  // and client.
  void nota(int numero, int cliente, const char* liquido, const char* antecipado) {
    Dataset& n = ds().servicoNota;
    n.append();
    const std::pair<const char*, QVariant> v[] = {{"CODIGOESCRIT", 1},
                                                  {"SERIENS", "T"},
                                                  {"NUMERONS", numero},
                                                  {"CODIGOCLIENTE", cliente},
                                                  {"RAZAOSOCIALCLIENTE", QString("CLIENTE %1").arg(cliente)},
                                                  {"DATAEMISSAONS", QDate(2024, 3, 15)},
                                                  {"DATABASENS", QDate(2024, 3, 15)},
                                                  {"VISTAPRAZO", ctx().p.formaPgto},
                                                  {"CODIGOCAIXACONTA", 7},
                                                  {"CANCELADANS", "0"},
                                                  {"IMPRESSANS", "0"},
                                                  {"OBSERVNOTA", "obs"},
                                                  {"PERIODONOTA", "03/2024"},
                                                  {"CODIGOUSUARIO", 1},
                                                  {"DATAHORALCTO", QDateTime(QDate(2024, 3, 15), QTime(10, 0))},
                                                  {"ORIGEMDADO", 1},
                                                  {"DATAVCTO", QDate(2024, 4, 10)}};
    for (const auto& [c, x] : v) n[c].setValue(x);
    // Exact in memory, rounded where the row is written.
    for (const char* c : {"VALORBRUTO", "VALORSERVICO"}) n[c].setValue(Decimal::fromString("1000.004").toVariant());
    // Zero base and zero value for IRRF, INSS and withheld ISS mean that no tax row is expected
    // for them, which leaves only normal ISS, PIS, COFINS and CSLL to be written.
    for (const char* c : {"VALORBONIF", "BASEIRRF", "BASEINSS", "BASEISSRETIDO", "VALORIRRF", "VALORINSS",
                          "VALORISSRETIDO", "ALIQISSRETIDO", "ALIQIRRF", "ALIQINSS"})
      n[c].setValue(Decimal().toVariant());
    // The three contribution bases differ on purpose. When they are merged into one row the base
    // must be the largest of 900, 1000 and 950, so 1000, while the values add up to 6.5 + 30 + 10
    // = 46.50 and the rates to 0.65 + 3 + 1 = 4.65.
    const std::pair<const char*, const char*> d[] = {{"VALORLIQUIDO", liquido}, {"VALORANTECIPADO", antecipado},
                                                     {"BASEPIS", "900"},        {"BASECOFINS", "1000"},
                                                     {"BASECSLL", "950"},       {"VALORPIS", "6.5"},
                                                     {"VALORCOFINS", "30"},     {"VALORCSLL", "10"},
                                                     {"BASEISS", "1000"},       {"VALORISS", "25"},
                                                     {"ALIQISS", "2.5"},        {"ALIQPIS", "0.65"},
                                                     {"ALIQCOFINS", "3"},       {"ALIQCSLL", "1"}};
    for (const auto& [c, x] : d) n[c].setValue(Decimal::fromString(x).toVariant());
    n.post();
  }
  // Adds an item line to the in-memory list. The total is fixed at 500 whatever the quantity, so
  // the stored total shows that it is taken as given: quantity 2 still yields 500.00, not 1000.00.
  // A centralizado of 1 marks a line grouped into another one.
  void item(int numero, int seq, int servico, const char* qtdade, int centralizado) {
    zuli::faturamento::ItemNota i;
    i.codigoEscrit = 1;
    i.serie = "T";
    i.numero = numero;
    i.seq = seq;
    i.cliente = 901;
    i.servico = i.servicoOriginal = servico;
    i.sitAntecipacao = 1;
    i.centralizado = centralizado;
    i.codigoMunicipal = "0107";
    i.observacao = "item";
    i.observacaoLeiTransp = "tributos";
    i.qtdade = Decimal::fromString(qtdade);
    i.unitario = i.total = Decimal::fromString("500");
    ds().servicoNotaItem.Acrescentar(i);
  }

 private:
  std::unique_ptr<zuli::test::Execucao> FExecucao;
};

// Base for all the tests here: it leaves series T of office 1 empty and gives the office a known
// tax setup, so that each expected row can be written out literally.
class GravarFaturamento : public zuli::test::Faturamento {
 protected:
  // The base fixture is set up first, as the statements below run on its connection. The detail
  // tables are emptied whole and before the invoices they belong to; SERVICONOTA and CONTARECEBER
  // lose only the rows of this series, so a test that adds rows in another series has to remove
  // them itself.
  void SetUp() override {
    Faturamento::SetUp();
    for (const char* t : {"SERVICONOTAIMPOSTO", "SERVICONOTAITEM", "SERVICONOTACOMPLEM", "SNBASEIMPDET"})
      FConexao->ExecuteDirect(QStringLiteral("delete from %1").arg(t));
    // A receivable is recognised by its document number, which is the series followed by the
    // invoice number, such as T100. That is why a LIKE on the series letter finds those of the
    // run.
    FConexao->ExecuteDirect("delete from CONTARECEBER where CODIGOESCRIT = 1 and NUMERODCTOCR like 'T%'");
    FConexao->ExecuteDirect("delete from SERVICONOTA where CODIGOESCRIT = 1 and SERIENS = 'T'");
    // Inserted only when missing, so repeated set-ups do not collide on the code. Its plan, 55, is
    // the one the cash test expects to see handed to the receipts integration.
    if (!nDMSQLDataSet().PegarTemRegistro("CAIXACONTA", "CODIGOCAIXACONTA", "CODIGOCAIXACONTA = 7"))
      FConexao->ExecuteDirect(
          "insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOCAIXAPLANO)"
          " values (7, 'CAIXA 7', 55)");
    // IRRF and INSS without a code; ISS, and PIS/COFINS/CSLL one by one.
    FConexao->ExecuteDirect(
        "update CFGESCRITORIO set CODIGOIMPOSTOIRRF = null, CODIGOIMPOSTOINSS = null, CODIGOIMPOSTOISS = 1001,"
        " VARIACAOIMPOSTOISS = 1, ALIQISS = 2.5, CODIGOIMPOSTOPIS = 4001, VARIACAOIMPOSTOPIS = 1, ALIQPIS = 0.65,"
        " CODIGOIMPOSTOCOFINS = 5001, VARIACAOIMPOSTOCOFINS = 1, ALIQCOFINS = 3, CODIGOIMPOSTOCSLL = 6001,"
        " VARIACAOIMPOSTOCSLL = 1, ALIQCSLL = 1, CODIGOIMPOSTOPISCOFINSCSLL = null, CONTABILIZA = '0'"
        " where CODIGOESCRIT = 1");
  }
  // Turns a query into one string per row, columns joined by a bar. A null is written as the word
  // null, which keeps it apart from an empty string, and values are trimmed so that padded
  // character columns compare equal. The order of rows is the query's, so a query that can return
  // several rows needs an ORDER BY.
  QStringList linhas(const char* sql) {
    QStringList out;
    QSqlQuery q = FConexao->ExecuteQuery(sql);
    while (q.next()) {
      QStringList l;
      for (int i = 0; i < q.record().count(); ++i) l << (q.isNull(i) ? "null" : q.value(i).toString().trimmed());
      out << l.join('|');
    }
    return out;
  }
};

TEST_F(GravarFaturamento, CreditSaleWritesInvoicesTaxRowsReceivablesAndTheRest) {
  // The receivable's revenue plan is its billed service's: 91 names none, the
  // grouped 93 is no billed row.
  FConexao->ExecuteDirect(
      "update SERVICOESCRIT set CODIGOCAIXAPLANO = iif(CODIGOSERVICOESCRIT = 91, null,"
      " CODIGOSERVICOESCRIT + 100) where CODIGOSERVICOESCRIT between 91 and 93");
  // A scope guard, so the plans go back to null on whichever path the test is left, including an
  // exception out of the writing step.
  const auto semPlanos = qScopeGuard([this] {
    FConexao->ExecuteDirect(
        "update SERVICOESCRIT set CODIGOCAIXAPLANO = null where CODIGOSERVICOESCRIT between 91 and 93");
  });
  // Two pending variable services of the same client and service, on different days. The day is
  // what tells them apart later, both when their sequence is looked up and when the stored rows
  // are compared.
  variavel(901, 92, QDate(2024, 3, 10));
  variavel(901, 92, QDate(2024, 3, 11));
  // The second variable service was billed meanwhile by another run, on its own connection.
  nSQLConnectionNew(FConexao->settings())
      ->ExecuteDirect(
          "update SERVICOVARIAVEL set SERIENS = 'Z', NUMERONS = 7, SEQSERVNOTAITEM = 1"
          " where DATASERVVAR = '2024-03-11'");
  Gravador g;
  g.preparar(2, 3);
  // Plain case: 928.50 less an advance of 0 gives an open receivable of 928.50. The two below move
  // the advance to and past the net; for 102 the difference is 928.50 - 1000 = -71.50, which must
  // not become a receivable.
  g.nota(100, 901, "928.50", "0");
  g.nota(101, 902, "928.50", "928.50");  // advance equals net: receivable of 0.00, settled
  g.nota(102, 903, "928.50", "1000");    // advance above net: no receivable
  // Combined ISS exception: both kinds with the same values.
  Dataset& iss = g.ds().excecaoIss;
  // One exception row that has to produce two tax rows, types 1 and 2, because NORMALRETIDO lists
  // both. Its figures replace those of invoice 101: base 400 at 5 % gives 20.00, where the invoice
  // itself says 1000 at 2.5 % and 25.00.
  iss.append();
  for (const auto& [c, x] : std::initializer_list<std::pair<const char*, QVariant>>{{"CODIGOESCRIT", 1},
                                                                                    {"SERIENS", "T"},
                                                                                    {"NUMERONS", 101},
                                                                                    {"CODIGOEXCECAO", 3},
                                                                                    {"NORMALRETIDO", "1;2"},
                                                                                    {"CODIGOIMPOSTO", 1300},
                                                                                    {"VARIACAOIMPOSTO", 2}})
    iss[c].setValue(x);
  for (const char* c : {"VALORSERVICO", "BASEIMPOSTO"}) iss[c].setValue(Decimal(400).toVariant());
  iss["VALORBONIF"].setValue(Decimal().toVariant());
  iss["VALORIMPOSTO"].setValue(Decimal(20).toVariant());
  iss["ALIQIMPOSTO"].setValue(Decimal(5).toVariant());
  iss.post();
  g.item(100, 1, 91, "0", 0);  // quantity 0 is stored as 1
  g.item(100, 2, 92, "2", 0);
  g.item(100, 3, 93, "1", 1);  // grouped into another: not stored
  Dataset& c = g.ds().servicoNotaComplem;
  // Only the key and two fields are filled. The stored row is nevertheless expected to be
  // complete: 1, 0, 1 and 0 in the four tax-regime columns, the invoice's own date as the service
  // date, and a municipality of 0 turned into null.
  c.append();
  c["CODIGOESCRIT"].setValue(1);
  c["SERIENS"].setValue("T");
  c["NUMERONS"].setValue(100);
  c["CODIGOMUNICLOCALTRIB"].setValue(0);
  c["TIPOINSCRINTERMEDIARIO"].setValue("2");
  c.post();
  Dataset& v = g.ds().servicoVariavel;
  // In memory both services claim item 2 of invoice 100, although the one of the 11th is already
  // taken in the database. The writing step must go by the database and leave that row with Z, 7
  // and 1.
  for (int dia : {10, 11}) {
    v.append();
    for (const auto& [campo, x] :
         std::initializer_list<std::pair<const char*, QVariant>>{{"CODIGOESCRIT", 1},
                                                                 {"CODIGOCLIENTE", 901},
                                                                 {"CODIGOSERVICOESCRIT", 92},
                                                                 {"CODIGOSERVICOORIGINAL", 92},
                                                                 {"DATASERVVAR", QDate(2024, 3, dia)},
                                                                 {"SERIENS", "T"},
                                                                 {"NUMERONS", 100},
                                                                 {"SEQSERVNOTAITEM", 2}})
      v[campo].setValue(x);
    // The sequence is read back from the database because the test did not choose it. The date
    // alone is enough for the lookup, as the two rows fall on different days.
    v["SEQSERVVAR"].setValue(
        nDMSQLDataSet().PegarValorCampo("SERVICOVARIAVEL", "SEQSERVVAR", "DATASERVVAR = ?", {QDate(2024, 3, dia)}));
    v.post();
  }
  // Links invoice 100 to a detail invoice 99 that is not among the invoices of this run, so the
  // link has to be stored from the in-memory row alone.
  g.ds().basePccInf.append();
  for (const auto& [campo, x] : std::initializer_list<std::pair<const char*, QVariant>>{{"id", 1},
                                                                                        {"CodigoEscrit", 1},
                                                                                        {"SerieNS", "T"},
                                                                                        {"NumeroNS", 100},
                                                                                        {"SerieNSDet", "T"},
                                                                                        {"NumeroNSDet", 99},
                                                                                        {"TipoImposto", 7}})
    g.ds().basePccInf[campo].setValue(x);
  g.ds().basePccInf.post();
  // Records that client 901 was billed for service 91 in March. The month is represented by its
  // first day.
  g.ds().servicoFixoFaturado.append();
  g.ds().servicoFixoFaturado["CodigoEscrit"].setValue(1);
  g.ds().servicoFixoFaturado["CodigoPessoaFin"].setValue(901);
  g.ds().servicoFixoFaturado["CodigoServicoEscrit"].setValue(91);
  g.ds().servicoFixoFaturado["Competencia"].setValue(QDate(2024, 3, 1));
  g.ds().servicoFixoFaturado.post();

  g.GravarNotasFiscais();
  // All three invoices count, including 102, which yields no receivable. The transaction must be
  // closed by the time the call returns.
  EXPECT_EQ(g.QuantidadeNotasGravadas(), 3);
  EXPECT_FALSE(FConexao->InTransaction());

  // Two conversions show here. The gross goes in as 1000.004 and is stored as 1000.00, and the
  // cash account 7 of the in-memory row is stored as null because this is a credit sale; the cash
  // test expects the 7 to stay.
  EXPECT_EQ(linhas("select NUMERONS, CODIGOCLIENTE, VISTAPRAZO, CODIGOCAIXACONTA, VALORBRUTO, VALORLIQUIDO, ALIQISS,"
                   " OBSERVNOTA from SERVICONOTA where SERIENS = 'T' order by NUMERONS"),
            (QStringList{"100|901|2|null|1000.00|928.50|2.5000|obs", "101|902|2|null|1000.00|928.50|2.5000|obs",
                         "102|903|2|null|1000.00|928.50|2.5000|obs"}));
  // SEQNOTAIMPOSTO counts the rows actually written, so it runs from 1 to 5 without a gap even
  // though type 3 is absent. The ISS exception leaves the contributions alone: they keep the
  // invoice's gross of 1000.00 and their own bases.
  EXPECT_EQ(linhas("select NUMERONS, SEQNOTAIMPOSTO, TIPOIMPOSTO, CODIGOIMPOSTO, VARIACAOIMPOSTO, VALORBRUTO,"
                   " BASEIMPOSTO, VALORIMPOSTO, ALIQIMPOSTO from SERVICONOTAIMPOSTO where NUMERONS = 101"
                   " order by SEQNOTAIMPOSTO"),
            (QStringList{"101|1|1|1300|2|400.00|400.00|20.00|5.00", "101|2|2|1300|2|400.00|400.00|20.00|5.00",
                         "101|3|4|4001|1|1000.00|900.00|6.50|0.65", "101|4|5|5001|1|1000.00|1000.00|30.00|3.00",
                         "101|5|6|6001|1|1000.00|950.00|10.00|1.00"}));
  // Invoice 100 without exceptions: ISS normal only (withheld has no base nor value).
  EXPECT_EQ(linhas("select TIPOIMPOSTO, BASEIMPOSTO, VALORIMPOSTO, ALIQIMPOSTO from SERVICONOTAIMPOSTO"
                   " where NUMERONS = 100 order by SEQNOTAIMPOSTO"),
            (QStringList{"1|1000.00|25.00|2.50", "4|900.00|6.50|0.65", "5|1000.00|30.00|3.00", "6|950.00|10.00|1.00"}));
  // The plan of T100 is 192, that is 92 + 100: item 91 has no plan and is passed over, and 93,
  // which would give 193, is not billed. T101 has no items at all, hence a null plan. T102 is
  // missing because its advance exceeds the net.
  const QStringList receber = linhas(
      "select NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS, DATAEMISSAOCR, DATAVCTOCR, VALORCR, STATUSCR, OBSERVCR,"
      " NOSSONUMERO, CODIGOCAIXAPLANO, CODIGOCAIXACONTA, CODIGOBARRA, ORIGEMDADO from CONTARECEBER"
      " where CODIGOESCRIT = 1 and NUMERODCTOCR like 'T%' order by NUMERODCTOCR");
  EXPECT_EQ(receber, (QStringList{"T100|901|T|100|2024-03-15|2024-04-10|928.50|1|obs da nota|0|192|null|null|1",
                                  "T101|902|T|101|2024-03-15|2024-04-10|0.00|3|obs da nota|0|null|null|null|1"}));
  EXPECT_EQ(linhas("select NUMERONS, NATUREZAOPERACAO, REGIMEESPECIALTRIBUTACAO, OPTANTESIMPLESNACIONAL,"
                   " INCENTIVADORCULTURAL, CODIGOMUNICLOCALTRIB, TIPOINSCRINTERMEDIARIO, DATAPRESTACAOSERVICO"
                   " from SERVICONOTACOMPLEM"),
            QStringList{"100|1|0|1|0|null|2|2024-03-15"});
  EXPECT_EQ(linhas("select SEQSERVNOTAITEM, CODIGOSERVICOESCRIT, QTDADESERVNOTAITEM, VALORTOTALSERVNOTAITEM,"
                   " CODIGOMUNICIPAL, OBSERVLEITRANSP from SERVICONOTAITEM order by SEQSERVNOTAITEM"),
            (QStringList{"1|91|1.00|500.00|0107|tributos", "2|92|2.00|500.00|0107|tributos"}));
  EXPECT_EQ(linhas("select DATASERVVAR, SERIENS, NUMERONS, SEQSERVNOTAITEM from SERVICOVARIAVEL order by DATASERVVAR"),
            (QStringList{"2024-03-10|T|100|2", "2024-03-11|Z|7|1"}));
  EXPECT_EQ(linhas("select ID, SERIENS, NUMERONS, SERIENSDET, NUMERONSDET, TIPOIMPOSTO from SNBASEIMPDET"),
            QStringList{"1|T|100|T|99|7"});
  // Once its rows are stored, the in-memory list must be empty; rows left behind would be there to
  // be written again.
  EXPECT_TRUE(g.ds().basePccInf.isEmpty());
  EXPECT_EQ(linhas("select CODIGOPESSOAFIN, CODIGOSERVICOESCRIT, COMPETENCIA from SERVICOFIXOFATURADO"),
            QStringList{"901|91|2024-03-01"});
}

TEST_F(GravarFaturamento, CashSaleGoesToTheReceiptsIntegrationWithItsTokensReplaced) {
  // Moves the three contributions from separate codes to one combined code, 7001, which is what
  // makes the run write a single row of type 7 in place of types 4, 5 and 6.
  FConexao->ExecuteDirect(
      "update CFGESCRITORIO set CODIGOIMPOSTOPIS = null, CODIGOIMPOSTOCOFINS = null,"
      " CODIGOIMPOSTOCSLL = null, CODIGOIMPOSTOPISCOFINSCSLL = 7001,"
      " VARIACAOIMPOSTOPISCOFINSCSLL = 3, CONTABILIZA = '1' where CODIGOESCRIT = 1");
  FConexao->ExecuteDirect("delete from KUXCFGFINANCEIRO where CODIGOESCRIT = 1");
  // Takes the Gravador by reference so that the caller can still read its count and messages after
  // the writing has raised. The second invoice, with a net of 0, must be stored like the first but
  // never reach the integration.
  const auto rodar = [](Gravador& g) {
    g.preparar(1, 0);
    g.nota(100, 901, "928.50", "0");
    g.nota(101, 902, "0", "0");  // nothing to receive: no hand-over, no receivable
    g.GravarNotasFiscais();
  };

  // Without the integration the run says what it would have handed over.
  {
    // No class is registered under the integration's name at this point. The run must still store
    // both invoices and give a warning with the document, the plan and the note already expanded,
    // enough to enter the receipt by hand.
    Gravador g;
    rodar(g);
    EXPECT_EQ(g.QuantidadeNotasGravadas(), 2);
    EXPECT_EQ(g.mensagens().toText().trimmed().split('\n'),
              (QStringList{"[Aviso] Recebimentos não integrados (TZuliIntegracaoKuxRecebNF não está disponível):",
                           "  [Aviso] NF T100 - Caixa Plano 55 - NF T-100 cli 901 CLIENTE 901"}));
  }
  // Each pass writes numbers 100 and 101 again, so the rows of the previous one have to go first.
  FConexao->ExecuteDirect("delete from SERVICONOTAIMPOSTO");
  FConexao->ExecuteDirect("delete from SERVICONOTA where CODIGOESCRIT = 1 and SERIENS = 'T'");

  // From here on the run finds the spy by this name. The statics are reset right after, so that
  // the counts below belong to the next pass alone.
  nRegisterClass({.name = "TZuliIntegracaoKuxRecebNF", .kind = "DM", .create = fabrica<RecebimentoEspia>});
  RecebimentoEspia::entregues.clear();
  RecebimentoEspia::importados = 0;
  {
    Gravador g;
    rodar(g);
    // One hand-over and one import: invoice 101 has nothing to receive. The leading 1 proves that
    // the office was set on the object before AddNF was called.
    EXPECT_EQ(RecebimentoEspia::entregues, QStringList{"1|T|100|55|NF T-100 cli 901 CLIENTE 901"});
    EXPECT_EQ(RecebimentoEspia::importados, 1);
  }
  EXPECT_EQ(linhas("select NUMERONS, CODIGOCAIXACONTA from SERVICONOTA where SERIENS = 'T' order by NUMERONS"),
            (QStringList{"100|7", "101|7"}));
  // One combined row: base the largest, values and rates summed.
  EXPECT_EQ(linhas("select TIPOIMPOSTO, CODIGOIMPOSTO, VARIACAOIMPOSTO, BASEIMPOSTO, VALORIMPOSTO, ALIQIMPOSTO"
                   " from SERVICONOTAIMPOSTO where NUMERONS = 100 and TIPOIMPOSTO > 2"),
            QStringList{"7|7001|3|1000.00|46.50|4.65"});
  // A cash sale leaves no receivable, whether or not it was handed to the integration.
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("CONTARECEBER", "*", "NUMERODCTOCR like 'T%'"), 0);

  // A failing integration undoes the run and raises, its message on one line.
  FConexao->ExecuteDirect("delete from SERVICONOTAIMPOSTO");
  FConexao->ExecuteDirect("delete from SERVICONOTA where CODIGOESCRIT = 1 and SERIENS = 'T'");
  // By the time Importar raises, the invoices of the run have been processed, which is what gives
  // the rollback something to undo.
  RecebimentoEspia::falhar = true;
  {
    Gravador g;
    // The error has to reach the caller and also be in the message tree, with its CR LF reduced to
    // one space. The count goes back to 0, so nobody can read the two undone invoices as written.
    EXPECT_THROW(rodar(g), Error);
    EXPECT_EQ(g.QuantidadeNotasGravadas(), 0);
    EXPECT_EQ(g.mensagens().toText().trimmed(), "[Erro] recebimento recusado");
  }
  // Both the flag and the registration are process-wide, so they are undone here. The checks above
  // are EXPECTs, which do not leave the function when they fail, so these lines are still reached.
  RecebimentoEspia::falhar = false;
  nUnRegisterClass("TZuliIntegracaoKuxRecebNF");
  EXPECT_FALSE(FConexao->InTransaction());
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("SERVICONOTA", "*", "SERIENS = 'T'"), 0);
}

// The whole run through Executar, as the menu starts it.
class GravarFaturamentoRun : public GravarFaturamento {
 protected:
  static DMPtr<TZuliDPGerarNotaFiscal> processo() { return processoAPrazo("T"); }
  // Gives the first clients, from 901 on, a fixed service 91 valid since January and a contract;
  // clientes(3) covers 901 to 903. The period update has no WHERE and touches only what exists at
  // that moment, so a fixed service added afterwards must be given its period separately.
  void clientes(int quantos) {
    for (int c = 901; c < 901 + quantos; ++c) {
      fixo(c, 91, QDate(2024, 1, 1));
      contrato(c);
    }
    FConexao->ExecuteDirect("update SERVICOFIXO set PERIODOSERVICOFIXO = '3'");
  }
  // Flattens the run's message nodes to "kind:text", in order, so that one comparison checks
  // wording, kind and sequence.
  static QStringList mensagens(TZuliDPGerarNotaFiscal& dp) {
    QStringList out;
    for (const MessageNode* n : dp.GetMsgTreeLista()->nodes()) out << QString("%1:%2").arg(n->kind).arg(n->text);
    return out;
  }
};

// With 100 as the first number and two invoices written, the proposal moves to 100 + 2 = 102. The
// status is an ASSERT because the rows compared below mean nothing if the run did not finish.
TEST_F(GravarFaturamentoRun, TheRunWritesWhatItComputedAndProposesTheNextNumber) {
  clientes(2);
  auto dp = processo();
  const RunResult r = ProcessRunner().run(*dp);
  ASSERT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();
  EXPECT_EQ(mensagens(*dp), (QStringList{"4:Foram geradas 2 nota(s)", "5:Concluído!"}));
  EXPECT_EQ(dp->Param("pNumeroInicialNota").GetAsString(), "102");
  EXPECT_EQ(linhas("select NUMERONS, CODIGOCLIENTE, VALORSERVICO from SERVICONOTA where SERIENS = 'T' order by 1"),
            (QStringList{"100|901|250.00", "101|902|250.00"}));
  EXPECT_EQ(linhas("select NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT, VALORTOTALSERVNOTAITEM from SERVICONOTAITEM"
                   " where SERIENS = 'T' order by 1"),
            (QStringList{"100|1|91|250.00", "101|1|91|250.00"}));
  const QStringList receber = linhas(
      "select NUMERODCTOCR, STATUSCR from CONTARECEBER where NUMERODCTOCR like 'T%'"
      " order by 1");
  EXPECT_EQ(receber, (QStringList{"T100|1", "T101|1"}));
  EXPECT_EQ(linhas("select CODIGOPESSOAFIN, COMPETENCIA from SERVICOFIXOFATURADO order by 1"),
            (QStringList{"901|2024-03-01", "902|2024-03-01"}));
}

TEST_F(GravarFaturamentoRun, AnExistingReceivableOfTheTenthInvoiceUndoesTheWholeRun) {
  // Ten clients take numbers 100 to 109, so the receivable T109 inserted below clashes with the
  // last invoice and not with an earlier one.
  clientes(10);
  FConexao->ExecuteDirect(
      "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR,"
      " DATAVCTOCR, VALORCR, STATUSCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO)"
      " values (1, 'T109', 910, '2024-03-01', '2024-03-10', 5, 1, 1, current_timestamp, 2)");
  auto dp = processo();
  const RunResult r = ProcessRunner().run(*dp);
  // A refused writing is not a failed run: the status is still Concluido, and the refusal shows
  // only in the messages and in the count of 0.
  EXPECT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();
  EXPECT_EQ(mensagens(*dp),
            (QStringList{"0:Não foi possível gerar nota fiscal! Verifique a existência da Conta a Receber: T109",
                         "4:Foram geradas 0 nota(s)"}));
  // Only the database is rolled back. The ten computed invoices stay in the in-memory dataset, so
  // its record count says nothing about what was stored.
  EXPECT_EQ(dp->cdsServicoNota.recordCount(), 10);
  // No gap in the fiscal numbering: the same first number is proposed again.
  EXPECT_EQ(dp->Param("pNumeroInicialNota").GetAsString(), "100");
  EXPECT_FALSE(FConexao->InTransaction());
  for (const char* t : {"SERVICONOTA", "SERVICONOTAITEM", "SERVICONOTAIMPOSTO"})
    EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro(t, "*", "SERIENS = 'T'"), 0) << t;
  // The one left is the receivable inserted by the test itself; none of the run's own may survive.
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("CONTARECEBER", "*", "NUMERODCTOCR like 'T%'"), 1);
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("SERVICOFIXOFATURADO", "*", "0 = 0"), 0);
}

// A client the run refuses keeps its fixed services open for the month: put
// right, the next run of the same month bills them.
TEST_F(GravarFaturamentoRun, ARefusedClientIsBilledByTheNextRunOfTheMonth) {
  clientes(3);
  // Forbids billing a fixed service twice in a month for all three clients. That makes the second
  // run a real check: a client wrongly marked as billed by the first would be turned away as a
  // duplicate.
  FConexao->ExecuteDirect("update SERVICOFIXO set PODEDUPLICARSN = '0'");
  FConexao->ExecuteDirect("delete from SERVICOCONTRATO where CODIGOCLIENTE = 901");                  // no contract
  FConexao->ExecuteDirect("update SERVICOFIXO set VALORSERVICOFIXO = 0 where CODIGOCLIENTE = 903");  // zero
  const auto faturados = [this] {
    return linhas("select CODIGOPESSOAFIN, COMPETENCIA from SERVICOFIXOFATURADO order by 1");
  };
  {
    // Only 902 passes, since 901 has no contract and 903 has a value of zero. It takes number 100,
    // and the month is recorded as billed for it alone.
    auto dp = processo();
    ASSERT_EQ(ProcessRunner().run(*dp).status, RunResult::Status::Concluido);
    EXPECT_EQ(dp->QuantidadeNotasGravadas(), 1);
  }
  EXPECT_EQ(faturados(), QStringList{"902|2024-03-01"});

  contrato(901);
  FConexao->ExecuteDirect("update SERVICOFIXO set VALORSERVICOFIXO = 250 where CODIGOCLIENTE = 903");
  auto dp = processo();
  // A new process starts from 100 again, which is now taken by client 902, so the next free number
  // is set by hand.
  dp->Param("pNumeroInicialNota").SetAsString("101");
  ASSERT_EQ(ProcessRunner().run(*dp).status, RunResult::Status::Concluido);
  const QStringList m = mensagens(*dp);
  EXPECT_TRUE(m.contains("4:Foram geradas 2 nota(s)")) << m.join('\n').toStdString();
  // Only the client billed by the first run is a duplicate now.
  EXPECT_EQ(m.filter("configurado para não faturar duplicado").size(), 1) << m.join('\n').toStdString();
  // value(0) gives an empty string when the filter finds nothing, so a missing message fails the
  // check without an out-of-range access.
  EXPECT_TRUE(m.filter("configurado para não faturar duplicado").value(0).contains("cliente 902"));
  EXPECT_EQ(linhas("select NUMERONS, CODIGOCLIENTE, VALORSERVICO from SERVICONOTA where SERIENS = 'T' order by 1"),
            (QStringList{"100|902|250.00", "101|901|250.00", "102|903|250.00"}));
  EXPECT_EQ(faturados(), (QStringList{"901|2024-03-01", "902|2024-03-01", "903|2024-03-01"}));
}

// A second run of a month already billed names, before it writes, the
// clients it would bill again; the answer decides, and no answer writes nothing.
TEST_F(GravarFaturamentoRun, ASecondRunOfTheMonthAsksBeforeBillingAClientAgain) {
  clientes(2);
  // 902 is never billed twice by its own setting: only 901 is asked about.
  FConexao->ExecuteDirect("update SERVICOFIXO set PODEDUPLICARSN = '0' where CODIGOCLIENTE = 902");
  {
    // The script holds no expected question. The guard's block ends with the first run, before the
    // cases below install their own dialogs.
    DialogsGuard guarda(std::make_unique<ScriptedDialogs>());  // the first run asks nothing
    auto dp = processo();
    ASSERT_EQ(ProcessRunner().run(*dp).status, RunResult::Status::Concluido);
    EXPECT_EQ(dp->QuantidadeNotasGravadas(), 2);
  }
  const auto notas = [this] { return nDMSQLDataSet().PegarQtdRegistro("SERVICONOTA", "*", "SERIENS = 'T'"); };
  // The expected count is what the table holds in total, not what one case adds. The cases share
  // the database, so their order counts: the one that really bills again, taking the total from 2
  // to 3, has to come last.
  const struct {
    const char* resposta;  // null: none
    bool semTela;          // the command line's answers, else the desktop's question
    RunResult::Status status;
    int notas;
    const char* mensagem;
  } casos[] = {
      {"Não", false, RunResult::Status::Concluido, 2, "Cliente 901 - CLIENTE 901 já faturado no período"},
      {"Cancelar", false, RunResult::Status::Concluido, 2, "Faturamento cancelado: nenhuma nota gerada."},
      {nullptr, true, RunResult::Status::Falhou, 2, nullptr},
      // A yes given for another question (the report's, a script's first) never bills twice.
      {"Sim", true, RunResult::Status::Falhou, 2, nullptr},
      {"refaturar=Não", true, RunResult::Status::Concluido, 2, "Cliente 901 - CLIENTE 901 já faturado no período"},
      {"refaturar=Sim", true, RunResult::Status::Concluido, 3, "Foram geradas 1 nota(s)"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.resposta ? c.resposta : "sem resposta");
    std::unique_ptr<Dialogs> dialogos;
    // The command line gets its answers as a list prepared beforehand. An answer counts for this
    // question only when prefixed with refaturar=, so a bare Sim ends as no answer at all and the
    // run fails.
    if (c.semTela) {
      dialogos = c.resposta ? std::make_unique<HeadlessDialogs>(QStringList{QString::fromUtf8(c.resposta)})
                            : std::make_unique<HeadlessDialogs>();
    } else {
      // Kept under its concrete type until the question is set, because expect belongs to the
      // scripted dialogs; only then is it moved into the common pointer. A null answer would stand
      // for none, but no scripted case uses it.
      auto roteiro = std::make_unique<ScriptedDialogs>();
      roteiro->expect("Os clientes abaixo já foram faturados pelo Serviço Fixo na competência 03/2024", c.resposta);
      dialogos = std::move(roteiro);
    }
    DialogsGuard guarda(std::move(dialogos));
    auto dp = processo();
    // The first run used 100 and 101. Every case can start at 102, since none before the last
    // writes an invoice.
    dp->Param("pNumeroInicialNota").SetAsString("102");
    const RunResult r = ProcessRunner().run(*dp);
    EXPECT_EQ(r.status, c.status) << r.mensagem.toStdString();
    EXPECT_EQ(notas(), c.notas);
    // A case without an expected message is one that fails: there the text is looked for in the
    // run result, not in the message tree, and it must name 901 but not 902.
    if (c.mensagem) {
      EXPECT_EQ(mensagens(*dp).filter(QString::fromUtf8(c.mensagem)).size(), 1)
          << mensagens(*dp).join('\n').toStdString();
    } else {
      // Headless, the question and its names are the run's failure.
      EXPECT_TRUE(r.mensagem.contains("901 - CLIENTE 901")) << r.mensagem.toStdString();
      EXPECT_FALSE(r.mensagem.contains("902 - CLIENTE 902")) << r.mensagem.toStdString();
    }
  }
  EXPECT_EQ(linhas("select NUMERONS, CODIGOCLIENTE from SERVICONOTA where SERIENS = 'T' order by 1"),
            (QStringList{"100|901", "101|902", "102|901"}));
}

// A large office is billed a batch of clients at a time: the batches write
// what one pass writes, numbered in the invoices' order, withholdings
// included, and a refusal in the last batch undoes the earlier ones too.
TEST_F(GravarFaturamentoRun, BatchesOfClientsWriteWhatOnePassWrites) {
  // With three clients to a batch, seven clients make batches of 3, 3 and 1, so the last one is
  // not full. The variable services added next give two of the clients a second source of billing.
  clientes(7);
  for (int c : {902, 905}) variavel(c, 91, QDate(2024, 3, 5));
  FConexao->ExecuteDirect("update SERVICOCONTRATO set PIS = '1', COFINS = '1', CSLL = '1'");
  FConexao->ExecuteDirect(
      "update SERVICOESCRIT set PIS = '1', COFINS = '1', CSLL = '1' where CODIGOSERVICOESCRIT = 91");
  // By name the clients come in the reverse order of their codes.
  FConexao->ExecuteDirect(
      "update CLIENTE set RAZAOSOCIALCLIENTE = 'CLIENTE ' || (2000 - CODIGOCLIENTE)"
      " where CODIGOCLIENTE between 901 and 907");
  const auto restaurar = qScopeGuard([this] {
    FConexao->ExecuteDirect(
        "update SERVICOESCRIT set PIS = '0', COFINS = '0', CSLL = '0' where CODIGOSERVICOESCRIT = 91");
    FConexao->ExecuteDirect(
        "update CLIENTE set RAZAOSOCIALCLIENTE = 'CLIENTE ' || CODIGOCLIENTE where CODIGOCLIENTE between 901 and 907");
  });
  // Takes a snapshot of everything the run wrote, as one list. Each query contributes a heading
  // made of its first two words, then its sorted rows, so index 0 is a heading and index 1 the
  // first invoice. The headings also keep rows of one table from passing for those of the next.
  const auto gravado = [this] {
    QStringList t;
    for (const char* sql :
         {"select NUMERONS, CODIGOCLIENTE, VALORSERVICO, BASEPIS, VALORPIS, VALORCOFINS, VALORCSLL, VALORLIQUIDO"
          " from SERVICONOTA where SERIENS = 'T' order by 1",
          "select NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT, VALORTOTALSERVNOTAITEM from SERVICONOTAITEM"
          " where SERIENS = 'T' order by 1, 2",
          "select NUMERONS, SEQNOTAIMPOSTO, TIPOIMPOSTO, BASEIMPOSTO, VALORIMPOSTO from SERVICONOTAIMPOSTO"
          " where SERIENS = 'T' order by 1, 2",
          "select NUMERODCTOCR, CODIGOCLIENTE, VALORCR from CONTARECEBER where NUMERODCTOCR like 'T%' order by 1",
          "select CODIGOPESSOAFIN, CODIGOSERVICOESCRIT, COMPETENCIA from SERVICOFIXOFATURADO order by 1, 2",
          "select CODIGOCLIENTE, NUMERONS, SEQSERVNOTAITEM from SERVICOVARIAVEL order by 1"})
      t << QString::fromLatin1(sql).section(' ', 0, 1) << linhas(sql);
    return t;
  };
  // Puts the database back to before the run. Besides deleting rows it must release the variable
  // services and forget the billed month, or the next pass would find nothing left to bill and the
  // comparison would not be between equals.
  const auto apagar = [this] {
    for (const char* t : {"SERVICONOTAIMPOSTO", "SERVICONOTAITEM", "SNBASEIMPDET", "SERVICOFIXOFATURADO"})
      FConexao->ExecuteDirect(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
    FConexao->ExecuteDirect("delete from CONTARECEBER where CODIGOESCRIT = 1 and NUMERODCTOCR like 'T%'");
    FConexao->ExecuteDirect("delete from SERVICONOTA where CODIGOESCRIT = 1 and SERIENS = 'T'");
    FConexao->ExecuteDirect("update SERVICOVARIAVEL set SERIENS = null, NUMERONS = null, SEQSERVNOTAITEM = null");
  };
  for (const char* ordenacao : {"1", "2"}) {
    SCOPED_TRACE(ordenacao);
    QStringList escrito[2];
    // 1000 is more than the number of clients and so means a single pass; 3 means batches. The
    // comparison porLote == 3 serves as the index, putting the single pass in escrito[0] and the
    // batches in escrito[1]. The snapshot has to be taken before apagar clears the tables.
    for (const int porLote : {1000, 3}) {
      auto dp = processo();
      dp->SetClientesPorLote(porLote);
      dp->Param("pOrdenacao").SetAsString(ordenacao);
      const RunResult r = ProcessRunner().run(*dp);
      ASSERT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();
      EXPECT_EQ(dp->QuantidadeNotasGravadas(), 7);
      EXPECT_EQ(dp->Param("pNumeroInicialNota").GetAsString(), "107");
      EXPECT_FALSE(FConexao->InTransaction());
      escrito[porLote == 3] = gravado();
      apagar();
    }
    EXPECT_EQ(escrito[1], escrito[0]);
    // Guards against an empty agreement: two passes that both withheld nothing would also be
    // equal. The pattern picks tax rows, number|sequence|4, where 4 is the PIS type.
    EXPECT_TRUE(escrito[0].filter(QRegularExpression("^\\d+\\|\\d+\\|4\\|")).size() > 0)
        << "PIS withheld: " << escrito[0].join('\n').toStdString();
    // Entry 1 is the first invoice and its second column the client: 901 when ordered by code, 907
    // when ordered by name. It shows that the ordering took effect, which equality alone would
    // not.
    EXPECT_EQ(escrito[0].value(1).section('|', 1, 1), ordenacao[0] == '1' ? "901" : "907");
  }

  // T106 belongs to the seventh invoice, 100 + 6, which is alone in the third batch. Six invoices
  // have gone through two earlier batches by then, and the checks below require that nothing of
  // them remains, not even the link on the variable services.
  FConexao->ExecuteDirect(
      "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR,"
      " DATAVCTOCR, VALORCR, STATUSCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO)"
      " values (1, 'T106', 907, '2024-03-01', '2024-03-10', 5, 1, 1, current_timestamp, 2)");
  auto dp = processo();
  dp->SetClientesPorLote(3);
  ASSERT_EQ(ProcessRunner().run(*dp).status, RunResult::Status::Concluido);
  EXPECT_EQ(dp->QuantidadeNotasGravadas(), 0);
  EXPECT_EQ(dp->Param("pNumeroInicialNota").GetAsString(), "100");
  EXPECT_FALSE(FConexao->InTransaction());
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("SERVICONOTA", "*", "SERIENS = 'T'"), 0);
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("SERVICOFIXOFATURADO", "*", "0 = 0"), 0);
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("SERVICOVARIAVEL", "*", "NUMERONS is not null"), 0);
}

// Matrix and branch in different batches: the branch sums the matrix's
// invoice of this run, carried from the earlier batch, as one pass does; the
// matrix's invoice written already is not summed a second time as a stored one.
TEST_F(GravarFaturamentoRun, MatrixAndBranchInDifferentBatchesSumAsOnePassDoes) {
  clientes(7);
  // The option applies to the whole system, not to this office's series, so its value is read here
  // and put back by the guard below.
  const QVariant retencoes = nDMSQLDataSet().PegarValorCampo("OPCAOSISTEMA", "RETENCOESFIN", {});
  FConexao->ExecuteDirect("update OPCAOSISTEMA set RETENCOESFIN = 2");
  FConexao->ExecuteDirect("update SERVICOCONTRATO set PIS = '1', COFINS = '1', CSLL = '1'");
  FConexao->ExecuteDirect(
      "update SERVICOESCRIT set PIS = '1', COFINS = '1', CSLL = '1' where CODIGOSERVICOESCRIT = 91");
  // Both registrations share the root 11.222.333 and differ in the branch part, 0001 against 0002.
  // In code order 901 falls in the first batch of three and 906 in the second, so the sum has to
  // cross a batch boundary.
  FConexao->ExecuteDirect("update CLIENTE set INSCRFEDERAL = '11.222.333/0001-00' where CODIGOCLIENTE = 901");
  FConexao->ExecuteDirect("update CLIENTE set INSCRFEDERAL = '11.222.333/0002-00' where CODIGOCLIENTE = 906");
  // Returns the option, the service flags and the two registrations. The latter are rebuilt from
  // the client code: 901 gives 99.901.000/0001-00, a different root for each client, so the two
  // are no longer related.
  const auto restaurar = qScopeGuard([&] {
    FConexao->ExecuteDirect("update OPCAOSISTEMA set RETENCOESFIN = ?", {retencoes});
    FConexao->ExecuteDirect(
        "update SERVICOESCRIT set PIS = '0', COFINS = '0', CSLL = '0' where CODIGOSERVICOESCRIT = 91");
    for (int c : {901, 906})
      FConexao->ExecuteDirect("update CLIENTE set INSCRFEDERAL = ? where CODIGOCLIENTE = ?",
                              {QStringLiteral("99.%1.000/0001-00").arg(c), c});
  });
  const auto gravado = [this] {
    QStringList t;
    for (const char* sql :
         {"select NUMERONS, CODIGOCLIENTE, BASEPIS, VALORPIS, VALORCOFINS, VALORCSLL, VALORLIQUIDO"
          " from SERVICONOTA where SERIENS = 'T' order by 1",
          "select NUMERONS, SEQNOTAIMPOSTO, TIPOIMPOSTO, BASEIMPOSTO, VALORIMPOSTO from SERVICONOTAIMPOSTO"
          " where SERIENS = 'T' order by 1, 2",
          "select SERIENS, NUMERONS, SERIENSDET, NUMERONSDET, TIPOIMPOSTO from SNBASEIMPDET order by 1, 2, 3, 4, 5"})
      t << QString::fromLatin1(sql).section(' ', 0, 1) << linhas(sql);
    return t;
  };
  // Unlike the batch test, this one creates no variable services, so there are no links to release
  // between the passes.
  const auto apagar = [this] {
    for (const char* t : {"SERVICONOTAIMPOSTO", "SERVICONOTAITEM", "SNBASEIMPDET", "SERVICOFIXOFATURADO"})
      FConexao->ExecuteDirect(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
    FConexao->ExecuteDirect("delete from CONTARECEBER where CODIGOESCRIT = 1 and NUMERODCTOCR like 'T%'");
    FConexao->ExecuteDirect("delete from SERVICONOTA where CODIGOESCRIT = 1 and SERIENS = 'T'");
  };
  QStringList escrito[2];
  for (const int porLote : {1000, 3}) {
    auto dp = processo();
    dp->SetClientesPorLote(porLote);
    const RunResult r = ProcessRunner().run(*dp);
    ASSERT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();
    EXPECT_EQ(dp->QuantidadeNotasGravadas(), 7);
    escrito[porLote == 3] = gravado();
    apagar();
  }
  // Joined into one text, so a failure prints the two results line by line next to each other.
  EXPECT_EQ(escrito[1].join('\n').toStdString(), escrito[0].join('\n').toStdString());
  // The branch's invoice (105, client 906) details the matrix's (100).
  EXPECT_TRUE(escrito[0].contains("T|105|T|100|7")) << escrito[0].join('\n').toStdString();
}

// A bonus under IRRF leaves the base below what an earlier invoice of the day
// withheld: nothing is withheld, nothing is given back, the net is the gross.
TEST_F(GravarFaturamentoRun, AWithholdingBelowZeroIsZeroAndNeverRaisesTheNet) {
  clientes(1);
  // Has no WHERE, so it must run before service 92 is added; afterwards it would raise the bonus
  // to 1000 as well.
  FConexao->ExecuteDirect("update SERVICOFIXO set VALORSERVICOFIXO = 1000");
  fixo(901, 92, QDate(2024, 1, 1));
  FConexao->ExecuteDirect(
      "update SERVICOFIXO set VALORSERVICOFIXO = 100, PERIODOSERVICOFIXO = '3'"
      " where CODIGOSERVICOESCRIT = 92");
  // Keeps the two services as text, code|type|IRRF, for the guard to split and write back. The
  // word null that linhas produces for an empty column is turned into a real null there.
  const QStringList servicos = linhas(
      "select CODIGOSERVICOESCRIT, TIPOSERVICO, IRRF from SERVICOESCRIT"
      " where CODIGOSERVICOESCRIT in (91, 92)");
  // Service 91 is not subject to IRRF, while 92, with type -1, is subtracted and is. The gross
  // becomes 1000 - 100 = 900, but the IRRF base of this invoice is -100 alone; added to the 1000
  // of the earlier invoice it gives the 900 on which the tax is worked out.
  FConexao->ExecuteDirect("update SERVICOESCRIT set TIPOSERVICO = 1, IRRF = '0' where CODIGOSERVICOESCRIT = 91");
  FConexao->ExecuteDirect("update SERVICOESCRIT set TIPOSERVICO = -1, IRRF = '1' where CODIGOSERVICOESCRIT = 92");
  FConexao->ExecuteDirect("update SERVICOCONTRATO set IRRF = '1'");
  FConexao->ExecuteDirect("update OPCAOSISTEMA set VENCIMENTOIRRF = 1");
  FConexao->ExecuteDirect(
      "update CFGESCRITORIO set ALIQIRRF = 1.5, VALORMINIMOIMPFEDERAL = 10, CODIGOIMPOSTOIRRF = 1708,"
      " VARIACAOIMPOSTOIRRF = 1, ALIQISS = 0 where CODIGOESCRIT = 1");
  // Earlier today: 15,00 withheld on 1 000,00. Now 1 000,00 - 100,00: 1,5 % of 900,00 less 15,00 is -1,50.
  nota("Z", 1, QDate(2024, 3, 15));
  FConexao->ExecuteDirect(
      "insert into SERVICONOTAIMPOSTO (CODIGOESCRIT, SERIENS, NUMERONS, SEQNOTAIMPOSTO, TIPOIMPOSTO, CODIGOIMPOSTO,"
      " VARIACAOIMPOSTO, VALORBRUTO, VALORSERVICO, VALORBONIF, BASEIMPOSTO, VALORIMPOSTO, ALIQIMPOSTO)"
      " values (1, 'Z', 1, 1, 3, 1708, 1, 1000, 1000, 0, 1000, 15, 1.5)");
  const auto limpar = qScopeGuard([this, servicos] {
    FConexao->ExecuteDirect("delete from SERVICONOTAIMPOSTO where SERIENS = 'Z'");
    FConexao->ExecuteDirect("delete from SERVICONOTA where CODIGOESCRIT = 1 and SERIENS = 'Z'");
    FConexao->ExecuteDirect(
        "update CFGESCRITORIO set ALIQIRRF = 0, CODIGOIMPOSTOIRRF = null, ALIQISS = 2.5 where CODIGOESCRIT = 1");
    for (const QString& l : servicos) {
      const QStringList c = l.split('|');
      FConexao->ExecuteDirect("update SERVICOESCRIT set TIPOSERVICO = ?, IRRF = ? where CODIGOSERVICOESCRIT = ?",
                              {c[1].toInt(), c[2] == "null" ? QVariant() : QVariant(c[2]), c[0].toInt()});
    }
  });
  auto dp = processo();
  const RunResult r = ProcessRunner().run(*dp);
  ASSERT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();
  // The base is stored as it is, negative, and only the tax is held at zero. Letting -1.50 through
  // would have raised the net to 901.50, and the receivable with it.
  EXPECT_EQ(linhas("select VALORBRUTO, BASEIRRF, VALORIRRF, VALORLIQUIDO from SERVICONOTA where SERIENS = 'T'"),
            QStringList{"900.00|-100.00|0.00|900.00"});
  EXPECT_EQ(linhas("select VALORCR from CONTARECEBER where NUMERODCTOCR = 'T100'"), QStringList{"900.00"});
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("SERVICONOTAIMPOSTO", "*", "SERIENS = 'T' and VALORIMPOSTO < 0"), 0);
}

// A receipt print under "Recibo ou Nota Fiscal": keeps what it was given and fails.
class ReciboEspiao : public TnDMReport {
 public:
  // Declares the parameters the run may fill in. pQuantItensNota starts with a 7 that the run has
  // to leave alone, while the others start without a value, so the run's own settings can be told
  // apart from what the report brought along.
  void ConfigurarParametros(TnpqPowerParam& p) override {
    TnDMReport::ConfigurarParametros(p);
    for (const char* a : {"pCodigoEscrit", "pSerieNota", "pNotaInicial", "pNotaFinal", "pDataInicial", "pDataFinal",
                          "pDataEmissao", "pListarImpostos", "pQuantItensNota"})
      p.AddParam({.alias = a});
    p.Param("pQuantItensNota").SetAsString("7");  // a value of its own is kept
  }
  // Notes alias and value of each parameter before raising, so the list survives the failure. It
  // is static because the run creates the report; clearing it first means that it describes only
  // the last report run.
  void Executar() override {
    visto.clear();
    for (TnpqParamItem* i : npqPowerParam.items()) visto << i->alias() + "=" + i->GetAsString();
    throw Error("O recibo falhou.");
  }
  inline static QStringList visto;
};

// After the invoices are written the user picks a report from the list; an
// entry other than the first gets the run's series and number range, and its
// failure leaves the billing as it is.
TEST_F(GravarFaturamentoRun, TheChosenReportGetsTheRunsInvoicesAndItsFailureIsIgnored) {
  const char* categoria = "070 Relatórios\\03 Movimentos\\02 Faturamento\\05 Recibo ou Nota Fiscal";
  // The registrars are held for the whole test, so both reports are still known when the list is
  // built near the end of the run.
  std::vector<std::unique_ptr<ClassRegistrar>> recibos;
  for (const auto& [nome, caption, indice] :
       {std::tuple{"ZuliRRReciboEspiaoA", "Recibo A", 1}, std::tuple{"ZuliRRReciboEspiaoB", "Recibo B", 2}})
    recibos.push_back(std::make_unique<ClassRegistrar>(
        ClassInfo{.name = nome,
                  .kind = "RR",
                  .create = fabrica<ReciboEspiao>,
                  .menus = {{.category = categoria, .caption = caption, .index = indice, .modules = {Modulo::Zuli}}}}));
  // The reports are offered under one module, so the session is narrowed to it. The previous
  // modules are put back right after the run and before the ASSERT, which would otherwise leave
  // the function with the session changed.
  const ModuleSet modulos = Session::current().modulos();
  Session::current().setModulos({Modulo::Zuli});
  auto dialogos = std::make_unique<ScriptedDialogs>();
  dialogos->expect("Relatórios", "Recibo B");
  DialogsGuard guarda(std::move(dialogos));

  clientes(2);
  auto dp = processo();
  const RunResult r = ProcessRunner().run(*dp);
  Session::current().setModulos(QList<int>(modulos.begin(), modulos.end()));
  ASSERT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();
  // The report raised an Error, yet the run counts as free of errors and its messages do not
  // mention it. Compare the next test, where a report that cannot be written does leave a message.
  EXPECT_TRUE(r.semErros);
  // The issue date arrives as day/month/year text, the two period dates stay blank since the run
  // does not fill them, and the report's own 7 is still there.
  EXPECT_EQ(ReciboEspiao::visto, (QStringList{"pCodigoEscrit=1", "pSerieNota=T", "pNotaInicial=100", "pNotaFinal=102",
                                              "pDataInicial=", "pDataFinal=", "pDataEmissao=15/03/2024",
                                              "pListarImpostos=3", "pQuantItensNota=7"}));
  EXPECT_EQ(mensagens(*dp), (QStringList{"4:Foram geradas 2 nota(s)", "5:Concluído!"}));
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("SERVICONOTA", "*", "SERIENS = 'T'"), 2);
}

// Raises the specific ERelatorioNaoGravado and not a plain Error. The type makes the difference: a
// plain Error from a chosen report is passed over in silence, this one is told to the user.
class ReciboSemDisco : public TnDMReport {
 public:
  void Executar() override { throw ERelatorioNaoGravado("Não foi possível gravar o relatório Recibo: disco cheio"); }
};

// A chosen report whose file cannot be written is said after the run's own
// messages; the invoices stand.
TEST_F(GravarFaturamentoRun, AChosenReportThatCannotBeWrittenIsSaid) {
  const ClassRegistrar recibo{
      ClassInfo{.name = "ZuliRRReciboSemDisco",
                .kind = "RR",
                .create = fabrica<ReciboSemDisco>,
                .menus = {{.category = "070 Relatórios\\03 Movimentos\\02 Faturamento\\05 Recibo ou Nota Fiscal",
                           .caption = "Recibo C",
                           .index = 1,
                           .modules = {Modulo::Zuli}}}}};
  const ModuleSet modulos = Session::current().modulos();
  Session::current().setModulos({Modulo::Zuli});
  auto dialogos = std::make_unique<ScriptedDialogs>();
  dialogos->expect("Relatórios", "Recibo C");
  DialogsGuard guarda(std::move(dialogos));

  clientes(2);
  auto dp = processo();
  const RunResult r = ProcessRunner().run(*dp);
  Session::current().setModulos(QList<int>(modulos.begin(), modulos.end()));
  ASSERT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();
  // The notice comes last, after the closing message, and keeps the report's own text behind a
  // prefix. The status is still Concluido, since the invoices were stored before the report was
  // chosen.
  EXPECT_EQ(mensagens(*dp),
            (QStringList{"4:Foram geradas 2 nota(s)", "5:Concluído!",
                         "1:Relatório não emitido: Não foi possível gravar o relatório Recibo: disco cheio"}));
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("SERVICONOTA", "*", "SERIENS = 'T'"), 2);
}

}  // namespace

#include "test_gravar_faturamento.moc"

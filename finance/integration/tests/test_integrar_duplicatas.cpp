// The trade-bill integration on Firebird: one office with payables, their
// payments, receivables of two invoices (one of a client company) and their
// receipts, run under a standing clock.
#include <platform/clock.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/schema.h>

#include "../ZuliDpIntegrarDuplicatas.h"
#include "test_database.h"
#include "testclock.h"
#include <QScopeGuard>
#include <QSqlField>
#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Amounts are written as text and go through Decimal, so no binary fraction enters the test data.
QVariant D(const char* v) { return Decimal::fromString(QLatin1String(v)).toVariant(); }

// The fixture rebuilds the whole scene for each test. Office 1 is establishment 1 of company 1 and
// person 900 of the fiscal register; suppliers 10 and 11 have three payables, and clients 20 and
// 21 one receivable each. The expected counts below are sums over these rows, so a row added to
// SetUp changes many of them.
class IntegrarDuplicatas : public test::BancoTeste {
 protected:
  static void SetUpTestSuite() { test::AbrirBancoTeste(true); }

  void SetUp() override {
    BancoTeste::SetUp();
    // Deletes and inserts share one transaction that stands only from the commit at the end, so a
    // failing statement does not leave half a scene behind.
    TransactionGuard g(*FConexao);
    // The order runs from dependent rows to the rows they name: payments, instalments, trade
    // bills, then fiscal entries, and finance persons before PESSOA, whose code they carry. A new
    // table belongs ahead of those it refers to.
    for (const char* t : {"LCTOFISSAIRETIDOPAGAMENTO",
                          "DUPLICATAENTPGTO",
                          "DUPLICATAENTPARCELA",
                          "DUPLICATAENT",
                          "DUPLICATASAIPGTO",
                          "DUPLICATASAIPARCELA",
                          "DUPLICATASAI",
                          "LCTOFISSAI",
                          "LCTOFISENT",
                          "CFGEMPRESAFIS",
                          "KUXCONTAPAGARBAIXA",
                          "KUXCONTAPAGAR",
                          "KUXCONTAPAGARCAB",
                          "CONTARECEBIDA",
                          "CONTARECEBER",
                          "SERVICONOTACOMPLEM",
                          "SERVICONOTA",
                          "PESSOACONTATO",
                          "PESSOAENDERECO",
                          "PESSOAFINANCEIRO",
                          "PESSOA",
                          "ENDERECO",
                          "TIPOLOGRADORO",
                          "MUNICIPIO",
                          "ESTADO",
                          "ESCRITORIO",
                          "KUXCONTA"})
      Exec(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    Exec("insert into ESTADO (SIGLAESTADO, NOMEESTADO) values ('SC', 'SANTA CATARINA')");
    Exec("insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, CODIGOMUNICIPIO, NOMEMUNIC) values ('SC', 88, 1, 'FLN')");
    Exec("insert into TIPOLOGRADORO values (1, 'RUA DOS PESCADORES DA ILHA')");
    Exec(
        "insert into ENDERECO (CODIGOENDERECO, CODIGOTIPOLOGRADORO, CODIGOMUNICIPIO, CEP) values (1, 1, 1, "
        "'88000-000')");
    Exec(
        "insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB) values (1, 'ESCRITORIO', 1, 1)");
    Exec("insert into CFGEMPRESAFIS values (1, 1)");
    Exec(
        "insert into KUXCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO) values (1, 2, '1', 'C', "
        "1)");
    Pessoa(900, "ESCRITORIO", "99.999.999/0001-99");
    // Person 800 shares its registration with supplier 11, whose finance record has no link, so
    // the run has to find it by that registration. Client 21 is linked to person 700 from the
    // start. Supplier 10 and client 20 match nobody and must be created.
    Pessoa(800, "FORNECEDOR CADASTRADO", "22.222.222/0001-22");
    Pessoa(700, "CLIENTE EMPRESA", "44.444.444/0001-44");
    Fin(1, "ESCRITORIO", "99.999.999/0001-99", 900);
    // Sixty letters, ten more than the name kept in the fiscal register.
    Fin(10, QString(60, u'N'), "11.111.111/0001-11");
    Fin(11, "FORNECEDOR DOIS", "22.222.222/0001-22");
    Fin(20, "CLIENTE", "33.333.333/0001-33");
    Fin(21, "CLIENTE EMPRESA", "44.444.444/0001-44", 700);
    // This makes client 21 a company kept in the fiscal module itself. Its receivable therefore
    // yields an inbound trade bill in company 2 besides the office's outbound one, and its receipt
    // a payment there.
    Exec("update PESSOAFINANCEIRO set CODIGOEMPRESA = 2, CODIGOESTAB = 1 where CODIGOPESSOAFIN = 21");
    Exec(
        "insert into PESSOACONTATO (CODIGOPESSOAFIN, CODIGOPESSOACONTATO, TIPOCONTATO, VALOR) values (10, 1, 1,"
        " '(11)3456.7890')");
    Exec(
        "insert into PESSOACONTATO (CODIGOPESSOAFIN, CODIGOPESSOACONTATO, TIPOCONTATO, VALOR) values (10, 2, 7,"
        " 'f@x.com')");

    // Payable 1: NF 123, two instalments; payable 2: no number, no description.
    Cab(1, 10, 123, "");
    // Neither number nor description can name this bill, which leaves the header code 2 as its
    // number.
    Cab(2, 11, 0, "   ");
    // Number 555 and series 1, with supplier 11 resolved to person 800, agree with the fiscal
    // entry 7001 inserted below, so this payable is the one that gets a fiscal link.
    Cab(3, 11, 555, "", "1");
    Parcela(1, 1, 1, 10, "100", {2026, 12, 5});
    Parcela(1, 2, 2, 10, "200", {2026, 12, 5});
    Parcela(2, 1, 1, 11, "50", {2026, 12, 10});
    Parcela(3, 1, 1, 11, "70", {2026, 12, 28});  // after the last date, inside its month
    // The first instalment stays partly paid, 60 of 100. The second is settled, since 190 and the
    // discount of 10 make up its 200.
    Baixa(1, 1, 1, "60", "0", {2026, 12, 15});
    Baixa(1, 2, 1, "190", "10", {2026, 12, 16});
    Baixa(3, 1, 1, "70", "0", {2026, 12, 29});
    Exec(
        "insert into LCTOFISENT (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOESTAB, CHAVEORIGEM, CODIGOPESSOA, DATALCTOFIS,"
        " ESPECIENF, SUBSERIENF, SERIENF, NUMERONF, ORIGEMDADO) values (1, 7001, 1, 'FN|1', 800, '2026-12-03', 'NFS',"
        " 'RPS', '1', 555, 1)");

    Nota("A", 1, 20, "300");
    // The invoice is 160 while its receivable 101-2 is 80, so the receivable is an instalment of
    // it. Receivable 100 covers its invoice of 300 in full.
    Nota("A", 2, 21, "160");
    // The long NFS-e number must come out as 45, the NUMERONF of fiscal entry 8001. The invoice's
    // own number 2 would not lead to that entry.
    Exec(
        "insert into SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NFSENUMERO) values (1, 'A', 2,"
        " '202600000000045')");
    Receber("100", 20, "A", 1, "300");
    Receber("101-2", 21, "A", 2, "80");
    Exec(
        "insert into LCTOFISSAI (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOESTAB, CHAVEORIGEM, CODIGOPESSOA, DATALCTOFIS,"
        " ESPECIENF, SUBSERIENF, SERIENF, NUMERONF, ORIGEMDADO) values (1, 8001, 1, 'FN|2', 700, '2026-12-06', 'NFS',"
        " 'RPS', 'A', 45, 1)");
    // The whole 300 is given back, so nothing counts as paid. For 101-2, 75 and the discount of 5
    // settle the 80.
    Recebida("100", "300", "0", "300");
    Recebida("101-2", "75", "5", "0");
    g.commit();
  }

  void Exec(const QString& sql, const QVariantList& b = {}) { FConexao->ExecuteDirect(sql, b); }
  void Pessoa(int c, const char* nome, const char* insc) {
    Exec("insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, INSCRFEDERAL, SIGLAESTADO) values (?, ?, ?, 'SC')",
         {c, nome, insc});
  }
  // Without pessoa the finance record has no link to the fiscal register. The address is written
  // as the default one; a person who still has to be looked up or created cannot be integrated
  // without it.
  void Fin(int c, const QString& nome, const char* insc, QVariant pessoa = {}, bool endereco = true) {
    Exec("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL, CODIGOPESSOA) values (?, ?, ?, ?)",
         {c, nome, insc, pessoa});
    if (endereco)
      Exec(
          "insert into PESSOAENDERECO (CODIGOPESSOAFIN, SEQUENCIA, CODIGOENDERECO, NRENDERECO, PADRAO) values (?, 1, 1,"
          " 10, 1)",
          {c});
  }
  // A null serie is stored as SQL null and not as an empty text. The description is stored as
  // given, blanks included.
  void Cab(int cab, int pessoa, int nf, const char* descr, const char* serie = nullptr) {
    Exec(
        "insert into KUXCONTAPAGARCAB (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPESSOAFIN, NUMERONF, SERIENF,"
        " DESCRTIPODOCCAB, CODIGOCONTA) values (1, ?, ?, ?, ?, ?, 1)",
        {cab, pessoa, nf, serie ? QVariant(serie) : QVariant(), descr});
  }
  // The due date is 30 days after the posting. SALDOPAG begins at the full value and Baixa does
  // not lower it, so the two columns stay equal even for an instalment that has been paid.
  void Parcela(int cab, int codigo, int parcela, int pessoa, const char* valor, QDate data) {
    Exec(
        "insert into KUXCONTAPAGAR (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, PARCELAPAG, DATALANCAMENTOPAG,"
        " DATAVENCIMENTOPAG, VALORPAG, SALDOPAG, CODIGOCONTA, CODIGOPESSOAFIN) values (1, ?, ?, ?, ?, ?, ?, ?, 1, ?)",
        {cab, codigo, parcela, data, data.addDays(30), D(valor), D(valor), pessoa});
  }
  void Baixa(int cab, int pagar, int seq, const char* valor, const char* desconto, QDate data) {
    Exec(
        "insert into KUXCONTAPAGARBAIXA (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, CODIGOPAGBAIXA,"
        " DATALANCAMENTOBAIXA, VALORBAIXA, VALORJUROBAIXA, VALORMULTABAIXA, VALORDESCBAIXA) values (1, ?, ?, ?, ?, ?,"
        " 0, 0, ?)",
        {cab, pagar, seq, data, D(valor), D(desconto)});
  }
  // Gross, service and net value are all the same amount, and the taxes, their bases and their
  // rates are zero.
  void Nota(const char* serie, int numero, int cliente, const char* bruto, QDate emissao = {2026, 12, 5}) {
    Exec(
        "insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS,"
        " VALORBRUTO, VALORSERVICO, VALORBONIF, VALORLIQUIDO, BASEIRRF, BASECSLL, BASEPIS, BASECOFINS, BASEISS,"
        " BASEINSS, BASEISSRETIDO, VALORIRRF, VALORCSLL, VALORPIS, VALORCOFINS, VALORISS, VALORINSS, VALORISSRETIDO,"
        " CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, ALIQIRRF, ALIQCSLL, ALIQPIS, ALIQCOFINS, ALIQISS, ALIQINSS,"
        " ALIQISSRETIDO) values (1, ?, ?, ?, ?, ?, ?, ?, 0, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,"
        " current_timestamp, 1, 0, 0, 0, 0, 0, 0, 0)",
        {serie, numero, cliente, emissao, emissao, D(bruto), D(bruto), D(bruto)});
  }
  void Receber(const char* doc, int cliente, const char* serie, int numero, const char* valor,
               QDate emissao = {2026, 12, 5}) {
    Exec(
        "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS, DATAEMISSAOCR,"
        " DATAVCTOCR, VALORCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, ?, ?, ?, ?, ?, ?, ?, 1,"
        " current_timestamp, 1)",
        {doc, cliente, serie, numero, emissao, emissao.addDays(30), D(valor)});
  }
  // Receipts carry a fixed date of 20 December, inside the period Rodar asks for. A second receipt
  // for the same document needs another seq.
  void Recebida(const char* doc, const char* valor, const char* desconto, const char* devolver, int seq = 1) {
    Exec(
        "insert into CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, DESCONTORCTOCR,"
        " VALORDEVOLVER, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, ?, ?, '2026-12-20', ?, ?, ?, 1,"
        " current_timestamp, 1)",
        {doc, seq, D(valor), D(desconto), D(devolver)});
  }

  // The process is kept with its result because tests read its messages, load flags and query
  // counter after the run.
  struct Run {
    DMPtr<TZuliDpIntegrarDuplicatas> p;
    RunResult r;
    QString texto() const { return p->TextoMensagens(); }
  };
  // Kinds 1 and 2 are payables and receivables, 3 and 4 their payments and receipts, in the order
  // they run. Without a process from the caller a new one is made, so caches and counters of an
  // earlier run do not carry over.
  Run Rodar(const char* tipos = "1;2;3;4", DMPtr<TZuliDpIntegrarDuplicatas> p = {}) {
    if (!p) p = CriarDMNovoAs<TZuliDpIntegrarDuplicatas>(QStringLiteral("TZuliDpIntegrarDuplicatas"));
    p->LimparMsgTreeLista();
    p->Param(QStringLiteral("pCodigoEscrit")).SetAsString(QStringLiteral("1"));
    p->Param(QStringLiteral("pDataInicial")).SetAsString(QStringLiteral("01/12/2026"));
    // The last date is the 27th, yet the payable of the 28th and its payment of the 29th are
    // expected among the integrated rows: the end is taken to the close of its month.
    p->Param(QStringLiteral("pDataFinal")).SetAsString(QStringLiteral("27/12/2026"));
    p->Param(QStringLiteral("pTipoMovimento")).SetAsString(QLatin1String(tipos));
    RunResult r = ProcessRunner().run(*p);
    return {std::move(p), r};
  }

  // The select has no order, so the rows are sorted to let two dumps be compared as sets. Nulls
  // turn into empty text, which makes the two look alike here.
  QStringList Dump(const char* tabela) {
    QStringList linhas;
    QSqlQuery q = FConexao->ExecuteQuery(QStringLiteral("select * from %1").arg(QLatin1String(tabela)));
    while (q.next()) {
      QStringList c;
      for (int i = 0; i < q.record().count(); ++i) c << q.value(i).toString();
      linhas << c.join(u'|');
    }
    linhas.sort();
    return linhas;
  }
  // A missing row and a null column both come back as a null value, and toInt turns either into 0.
  QVariant Valor(const QString& sql, const QVariantList& b = {}) {
    const auto l = FConexao->PrimeiraLinha(sql, b);
    return l ? (*l)[0] : QVariant();
  }
  int Contar(const char* tabela, const char* cond = "1 = 1") {
    return Valor(QStringLiteral("select count(*) from %1 where %2").arg(QLatin1String(tabela), QLatin1String(cond)))
        .toInt();
  }

  // The clock must be declared before its guard: members are built in this order and destroyed in
  // reverse, so the guard never outlives the clock it was given.
  TestClock FRelogio{QDateTime(QDate(2026, 12, 27), QTime(9, 0))};
  ClockGuard FGuarda{FRelogio};
};

const char* const kTabelas[] = {
    "DUPLICATAENT",        "DUPLICATAENTPARCELA", "DUPLICATAENTPGTO",         "DUPLICATASAI",
    "DUPLICATASAIPARCELA", "DUPLICATASAIPGTO",    "LCTOFISSAIRETIDOPAGAMENTO"};

TEST(NumeroParcela, DigitsOrBijectiveLetters) {
  // Forms 0 and 1 give digits padded to two places, and longer numbers are not cut. Form 2 counts
  // in letters without a zero: 26 is Z, 27 is one 26 and 1, so AA, 52 is one 26 and 26, so AZ, and
  // 703 is the first with three letters, after ZZ at 702.
  const std::tuple<qint64, int, const char*> casos[] = {{1, 1, "01"},  {12, 1, "12"},  {123, 0, "123"}, {1, 2, "A"},
                                                        {3, 2, "C"},   {26, 2, "Z"},   {27, 2, "AA"},   {52, 2, "AZ"},
                                                        {53, 2, "BA"}, {702, 2, "ZZ"}, {703, 2, "AAA"}};
  for (const auto& [n, forma, esperado] : casos)
    EXPECT_EQ(TZuliDpIntegrarDuplicatas::PegarNumeroParcela(n, forma), QLatin1String(esperado)) << n;
  try {
    // Zero has no letter in this count, so it is an error; the message names the document without
    // its leading blanks.
    TZuliDpIntegrarDuplicatas::PegarNumeroParcela(0, 2, QStringLiteral("   NF77"));
    FAIL();
  } catch (const Error& e) {
    EXPECT_TRUE(e.mensagem().contains(QString::fromUtf8("Documento NF77"))) << e.mensagem().toStdString();
  }
}

TEST(SepararFone, AreaCodeAndNumberFromDigits) {
  // The leading zero has to go before the digits are counted. 011 1234-5678 has eleven digits,
  // which would otherwise split into 01 and a nine-digit number; without the zero, ten remain and
  // split into 11 and 12345678. Eight digits have no area code, and a text with too few digits
  // gives neither part.
  const std::tuple<const char*, QVariant, QVariant> casos[] = {
      {"011 1234-5678", "11", "12345678"}, {"(11)3456.7890", "11", "34567890"},    {"1134567890", "11", "34567890"},
      {"34567890", {}, "34567890"},        {"(48) 99876-5432", "48", "998765432"}, {"ramal 12", {}, {}}};
  for (const auto& [texto, ddd, numero] : casos) {
    const auto f = TZuliDpIntegrarDuplicatas::SepararFone(QLatin1String(texto));
    EXPECT_EQ(f.ddd.toString(), ddd.toString()) << texto;
    // A null and an empty text have the same toString, so whether a part is missing is compared on
    // its own.
    EXPECT_EQ(f.ddd.isNull(), ddd.isNull()) << texto;
    EXPECT_EQ(f.numero.toString(), numero.toString()) << texto;
  }
}

TEST_F(IntegrarDuplicatas, TwoRunsOfAllKindsLeaveTheSameRows) {
  const Run a = Rodar();
  ASSERT_EQ(a.r.status, RunResult::Status::Concluido) << a.r.mensagem.toStdString() << a.texto().toStdString();
  const QString t = a.texto();
  // Instalments are counted, not bills: two for payable 1 and one each for 2 and 3. Receivables
  // come to 3 because client 21's also counts on the company side, and the receipts likewise.
  EXPECT_TRUE(t.contains(QString::fromUtf8("4 Contas a Pagar integradas com sucesso."))) << t.toStdString();
  EXPECT_TRUE(t.contains(QString::fromUtf8("3 Contas a Receber integradas com sucesso."))) << t.toStdString();
  EXPECT_TRUE(t.contains(QString::fromUtf8("3 Pagamentos integradas com sucesso."))) << t.toStdString();
  EXPECT_TRUE(t.contains(QString::fromUtf8("3 Recebimentos integradas com sucesso."))) << t.toStdString();

  std::map<QString, QStringList> antes;
  for (const char* tb : kTabelas) antes[QLatin1String(tb)] = Dump(tb);
  const int pessoas = Contar("PESSOA");
  // One hour later, so rows written by the second run carry another time. The comparison below
  // turns 10:00 back into 09:00; a difference in any other value, such as a key drawn anew, would
  // still show.
  FRelogio.advance(3600 * 1000);
  const Run b = Rodar("1;2;3;4", CriarDMNovoAs<TZuliDpIntegrarDuplicatas>(QStringLiteral("TZuliDpIntegrarDuplicatas")));
  ASSERT_EQ(b.r.status, RunResult::Status::Concluido) << b.texto().toStdString();
  // The second run must find the persons the first one created instead of adding them again.
  EXPECT_EQ(Contar("PESSOA"), pessoas);
  EXPECT_EQ(Contar("DUPLICATAENTPGTO", "CODIGOEMPRESA = 1"), 3);
  // The rows are the same but for the time of the run.
  for (const char* tb : kTabelas) {
    QStringList depois = Dump(tb);
    for (QString& l : depois)
      l.replace(QLatin1String("2026-12-27T10:00:00.000"), QLatin1String("2026-12-27T09:00:00.000"));
    EXPECT_EQ(depois, antes[QLatin1String(tb)]) << tb;
  }
}

TEST_F(IntegrarDuplicatas, PayablesNumbersSituationsAndFiscalLinks) {
  const Run a = Rodar();
  ASSERT_EQ(a.r.status, RunResult::Status::Concluido) << a.texto().toStdString();
  // Numbers are stored right-justified in 25 places, so an exact comparison needs the padded text;
  // other checks trim the column instead.
  const QString pad123 = QStringLiteral("123").rightJustified(25);
  // The run draws the code of the new person, so it is looked up by registration.
  const int fornecedor = Valor("select CODIGOPESSOA from PESSOA where INSCRFEDERAL = '11.111.111/0001-11'").toInt();
  EXPECT_EQ(Valor("select count(*) from DUPLICATAENTPARCELA where NUMERODUPLICATAENT = ? and CODIGOPESSOA = ?",
                  {pad123, fornecedor})
                .toInt(),
            2);
  // Instalment 1 paid 60 of 100; instalment 2 paid 190 with a discount of 10.
  EXPECT_EQ(
      Valor("select SITUACAO from DUPLICATAENTPARCELA where NUMERODUPLICATAENT = ? and NUMEROPARCELA = '01'", {pad123})
          .toInt(),
      2);
  // The values of SITUACAO seen in these tests are 1 for nothing paid, 2 for a part and 3 for
  // settled. The discount counts towards settlement, otherwise 190 of 200 would give 2.
  EXPECT_EQ(
      Valor("select SITUACAO from DUPLICATAENTPARCELA where NUMERODUPLICATAENT = ? and NUMEROPARCELA = '02'", {pad123})
          .toInt(),
      3);
  // No number and a blank description: the header code.
  EXPECT_EQ(Contar("DUPLICATAENT", "NUMERODUPLICATAENT = '                        2' and CODIGOPESSOA = 800"), 1);
  // Supplier 11 matches the registered person 800, and its NF 555 the fiscal entry.
  EXPECT_EQ(Valor("select CHAVELCTOFISENT from DUPLICATAENT where trim(NUMERODUPLICATAENT) = '555'").toInt(), 7001);
  // No fiscal entry carries number 123, and the bill is written all the same, without a link.
  EXPECT_TRUE(Valor("select CHAVELCTOFISENT from DUPLICATAENT where trim(NUMERODUPLICATAENT) = '123'").isNull());
  // The payable posted on the 28th, after the last date, has its payment linked.
  EXPECT_EQ(Contar("DUPLICATAENTPGTO", "trim(NUMERODUPLICATAENT) = '555' and SEQ = 1"), 1);
  EXPECT_EQ(Valor("select SITUACAO from DUPLICATAENTPARCELA where trim(NUMERODUPLICATAENT) = '555'").toInt(), 3);
  // The new supplier person: name cut to 50, street type to 15, phone split.
  const auto p = FConexao->PrimeiraLinha(
      "select NOMEPESSOA, LOGRADPESSOA, DDDFONE, NUMEROFONE, EMAIL, SEQUENCIA from PESSOA where CODIGOPESSOA = ?",
      {fornecedor});
  ASSERT_TRUE(p);
  EXPECT_EQ((*p)[0].toString(), QString(50, u'N'));
  EXPECT_EQ((*p)[1].toString(), QStringLiteral("RUA DOS PESCADO"));
  EXPECT_EQ((*p)[2].toString(), QStringLiteral("11"));
  EXPECT_EQ((*p)[3].toString(), QStringLiteral("34567890"));
  EXPECT_EQ((*p)[4].toString(), QStringLiteral("f@x.com"));
  EXPECT_EQ((*p)[5].toInt(), 1);
}

TEST_F(IntegrarDuplicatas, ReceivablesReceiptsClientSideAndWithheldTaxes) {
  const Run a = Rodar();
  ASSERT_EQ(a.r.status, RunResult::Status::Concluido) << a.texto().toStdString();
  const QString n100 = QStringLiteral("100").rightJustified(25), n101 = QStringLiteral("101-2").rightJustified(25);
  // Gross: the invoice's for a whole receivable, its own for an instalment of one.
  EXPECT_EQ(
      Decimal::fromVariant(Valor("select VALORBRUTO from DUPLICATASAIPARCELA where NUMERODUPLICATASAI = ?", {n100})),
      Decimal::fromString("300"));
  // Invoice A/2 is 160, but its receivable is 80, so the instalment's own value must appear and
  // not the invoice's.
  EXPECT_EQ(
      Decimal::fromVariant(Valor("select VALORBRUTO from DUPLICATASAIPARCELA where NUMERODUPLICATASAI = ?", {n101})),
      Decimal::fromString("80"));
  // Found under the converted NFS-e number, and the number kept.
  EXPECT_EQ(Valor("select CHAVELCTOFISSAI from DUPLICATASAI where NUMERODUPLICATASAI = ?", {n101}).toInt(), 8001);
  EXPECT_EQ(Valor("select NFSENUMERO from DUPLICATASAI where NUMERODUPLICATASAI = ?", {n101}).toInt(), 45);
  // The new client person is written back to its finance record.
  EXPECT_GT(Valor("select CODIGOPESSOA from PESSOAFINANCEIRO where CODIGOPESSOAFIN = 20").toInt(), 0);
  // The client company holds an inbound trade bill of the office, and pays it.
  EXPECT_EQ(Contar("DUPLICATAENT", "CODIGOEMPRESA = 2 and CODIGOPESSOA = 900 and trim(NUMERODUPLICATAENT) = '101-2'"),
            1);
  // Company 2 is the debtor here and the office, person 900, the creditor: one receipt of the
  // office is at the same time a payment made by its client.
  EXPECT_EQ(Contar("DUPLICATAENTPGTO", "CODIGOEMPRESA = 2 and CODIGOPESSOA = 900"), 1);
  // Paid 300 and given back 300: nothing paid.
  EXPECT_EQ(Decimal::fromVariant(Valor("select VALORPAGO from DUPLICATASAIPGTO where NUMERODUPLICATASAI = ?", {n100})),
            Decimal());
  // The receipt row exists, but with 300 less 300 it pays nothing, so the instalment stays open.
  EXPECT_EQ(Valor("select SITUACAO from DUPLICATASAIPARCELA where NUMERODUPLICATASAI = ?", {n100}).toInt(), 1);
  // 75 with a discount of 5 pays 80 in full; its withheld-tax receipt carries every member.
  EXPECT_EQ(Valor("select SITUACAO from DUPLICATASAIPARCELA where NUMERODUPLICATASAI = ?", {n101}).toInt(), 3);
  // One row only: receivable 101-2 hangs on fiscal entry 8001, while the invoice of receivable 100
  // has no fiscal entry to attach a receipt to.
  ASSERT_EQ(Contar("LCTOFISSAIRETIDOPAGAMENTO"), 1);
  // The join brings in the key of the trade bill itself, so the key on the receipt can be compared
  // with it although the run chose it.
  const auto r = FConexao->PrimeiraLinha(
      "select R.CODIGOEMPRESA, R.CODIGOESTAB, R.CHAVELCTOFISSAI, R.CHAVEDUPLICATASAI, R.NUMEROPARCELA,"
      " R.DATAPAGAMENTO, R.SEQDUPLICATA, R.VALORPAGO, R.VALORDESCONTO, R.VALORPARCELA, R.VALORBRUTO,"
      " D.CHAVEDUPLICATASAI from LCTOFISSAIRETIDOPAGAMENTO R join DUPLICATASAI D on D.NUMERODUPLICATASAI = ?",
      {n101});
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)[0].toInt(), 1);
  EXPECT_EQ((*r)[1].toInt(), 1);
  EXPECT_EQ((*r)[2].toInt(), 8001);
  EXPECT_EQ((*r)[3].toInt(), (*r)[11].toInt());
  EXPECT_EQ((*r)[4].toString(), QStringLiteral("01"));
  EXPECT_EQ((*r)[5].toDate(), QDate(2026, 12, 20));
  EXPECT_EQ((*r)[6].toInt(), 1);
  EXPECT_EQ(Decimal::fromVariant((*r)[7]), Decimal::fromString("75"));
  EXPECT_EQ(Decimal::fromVariant((*r)[8]), Decimal::fromString("5"));
  EXPECT_EQ(Decimal::fromVariant((*r)[9]), Decimal::fromString("80"));
  EXPECT_EQ(Decimal::fromVariant((*r)[10]), Decimal::fromString("80"));
}

TEST_F(IntegrarDuplicatas, HandTypedRowsWin) {
  // Supplier 11 is person 800: a hand-typed trade bill of its number 555, and
  // a hand-typed outbound one of receivable 100 with a withheld-tax receipt.
  Exec(
      "insert into DUPLICATAENT (CODIGOEMPRESA, CODIGOPESSOA, CHAVEDUPLICATAENT, NUMERODUPLICATAENT, ORIGEMDADO)"
      " values (1, 800, 50, '555', 1)");
  Exec(
      "insert into DUPLICATAENTPARCELA (CODIGOEMPRESA, CODIGOPESSOA, CHAVEDUPLICATAENT, NUMEROPARCELA,"
      " NUMERODUPLICATAENT, VALORPARCELA) values (1, 800, 50, '01', '555', 70)");
  // This bill is told apart by its series X, whereas 101-2 below has none and is kept because of
  // its origin alone.
  Exec(
      "insert into DUPLICATASAI (CODIGOEMPRESA, CODIGOESTAB, CHAVEDUPLICATASAI, NUMERODUPLICATASAI,"
      " SERIEDUPLICATASAI, ORIGEMDADO) values (1, 1, 60, '100', 'X', 1)");
  Exec(
      "insert into DUPLICATASAIPARCELA (CODIGOEMPRESA, CODIGOESTAB, CHAVEDUPLICATASAI, NUMEROPARCELA,"
      " NUMERODUPLICATASAI, VALORPARCELA) values (1, 1, 60, '01', '100', 300)");
  Exec(
      "insert into DUPLICATASAI (CODIGOEMPRESA, CODIGOESTAB, CHAVEDUPLICATASAI, NUMERODUPLICATASAI, ORIGEMDADO)"
      " values (1, 1, 61, '101-2', 1)");
  // Sequence 9 lets the check at the end find exactly this receipt again.
  Exec(
      "insert into LCTOFISSAIRETIDOPAGAMENTO (CODIGOEMPRESA, CHAVELCTOFISSAI, SEQUENCIA, CODIGOESTAB,"
      " CHAVEDUPLICATASAI) values (1, 8001, 9, 1, 60)");
  const QStringList antes = Dump("DUPLICATAENT") + Dump("DUPLICATASAIPARCELA");
  const Run a = Rodar("1;2");
  ASSERT_EQ(a.r.status, RunResult::Status::Concluido) << a.texto().toStdString();
  EXPECT_TRUE(a.texto().contains(
      QString::fromUtf8("Conta Pagar documento 555 não foi integrado, lançamento já realizado de forma manual.")))
      << a.texto().toStdString();
  EXPECT_TRUE(a.texto().contains(QString::fromUtf8("Conta receber documento 101-2 não foi integrado")))
      << a.texto().toStdString();
  // Of the four instalments only the one of 555 is held back. A hand-typed bill costs its own
  // document and neither the stage nor the run.
  EXPECT_TRUE(a.texto().contains(QString::fromUtf8("3 Contas a Pagar integradas com sucesso.")));
  EXPECT_EQ(Contar("DUPLICATAENT", "CODIGOEMPRESA = 1 and CODIGOPESSOA = 800 and trim(NUMERODUPLICATAENT) = '555'"), 1);
  EXPECT_EQ(Contar("DUPLICATAENTPARCELA", "CHAVEDUPLICATAENT = 50"), 1);
  // A trade bill with a series is not ours either: its instalment and receipt stay.
  EXPECT_EQ(Contar("DUPLICATASAIPARCELA", "CHAVEDUPLICATASAI = 60"), 1);
  EXPECT_EQ(Contar("LCTOFISSAIRETIDOPAGAMENTO", "SEQUENCIA = 9"), 1);
  EXPECT_EQ(Contar("DUPLICATASAI", "trim(NUMERODUPLICATASAI) = '101-2'"), 1);
}

TEST_F(IntegrarDuplicatas, NoKindWritesNothingAndKindThreeLoadsOnlyInstalments) {
  const Run nada = Rodar("");
  ASSERT_EQ(nada.r.status, RunResult::Status::Concluido);
  for (const char* tb : kTabelas) EXPECT_EQ(Contar(tb), 0) << tb;
  // An empty choice must not even read the existing inbound bills.
  EXPECT_FALSE(nada.p->EntradasCarregadas());
  EXPECT_TRUE(nada.texto().trimmed().isEmpty()) << nada.texto().toStdString();

  // Payments need the instalments to attach to, but not the bill headers, so only the former are
  // loaded. Nothing has been integrated before, so every payment is named and skipped, and the run
  // still ends as Concluido.
  const Run tres = Rodar("3");
  ASSERT_EQ(tres.r.status, RunResult::Status::Concluido);
  EXPECT_FALSE(tres.p->EntradasCarregadas());
  EXPECT_TRUE(tres.p->ParcelasCarregadas());
  EXPECT_TRUE(tres.texto().contains(QString::fromUtf8("Não há Pagamentos para integração.")))
      << tres.texto().toStdString();
  EXPECT_TRUE(
      tres.texto().contains(QString::fromUtf8("Pagamento nº 123 não pode ser integrado com o módulo Fiscal pois a"
                                              " Conta a Pagar relacionada (nº 123 Fornecedor nº")));
  EXPECT_EQ(Contar("DUPLICATAENTPGTO"), 0);
}

TEST_F(IntegrarDuplicatas, AFailureInPaymentsKeepsTheEarlierStagesAndStopsTheRun) {
  // The trigger raises this exception, so the exception is created first and dropped last. Both go
  // through a guard, because a trigger left behind would break the payments of later tests.
  Exec("create exception EX_TESTE_DUP 'pagamento recusado'");
  Exec("create trigger TR_TESTE_DUP for DUPLICATAENTPGTO before insert as begin exception EX_TESTE_DUP; end");
  const auto fim = qScopeGuard([this] {
    Exec("drop trigger TR_TESTE_DUP");
    Exec("drop exception EX_TESTE_DUP");
  });
  const Run a = Rodar();
  EXPECT_EQ(a.r.status, RunResult::Status::Falhou);
  EXPECT_TRUE(a.r.mensagem.contains(QString::fromUtf8("pagamento recusado"))) << a.r.mensagem.toStdString();
  // Payables and receivables are finished stages and stay stored: three bills of the office and
  // two outbound ones. Payments are undone, and receipts, the stage after them, are not reached.
  EXPECT_EQ(Contar("DUPLICATAENT", "CODIGOEMPRESA = 1"), 3);
  EXPECT_EQ(Contar("DUPLICATASAI"), 2);
  EXPECT_EQ(Contar("DUPLICATAENTPGTO"), 0);
  EXPECT_EQ(Contar("DUPLICATASAIPGTO"), 0);
}

TEST_F(IntegrarDuplicatas, PersonsWithoutAddressStopTheStageAfterAllWereTried) {
  // Supplier 11 matches person 800 by registration but carries no link to it, so the address is
  // asked of it as well.
  Exec("delete from PESSOAENDERECO where CODIGOPESSOAFIN in (10, 11)");
  const Run a = Rodar("1;2");
  EXPECT_EQ(a.r.status, RunResult::Status::Abortado);
  const QString t = a.texto();
  EXPECT_TRUE(t.contains(QString::fromUtf8("Pessoa 10 não possui endereço padrão cadastrado. Verifique !")))
      << t.toStdString();
  // Finding the second name shows that the stage goes through all its persons before it stops, so
  // the user can correct them in one go. The receivables stage is then not started, although kind
  // 2 was asked for.
  EXPECT_TRUE(t.contains(QString::fromUtf8("Pessoa 11 não possui endereço padrão cadastrado. Verifique !")));
  EXPECT_EQ(Contar("DUPLICATAENT"), 0);
  EXPECT_EQ(Contar("DUPLICATASAI"), 0);
}

TEST_F(IntegrarDuplicatas, AClientWithItsFiscalPersonNeedsNoAddress) {
  // Client 21 already carries the code of person 700. Nothing has to be looked up or created, so
  // the missing address does not matter, unlike for the unlinked suppliers in the test above.
  Exec("delete from PESSOAENDERECO where CODIGOPESSOAFIN = 21");
  const Run a = Rodar("2");
  ASSERT_EQ(a.r.status, RunResult::Status::Concluido) << a.texto().toStdString();
  EXPECT_EQ(Valor("select CODIGOPESSOA from DUPLICATASAI where trim(NUMERODUPLICATASAI) = '101-2'").toInt(), 700);
}

TEST_F(IntegrarDuplicatas, PersonsCacheRegistrationAndEmptyMasks) {
  // Two suppliers of one registration share a person; the empty mask gets its own.
  Fin(12, "OUTRO DO MESMO CNPJ", "22.222.222/0001-22");
  Fin(13, "SEM CNPJ", "00.000.000/0000-00");
  Fin(14, "SEM CNPJ TAMBEM", "00.000.000/0000-00");
  // Documents 900 to 903 have one instalment each. Supplier 13 appears twice, on 901 and 903, to
  // show that a person created for the first is used again for the second.
  Cab(4, 12, 900, "");
  Cab(5, 13, 901, "");
  Cab(6, 14, 902, "");
  Cab(7, 13, 903, "");
  Parcela(4, 1, 1, 12, "1", {2026, 12, 5});
  Parcela(5, 1, 1, 13, "1", {2026, 12, 5});
  Parcela(6, 1, 1, 14, "1", {2026, 12, 5});
  Parcela(7, 1, 1, 13, "1", {2026, 12, 5});
  const int antes = Contar("PESSOA");
  const Run a = Rodar("1");
  ASSERT_EQ(a.r.status, RunResult::Status::Concluido) << a.texto().toStdString();
  EXPECT_EQ(Valor("select CODIGOPESSOA from DUPLICATAENT where trim(NUMERODUPLICATAENT) = '900'").toInt(), 800);
  // The empty mask identifies nobody, so 13 and 14 must not be merged by it as 11 and 12 are by
  // their real registration. What keeps 901 and 903 together is the finance person.
  const int p13 = Valor("select CODIGOPESSOA from DUPLICATAENT where trim(NUMERODUPLICATAENT) = '901'").toInt();
  EXPECT_EQ(Valor("select CODIGOPESSOA from DUPLICATAENT where trim(NUMERODUPLICATAENT) = '903'").toInt(), p13);
  EXPECT_NE(Valor("select CODIGOPESSOA from DUPLICATAENT where trim(NUMERODUPLICATAENT) = '902'").toInt(), p13);
  // Suppliers 10, 13 and 14 were new.
  EXPECT_EQ(Contar("PESSOA"), antes + 3);
  // Persons sharing a registration are numbered by SEQUENCIA, so the second one with the empty
  // mask gets 2.
  EXPECT_EQ(Contar("PESSOA", "INSCRFEDERAL = '00.000.000/0000-00' and SEQUENCIA = 2"), 1);
}

TEST_F(IntegrarDuplicatas, ManyReceivablesAndReceiptsAreCheckedInBatches) {
  TransactionGuard g(*FConexao);
  Nota("B", 9, 20, "10");
  // qPrintable points into a temporary that lives to the end of the full expression, so the text
  // is valid for this call and must not be kept in a variable. With the two receivables of SetUp,
  // 1536 are due.
  for (int i = 0; i < 1534; ++i) Receber(qPrintable(QStringLiteral("R%1").arg(i)), 20, "B", 9, "10");
  for (int i = 0; i < 49; ++i) Recebida(qPrintable(QStringLiteral("R%1").arg(i)), "10", "0", "0");
  g.commit();
  const Run a = Rodar("2");
  ASSERT_EQ(a.r.status, RunResult::Status::Concluido) << a.texto().toStdString();
  // The counter shows that existing bills are looked up in groups and not one query per
  // receivable. The message below says 1537 because client 21's inbound bill is counted on top of
  // the 1536 outbound ones.
  EXPECT_EQ(a.p->ConsultasVerificacao(), 2 + 1);  // two outbound batches, one client-side company
  EXPECT_EQ(Contar("DUPLICATASAI"), 1536);
  EXPECT_TRUE(a.texto().contains(QString::fromUtf8("1537 Contas a Receber integradas com sucesso.")));
  // A new process starts its counter again and finds the bills stored by the first run. The 49
  // receipts added here and the two of SetUp make 51, which needs a second chunk.
  const Run b = Rodar("4");
  ASSERT_EQ(b.r.status, RunResult::Status::Concluido) << b.texto().toStdString();
  EXPECT_EQ(b.p->ConsultasVerificacao(), 2 + 1);  // 51 receipts in two chunks, one client-side company
  EXPECT_EQ(Contar("DUPLICATASAIPGTO"), 51);
}

TEST_F(IntegrarDuplicatas, ReceiptsThatCannotBeLinkedAreNamedAndSkipped) {
  // Nothing integrated yet: both receipts name their receivable, the client
  // company's one its missing inbound trade bill too.
  const Run a = Rodar("4");
  // A receipt without its bill is not a failure: it is named with document and client, and the run
  // goes on.
  ASSERT_EQ(a.r.status, RunResult::Status::Concluido) << a.texto().toStdString();
  const QString t = a.texto();
  EXPECT_TRUE(
      t.contains(QString::fromUtf8("Recebimento nº 100 não pode ser integrado com o módulo Fiscal pois a Conta"
                                   " a Receber relacionada (nº 100 Cliente nº 20) deve ser lançada/exportada"
                                   " antes.")))
      << t.toStdString();
  // For a client company both sides are checked, so receipt 101-2 must also report the bill
  // missing in company 2.
  EXPECT_TRUE(
      t.contains(QString::fromUtf8("Recebimento nº 101-2 não pode ser integrado com o módulo Fiscal pois a"
                                   " duplicata de entrada da empresa cliente")));
  EXPECT_TRUE(t.contains(QString::fromUtf8("Não há Recebimentos para integração.")));
  EXPECT_EQ(Contar("DUPLICATASAIPGTO"), 0);

  // A second instalment typed in the fiscal module: the receipt is left to the user.
  ASSERT_EQ(Rodar("2").r.status, RunResult::Status::Concluido);
  // The run wrote instalment 01, and this adds 02 to the same bill. With two of them it is no
  // longer clear which one a receipt pays.
  Exec(
      "insert into DUPLICATASAIPARCELA (CODIGOEMPRESA, CODIGOESTAB, CHAVEDUPLICATASAI, NUMEROPARCELA,"
      " NUMERODUPLICATASAI, VALORPARCELA) select CODIGOEMPRESA, CODIGOESTAB, CHAVEDUPLICATASAI, '02',"
      " NUMERODUPLICATASAI, 10 from DUPLICATASAI where trim(NUMERODUPLICATASAI) = '100'");
  const Run b = Rodar("4");
  ASSERT_EQ(b.r.status, RunResult::Status::Concluido) << b.texto().toStdString();
  EXPECT_TRUE(b.texto().contains(QString::fromUtf8("lançamento de múltiplas parcelas foi realizado de forma manual")))
      << b.texto().toStdString();
  EXPECT_EQ(Contar("DUPLICATASAIPGTO", "trim(NUMERODUPLICATASAI) = '100'"), 0);
  // The other receipt goes through: only the bill with the added instalment is left out.
  EXPECT_EQ(Contar("DUPLICATASAIPGTO", "trim(NUMERODUPLICATASAI) = '101-2'"), 1);
}

TEST_F(IntegrarDuplicatas, ADescriptionWithAQuoteIsItsNumber) {
  // There is no invoice number, so the description serves as one, cut to 25 places: the text up to
  // and including the dash. The quote has to reach the database as part of the value, not as the
  // end of a literal.
  Cab(8, 10, 0, "NF D'AGUA DEZEMBRO 2026 - CONTA 4471");
  Parcela(8, 1, 1, 10, "35", {2026, 12, 7});
  const Run a = Rodar("1");
  ASSERT_EQ(a.r.status, RunResult::Status::Concluido) << a.texto().toStdString();
  EXPECT_EQ(Contar("DUPLICATAENT", "NUMERODUPLICATAENT = 'NF D''AGUA DEZEMBRO 2026 -'"), 1);
}

TEST_F(IntegrarDuplicatas, AFailingPersonLookupStopsTheRunAndAddsNoPerson) {
  // A registration longer than the fiscal register's column cannot be asked for.
  Exec("update PESSOAFINANCEIRO set INSCFEDERAL = '11.111.111/0001-1199' where CODIGOPESSOAFIN = 10");
  const int antes = Contar("PESSOA");
  const Run a = Rodar("1");
  EXPECT_EQ(a.r.status, RunResult::Status::Falhou) << a.texto().toStdString();
  EXPECT_EQ(Contar("PESSOA"), antes);
  EXPECT_EQ(Contar("DUPLICATAENT"), 0);
}

}  // namespace

/*
 * Builds the accounting master data once per suite in SetUpTestSuite and empties the document
 * tables before each test in SetUp, so a test starts with configuration but no invoices,
 * receivables or receipts. A test then adds documents through Nota, Receber and Recebimento, runs
 * what it wants to check, and counts resulting rows with Contar. Codes tie the data together: a
 * cash plan leads to a posting table and that table to an account, so a changed number has to
 * change wherever it is used. Money is passed as decimal text and converted just before binding.
 */
#pragma once
// One small office that posts to accounting: company 1 with a specific
// chart, its accounting tables, two services, a cash account, a client and
// the plans of a receipt's amounts. Documents are added by each test.
#include <gtest/gtest.h>
#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/schema.h>

#include "test_database.h"

namespace contabil_teste {

using platform::Decimal;

// Accounts of the company's chart.
enum Conta : qint64 {
  // Each value is distinct, so the account of a posting tells which posting table chose it.
  // Receita is reached through table 1 and ReceitaCR through table 40, which keeps revenue from a
  // service apart from revenue from a receivable's plan.
  Receita = 1001,
  Banco = 1002,
  ContaIRRF = 1003,
  ContaCSLL = 1004,
  ContaPIS = 1005,
  ContaCOFINS = 1006,
  ContaINSS = 1007,
  ContaISS = 1008,
  Multa = 1010,
  Juro = 1011,
  Tarifa = 1012,
  Desconto = 1013,
  ReceitaCR = 1020,
  Grupo = 900,  // synthetic: persons' accounts hang under it
};

// Cash plans of the general chart.
enum Plano : int {
  // The plans 500 to 504 each get a row in TABELACTBFINCAIXAPLANO; PlanoSintetico gets none and is
  // inserted with TIPOCONTA 1 instead of 2.
  PlanoReceita = 500,
  PlanoMulta = 501,
  PlanoJuro = 502,
  PlanoTarifa = 503,
  PlanoDesconto = 504,
  PlanoSintetico = 510
};

class BancoContabil : public platform::test::BancoTeste {
 protected:
  // Runs once for the suite, under one transaction. What it inserts outside the document tables is
  // shared by the tests, so a test that changes such a row has to put it back.
  static void SetUpTestSuite() {
    platform::TnDMConexao& con = platform::test::AbrirBancoTeste(true);
    platform::TransactionGuard g(con);
    // Dependent rows go before the rows they name, for example SERVICONOTAITEM before SERVICONOTA
    // and CONTARECEBIDA before CONTARECEBER, so that a foreign key cannot stop a delete. The first
    // fourteen names are the document tables that SetUp empties again; a new document table
    // belongs in both lists.
    for (const char* t : {"KUXLCTOGER",
                          "KUXLCTOCTB",
                          "KUXACERTOCTB",
                          "KUXACERTOCXFINCR",
                          "KUXACERTO",
                          "LCTOCTB",
                          "CONTARECEBIDA",
                          "CONTARECEBER",
                          "SERVICONOTAITEM",
                          "SERVICONOTACOMPLEM",
                          "SERVICONOTA",
                          "SERVICONOTACTB",
                          "CONTARECEBERCTB",
                          "SERVICOCONTRATOCUSTO",
                          "TABELACTBFINCAIXAPLANO",
                          "TABELACTBFINCAIXACONTA",
                          "SERVICOESCRITCTB",
                          "TABELACTBFIN",
                          "KUXCONTACUSTO",
                          "KUXCENTROCUSTO",
                          "KUXCONTA",
                          "PLANOESPEC",
                          "CFGPLANOESPEC",
                          "CFGESCRITORIO",
                          "KUXCFGFINANCEIRO",
                          "PESSOAFINANCEIRO",
                          "PESSOA",
                          "CLIENTE",
                          "SERVICOESCRIT",
                          "HISTORICOCTB",
                          "ESCRITORIO"})
      con.ExecuteDirect(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    // The four offices are cases of configuration: 1 is complete, 2 has no CFGESCRITORIO row, 3
    // has one with CONTABILIZA '0', and 4 has CONTABILIZA '1' but no company or establishment. The
    // posting tables and links below are for office 1.
    con.ExecuteDirect(
        "insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB) values (1, 'ESCRITORIO', 1, 1)");
    con.ExecuteDirect(
        "insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB) values (2, 'SEM CFG', 1, 1)");
    con.ExecuteDirect(
        "insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB) values (3, 'NAO CONTABILIZA', 1,"
        " 1)");
    con.ExecuteDirect("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (4, 'SEM EMPRESA')");
    // The two parameters are the office and CONTABILIZA. The codes 21 to 26 are the posting tables
    // of the withheld taxes and must exist in the table list below: IRRF gives 21, which gives
    // account 1003. The bracketed names are stored as they stand; nothing in this fixture replaces
    // them.
    const char* cfg =
        "insert into CFGESCRITORIO (CODIGOESCRIT, USALEITRANSPARENCIA, USAALIQUOTAPADRAOTRANSP, CONTABILIZA,"
        " CODIGOHISTCTBCLIENTE, COMPLHISTCTBCLIENTE, CODIGOHISTCTBCLIENTERECEB, COMPLHISTCTBCLIENTERECEB,"
        " CODIGOTABCTBFINIRRF, CODIGOTABCTBFINCSLL, CODIGOTABCTBFINPIS, CODIGOTABCTBFINCOFINS, CODIGOTABCTBFININSS,"
        " CODIGOTABCTBFINISSRETIDO, CODIGOHISTCRED, CODIGOHISTCONTCRED) values (?, '0', '0', ?, 10, 'NF [NUMNOT] "
        "[NOMCLI]', 11, 'REC [NUMNOT].', 21, 22,"
        " 23, 24, 25, 26, 0, 0)";
    con.ExecuteDirect(cfg, {1, "1"});
    con.ExecuteDirect(cfg, {3, "0"});
    con.ExecuteDirect(cfg, {4, "1"});
    // The cost centre start date lies before the default dates of Nota, Receber and Recebimento,
    // all in December 2026. A test for the time before it has to pass an earlier date.
    con.ExecuteDirect(
        "insert into KUXCFGFINANCEIRO (CODIGOESCRIT, CONTABILIZA, UTILCENTROCUSTO, INICIOUTILCENTROCUSTO)"
        " values (1, '1', '1', '2026-01-01')");
    // Histories 10 and 11 are the ones named in CFGESCRITORIO, and 20 is the one fixed in each
    // TABELACTBFIN row.
    for (auto [c, d] : {std::pair{10, "CLIENTE [X]"}, std::pair{11, "RECEBIMENTO"}, std::pair{20, "LCTO [X]"}})
      con.ExecuteDirect("insert into HISTORICOCTB (CODIGOHISTCTB, DESCRHISTCTB) values (?, ?)", {c, d});

    const char* plano =
        "insert into PLANOESPEC (CODIGOEMPRESA, CONTACTB, CLASSIFCONTA, DESCRCONTA, TIPOCONTA) values (1, ?, ?, ?, ?)";
    // The group is the one account with TIPOCONTA 1; the accounts in the loop get 2. The cast
    // binds a plain 64-bit number instead of an enum value.
    con.ExecuteDirect(plano, {qint64(Grupo), "1.1.2", "CLIENTES", 1});
    for (qint64 c : {Receita, Banco, ContaIRRF, ContaCSLL, ContaPIS, ContaCOFINS, ContaINSS, ContaISS, Multa, Juro,
                     Tarifa, Desconto, ReceitaCR})
      con.ExecuteDirect(plano, {c, QString::number(c), QStringLiteral("CONTA %1").arg(c), 2});
    // Makes account 900 the company's group for persons, so it has to match the Grupo row inserted
    // above.
    con.ExecuteDirect("insert into CFGPLANOESPEC (CODIGOEMPRESA, CODIGOGRUPESSOA) values (1, ?)", {qint64(Grupo)});

    const char* tabela =
        "insert into TABELACTBFIN (CODIGOESCRIT, CODIGOTABCTBFIN, DESCRTABCTBFIN, CODIGOHISTCTB, COMPLHISTCTB, "
        "CONTACTB)"
        " values (1, ?, ?, 20, ?, ?)";
    // Code, history complement and account. Tables 21 to 26 are named by CFGESCRITORIO, and 30 to
    // 33 and 40 by the cash plan links below.
    const std::tuple<int, const char*, qint64> tabelas[] = {{1, "NF [NUMNOT]", Receita},   {2, "BANCO [NUMNOT]", Banco},
                                                            {21, "IRRF", ContaIRRF},       {22, "CSLL", ContaCSLL},
                                                            {23, "PIS", ContaPIS},         {24, "COFINS", ContaCOFINS},
                                                            {25, "INSS", ContaINSS},       {26, "ISS", ContaISS},
                                                            {30, "MULTA", Multa},          {31, "JURO", Juro},
                                                            {32, "TARIFA", Tarifa},        {33, "DESCONTO", Desconto},
                                                            {40, "CR [NUMNOT]", ReceitaCR}};
    // The trailing underscore is needed because compl is a reserved word in C++, an alternative
    // spelling of the operator ~.
    for (const auto& [codigo, compl_, conta] : tabelas)
      con.ExecuteDirect(tabela, {codigo, QStringLiteral("TABELA %1").arg(codigo), compl_, conta});

    // The parameters are code, description and TIPOSERVICO, which is negative for services 2 and
    // 4. The tax flags are all '0', so the taxes of an invoice come from what the test passes to
    // Nota.
    const char* servico =
        "insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, TIPOSERVICO, IRRF,"
        " PIS, COFINS, CSLL, ISS, INSS, HONORARIOSALARIO, FORMAQTDADE) values (?, ?, 0, ?, '0', '0', '0', '0', '0',"
        " '0', '0', 1)";
    con.ExecuteDirect(servico, {1, "HONORARIOS", 1});
    con.ExecuteDirect(servico, {2, "TROCO", -2});
    con.ExecuteDirect(servico, {3, "SEM VINCULO", 1});
    con.ExecuteDirect(servico, {4, "DESCONTO", -1});
    // These inserts name no columns, so the values follow the column order of the table and a
    // column added to it breaks them. Services 2 and 3 get no row here.
    con.ExecuteDirect("insert into SERVICOESCRITCTB values (1, 1, 1, 1)");
    con.ExecuteDirect("insert into SERVICOESCRITCTB values (1, 4, 1, 1)");
    con.ExecuteDirect("insert into TABELACTBFINCAIXACONTA values (1, 1, 2, 2)");

    const char* conta =
        "insert into KUXCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO) values (?, ?, ?, ?, 1)";
    // The classification hangs each plan under the synthetic "3" inserted next: plan 500 becomes
    // "3.500" with the description "PLANO 500".
    for (int p : {PlanoReceita, PlanoMulta, PlanoJuro, PlanoTarifa, PlanoDesconto})
      con.ExecuteDirect(conta, {p, 2, QStringLiteral("3.%1").arg(p), QStringLiteral("PLANO %1").arg(p)});
    con.ExecuteDirect(conta, {int(PlanoSintetico), 1, "3", "SINTETICO"});
    // Links each plan to its posting table. A fine, for example, goes from plan 501 to table 30
    // and from there to account 1010.
    for (auto [p, t] : {std::pair{PlanoReceita, 40}, std::pair{PlanoMulta, 30}, std::pair{PlanoJuro, 31},
                        std::pair{PlanoTarifa, 32}, std::pair{PlanoDesconto, 33}})
      con.ExecuteDirect(
          "insert into TABELACTBFINCAIXAPLANO (CODIGOESCRIT, CODIGOTABCTBFIN, CODIGOCAIXAPLANO)"
          " values (1, ?, ?)",
          {t, int(p)});
    for (int cc : {7, 8})
      con.ExecuteDirect(
          "insert into KUXCENTROCUSTO (CODIGOCENTROCUSTO, TIPOCENTROCUSTO, CLASSIFCENTROCUSTO,"
          " DESCRCENTROCUSTO) values (?, 2, ?, ?)",
          {cc, QString::number(cc), QStringLiteral("CENTRO %1").arg(cc)});
    // Plan 500 is divided between centres 7 and 8 with 60 and 40, which add up to 100. The other
    // plans have no division.
    con.ExecuteDirect("insert into KUXCONTACUSTO values (?, 7, 60)", {int(PlanoReceita)});
    con.ExecuteDirect("insert into KUXCONTACUSTO values (?, 8, 40)", {int(PlanoReceita)});

    Cliente(con, 1, "CLIENTE UM", "11.111.111/0001-11", 101);
    Cliente(con, 2, "CLIENTE DOIS", "22.222.222/0001-22", 102);
    // Has to stay after the last insert, because the deletes and inserts above all belong to this
    // transaction.
    g.commit();
  }

  // Writes the client and its financial person under the same code. The PESSOA row is added just
  // when pessoa is neither null nor 0, so passing QVariant() gives a client without an accounting
  // person. It is static so that SetUpTestSuite can call it. SetUp does not delete clients, so a
  // test should use a code and a person not yet taken in the suite.
  static void Cliente(platform::TnDMConexao& con, int codigo, const char* nome, const char* insc, QVariant pessoa) {
    con.ExecuteDirect("insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE) values (?, ?)", {codigo, nome});
    con.ExecuteDirect(
        "insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL, CODIGOPESSOA)"
        " values (?, ?, ?, ?)",
        {codigo, nome, insc, pessoa});
    if (!pessoa.isNull() && pessoa.toInt() != 0)
      con.ExecuteDirect("insert into PESSOA (CODIGOPESSOA, NOMEPESSOA) values (?, ?)", {pessoa, nome});
  }

  // Empties the documents and what was posted from them, in the same order as the suite setup;
  // offices, chart, tables, services and clients stay.
  void SetUp() override {
    BancoTeste::SetUp();
    for (const char* t : {"KUXLCTOGER", "KUXLCTOCTB", "KUXACERTOCTB", "KUXACERTOCXFINCR", "KUXACERTO", "LCTOCTB",
                          "CONTARECEBIDA", "CONTARECEBER", "SERVICONOTAITEM", "SERVICONOTACOMPLEM", "SERVICONOTA",
                          "SERVICONOTACTB", "CONTARECEBERCTB", "SERVICOCONTRATOCUSTO"})
      FConexao->ExecuteDirect(QStringLiteral("delete from %1").arg(QLatin1String(t)));
  }

  // Decimal texts in the order irrf, csll, pis, cofins, inss, iss. A plain braced list fills them
  // from the left, so {"1.5"} sets irrf and leaves the rest at "0".
  struct Impostos {
    const char *irrf = "0", *csll = "0", *pis = "0", *cofins = "0", *inss = "0", *iss = "0";
  };
  // An invoice of office 1 with its items (service, value).
  void Nota(const char* serie, int numero, int forma, int cliente, const char* liquido, Impostos imp,
            std::initializer_list<std::pair<int, const char*>> itens, QDate emissao = {2026, 12, 5},
            QVariant caixa = 1) {
    const auto d = [](const char* v) { return Decimal::fromString(QLatin1String(v)).toVariant(); };
    // Here imp.iss goes to VALORISSRETIDO, while VALORISS stays 0. Gross value, bases and rates
    // are 0 too, and nothing compares liquido with the items or taxes, so the test must pass
    // amounts that agree. The emission date also serves as the base date.
    FConexao->ExecuteDirect(
        "insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS,"
        " VISTAPRAZO, CODIGOCAIXACONTA, VALORBRUTO, VALORSERVICO, VALORBONIF, VALORLIQUIDO, BASEIRRF, BASECSLL,"
        " BASEPIS, BASECOFINS, BASEISS, BASEINSS, BASEISSRETIDO, VALORIRRF, VALORCSLL, VALORPIS, VALORCOFINS,"
        " VALORISS, VALORINSS, VALORISSRETIDO, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, ALIQIRRF, ALIQCSLL, ALIQPIS,"
        " ALIQCOFINS, ALIQISS, ALIQINSS, ALIQISSRETIDO, OBSERVNOTA) values (1, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, ?, 0,"
        " 0, 0, 0, 0, 0, 0, ?, ?, ?, ?, 0, ?, ?, 1, current_timestamp, 1, 0, 0, 0, 0, 0, 0, 0, 'OBS')",
        {serie, numero, cliente, emissao, emissao, forma, caixa, d(liquido), d(imp.irrf), d(imp.csll), d(imp.pis),
         d(imp.cofins), d(imp.inss), d(imp.iss)});
    // Items are numbered from 1 in list order, with quantity 1, so the value is both unit price
    // and total.
    int seq = 0;
    for (const auto& [servico, valor] : itens)
      FConexao->ExecuteDirect(
          "insert into SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT,"
          " QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM) values (1, ?, ?, ?, ?, 1, ?, ?)",
          {serie, numero, ++seq, servico, d(valor), d(valor)});
  }

  // The due date is 30 days after emission: the default 2026-12-10 gives 2027-01-09. Pass
  // QVariant() as plano for a receivable without a plan.
  void Receber(const char* doc, int cliente, const char* valor, QVariant plano = int(PlanoReceita),
               QDate emissao = {2026, 12, 10}) {
    FConexao->ExecuteDirect(
        "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR,"
        " CODIGOCAIXAPLANO, STATUSCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, ?, ?, ?, ?, ?, ?, 1, 1,"
        " current_timestamp, 1)",
        {doc, cliente, emissao, emissao.addDays(30), Decimal::fromString(QLatin1String(valor)).toVariant(), plano});
  }

  // Each amount is posted under its own plan, fixed in Recebimento, also when it is left at "0".
  struct Valores {
    const char *recebido = "0", *multa = "0", *juro = "0", *desconto = "0", *tarifa = "0";
  };
  // A receipt of the receivable `doc` settled by transaction `acerto`.
  void Recebimento(const char* doc, int acerto, Valores v, QVariant caixa = 1, QDate data = {2026, 12, 20}) {
    const auto d = [](const char* x) { return Decimal::fromString(QLatin1String(x)).toVariant(); };
    FConexao->ExecuteDirect(
        "insert into CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, MULTARCTOCR,"
        " JURORCTOCR, DESCONTORCTOCR, VALORTARIFA, OBSERVRCTO, CODIGOCAIXACONTA, CODIGOCAIXAPLANOCR,"
        " CODIGOCAIXAPLANOCRMULTA, CODIGOCAIXAPLANOCRJURO, CODIGOCAIXAPLANOCRDCTO, CODIGOCAIXAPLANOTARIFA,"
        " CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, ?, 1, ?, ?, ?, ?, ?, ?, 'PAGO', ?, ?, ?, ?, ?, ?, 1,"
        " current_timestamp, 1)",
        {doc, data, d(v.recebido), d(v.multa), d(v.juro), d(v.desconto), d(v.tarifa), caixa, int(PlanoReceita),
         int(PlanoMulta), int(PlanoJuro), int(PlanoDesconto), int(PlanoTarifa)});
    FConexao->ExecuteDirect(
        "insert into KUXACERTO (CODIGOESCRIT, CODIGOACERTO, DATAACERTO, TIPOACERTO, FINALIDADEACERTO,"
        " DATAHORAALTERACAO) values (1, ?, ?, 1, 1, current_timestamp)",
        {acerto, data});
    FConexao->ExecuteDirect(
        "insert into KUXACERTOCXFINCR (CODIGOESCRIT, CODIGOACERTO, NUMERODCTOCR, SEQCR) values (1, ?, ?, 1)",
        {acerto, doc});
  }

  // Both texts are put into the SQL as they stand, so pass literals, in ASCII because they are
  // read as Latin-1. The result is -1 if the query gives no row, which keeps that case apart from
  // a count of 0.
  int Contar(const char* tabela, const char* condicao = "1 = 1") {
    QSqlQuery q = FConexao->ExecuteQuery(
        QStringLiteral("select count(*) from %1 where %2").arg(QLatin1String(tabela), QLatin1String(condicao)));
    return q.next() ? q.value(0).toInt() : -1;
  }
};

}  // namespace contabil_teste

// What regenerating a year's accounting costs beside what the database
// costs: 2,000 and then 20,000 invoices and their receipts integrated into
// LCTOCTB over a first integration of the same year (the earlier rows
// deleted, the new ones written) by the program's `--run
// TZuliDPGerarContabilizacao` on a database the program made, against what
// the run wrote (the deletions of the earlier rows, the new ones) written
// again through Firebird's client API in one transaction.

#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/dialogs.h>
#include <platform/finance/contabil.h>
#include <platform/process.h>

#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include "bench_cliente_api.h"
#include "bench_support.h"

using namespace platform;

namespace {

// Notas is the larger of the two sizes that main() measures. Invoices go round the clients in
// turn, so each client gets 10 of 2,000 or 100 of 20,000.
constexpr int Notas = 20000, Clientes = 200;
// Points to a local of main(), which sets it before the first Medir(); Medir() uses it without a
// test.
bench::AmbienteBench* gAmbiente = nullptr;
// One result per size, in the order measured; a size that failed adds an empty one.
std::vector<bench::Tamanho> gTamanhos;

// Writes the master data that the invoices and the integration refer to, in a transaction of its
// own, so faturar() starts from committed rows.
void popular() {
  TnDMConexao& con = nDMConexao();
  TransactionGuard g(con);
  con.ExecuteDirect(
      "insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB) values (1, 'E', 1, 1)");
  // The codes given here point to rows inserted further down: history 1 in HISTORICOCTB and
  // accounting code 21 in TABELACTBFIN.
  con.ExecuteDirect(
      "insert into CFGESCRITORIO (CODIGOESCRIT, USALEITRANSPARENCIA, USAALIQUOTAPADRAOTRANSP, CODIGOHISTCRED,"
      " CODIGOHISTCONTCRED, CONTABILIZA, CODIGOHISTCTBCLIENTE, COMPLHISTCTBCLIENTE, CODIGOHISTCTBCLIENTERECEB,"
      " COMPLHISTCTBCLIENTERECEB, CODIGOTABCTBFINIRRF) values (1, '0', '0', 0, 0, '1', 1, 'NF [NUMNOT] [NOMCLI]', 1,"
      " 'REC [NUMNOT]', 21)");
  con.ExecuteDirect("insert into HISTORICOCTB (CODIGOHISTCTB, DESCRHISTCTB) values (1, 'HISTORICO')");
  con.ExecuteDirect("insert into CFGPLANOESPEC (CODIGOEMPRESA, CODIGOGRUPESSOA) values (1, 90000)");
  // Accounts 1001 to 1003 get type 2 and take the postings; 90000 gets type 1, the synthetic one,
  // and is the account named in CFGPLANOESPEC above.
  for (auto [conta, tipo] : {std::pair{1001, 2}, std::pair{1002, 2}, std::pair{1003, 2}, std::pair{90000, 1}})
    con.ExecuteDirect("insert into PLANOESPEC (CODIGOEMPRESA, CONTACTB, DESCRCONTA, TIPOCONTA) values (1, ?, 'C', ?)",
                      {conta, tipo});
  // Code 1 serves the service, code 2 the cash account and code 21 the office's
  // CODIGOTABCTBFINIRRF, so each source posts to an account of its own.
  for (auto [t, conta] : {std::pair{1, 1001}, std::pair{2, 1002}, std::pair{21, 1003}})
    con.ExecuteDirect(
        "insert into TABELACTBFIN (CODIGOESCRIT, CODIGOTABCTBFIN, DESCRTABCTBFIN, CODIGOHISTCTB,"
        " COMPLHISTCTB, CONTACTB) values (1, ?, 'T', 1, 'NF [NUMNOT] - [NOMCLI]', ?)",
        {t, conta});
  con.ExecuteDirect(
      "insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, PIS,"
      " COFINS, CSLL, HONORARIOSALARIO, FORMAQTDADE) values (1, 'HONORARIOS', 100, '0', '0', '0', '0', 1)");
  // This insert and the next name no columns, so they depend on the number and order of the
  // columns in the tables.
  con.ExecuteDirect("insert into SERVICOESCRITCTB values (1, 1, 1, 1)");
  con.ExecuteDirect("insert into TABELACTBFINCAIXACONTA values (1, 1, 2, 2)");
  // Client, person and finance person share the number c, which lets an invoice's client be
  // followed through the three tables without a mapping.
  for (int c = 1; c <= Clientes; ++c) {
    con.ExecuteDirect("insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE) values (?, ?)",
                      {c, QStringLiteral("CLIENTE %1").arg(c)});
    con.ExecuteDirect("insert into PESSOA (CODIGOPESSOA, NOMEPESSOA) values (?, ?)",
                      {c, QStringLiteral("CLIENTE %1").arg(c)});
    con.ExecuteDirect(
        "insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL, CODIGOPESSOA)"
        " values (?, ?, ?, ?)",
        {c, QStringLiteral("CLIENTE %1").arg(c), QString::number(c), c});
  }
  g.commit();
}

// A year of `notas` invoices and their receipts, an earlier size's taken out.
void faturar(int notas) {
  TnDMConexao& con = nDMConexao();
  TransactionGuard g(con);
  // Tables that refer to others come first, such as items before invoices and receipts before
  // receivables; a new table has to be placed by the same rule.
  for (const char* t :
       {"LCTOCTB", "KUXACERTOCXFINCR", "KUXACERTO", "CONTARECEBIDA", "CONTARECEBER", "SERVICONOTAITEM", "SERVICONOTA"})
    con.ExecuteDirect(QStringLiteral("delete from %1").arg(QLatin1String(t)));
  const QDate inicio(2026, 1, 1);
  for (int n = 1; n <= notas; ++n) {
    // Spreads the invoices over the 365 days of 2026: invoice 365 falls on 31 December and 366 is
    // back on 1 January. All dates thus stay inside the period that Integrar asks for.
    const QDate dia = inicio.addDays((n - 1) % 365);
    // Runs from 1 to Clientes and starts again: invoice 200 belongs to client 200, invoice 201 to
    // client 1.
    const int cliente = 1 + (n - 1) % Clientes;
    // The amounts agree with each other: 1000 gross less 15 in VALORIRRF leaves 985 net, the value
    // that the receivable and the receipt below carry.
    con.ExecuteDirect(
        "insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS,"
        " VISTAPRAZO, CODIGOCAIXACONTA, VALORBRUTO, VALORSERVICO, VALORBONIF, VALORLIQUIDO, BASEIRRF, BASECSLL,"
        " BASEPIS, BASECOFINS, BASEISS, BASEINSS, BASEISSRETIDO, VALORIRRF, VALORCSLL, VALORPIS, VALORCOFINS,"
        " VALORISS, VALORINSS, VALORISSRETIDO, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, ALIQIRRF, ALIQCSLL, ALIQPIS,"
        " ALIQCOFINS, ALIQISS, ALIQINSS, ALIQISSRETIDO) values (1, 'A', ?, ?, ?, ?, 1, 1, 1000, 1000, 0, 985, 0, 0,"
        " 0, 0, 0, 0, 0, 15, 0, 0, 0, 0, 0, 0, 1, current_timestamp, 1, 0, 0, 0, 0, 0, 0, 0)",
        {n, cliente, dia, dia});
    con.ExecuteDirect(
        "insert into SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT,"
        " QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM) values (1, 'A', ?, 1, 1, 1, 1000, 1000)",
        {n});
    // Series and number together, "A1" for the first invoice; this text ties the receivable, its
    // receipt and the settlement link together.
    const QString doc = QStringLiteral("A%1").arg(n);
    con.ExecuteDirect(
        "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS, DATAEMISSAOCR,"
        " DATAVCTOCR, VALORCR, STATUSCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, ?, ?, 'A', ?, ?, ?, 985,"
        " 2, 1, current_timestamp, 1)",
        {doc, cliente, n, dia, dia});
    // Pays the full 985 on the day of the invoice through cash account 1, which popular() has
    // linked to accounting code 2.
    con.ExecuteDirect(
        "insert into CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, CODIGOCAIXACONTA,"
        " CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, ?, 1, ?, 985, 1, 1, current_timestamp, 1)",
        {doc, dia});
    con.ExecuteDirect(
        "insert into KUXACERTO (CODIGOESCRIT, CODIGOACERTO, DATAACERTO, TIPOACERTO, FINALIDADEACERTO,"
        " DATAHORAALTERACAO) values (1, ?, ?, 1, 1, current_timestamp)",
        {n, dia});
    // The 1 in SEQCR has to equal the sequence of the receipt inserted above, or the settlement
    // would point to no receipt.
    con.ExecuteDirect(
        "insert into KUXACERTOCXFINCR (CODIGOESCRIT, CODIGOACERTO, NUMERODCTOCR, SEQCR) values (1, ?, ?, 1)", {n, doc});
  }
  // Six rows per invoice go into one transaction, 120,000 at the larger size.
  g.commit();
}

// The second asks before it replaces the first.
const QStringList Integrar{QStringLiteral("--run"),
                           QStringLiteral("TZuliDPGerarContabilizacao"),
                           QStringLiteral("pCodigoEscrit=1"),
                           QStringLiteral("pDataInicial=01/01/2026"),
                           QStringLiteral("pDataFinal=31/12/2026"),
                           QStringLiteral("pDestino=2"),
                           QStringLiteral("pGerar=0;1;2"),
                           QStringLiteral("--answer"),
                           QStringLiteral("Sim")};

// Each size gets a database file of its own. An empty result is returned when the database cannot
// be made or the first integration fails, so no measurement is taken on incomplete data.
bench::Tamanho Medir(int notas) {
  const QString banco = gAmbiente->arquivo(QStringLiteral("contabil%1.fdb").arg(notas));
  if (!bench::BancoDoPrograma(banco, "accounting")) return {};
  gAmbiente->abrirBancoDoPrograma(banco);
  popular();
  faturar(notas);
  // This process lets go of the database before the program is started on the same file.
  nDMConexao().close();
  // The first integration of the year: the measured one replaces it.
  if (const bench::SaidaPrograma r = bench::RodarPrograma(banco, Integrar); r.rc != 0) {
    // Prints just the last 600 characters of the program's output.
    std::printf("accounting: the first integration failed (exit %d): %s\n", r.rc,
                r.saida.right(600).toUtf8().constData());
    return {};
  }
  return bench::MedirPrograma(QStringLiteral("accounting"), banco, notas, {.args = Integrar});
}

}  // namespace

// When the program or its integration class cannot be loaded, the benchmark ends with 0 and
// measures nothing. Otherwise the smaller size runs first, and the libraries are unloaded after
// the results are printed.
int main(int argc, char** argv) {
  bench::AmbienteBench ambiente(argc, argv);
  LibraryLoader bibliotecas;
  if (!bench::CarregarPrograma(bibliotecas, "accounting", {QStringLiteral("TZuliDPGerarContabilizacao")})) return 0;
  gAmbiente = &ambiente;
  for (int notas : {Notas / 10, Notas}) gTamanhos.push_back(Medir(notas));
  bench::ImprimirTamanhos(QStringLiteral("accounting"), QStringLiteral("invoices"), gTamanhos,
                          "client API deletions and inserts");
  bibliotecas.unloadAll();
  return 0;
}
